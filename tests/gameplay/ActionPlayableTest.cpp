// The walking character played with pushed keys on fixture levels at 1/64 s
// a frame: its pushes, braking and animations, the squat-jump, the
// knock-out, hiding, stairs, using what it touches, and the short-lived
// player icon.
#include "PlayableTestSupport.h"

#include "engine/TimeSystem.h"
#include "gameplay/Interactable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

using namespace playable_test;

namespace
{
struct PushCase
{
    float startSpeed;
    KeyCode key;
    float push;       // the x force added in the frame
    float speedAfter; // at the end of the frame
    bool facingRight;
};

bool SpriteFacesRight(const ScriptedPlay& play, const std::string& object)
{
    return play.Find(object)->GetComponent<SpriteRenderer>()->sprite.facingRight;
}
} // namespace

TEST(ActionPlayable, PushesDependOnTheMotionAndTheCapClampsInstead)
{
    Tunables t;
    t.push = 10.0f; // starting and turning pushes 15 and 30
    ScriptedPlay play(Options());
    WriteFixture(play, {Character("Ponta", {0, 0}, true, t), Character("Staff", {20, 0}, false)});
    const std::vector<PushCase> cases = {
        {0.0f, KeyCode::D, 15.0f, 0.0f, true},     // starting
        {0.3f, KeyCode::D, 15.0f, 0.3f, true},     // still below LowerThreshold
        {0.5f, KeyCode::D, 10.0f, 0.5f, true},     // at it: the plain push
        {2.0f, KeyCode::D, 10.0f, 2.0f, true},     // under way
        {-2.0f, KeyCode::D, 30.0f, -2.0f, true},   // against the motion: twice the starting push
        {4.0f, KeyCode::D, 0.0f, 4.0f, true},      // at the cap: clamped, not pushed
        {6.0f, KeyCode::D, 0.0f, 4.0f, true},      // beyond it
        {0.0f, KeyCode::A, -15.0f, 0.0f, false},   // the mirror
        {-0.3f, KeyCode::A, -15.0f, -0.3f, false},
        {-2.0f, KeyCode::A, -10.0f, -2.0f, false},
        {2.0f, KeyCode::A, -30.0f, 2.0f, false},
        {-6.0f, KeyCode::A, 0.0f, -4.0f, false},
    };
    std::vector<PushCase> seen(cases.size());
    int current = -1;
    for (std::size_t i = 0; i < cases.size(); ++i)
        play.At(10 + 4 * static_cast<int>(i), [&, i](ScriptedPlay& p) {
            RigidBody2D* body = BodyOf(p, "Ponta");
            body->SetForce({0.0f, 0.0f}, -1.0f); // no push left over from the previous case
            body->Velocity = {cases[i].startSpeed, 0.0f};
            p.Tap(cases[i].key);
            current = static_cast<int>(i);
        });
    play.AtFrameEnd([&](ScriptedPlay& p) {
        if (current < 0 || p.Frame() != 10 + 4 * current)
            return;
        const auto i = static_cast<std::size_t>(current);
        seen[i] = {cases[i].startSpeed, cases[i].key, PushOf(p, "Ponta"), BodyOf(p, "Ponta")->Velocity.x,
                   SpriteFacesRight(p, "Ponta")};
    });
    ASSERT_TRUE(play.Run());
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        SCOPED_TRACE("case " + std::to_string(i) + " from " + std::to_string(cases[i].startSpeed));
        EXPECT_FLOAT_EQ(seen[i].push, cases[i].push);
        EXPECT_FLOAT_EQ(seen[i].speedAfter, cases[i].speedAfter);
        EXPECT_EQ(seen[i].facingRight, cases[i].facingRight);
    }
}

TEST(ActionPlayable, LetGoItBrakesEachFrameToExactlyZeroAndItsAnimationFollowsTheSpeed)
{
    Tunables t;
    t.brake = 0.5f; // halvings of a power of two stay exact
    ScriptedPlay play(Options());
    WriteFixture(play, {Character("Ponta", {0, 0}, true, t), Character("Staff", {20, 0}, false)});
    std::vector<float> speeds;
    std::vector<std::string> animations;
    play.At(5, [](ScriptedPlay& p) { BodyOf(p, "Ponta")->Velocity = {8.0f, 0.0f}; });
    play.AtFrameEnd([&](ScriptedPlay& p) {
        if (p.Frame() < 5 || p.Frame() > 25)
            return;
        speeds.push_back(BodyOf(p, "Ponta")->Velocity.x);
        animations.push_back(AnimationOf(p, "Ponta"));
    });
    play.At(26, [](ScriptedPlay&) {});
    ASSERT_TRUE(play.Run());
    ASSERT_EQ(speeds.size(), 21u);
    // 8 halves to 4, 2, ... down to 8 / 2^17 (6.1e-5), the first value below
    // 0.0001: the next frame stops it outright.
    for (std::size_t k = 0; k < 17; ++k)
        EXPECT_EQ(speeds[k], 8.0f / static_cast<float>(1u << (k + 1))) << "frame " << k;
    EXPECT_EQ(speeds[16], 6.103515625e-5f);
    EXPECT_EQ(speeds[17], 0.0f);
    EXPECT_EQ(speeds[20], 0.0f);
    EXPECT_EQ(animations[0], "Run");  // 4: above 3
    EXPECT_EQ(animations[1], "Walk"); // 2
    EXPECT_EQ(animations[2], "Walk"); // 1: not below 1
    EXPECT_EQ(animations[3], "Idle"); // 0.5
    EXPECT_EQ(animations[20], "Idle");
}
