// The hotel game's level on the shipped data, through the scripted-play
// harness of the tests: the program's start-up with the hotel as its first
// level until that level's first frame is done (the level's load and its
// first frame), and then the game's frames with all three guests walking to
// their rooms while the countdown's closing picture still shows. Run from
// the worktree root.
#include "harness/ScriptedPlay.h"

#include "minigames/DuveZiradi/RentalUI.h"
#include "minigames/DuveZiradi/RoomRental.h"
#include "scene/GameObject.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

void PlayTheHotel(ScriptedPlay& play)
{
    play.Data().WriteLevelOrder({{"EntryLevel", "RoomRental"}, {"TransitionLevelv2", "TransitionLevel"}});
}

RoomRental* Game(ScriptedPlay& play)
{
    GameObject* root = play.Find("RoomRental");
    return root != nullptr ? root->GetBehaviour<RoomRental>() : nullptr;
}
} // namespace

static void BM_StartUpIntoTheHotelToItsFirstFrame(benchmark::State& state)
{
    for (auto _ : state)
    {
        ScriptedPlay play;
        PlayTheHotel(play);
        Clock::time_point done{};
        play.AtFrameEnd([&done](ScriptedPlay& p) {
            if (p.Frame() == 1)
            {
                done = Clock::now();
                p.Stop();
            }
        });
        const Clock::time_point start = Clock::now();
        if (!play.Run() || done == Clock::time_point{})
        {
            state.SkipWithError("the run did not reach the hotel's first frame");
            return;
        }
        state.SetIterationTime(Seconds(start, done));
    }
}
BENCHMARK(BM_StartUpIntoTheHotelToItsFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// One frame of play, timed over 64 frames (one second of game time) from the
// moment the guests set off: the first round is made one of all three
// guests, and the countdown's "GO!" is still fading.
static void BM_AHotelFrameWithThreeGuestsWalkingAndTheCountdownRunning(benchmark::State& state)
{
    constexpr int frames = 64;
    for (auto _ : state)
    {
        ScriptedPlay::Options options;
        options.frameTime = 1.0f / 64.0f;
        // The run goes on after the script's one step, until the frames are timed.
        options.maxFrames = 4000;
        options.framesAfterScript = 4000;
        ScriptedPlay play(options);
        PlayTheHotel(play);
        Clock::time_point start{}, done{};
        int startFrame = 0;
        bool counting = false;
        play.At(3, [](ScriptedPlay& p) {
            // Before the guests come in: a round of all three.
            if (RoomRental* game = Game(p))
            {
                game->pattern = 2;
                game->roundGuests = RoomRental::GuestsOf(2);
            }
        });
        play.AtFrameEnd([&](ScriptedPlay& p) {
            RoomRental* game = Game(p);
            if (startFrame == 0 && game != nullptr && game->phase == RoomRental::GuestsWalking)
            {
                startFrame = p.Frame();
                counting = game->ui != nullptr && game->ui->IsCounting() && game->roundGuests.size() == 3;
                start = Clock::now();
            }
            else if (startFrame != 0 && p.Frame() == startFrame + frames)
            {
                done = Clock::now();
                p.Stop();
            }
        });
        if (!play.Run() || !counting || done == Clock::time_point{})
        {
            state.SkipWithError("the run did not play the hotel's frames");
            return;
        }
        state.SetIterationTime(Seconds(start, done) / frames);
    }
}
BENCHMARK(BM_AHotelFrameWithThreeGuestsWalkingAndTheCountdownRunning)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
