#include "engine/Engine.h"

#include "audio/AudioSystem.h"
#include "editor/EditorSystem.h"
#include "engine/DebugExcept.h"
#include "engine/DebugSystem.h"
#include "engine/Messaging.h"
#include "engine/Random.h"
#include "engine/TimeSystem.h"
#include "gameplay/Players.h"
#include "graphics/FontSystem.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/ParticleSystem.h"
#include "menus/DialogueSystem.h"
#include "menus/MenuSystem.h"
#include "physics/PhysicsSystem.h"
#include "platform/FileSystem.h"
#include "platform/InputSystem.h"
#include "platform/WindowSystem.h"
#include "scene/LevelManagerSystem.h"
#include "scene/ObjectManager.h"

namespace
{
Engine* processEngine = nullptr;

const char* const unexpectedError = "Unexpected error occured";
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

void Engine::AddServices()
{
    AddSystem<Messaging>();
    AddSystem<WindowSystem>();
    AddSystem<TimeSystem>();
    AddSystem<FileSystem>();
    AddSystem<InputSystem>();
    AddSystem<LevelManagerSystem>();
    AddSystem<GraphicsSystem>();
    AddSystem<PhysicsSystem>(Vector2(0.0f, -9.8f));
    AddSystem<DebugSystem>();
    AddSystem<AudioSystem>();
    AddSystem<DialogueSystem>();
    AddSystem<FontSystem>();
    AddSystem<ParticleSystem>();
    AddSystem<EditorSystem>();
    AddSystem<MenuSystem>();
    AddSystem<ObjectManager>();
}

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
            ResetPlayerInputProfiles();
            SetUpDefaultCollisionLayers();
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
