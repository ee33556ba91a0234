// The unit tester's object stress page on the shipped "UnitTest" level,
// through the scripted-play harness of the tests: a frame of the whole
// program with ten stress batches (10,000 sprite objects) in the scene,
// timed over 64 frames. Run from the worktree root.
#include "harness/ScriptedPlay.h"

#include "editor/UnitTesting.h"
#include "platform/KeyCode.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}
} // namespace

static void BM_AStressPageFrameWithTenBatches(benchmark::State& state)
{
    constexpr int batches = 10;
    constexpr int frames = 64;
    for (auto _ : state)
    {
        UnitTesting::ResetRunState();
        ScriptedPlay::Options options;
        options.frameTime = 1.0f / 64.0f;
        ScriptedPlay play(options);
        play.Data().WriteLevelOrder({{"EntryLevel", "UnitTest"}});
        // The object page, its stress test, then one batch a frame.
        play.At(3, [](ScriptedPlay& p) { p.Tap(KeyCode::Alpha3); });
        play.At(5, [](ScriptedPlay& p) { p.Tap(KeyCode::Alpha3); });
        for (int i = 0; i < batches; ++i)
            play.At(7 + i, [](ScriptedPlay& p) { p.Tap(KeyCode::Alpha1); });
        Clock::time_point start{}, done{};
        std::size_t held = 0;
        const int first = 7 + batches + 2;
        play.At(first, [&start](ScriptedPlay&) { start = Clock::now(); });
        play.At(first + frames, [&done, &held](ScriptedPlay& p) {
            done = Clock::now();
            held = UnitTesting::State().batchList.size();
            p.Stop();
        });
        if (!play.Run() || done == Clock::time_point{} || held != static_cast<std::size_t>(batches) * 1000)
        {
            state.SkipWithError("the stress page did not hold ten batches");
            UnitTesting::ResetRunState();
            return;
        }
        UnitTesting::ResetRunState();
        state.SetIterationTime(Seconds(start, done) / frames);
    }
}
BENCHMARK(BM_AStressPageFrameWithTenBatches)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
