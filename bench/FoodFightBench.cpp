// The restaurant game's level on the shipped data, through the scripted-play
// harness of the tests: the program's start-up with the restaurant as its
// first level until that level's first frame is done (the level's load and
// its first frame), and then the game's frames with every guest waiting and
// both players walking. Run from the worktree root.
#include "harness/PlayProbes.h"
#include "harness/ScriptedPlay.h"
#include "support/GameBench.h"

#include "minigames/ZoduDarir/FoodFight_GameLogic.h"
#include "platform/KeyCode.h"
#include "scene/GameObject.h"

#include <benchmark/benchmark.h>

static void BM_StartUpIntoTheRestaurantToItsFirstFrame(benchmark::State& state)
{
    GameBench::StartUpToFirstFrame(state, "FoodFight", "the restaurant");
}
BENCHMARK(BM_StartUpIntoTheRestaurantToItsFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// One frame of play, timed over 64 frames (one second of game time) while
// every guest waits for a dish and both players walk right.
static void BM_ARestaurantFrameWithEveryGuestWaitingAndBothPlayersWalking(benchmark::State& state)
{
    constexpr int first = 10;
    constexpr int frames = 64;
    for (auto _ : state)
    {
        ScriptedPlay::Options options;
        options.frameTime = 1.0f / 64.0f;
        ScriptedPlay play(options);
        PlayProbes::PlayShippedLevel(play, "FoodFight");
        bool allWaiting = false;
        play.At(first - 2, [&allWaiting](ScriptedPlay& p) {
            GameObject* game = p.Find("Game");
            FoodFight_GameLogic* logic = game != nullptr ? game->GetBehaviour<FoodFight_GameLogic>() : nullptr;
            if (logic == nullptr)
                return;
            while (logic->AssignRandomNPC() != nullptr)
            {
            }
            allWaiting = true;
            p.KeyDown(KeyCode::D);
            p.KeyDown(KeyCode::RightArrow);
        });
        const GameBench::FrameSpan span(play, frames, first);
        if (!GameBench::Quietly(play) || !allWaiting || !span.Done())
        {
            state.SkipWithError("the run did not play the restaurant's frames");
            return;
        }
        state.SetIterationTime(span.SecondsPerFrame());
    }
}
BENCHMARK(BM_ARestaurantFrameWithEveryGuestWaitingAndBothPlayersWalking)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
