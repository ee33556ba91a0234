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

namespace
{
struct FrameLook
{
    std::string animation;
    float scaleY = 0.0f;
    bool busy = false;
    float vx = 0.0f;
    Vector2 force;
};

FrameLook LookAt(const ScriptedPlay& play, const std::string& object)
{
    FrameLook look;
    look.animation = AnimationOf(play, object);
    look.scaleY = play.Find(object)->transform.GetWorldScale().y;
    look.busy = PlayableOf(play, object)->busy;
    const RigidBody2D* body = BodyOf(play, object);
    look.vx = body->Velocity.x;
    for (const RigidBody2D::TimedForce& force : body->GetTimedForces())
        look.force = look.force + force.force;
    return look;
}

int SpriteLayerOf(const ScriptedPlay& play, const std::string& object)
{
    return play.Find(object)->GetComponent<SpriteRenderer>()->GetLayer();
}

GameObject* IconOf(const ScriptedPlay& play, const std::string& object)
{
    return play.Find(object)->transform.GetChildByName("Icon");
}

// Walks the staff player left with the arrow until it is within `gap` of
// Ponta (centre to centre), then lets go.
void StaffWalksUpTo(ScriptedPlay& play, float gap)
{
    play.After(0, [](ScriptedPlay& p) { p.KeyDown(KeyCode::LeftArrow); })
        .When([gap](ScriptedPlay& p) { return PositionOf(p, "Staff").x - PositionOf(p, "Ponta").x < gap; },
              [](ScriptedPlay& p) { p.KeyUp(KeyCode::LeftArrow); }, "the staff player near Ponta");
}
} // namespace

TEST(ActionPlayable, SquatJumpSquashesForItsAnticipationThenJumpsForPointFourSecondsWithoutControls)
{
    Tunables t;
    t.jumpX = 32.0f; // 0.5 units a second after the jump's one step
    ScriptedPlay play(Options());
    WriteFixture(play, {Character("Ponta", {-20, 0}, true), Character("Staff", {0, 0}, false, t)});
    constexpr int S = 10; // the press
    std::map<int, FrameLook> looks;
    std::map<int, float> pushes;
    play.At(S, [](ScriptedPlay& p) { p.Tap(KeyCode::Numpad1); })
        .At(S + 5, [](ScriptedPlay& p) { p.Tap(KeyCode::LeftArrow); }) // no controls while busy
        .At(S + 42, [](ScriptedPlay& p) { p.Tap(KeyCode::RightArrow); }) // the rebinding is still queued
        .At(S + 44, [](ScriptedPlay& p) { p.Tap(KeyCode::RightArrow); }); // bound again
    play.AtFrameEnd([&](ScriptedPlay& p) {
        if (p.Frame() >= S && p.Frame() <= S + 44)
            looks[p.Frame() - S] = LookAt(p, "Staff");
    });
    ASSERT_TRUE(play.Run());

    // The squat step runs in the frame of the press: after k + 1 steps the
    // timer is 0.25 - (k + 1) / 64 and the height 0.8 + 0.2 * timer / 0.25.
    EXPECT_EQ(looks[0].animation, "Squat");
    EXPECT_TRUE(looks[0].busy);
    EXPECT_FLOAT_EQ(looks[0].scaleY, 0.9875f);
    EXPECT_FLOAT_EQ(looks[7].scaleY, 0.9f);
    EXPECT_FLOAT_EQ(looks[14].scaleY, 0.8125f);
    EXPECT_EQ(looks[14].animation, "Squat");
    EXPECT_EQ(looks[5].vx, 0.0f);
    EXPECT_TRUE(looks[5].force == Vector2(0.0f, 0.0f));
    // The sixteenth step: the jump's push, upright again.
    EXPECT_EQ(looks[15].animation, "Jump");
    EXPECT_FLOAT_EQ(looks[15].scaleY, 1.0f);
    EXPECT_FLOAT_EQ(looks[15].force.x, 32.0f);
    EXPECT_FLOAT_EQ(looks[15].force.y, 16.0f);
    // 0.4 s of jump: 26 frames, with no braking while busy.
    for (int k = 16; k <= 40; ++k)
    {
        EXPECT_EQ(looks[k].vx, 0.5f) << "frame " << k;
        EXPECT_TRUE(looks[k].busy) << "frame " << k;
    }
    EXPECT_EQ(looks[40].animation, "Jump");
    EXPECT_EQ(looks[41].animation, "Idle");
    EXPECT_FALSE(looks[41].busy);
    EXPECT_FLOAT_EQ(looks[41].vx, 0.5f * 0.85f); // braking again
    EXPECT_EQ(looks[42].force.x, 0.0f);
    EXPECT_GT(looks[44].force.x, 0.0f);
}

TEST(ActionPlayable, ABusyStaffPlayerTouchingPontaKnocksPontaOutDroppingTheItemUntilTheTimeIsUp)
{
    ScriptedPlay play(Options());
    WriteFixture(play, {Character("Ponta", {0, 0}, true), ItemAt("Suitcase", {0, 0}),
                        Character("Staff", {4, 0}, false)});
    int knocked = 0;
    std::string carrierBefore;
    play.At(3, [](ScriptedPlay& p) { p.Tap(KeyCode::G); })
        .At(5, [&](ScriptedPlay& p) { carrierBefore = ParentOf(p, "Suitcase"); });
    StaffWalksUpTo(play, 2.0f);
    play.After(20, [](ScriptedPlay& p) { p.Tap(KeyCode::Numpad1); })
        .When([](ScriptedPlay& p) { return AnimationOf(p, "Ponta") == "Dizzy"; },
              [&](ScriptedPlay& p) {
                  knocked = p.Frame() - 1; // it happened in the contact calls of the frame before
                  EXPECT_TRUE(PlayableOf(p, "Staff")->busy);
                  EXPECT_EQ(ParentOf(p, "Suitcase"), "");
                  EXPECT_EQ(SpriteLayerOf(p, "Ponta"), -1);
                  GameObject* icon = IconOf(p, "Ponta");
                  EXPECT_TRUE(icon->active);
                  EXPECT_EQ(icon->GetComponent<SpriteRenderer>()->sprite.texturePath,
                            ActionPlayable::AlertIconPath);
              },
              "Ponta knocked out")
        .After(1, [](ScriptedPlay& p) { p.Tap(KeyCode::D); }) // controls are gone
        .After(64, [](ScriptedPlay& p) { p.Tap(KeyCode::D); }); // back: knock + 66
    play.AtFrameEnd([&](ScriptedPlay& q) {
        if (knocked == 0)
            return;
        if (q.Frame() == knocked + 2)
        {
            EXPECT_EQ(PushOf(q, "Ponta"), 0.0f);
        }
        if (q.Frame() == knocked + 63)
        {
            EXPECT_EQ(SpriteLayerOf(q, "Ponta"), -1);
            EXPECT_EQ(AnimationOf(q, "Ponta"), "Dizzy");
            EXPECT_TRUE(IconOf(q, "Ponta")->active);
        }
        if (q.Frame() == knocked + 64)
        {
            // KODuration 1 s: 64 steps from the frame after the knock.
            EXPECT_EQ(SpriteLayerOf(q, "Ponta"), 5);
            EXPECT_FALSE(IconOf(q, "Ponta")->active);
        }
        if (q.Frame() == knocked + 66)
        {
            EXPECT_GT(PushOf(q, "Ponta"), 0.0f);
        }
    });
    ASSERT_TRUE(play.Run());
    EXPECT_EQ(carrierBefore, "Ponta");
    EXPECT_GT(knocked, 0);
}
