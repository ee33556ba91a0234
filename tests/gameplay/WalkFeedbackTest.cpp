// Dust puffs and footsteps of walking characters, in the real program.
#include "StoredKeys.h"
#include "harness/ScriptedPlay.h"

#include "audio/AudioEmitter.h"
#include "audio/AudioSystem.h"
#include "engine/TimeSystem.h"
#include "gameplay/Footsteps.h"
#include "gameplay/WalkPuffRB2D.h"
#include "graphics/ParticleEmitter.h"
#include "physics/RigidBody2D.h"
#include "scene/GameObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace
{
// Sets its object's body velocity from a plan, by frame, just before the
// puffs behind it read it (it is listed first on the object).
std::map<int, Vector2> velocityPlan;

class VelocityScript : public ScriptableBehaviour
{
public:
    explicit VelocityScript(GameObject* owner) : ScriptableBehaviour(owner, "TestVelocityScript") {}
    void Update() override
    {
        ++frame;
        auto planned = velocityPlan.upper_bound(frame);
        if (planned == velocityPlan.begin())
            return;
        --planned;
        if (RigidBody2D* body = owner->GetComponent<RigidBody2D>())
            body->Velocity = planned->second;
    }
    int frame = 0;
};

ObjectSpec Runner(const std::string& name, bool emitter = true, bool body = true)
{
    ObjectSpec spec(name);
    if (emitter)
        spec.Component("ParticleEmitter", {{"emissionCount_", "5"}, {"emissionRate_", "1"}});
    if (body)
        spec.Component("RigidBody2D", {{"Type", "1"}, {"AffecetedByGravity", "false"}});
    return spec.Behaviour("TestVelocityScript").Behaviour("WalkPuffRB2D");
}

struct PuffFrame
{
    int state = 0;
    float rate = 0.0f;
    int count = 0;
    float speed = 0.0f;
    Vector2 direction;
    Vector2 position;
};

Vector2 Normalised(float x, float y)
{
    const float length = std::sqrt(x * x + y * y);
    return {x / length, y / length};
}
} // namespace

