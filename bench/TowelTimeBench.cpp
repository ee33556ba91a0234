// The towel game's hotel on the shipped data, through the scripted-play
// harness of the tests: the program's start-up with the hotel as its first
// level until that level's first frame is done (the level's load and its
// first frame), and then the game's frames with every towel out in the
// corridors, the guests walking and both players walking. Run from the
// worktree root.
#include "harness/PlayProbes.h"
#include "harness/ScriptedPlay.h"
#include "support/GameBench.h"

#include "minigames/ZuvuzEruv/TowelTime_GameLogic.h"
#include "minigames/ZuvuzEruv/TowelTime_JanitorRoomLogic.h"
#include "minigames/ZuvuzEruv/TowelTime_Towel.h"
#include "platform/KeyCode.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"

#include <benchmark/benchmark.h>

namespace
{
// Every spare towel through its door and every stored towel tossed into the
// corridor in front of its room.
bool EveryTowelOut()
{
    ObjectManager* objects = ObjectManager::Get();
    if (objects == nullptr)
        return false;
    const std::vector<TowelTime_GameLogic*> games = objects->FindObjectsOfType<TowelTime_GameLogic>();
    if (games.empty())
        return false;
    TowelTime_GameLogic* game = games.front();
    while (!game->spareTowels.empty() && !game->closedDoors.empty())
    {
        game->spawnTimer = 0.0f;
        game->SpawnSpareTowel();
    }
    for (TowelTime_JanitorRoomLogic* room : objects->FindObjectsOfType<TowelTime_JanitorRoomLogic>())
        while (!room->storedTowels.empty())
        {
            TowelTime_Towel* towel = room->storedTowels.back();
            room->storedTowels.pop_back();
            const Vector2 at = room->owner->transform.GetWorldPosition();
            towel->owner->transform.SetWorldPosition({at.x + 2.0f, at.y});
            towel->Toss();
            ++game->towelsOut;
        }
    return true;
}
} // namespace

static void BM_StartUpIntoTheHotelToItsFirstFrame(benchmark::State& state)
{
    GameBench::StartUpToFirstFrame(state, "TowelTime", "the hotel");
}
BENCHMARK(BM_StartUpIntoTheHotelToItsFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// One frame of play, timed over 64 frames (one second of game time) with
// every towel lying about, the guests walking and both players walking.
static void BM_AHotelFrameWithEveryTowelOutAndTheGuestsWalking(benchmark::State& state)
{
    constexpr int first = 10;
    constexpr int frames = 64;
    for (auto _ : state)
    {
        ScriptedPlay::Options options;
        options.frameTime = 1.0f / 64.0f;
        ScriptedPlay play(options);
        PlayProbes::PlayShippedLevel(play, "TowelTime");
        bool allOut = false;
        play.At(first - 2, [&allOut](ScriptedPlay& p) {
            allOut = EveryTowelOut();
            p.KeyDown(KeyCode::D);
            p.KeyDown(KeyCode::LeftArrow);
        });
        const GameBench::FrameSpan span(play, frames, first);
        if (!GameBench::Quietly(play) || !allOut || !span.Done())
        {
            state.SkipWithError("the run did not play the hotel's frames");
            return;
        }
        state.SetIterationTime(span.SecondsPerFrame());
    }
}
BENCHMARK(BM_AHotelFrameWithEveryTowelOutAndTheGuestsWalking)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
