// The make-up game's level on the shipped data, through the scripted-play
// harness of the tests: the program's start-up with the salon as its first
// level until that level's first frame is done (the level's load and its
// first frame), and then the game's frames with an angry face shaking the
// props on it while both hands move. Run from the worktree root.
#include "harness/ScriptedPlay.h"

#include "minigames/DovuveZaride/MakeupMayhem_Face.h"
#include "minigames/DovuveZaride/MakeupMayhem_GameLogic.h"
#include "minigames/DovuveZaride/MakeupMayhem_Prop.h"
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

void PlayTheSalon(ScriptedPlay& play)
{
    play.Data().WriteLevelOrder({{"EntryLevel", "MakeUpMayhem"}, {"TransitionLevelv2", "TransitionLevel"}});
}
} // namespace

static void BM_StartUpIntoTheSalonToItsFirstFrame(benchmark::State& state)
{
    for (auto _ : state)
    {
        ScriptedPlay play;
        PlayTheSalon(play);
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
            state.SkipWithError("the run did not reach the salon's first frame");
            return;
        }
        state.SetIterationTime(Seconds(start, done));
    }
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
        PlayTheSalon(play);
        Clock::time_point start{}, done{};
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
        play.AtFrameEnd([&start](ScriptedPlay& p) {
            if (p.Frame() == first - 1)
                start = Clock::now();
        });
        play.At(first + frames, [&done](ScriptedPlay& p) {
            done = Clock::now();
            p.Stop();
        });
        if (!play.Run() || !angry || done == Clock::time_point{})
        {
            state.SkipWithError("the run did not play the salon's frames");
            return;
        }
        state.SetIterationTime(Seconds(start, done) / frames);
    }
}
BENCHMARK(BM_ASalonFrameWithAnAngryFaceJitteringAndBothHandsMoving)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