// The plan's phases, each held for ten frames from its first frame.
TEST(WalkPuffRB2D, FollowsTheSpeedSettingOnlyOnChangesAndMirroringTheDirection)
{
    RegisterTestBehaviour<VelocityScript>("TestVelocityScript");
    velocityPlan = {{1, {0.0f, 0.0f}},  {10, {2.0f, 0.0f}},  {20, {5.0f, 0.0f}}, {30, {-2.0f, 0.0f}},
                    {40, {-5.0f, 0.5f}}, {50, {1.0f, 0.0f}}, {60, {-4.0f, 0.0f}}, {70, {-4.5f, 0.0f}}};
    ScriptedPlay play;
    play.Data().WriteLevel("Puffs", {Runner("Runner"), Runner("NoBody", true, false), Runner("NoEmitter", false, true)});
    play.Data().WriteLevelOrder({{"EntryLevel", "Puffs"}});
    std::map<int, PuffFrame> seen;
    bool spied = false;
    play.AtFrameEnd([&](ScriptedPlay& p) {
        GameObject* object = p.Find("Runner");
        if (object == nullptr || object->GetBehaviour<VelocityScript>() == nullptr)
            return;
        const int frame = object->GetBehaviour<VelocityScript>()->frame;
        ParticleEmitter* emitter = object->GetComponent<ParticleEmitter>();
        seen[frame] = {object->GetBehaviour<WalkPuffRB2D>()->state, emitter->emissionRate_, emitter->emissionCount_,
                       emitter->velocity_, emitter->emissionDirection_, emitter->emissionPosition_};
        // A marker in the rate after the first walking frame: settings
        // pushed again on a frame without a change of state would erase it.
        if (frame == 12 && !spied)
        {
            emitter->emissionRate_ = 99.0f;
            spied = true;
        }
        if (frame == 1)
            emitter->emissionPosition_ = {0.0f, 0.25f};
        if (frame == 80)
        {
            // Without a body the emitter keeps what the level gave it.
            const ParticleEmitter* alone = p.Find("NoBody")->GetComponent<ParticleEmitter>();
            EXPECT_EQ(alone->emissionCount_, 5);
            EXPECT_EQ(alone->emissionRate_, 1.0f);
            EXPECT_EQ(alone->emissionPosition_.x, 0.0f);
            EXPECT_EQ(p.Find("NoEmitter")->GetBehaviour<WalkPuffRB2D>()->state, 0);
        }
    });
    play.When([&seen](ScriptedPlay&) { return seen.count(80) > 0; }, [](ScriptedPlay& p) { p.Stop(); },
              "eighty frames of the plan");
    ASSERT_TRUE(play.Run());

    const Vector2 walk = Normalised(2.0f, 0.8f);
    const Vector2 run = Normalised(2.0f, 1.0f);
    struct Expected
    {
        int frame;
        int state;
        float rate;
        int count;
        float speed;
        Vector2 direction;
        float positionX;
    };
    const Expected table[] = {
        {5, 0, 1.0f, 0, 1.0f, {0, 0}, 0.0f},                      // standing: silent from Awake
        {10, 1, 0.25f, 3, 1.0f, {-walk.x, walk.y}, -0.4f},       // walking right: puffs to the left
        {19, 1, 99.0f, 3, 1.0f, {-walk.x, walk.y}, -0.4f},       // nothing pushed again
        {20, 2, 0.075f, 3, 1.5f, {-run.x, run.y}, -0.4f},        // running right
        {30, 1, 0.25f, 3, 1.0f, {walk.x, walk.y}, 0.4f},         // walking left: puffs to the right
        {40, 0, 0.25f, 0, 1.0f, {walk.x, walk.y}, 0.4f},         // in the air: none, direction kept
        {50, 0, 0.25f, 0, 1.0f, {walk.x, walk.y}, 0.4f},         // exactly the walk threshold: none
        {60, 1, 0.25f, 3, 1.0f, {walk.x, walk.y}, 0.4f},         // exactly the run threshold: a walk
        {70, 2, 0.075f, 3, 1.5f, {run.x, run.y}, 0.4f},          // past it: a run
    };
    for (const Expected& e : table)
    {
        SCOPED_TRACE(e.frame);
        ASSERT_TRUE(seen.count(e.frame));
        const PuffFrame& f = seen[e.frame];
        EXPECT_EQ(f.state, e.state);
        EXPECT_FLOAT_EQ(f.rate, e.rate);
        EXPECT_EQ(f.count, e.count);
        EXPECT_FLOAT_EQ(f.speed, e.speed);
        EXPECT_FLOAT_EQ(f.direction.x, e.direction.x);
        EXPECT_FLOAT_EQ(f.direction.y, e.direction.y);
        EXPECT_FLOAT_EQ(f.position.x, e.positionX);
        EXPECT_EQ(f.position.y, 0.25f);
    }
}

namespace
{
struct StepsState
{
    bool playing = false; // the emitter's flag
    bool paused = false;
    bool holdsChannel = false;
};

StepsState StepsOf(ScriptedPlay& play)
{
    AudioEmitter* emitter = play.Find("Walker")->GetComponent<AudioEmitter>();
    return {emitter->IsPlaying, emitter->Pause, AudioSystem::Get()->FindEmitterManager(emitter).playing};
}

Footsteps* FootstepsOf(ScriptedPlay& play) { return play.Find("Walker")->GetBehaviour<Footsteps>(); }
} // namespace

