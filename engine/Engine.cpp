#include "engine/Engine.h"

#include "engine/DebugExcept.h"
#include "engine/DebugSystem.h"
#include "engine/Random.h"
#include "graphics/GraphicsSystem.h"
#include "scene/LevelManagerSystem.h"

namespace
{
Engine* processEngine = nullptr;

const char* const unexpectedError = "Unexpected error occured";

// Filled while the program loads, before any engine exists.
std::vector<std::function<void()>>& StartHooks()
{
    static std::vector<std::function<void()>> hooks;
    return hooks;
}
}

Engine::Engine()
{
    if (processEngine == nullptr)
        processEngine = this;
    SeedRandom();
}

Engine::~Engine()
{
    while (!systems.empty())
        systems.pop_back();
    if (processEngine == this)
        processEngine = nullptr;
}

Engine* Engine::Get() { return processEngine; }

void Engine::AddStartHook(std::function<void()> hook) { StartHooks().push_back(std::move(hook)); }

bool Engine::Initialize()
{
    initializedCount = 0;
    initializeFailed = false;
    for (auto& system : systems)
    {
        try
        {
            system->Initialize();
        }
        catch (const DebugExcept& e)
        {
            initializeFailed = true;
            DebugSystem::ShowCriticalError(e.what());
            return false;
        }
        catch (...)
        {
            initializeFailed = true;
            DebugSystem::ShowCriticalError(unexpectedError);
            return false;
        }
        ++initializedCount;
    }
    return true;
}

void Engine::Run()
{
    if (!initializeFailed)
    {
        // Outside the frame's guard, but a failure here must still end the
        // program through the box rather than escape the loop.
        try
        {
            for (const auto& hook : StartHooks())
                hook();
            if (LevelManagerSystem* levels = LevelManagerSystem::Get())
            {
                levels->LoadLevel("EntryLevel");
                levels->SwitchLevel();
            }
        }
        catch (const DebugExcept& e)
        {
            DebugSystem::ShowCriticalError(e.what());
        }
        catch (...)
        {
            DebugSystem::ShowCriticalError(unexpectedError);
        }
        while (running)
            RunFrame();
    }
    EndSystems();
}

void Engine::RunFrame()
{
    // One guarded block: an exception skips the rest of the frame, the swap
    // included, and the box's confirmation ends the loop.
    try
    {
        GraphicsSystem* graphics = GraphicsSystem::Get();
        if (graphics != nullptr)
            graphics->BeginFrame();
        for (auto& system : systems)
            if (system->active)
                system->EarlyUpdate();
        for (auto& system : systems)
            if (system->active)
                system->Update();
        for (auto& system : systems)
            if (system->active)
                system->LateUpdate();
        graphics = GraphicsSystem::Get();
        if (graphics != nullptr)
            graphics->SwapBuffers();
        ++framesCompleted;
    }
    catch (const DebugExcept& e)
    {
        DebugSystem::ShowCriticalError(e.what());
    }
    catch (...)
    {
        DebugSystem::ShowCriticalError(unexpectedError);
    }
}

void Engine::EndSystems()
{
    // A service whose Initialize never ran holds nothing to release, and
    // ending it could touch state it never made.
    const std::size_t count = initializeFailed ? initializedCount : systems.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        try
        {
            systems[i]->End();
        }
        catch (const DebugExcept& e)
        {
            DebugSystem::ShowCriticalError(e.what());
        }
        catch (...)
        {
            DebugSystem::ShowCriticalError(unexpectedError);
        }
    }
}

void Engine::ResetSystems()
{
    for (auto& system : systems)
        system->ResetSystem();
}
