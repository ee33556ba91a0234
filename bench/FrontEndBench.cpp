// The front end's two waits a player sees: the program's start-up until the
// splash screen's first frame is done, and the switch from the entry level
// to the lobby (the request, the load, the pause menus and the lobby's seven
// menus, its first frame). Each iteration is a whole run of the program
// through the scripted-play harness, on the shipped data; only the stretch
// named is timed. Run from the worktree root.
#include "harness/FrontEndSteps.h"
#include "harness/ScriptedPlay.h"
#include "support/GameBench.h"

#include "scene/LevelManagerSystem.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
using GameBench::Clock;
using GameBench::Seconds;
} // namespace

static void BM_StartUpToTheFirstSplashFrame(benchmark::State& state)
{
    for (auto _ : state)
    {
        FrontEndSteps::FreshFrontEnd();
        ScriptedPlay play;
        const double seconds = GameBench::SecondsToFirstFrame(play);
        if (seconds < 0.0)
        {
            state.SkipWithError("the run did not reach the splash screen");
            return;
        }
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_StartUpToTheFirstSplashFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_SwitchFromTheEntryLevelToTheLobby(benchmark::State& state)
{
    for (auto _ : state)
    {
        FrontEndSteps::FreshFrontEnd();
        ScriptedPlay play;
        Clock::time_point requested{};
        Clock::time_point done{};
        play.At(2, [&requested](ScriptedPlay&) {
            requested = Clock::now();
            LevelManagerSystem::Get()->LoadLevel("LevelMainMenu");
        });
        play.AtFrameEnd([&done](ScriptedPlay& p) {
            if (done == Clock::time_point{} && p.LevelLabel() == "LevelMainMenu" && p.PendingLevel().empty())
            {
                done = Clock::now();
                p.Stop();
            }
        });
        play.Settings().framesAfterScript = 10;
        if (!GameBench::Quietly(play) || done == Clock::time_point{})
        {
            state.SkipWithError("the run did not reach the lobby");
            return;
        }
        state.SetIterationTime(Seconds(requested, done));
    }
}
BENCHMARK(BM_SwitchFromTheEntryLevelToTheLobby)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
