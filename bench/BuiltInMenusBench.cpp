// What the menu service adds to every level switch: the three wipes with
// their blocks, and the option markers with the five built-in menus (about
// forty buttons with their texts); then the scene that holds them goes.
// Run from the worktree root with SDL_VIDEODRIVER=offscreen.
#include "MenuBenchServices.h"
#include "menus/MenuSystem.h"

#include <benchmark/benchmark.h>

namespace
{
void BM_CreateTransitions(benchmark::State& state)
{
    MenuBenchServices services("built-in menus bench");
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
    MenuBenchServices services("built-in menus bench");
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
