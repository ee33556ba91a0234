// The hotel game's level on the shipped data, through the scripted-play
// harness of the tests: the program's start-up with the hotel as its first
// level until that level's first frame is done (the level's load and its
// first frame), and then the game's frames with all three guests walking to
// their rooms while the countdown's closing picture still shows. Run from
// the worktree root.
#include "harness/PlayProbes.h"
#include "harness/ScriptedPlay.h"
#include "support/GameBench.h"

#include "minigames/DuveZiradi/RentalUI.h"
#include "minigames/DuveZiradi/RoomRental.h"
#include "scene/GameObject.h"

#include <benchmark/benchmark.h>

namespace
{
RoomRental* Game(ScriptedPlay& play)
{
    GameObject* root = play.Find("RoomRental");
    return root != nullptr ? root->GetBehaviour<RoomRental>() : nullptr;
}
} // namespace

static void BM_StartUpIntoTheHotelToItsFirstFrame(benchmark::State& state)
{
    GameBench::StartUpToFirstFrame(state, "RoomRental", "the hotel");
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
        options.maxFrames = 4000;
        ScriptedPlay play(options);
        PlayProbes::PlayShippedLevel(play, "RoomRental");
        bool counting = false;
        play.At(3, [](ScriptedPlay& p) {
            // Before the guests come in: a round of all three.
            if (RoomRental* game = Game(p))
            {
                game->pattern = 2;
                game->roundGuests = RoomRental::GuestsOf(2);
            }
        });
        // The run goes on after the script's one step, until the frames are timed.
        GameBench::FrameSpan span(play, frames);
        play.AtFrameEnd([&](ScriptedPlay& p) {
            RoomRental* game = Game(p);
            if (!span.Begun() && game != nullptr && game->phase == RoomRental::GuestsWalking)
            {
                counting = game->ui != nullptr && game->ui->IsCounting() && game->roundGuests.size() == 3;
                span.Begin(p);
            }
        });
        if (!GameBench::Quietly(play) || !counting || !span.Done())
        {
            state.SkipWithError("the run did not play the hotel's frames");
            return;
        }
        state.SetIterationTime(span.SecondsPerFrame());
    }
}
BENCHMARK(BM_AHotelFrameWithThreeGuestsWalkingAndTheCountdownRunning)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
