// The restaurant game's level on the shipped data, through the scripted-play
// harness of the tests: the program's start-up with the restaurant as its
// first level until that level's first frame is done (the level's load and
// its first frame), and then the game's frames with every guest waiting and
// both players walking. Run from the worktree root.
#include "harness/ScriptedPlay.h"

#include "minigames/ZoduDarir/FoodFight_GameLogic.h"
#include "platform/KeyCode.h"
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

void PlayTheRestaurant(ScriptedPlay& play)
{
    play.Data().WriteLevelOrder({{"EntryLevel", "FoodFight"}, {"TransitionLevelv2", "TransitionLevel"}});
}
} // namespace

static void BM_StartUpIntoTheRestaurantToItsFirstFrame(benchmark::State& state)
{
    for (auto _ : state)
    {
        ScriptedPlay play;
        PlayTheRestaurant(play);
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
            state.SkipWithError("the run did not reach the restaurant's first frame");
            return;
        }
        state.SetIterationTime(Seconds(start, done));
    }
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
        PlayTheRestaurant(play);
        Clock::time_point start{}, done{};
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
        play.AtFrameEnd([&start](ScriptedPlay& p) {
            if (p.Frame() == first - 1)
                start = Clock::now();
        });
        // At the start of the frame after the timed ones.
        play.At(first + frames, [&done](ScriptedPlay& p) {
            done = Clock::now();
            p.Stop();
        });
        if (!play.Run() || !allWaiting || done == Clock::time_point{})
        {
            state.SkipWithError("the run did not play the restaurant's frames");
            return;
        }
        state.SetIterationTime(Seconds(start, done) / frames);
    }
}
BENCHMARK(BM_ARestaurantFrameWithEveryGuestWaitingAndBothPlayersWalking)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
