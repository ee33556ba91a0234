// The dance-off's shipped level through the scripted-play harness of the
// tests, run from the worktree root:
// - a finale frame as a player sees it, drawn in the 1280 x 720 window at
//   1/60 s with no wait: both bars' arrows popping and shrinking with their
//   outline particles, the rock bar's sparks, the crowd cheering, a bot
//   hitting every arrow for player 1 (the script jumps straight to the
//   build-up before the finale);
// - the whole dance-off, 28 phases and its curtain, undrawn and without
//   waiting: what a scripted play of the game costs.
// Use LP_NUM_THREADS=4 for the software rasteriser's four threads.
#include "harness/PlayProbes.h"
#include "harness/ScriptedPlay.h"
#include "support/GameBench.h"

#include "minigames/ZaredErazezor/DiscoDanceoff.h"
#include "platform/KeyCode.h"
#include "scene/GameObject.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace
{
using GameBench::Clock;

DiscoDanceoff* Game(const ScriptedPlay& play)
{
    GameObject* root = play.Find("Disco Danceoff");
    return root != nullptr ? root->GetBehaviour<DiscoDanceoff>() : nullptr;
}

// Player 1's keys for Up, Down, Left, Right.
constexpr KeyCode Keys[4] = {KeyCode::W, KeyCode::S, KeyCode::A, KeyCode::D};
} // namespace

static void BM_ADiscoFinaleFrameDrawn(benchmark::State& state)
{
    constexpr int frames = 240;
    for (auto _ : state)
    {
        ScriptedPlay::Options options;
        options.drawFrames = true;
        options.maxFrames = 2000;
        ScriptedPlay play(options);
        PlayProbes::PlayShippedLevel(play, "DiscoDanceoff");
        std::vector<double> times;
        Clock::time_point start{};
        int finaleFrames = 0;
        bool pressed = false;
        play.At(3, [](ScriptedPlay& p) {
            if (DiscoDanceoff* game = Game(p))
            {
                game->EndPhase();
                game->phaseIndex = 24; // the build-up, then the finale
                game->EnterPhase();
            }
        });
        play.EveryFrame([&](ScriptedPlay& p) {
            DiscoDanceoff* game = Game(p);
            if (game == nullptr || game->CurrentPhase().type != DancePhaseType::Finale)
                return;
            const Clock::time_point now = Clock::now();
            if (finaleFrames > 0)
                times.push_back(GameBench::Milliseconds(start, now));
            start = now;
            if (++finaleFrames > frames)
                return;
            if (pressed)
            {
                pressed = false;
                return;
            }
            const DancePhase& slot = game->Slot(0);
            if (!slot.blocked && !slot.moves.empty())
            {
                p.Tap(Keys[slot.moves.front()]);
                pressed = true;
            }
        });
        play.When([&finaleFrames](ScriptedPlay&) { return finaleFrames > frames; }, [](ScriptedPlay& p) { p.Stop(); },
                  "the finale's frames timed");
        play.AtFrameEnd([](ScriptedPlay&) { glFinish(); });
        if (!GameBench::Quietly(play) || times.size() < frames / 2)
        {
            state.SkipWithError("the run did not play the finale");
            return;
        }
        std::sort(times.begin(), times.end());
        state.counters["finale_median_ms"] = times[times.size() / 2];
        state.counters["finale_slowest_ms"] = times.back();
        state.SetIterationTime(times[times.size() / 2] / 1000.0);
    }
}
BENCHMARK(BM_ADiscoFinaleFrameDrawn)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

static void BM_TheWholeDanceOffUndrawn(benchmark::State& state)
{
    for (auto _ : state)
    {
        ScriptedPlay::Options options;
        options.frameTime = 1.0f / 64.0f;
        options.maxFrames = 7400;
        ScriptedPlay play(options);
        PlayProbes::PlayShippedLevel(play, "DiscoDanceoff");
        PlayProbes::StopAtTheElevator(play);
        const Clock::time_point start = Clock::now();
        if (!GameBench::Quietly(play))
        {
            state.SkipWithError("the run did not reach the curtain");
            return;
        }
        state.SetIterationTime(GameBench::Seconds(start, Clock::now()));
        state.counters["frames"] = play.Frame();
    }
}
BENCHMARK(BM_TheWholeDanceOffUndrawn)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
