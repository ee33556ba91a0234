// The make-up game's level on the shipped data, through the scripted-play
// harness of the tests: the program's start-up with the salon as its first
// level until that level's first frame is done (the level's load and its
// first frame), and then the game's frames with an angry face shaking the
// props on it while both hands move. Run from the worktree root.
#include "harness/PlayProbes.h"
#include "harness/ScriptedPlay.h"
#include "support/GameBench.h"

#include "minigames/DovuveZaride/MakeupMayhem_Face.h"
#include "minigames/DovuveZaride/MakeupMayhem_GameLogic.h"
#include "minigames/DovuveZaride/MakeupMayhem_Prop.h"
#include "platform/KeyCode.h"
#include "scene/GameObject.h"

#include <benchmark/benchmark.h>

static void BM_StartUpIntoTheSalonToItsFirstFrame(benchmark::State& state)
{
    GameBench::StartUpToFirstFrame(state, "MakeUpMayhem", "the salon");
}
BENCHMARK(BM_StartUpIntoTheSalonToItsFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// One frame of play, timed over 64 frames (one second of game time) while
// the face in play stays angry with every prop of the shelf on it, jittering
// each frame, and both hands move.
static void BM_ASalonFrameWithAnAngryFaceJitteringAndBothHandsMoving(benchmark::State& state)
{
    constexpr int first = 10;
    constexpr int frames = 64;
    for (auto _ : state)
    {
        ScriptedPlay::Options options;
        options.frameTime = 1.0f / 64.0f;
        options.drawFrames = true; // the software rasteriser, as a player sees it
        ScriptedPlay play(options);
        PlayProbes::PlayShippedLevel(play, "MakeUpMayhem");
        bool angry = false;
        play.At(first - 2, [&angry](ScriptedPlay& p) {
            GameObject* game = p.Find("Game");
            MakeupMayhem_GameLogic* logic = game != nullptr ? game->GetBehaviour<MakeupMayhem_GameLogic>() : nullptr;
            MakeupMayhem_Face* face = logic != nullptr ? logic->currentFace : nullptr;
            if (face == nullptr)
                return;
            // Angry for good, with the whole shelf on it.
            face->angerRate = 0.0f;
            face->anger = face->angerMeterMax;
            face->timer = 1000.0f;
            for (MakeupMayhem_Prop* prop : logic->props)
            {
                face->props.push_back(prop);
                face->owner->transform.AddChild(prop->owner);
                prop->owner->transform.SetLocalPosition({0.0f, 0.0f});
                prop->face = face;
            }
            angry = true;
            p.KeyDown(KeyCode::W);
            p.KeyDown(KeyCode::UpArrow);
        });
        const GameBench::FrameSpan span(play, frames, first);
        if (!GameBench::Quietly(play) || !angry || !span.Done())
        {
            state.SkipWithError("the run did not play the salon's frames");
            return;
        }
        state.SetIterationTime(span.SecondsPerFrame());
    }
}
BENCHMARK(BM_ASalonFrameWithAnAngryFaceJitteringAndBothHandsMoving)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
