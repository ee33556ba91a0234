// The bouquet game's wedding hall on the shipped data, through the
// scripted-play harness of the tests: the program's start-up with the hall
// as its first level until that level's first frame is done (the level's
// load and its first frame), and then drawn frames of the game with both
// players running to and fro on tables that slide under them and the
// bouquet's trail emitting. Run from the worktree root, with LP_NUM_THREADS=4
// for the software rasteriser.
#include "harness/PlayProbes.h"
#include "harness/ScriptedPlay.h"
#include "support/GameBench.h"

#include "graphics/ParticleEmitter.h"
#include "minigames/Bouquet/BouquetPlayable.h"
#include "minigames/Bouquet/MG_Bouquet.h"
#include "platform/KeyCode.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace
{
std::vector<GameObject*> Tables()
{
    std::vector<GameObject*> tables;
    if (ObjectManager* objects = ObjectManager::Get())
        for (GameObject* object : objects->GetInitializedObjects())
            if (object->name == "PlatformCollider")
                tables.push_back(object);
    return tables;
}
} // namespace

static void BM_StartUpIntoTheWeddingHallToItsFirstFrame(benchmark::State& state)
{
    GameBench::StartUpToFirstFrame(state, "Bouquet", "the hall");
}
BENCHMARK(BM_StartUpIntoTheWeddingHallToItsFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// One drawn frame of play, timed over 64 frames (one second of game time):
// each player stands on a side table that slides back and forth and runs
// along it, turning every quarter second, while the bouquet flies with its
// trail on.
static void BM_AHallFrameWithBothPlayersRunningOnMovingTablesAndTheTrailEmitting(benchmark::State& state)
{
    constexpr int first = 40;
    constexpr int frames = 64;
    for (auto _ : state)
    {
        ScriptedPlay::Options options;
        options.frameTime = 1.0f / 64.0f;
        options.drawFrames = true;
        ScriptedPlay play(options);
        PlayProbes::PlayShippedLevel(play, "Bouquet");
        std::vector<GameObject*> tables;
        std::vector<float> homes;
        bool placed = false;
        play.At(first - 2, [&](ScriptedPlay& p) {
            tables = Tables();
            GameObject* bouquet = p.Find("Bouquet");
            if (tables.size() < 2 || bouquet == nullptr)
                return;
            for (GameObject* table : tables)
                homes.push_back(table->transform.GetWorldPosition().x);
            // Each player onto a side table, as a landing would leave it.
            const char* names[] = {"Ponta", "BrideMaid"};
            for (int i = 0; i < 2; ++i)
            {
                BouquetPlayable* player = p.Find(names[i])->GetBehaviour<BouquetPlayable>();
                const Vector2 at = tables[static_cast<std::size_t>(i)]->transform.GetWorldPosition();
                player->owner->transform.SetWorldPosition({at.x, at.y + player->platformIncrease});
                player->SetGround(tables[static_cast<std::size_t>(i)]);
            }
            bouquet->GetBehaviour<MG_Bouquet>()->trail->Play();
            placed = true;
        });
        play.EveryFrame([&](ScriptedPlay& p) {
            if (!placed)
                return;
            const int f = p.Frame();
            for (std::size_t i = 0; i < tables.size(); ++i)
            {
                const Vector2 at = tables[i]->transform.GetWorldPosition();
                tables[i]->transform.SetWorldPosition({homes[i] + std::sin(static_cast<float>(f) * 0.1f), at.y});
            }
            const bool right = (f / 16) % 2 == 0;
            for (KeyCode key : {KeyCode::D, KeyCode::A, KeyCode::RightArrow, KeyCode::LeftArrow})
                p.KeyUp(key);
            p.KeyDown(right ? KeyCode::D : KeyCode::A);
            p.KeyDown(right ? KeyCode::RightArrow : KeyCode::LeftArrow);
        });
        const GameBench::FrameSpan span(play, frames, first);
        if (!GameBench::Quietly(play) || !placed || !span.Done())
        {
            state.SkipWithError("the run did not play the hall's frames");
            return;
        }
        state.SetIterationTime(span.SecondsPerFrame());
    }
}
BENCHMARK(BM_AHallFrameWithBothPlayersRunningOnMovingTablesAndTheTrailEmitting)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