// Each row: at its frame, what the script does (a time scale, Play, Stop),
// then what the steps are at the end of that frame.
TEST(Footsteps, PauseAtTimeScaleZeroAndResumeOnlyAtOneIfStillWanted)
{
    enum Action
    {
        Scale,
        PlayWalk,
        PlayRun,
        StopSteps,
    };
    struct Row
    {
        int frame;
        Action action;
        float scale;
        StepsState after;
    };
    const Row rows[] = {
        {3, PlayWalk, 0, {true, false, true}},
        {6, Scale, 0.0f, {false, true, true}},  // frozen: paused, the channel kept
        {9, Scale, 0.5f, {false, true, true}},  // not yet 1: still paused
        {12, Scale, 1.0f, {true, false, true}}, // back at 1: playing again
        {15, PlayRun, 0, {true, false, true}},
        {18, StopSteps, 0, {false, false, false}},
        {21, Scale, 0.0f, {false, false, false}},
        {24, Scale, 1.0f, {false, false, false}}, // stopped before the pause: silent
        {27, PlayWalk, 0, {true, false, true}},
        {30, Scale, 0.5f, {true, false, true}},   // slowed, not frozen: untouched
        {33, Scale, 0.0f, {false, true, true}},
        {36, StopSteps, 0, {false, false, false}}, // stopped while paused: the channel is freed
        {39, Scale, 1.0f, {false, false, false}},
    };
    ScriptedPlay play;
    play.Data().WriteLevel("Steps", {ObjectSpec("Walker").Behaviour("Footsteps")});
    play.Data().WriteLevelOrder({{"EntryLevel", "Steps"}});
    play.At(2, [](ScriptedPlay& p) {
        AudioEmitter* emitter = p.Find("Walker")->GetComponent<AudioEmitter>();
        ASSERT_NE(emitter, nullptr);
        EXPECT_TRUE(emitter->Loop);
    });
    for (const Row& row : rows)
        play.At(row.frame, [row](ScriptedPlay& p) {
                switch (row.action)
                {
                case Scale:
                    Time::timeScale = row.scale;
                    break;
                case PlayWalk:
                    FootstepsOf(p)->Play("SFX_Footsteps_Walk.wav");
                    break;
                case PlayRun:
                    FootstepsOf(p)->Play("SFX_Footsteps_Run.wav");
                    break;
                case StopSteps:
                    FootstepsOf(p)->Stop();
                    break;
                }
            })
            .After(1, [row](ScriptedPlay& p) {
                SCOPED_TRACE(row.frame);
                const StepsState now = StepsOf(p);
                EXPECT_EQ(now.playing, row.after.playing);
                EXPECT_EQ(now.paused, row.after.paused);
                EXPECT_EQ(now.holdsChannel, row.after.holdsChannel);
            });
    play.After(1, [](ScriptedPlay&) { Time::timeScale = 1.0f; });
    const bool ran = play.Run();
    Time::timeScale = 1.0f;
    ASSERT_TRUE(ran);
    EXPECT_EQ(play.PlayedClips(), (std::vector<std::string>{"SFX_Footsteps_Walk.wav", "SFX_Footsteps_Walk.wav",
                                                            "SFX_Footsteps_Run.wav", "SFX_Footsteps_Walk.wav"}));
}

TEST(WalkPuffRB2D, StoredKeysInOrderWithTheirDefaults)
{
    stored_keys::ExpectStoredForm("WalkPuffRB2D", {{"WalkThreshold", 1.0f},
                                                   {"WalkRate", 0.25f},
                                                   {"WalkCount", 3.0f},
                                                   {"WalkVelocity", 1.0f},
                                                   {"WalkDirectionX", 2.0f},
                                                   {"WalkDirectionY", 0.8f},
                                                   {"RunThreshold", 4.0f},
                                                   {"RunRate", 0.075f},
                                                   {"RunCount", 3.0f},
                                                   {"RunVelocity", 1.5f},
                                                   {"RunDirectionX", 2.0f},
                                                   {"RunDirectionY", 1.0f}});
    stored_keys::ExpectStoredForm("Footsteps", {});
}
