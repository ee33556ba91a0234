#include "engine/Engine.h"

#include "engine/DebugExcept.h"
#include "engine/DebugSystem.h"

namespace
{
Engine* processEngine = nullptr;
}

Engine::Engine()
{
    if (processEngine == nullptr)
        processEngine = this;
}

Engine::~Engine()
{
    while (!systems.empty())
        systems.pop_back();
    if (processEngine == this)
        processEngine = nullptr;
}

Engine* Engine::Get() { return processEngine; }

void Engine::Initialize()
{
    for (auto& system : systems)
    {
        try
        {
            system->Initialize();
        }
        catch (const DebugExcept& e)
        {
            DebugSystem::ShowCriticalError(e.what());
            return;
        }
    }
}

void Engine::Run()
{
    while (running)
    {
        try
        {
            for (auto& system : systems)
                if (system->active)
                    system->EarlyUpdate();
            for (auto& system : systems)
                if (system->active)
                    system->Update();
            for (auto& system : systems)
                if (system->active)
                    system->LateUpdate();
        }
        catch (const DebugExcept& e)
        {
            DebugSystem::ShowCriticalError(e.what());
        }
        catch (...)
        {
            DebugSystem::ShowCriticalError("Unexpected error occured");
        }
    }
    for (auto& system : systems)
        system->End();
}

void Engine::ResetSystems()
{
    for (auto& system : systems)
        system->ResetSystem();
}
