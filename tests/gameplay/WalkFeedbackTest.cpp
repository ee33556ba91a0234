// Dust puffs and footsteps of walking characters, in the real program.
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
    unsigned count = 0;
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
            EXPECT_EQ(alone->emissionCount_, 5u);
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
        unsigned count;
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
