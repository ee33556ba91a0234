// What the menu service adds to every level switch: the three wipes with
// their blocks, and the option markers with the five built-in menus (about
// forty buttons with their texts); then the scene that holds them goes.
// Run from the worktree root with SDL_VIDEODRIVER=offscreen.
#include "BenchContext.h"
#include "engine/Messaging.h"
#include "engine/TimeSystem.h"
#include "graphics/GraphicsSystem.h"
#include "menus/MenuSystem.h"
#include "scene/ObjectManager.h"

#include <benchmark/benchmark.h>

#include <iostream>
#include <memory>
#include <sstream>

namespace
{
class Services
{
public:
    Services()
    {
        ready = EnsureBenchContext("built-in menus bench", 320, 180);
        if (!ready)
            return;
        messaging = std::make_unique<Messaging>();
        graphics = std::make_unique<GraphicsSystem>();
        graphics->Initialize();
        menus = std::make_unique<MenuSystem>();
        objects = std::make_unique<ObjectManager>();
        Time::frameTime = 1.0f / 60.0f;
        // EndMenu prints the menu list.
        saved = std::cout.rdbuf(quiet.rdbuf());
    }
    ~Services()
    {
        if (!ready)
            return;
        std::cout.rdbuf(saved);
        menus->ResetSystem();
        objects.reset();
        menus.reset();
        graphics.reset();
        messaging.reset();
    }
    // A level switch: the service forgets its menus, then the scene goes.
    void Switch()
    {
        menus->ResetSystem();
        objects->ResetSystem();
        quiet.str(std::string());
    }

    bool ready = false;
    std::unique_ptr<Messaging> messaging;
    std::unique_ptr<GraphicsSystem> graphics;
    std::unique_ptr<MenuSystem> menus;
    std::unique_ptr<ObjectManager> objects;

private:
    std::ostringstream quiet;
    std::streambuf* saved = nullptr;
};

void BM_CreateTransitions(benchmark::State& state)
{
    Services services;
    if (!services.ready)
    {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    for (auto _ : state)
    {
        MenuSystem::CreateTransitions();
        services.Switch();
    }
}
BENCHMARK(BM_CreateTransitions);

void BM_BuildPauseMenus(benchmark::State& state)
{
    Services services;
    if (!services.ready)
    {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    for (auto _ : state)
    {
        // The menus' wipe buttons take the clap, so it comes first, as after a load.
        MenuSystem::CreateTransitions();
        MenuSystem::BuildPauseMenus();
        if (MenuSystem::GetCreatedMenus().size() != 5)
            state.SkipWithError("the built-in menus were not built");
        services.Switch();
    }
}
BENCHMARK(BM_BuildPauseMenus);
}
