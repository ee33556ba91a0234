// The walking character played with pushed keys on fixture levels at 1/64 s
// a frame: its pushes, braking and animations, the squat-jump, the
// knock-out, hiding, stairs, using what it touches, and the short-lived
// player icon.
#include "PlayableTestSupport.h"

#include "engine/TimeSystem.h"
#include "gameplay/Interactable.h"
#include "gameplay/PlayerIcon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

using namespace playable_test;

namespace
{
// One row of the push table, used twice: as the input with its expected results and, in seen, as
// what the run measured.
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
    // Index of the case last set up, -1 before the first, so that the frame-end hook knows which
    // row to fill.
    int current = -1;
    // The cases are four frames apart, case 0 in frame 10 and case 11 in frame 54, so that a tap
    // is over before the next starting speed is set.
    for (std::size_t i = 0; i < cases.size(); ++i)
        play.At(10 + 4 * static_cast<int>(i), [&, i](ScriptedPlay& p) {
            RigidBody2D* body = BodyOf(p, "Ponta");
            body->SetForce({0.0f, 0.0f}, -1.0f); // no push left over from the previous case
            // The script acts before the character's update of the same frame, so the push is
            // chosen from exactly this speed.
            body->Velocity = {cases[i].startSpeed, 0.0f};
            p.Tap(cases[i].key);
            current = static_cast<int>(i);
        });
    // current keeps its value through the three frames between cases, so the frame number is
    // compared as well. Only the frame of the press is stored, such as frame 18 for case 2; later
    // frames would show a speed changed by the push or by braking.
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
        // At the end of its frame the push is still a force that has not become speed, so the
        // speed equals the starting one except where the cap cut 6 down to 4.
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
    // Set before the character's update, so frame 5 already brakes once and the first sample is 4,
    // not 8.
    play.At(5, [](ScriptedPlay& p) { BodyOf(p, "Ponta")->Velocity = {8.0f, 0.0f}; });
    play.AtFrameEnd([&](ScriptedPlay& p) {
        if (p.Frame() < 5 || p.Frame() > 25)
            return;
        speeds.push_back(BodyOf(p, "Ponta")->Velocity.x);
        animations.push_back(AnimationOf(p, "Ponta"));
    });
    // Does nothing itself, but keeps the script going past frame 25, the last of the 21 frames
    // sampled.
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
    // The animation goes by the speed after the frame's braking: sample 1 was braked from 4 to 2
    // and shows "Walk", where 4 would still have given "Run".
    EXPECT_EQ(animations[0], "Run");  // 4: above 3
    EXPECT_EQ(animations[1], "Walk"); // 2
    EXPECT_EQ(animations[2], "Walk"); // 1: not below 1
    EXPECT_EQ(animations[3], "Idle"); // 0.5
    EXPECT_EQ(animations[20], "Idle");
}

namespace
{
// What a character looks like at the end of a frame, copied out so that it can be checked after
// the run, when the objects have moved on.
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
    // Adds up the timed forces on the body, so the jump's push shows in the frame it is given,
    // before it has turned into speed.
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
    // The steps are appended to the script, so they start after whatever the caller queued before,
    // and a following After counts from the release of the key. The distance is signed: the staff
    // player has to start to the right of Ponta, since from the left it would be negative and the
    // wait would end at once.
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
    // Keyed by frames since the press: looks[0] is frame 10 and looks[44] is frame 54, the frame
    // of the last arrow tap.
    play.AtFrameEnd([&](ScriptedPlay& p) {
        if (p.Frame() >= S && p.Frame() <= S + 44)
            looks[p.Frame() - S] = LookAt(p, "Staff");
    });
    ASSERT_TRUE(play.Run());

    // The squat step runs in the frame of the press: after k + 1 steps the
    // timer is 0.25 - (k + 1) / 64 and the height 0.8 + 0.2 * timer / 0.25.
    EXPECT_EQ(looks[0].animation, "Squat");
    EXPECT_TRUE(looks[0].busy);
    // For k = 0 the timer is 15/64 = 0.234375, so the height is 0.8 + 0.2 * 0.9375 = 0.9875. At k
    // = 7 half the time is left, giving 0.9, and at k = 14 a single step, giving 0.8125.
    EXPECT_FLOAT_EQ(looks[0].scaleY, 0.9875f);
    EXPECT_FLOAT_EQ(looks[7].scaleY, 0.9f);
    EXPECT_FLOAT_EQ(looks[14].scaleY, 0.8125f);
    EXPECT_EQ(looks[14].animation, "Squat");
    // The arrow tapped in this very frame leaves neither speed nor force behind.
    EXPECT_EQ(looks[5].vx, 0.0f);
    EXPECT_TRUE(looks[5].force == Vector2(0.0f, 0.0f));
    // The sixteenth step: the jump's push, upright again.
    EXPECT_EQ(looks[15].animation, "Jump");
    EXPECT_FLOAT_EQ(looks[15].scaleY, 1.0f);
    // Only the force is there in this frame. The speed follows in the next one, 32 / 64 = 0.5, and
    // stays exactly that until braking resumes.
    EXPECT_FLOAT_EQ(looks[15].force.x, 32.0f);
    EXPECT_FLOAT_EQ(looks[15].force.y, 16.0f);
    // 0.4 s of jump: 26 frames, with no braking while busy.
    for (int k = 16; k <= 40; ++k)
    {
        EXPECT_EQ(looks[k].vx, 0.5f) << "frame " << k;
        EXPECT_TRUE(looks[k].busy) << "frame " << k;
    }
    // 0.4 * 64 = 25.6, so the wait takes 26 steps, in frames 16 to 41. The last of them ends the
    // jump, which makes 40 the last frame to show it.
    EXPECT_EQ(looks[40].animation, "Jump");
    EXPECT_EQ(looks[41].animation, "Idle");
    EXPECT_FALSE(looks[41].busy);
    EXPECT_FLOAT_EQ(looks[41].vx, 0.5f * 0.85f); // braking again
    // Being done with the jump and having controls again are separate moments: one frame after the
    // end at 41 the arrow still does nothing, three frames after it pushes.
    EXPECT_EQ(looks[42].force.x, 0.0f);
    EXPECT_GT(looks[44].force.x, 0.0f);
}

TEST(ActionPlayable, ABusyStaffPlayerTouchingPontaKnocksPontaOutDroppingTheItemUntilTheTimeIsUp)
{
    ScriptedPlay play(Options());
    WriteFixture(play, {Character("Ponta", {0, 0}, true), ItemAt("Suitcase", {0, 0}),
                        Character("Staff", {4, 0}, false)});
    // Also serves as a flag: while it is 0 the frame-end hook checks nothing.
    int knocked = 0;
    std::string carrierBefore;
    // The suitcase lies where Ponta starts, so G takes it without a step. carrierBefore records
    // that it really was held; the empty parent checked after the knock would also fit an item
    // that was never picked up.
    play.At(3, [](ScriptedPlay& p) { p.Tap(KeyCode::G); })
        .At(5, [&](ScriptedPlay& p) { carrierBefore = ParentOf(p, "Suitcase"); });
    StaffWalksUpTo(play, 2.0f);
    // The wait lets the staff player slow down first. The squat-jump then covers the rest of the
    // gap, so the two meet while the staff player is busy.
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
        // The tap of D made one frame after the script noticed the knock falls here, inside the
        // knock-out.
        if (q.Frame() == knocked + 2)
        {
            EXPECT_EQ(PushOf(q, "Ponta"), 0.0f);
        }
        // The last frame of the knock-out, with 63 of its 64 steps taken: layer, animation and
        // icon must all still be in place.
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
        // The second tap comes two frames after the end at knocked + 64, which leaves time for the
        // controls to be bound again.
        if (q.Frame() == knocked + 66)
        {
            EXPECT_GT(PushOf(q, "Ponta"), 0.0f);
        }
    });
    ASSERT_TRUE(play.Run());
    EXPECT_EQ(carrierBefore, "Ponta");
    // Without a knock the hook would have skipped its checks silently, so this shows that they had
    // a frame to count from.
    EXPECT_GT(knocked, 0);
}

// The knock-out lands in the contact calls of one frame and the handler
// clears its lists only in its next update: an action pressed in the frame
// between must still find the controls gone.
TEST(ActionPlayable, AKnockedOutPontaStartsNothingInTheFrameAfterTheKnock)
{
    // One key pressed in the first frame after the knock. Ponta stands at both the plant and the
    // key, so F and G would have something to act on if the controls were still there.
    struct Case
    {
        const char* what;
        KeyCode key;
    } cases[] = {{"hides at the plant", KeyCode::F}, {"takes the key", KeyCode::G}, {"walks", KeyCode::D}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ScriptedPlay play(Options());
        WriteFixture(play, {Character("Ponta", {0, 0}, true), HidingPlaceAt("Plant", {0, 0}), ItemAt("Key", {0, 0}),
                            Character("Staff", {4, 0}, false)});
        int knocked = 0;
        // Stays at -1 if the frame after the knock is never sampled, and then fails the comparison
        // with 0 at the end.
        float pushAfterKnock = -1.0f;
        StaffWalksUpTo(play, 2.0f);
        play.After(20, [](ScriptedPlay& p) { p.Tap(KeyCode::Numpad1); })
            .When([](ScriptedPlay& p) { return AnimationOf(p, "Ponta") == "Dizzy"; },
                  [&](ScriptedPlay& p) {
                      // The script sees "Dizzy" one frame after the contact, so the tap below
                      // falls in frame knocked + 1, the one in question.
                      knocked = p.Frame() - 1;
                      p.Tap(c.key);
                  },
                  "Ponta knocked out")
            .After(1, [](ScriptedPlay& p) {
                EXPECT_FALSE(PlayableOf(p, "Ponta")->hidden);
                EXPECT_EQ(ParentOf(p, "Key"), "");
                // Full opacity; a hidden Ponta would be at 0.5.
                EXPECT_EQ(p.Find("Ponta")->GetComponent<SpriteRenderer>()->sprite.colour[3], 1.0f);
            })
            // Once the knock-out is over, every control is back and Ponta is seen.
            .When([](ScriptedPlay& p) { return !PlayableOf(p, "Ponta")->IsKnockedOut(); }, [](ScriptedPlay&) {},
                  "the knock-out over")
            .After(2, [](ScriptedPlay& p) { p.Tap(KeyCode::G); })
            .After(1, [](ScriptedPlay& p) {
                // The key is still there to be taken, so the earlier press had no delayed effect,
                // and this later G shows that the controls work again.
                EXPECT_EQ(ParentOf(p, "Key"), "Ponta");
                EXPECT_FALSE(PlayableOf(p, "Ponta")->hidden);
                EXPECT_FALSE(PlayableOf(p, "Ponta")->ControlsRemoved());
            });
        play.AtFrameEnd([&](ScriptedPlay& p) {
            if (knocked != 0 && p.Frame() == knocked + 1)
                pushAfterKnock = PushOf(p, "Ponta");
        });
        ASSERT_TRUE(play.Run());
        EXPECT_EQ(pushAfterKnock, 0.0f);
    }
}

// "Dizzy" shows for the whole knock-out, however fast the character was
// going, and the usual choice is back in the frame the controls return. A
// staff player knocked out mid squat-jump stands up and is done with the jump.
TEST(ActionPlayable, AKnockOutLooksDizzyUntilItEnds)
{
    // 3.5 is above the limit of 3 for "Run" and the squat has an animation of its own, so in both
    // cases "Dizzy" has to win over another choice.
    struct Case
    {
        const char* what;
        const char* who;
        float speed;
        bool squatting;
    } cases[] = {
        {"Ponta walking", "Ponta", 3.5f, false},
        {"Ponta standing", "Ponta", 0.0f, false},
        {"the staff player squatting", "Staff", 0.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ScriptedPlay play(Options());
        WriteFixture(play, {Character("Ponta", {0, 0}, true), Character("Staff", {10, 0}, false)});
        struct Look
        {
            bool knockedOut;
            std::string animation;
        };
        std::map<int, Look> looks;
        // The frame of the knock. The squat is started two frames earlier, so 2 of its 16 steps
        // are used up by then.
        constexpr int K = 10;
        if (c.squatting)
            play.At(K - 2, [](ScriptedPlay& p) { p.Tap(KeyCode::Numpad1); });
        play.At(K, [&](ScriptedPlay& p) {
                BodyOf(p, c.who)->Velocity = {c.speed, 0.0f};
                // Called from the script, so the character's update in frame K already takes the
                // first step. A knock by contact comes after that frame's update and starts
                // counting one frame later, which is why the end is at + 63 here and at + 64 in
                // the contact test.
                PlayableOf(p, c.who)->KnockOut();
            })
            .At(K + 100, [](ScriptedPlay&) {});
        play.AtFrameEnd([&](ScriptedPlay& p) {
            if (p.Frame() >= K)
                looks[p.Frame()] = {PlayableOf(p, c.who)->IsKnockedOut(), AnimationOf(p, c.who)};
        });
        ASSERT_TRUE(play.Run());
        int over = 0;
        // The map is in frame order, so over becomes the first frame in which the knock-out has
        // ended.
        for (const auto& [frame, look] : looks)
        {
            if (look.knockedOut)
                EXPECT_EQ(look.animation, "Dizzy") << "frame " << frame;
            else if (over == 0)
                over = frame;
        }
        ASSERT_EQ(over, K + 63) << "KODuration 1 s"; // 64 steps, the first in the frame of the knock
        EXPECT_EQ(looks[over].animation, "Idle");
        // A squat-jump that was merely interrupted would have 14 steps of squat and 26 of jump to
        // go, 40 frames in all, and would still show after 32. "Idle" means that it was dropped.
        EXPECT_EQ(looks[over + 32].animation, "Idle");
        // The lookup is made after the run, so it allows for the character not being found.
        EXPECT_FALSE(PlayableOf(play, c.who) != nullptr && PlayableOf(play, c.who)->busy);
    }
}

TEST(ActionPlayable, HiddenPontaKeepsOnlyActionLeftAndCannotBeKnockedOut)
{
    ScriptedPlay play(Options());
    WriteFixture(play, {Character("Ponta", {0, 0}, true), HidingPlaceAt("Plant", {2, 0}), ItemAt("Key", {2, 0}),
                        Character("Staff", {6, 0}, false)});
    // Both start out as the opposite of what is expected, so the checks at the end fail if frame 4
    // is never reached.
    float alphaAway = 0.0f;
    bool hiddenAway = true;
    // Ponta is at 0 and the plant at 2, so this first press is made out of reach of any hiding
    // place.
    play.At(3, [](ScriptedPlay& p) { p.Tap(KeyCode::F); })
        .At(4, [&](ScriptedPlay& p) {
            hiddenAway = PlayableOf(p, "Ponta")->hidden;
            alphaAway = p.Find("Ponta")->GetComponent<SpriteRenderer>()->sprite.colour[3];
            p.KeyDown(KeyCode::D);
        })
        .When([](ScriptedPlay& p) { return Touches(p, "Ponta", "Plant"); },
              [](ScriptedPlay& p) { p.KeyUp(KeyCode::D); }, "Ponta at the plant")
        .After(15, [](ScriptedPlay& p) { p.Tap(KeyCode::F); })
        .After(1, [](ScriptedPlay& p) {
            EXPECT_TRUE(PlayableOf(p, "Ponta")->hidden);
            EXPECT_EQ(p.Find("Ponta")->GetComponent<SpriteRenderer>()->sprite.colour[3], 0.5f);
        })
        // Every other action is off: no push, no pick-up, no drop.
        .After(1, [](ScriptedPlay& p) { p.Tap(KeyCode::D); })
        .After(0, [](ScriptedPlay& p) { p.Tap(KeyCode::G); })
        .After(1, [](ScriptedPlay& p) {
            // D and G were tapped in the same frame, the one before this. The key lies at the same
            // spot as the plant, so distance is not what keeps it from being taken.
            EXPECT_EQ(BodyOf(p, "Ponta")->GetTimedForces().size(), 0u);
            EXPECT_EQ(ParentOf(p, "Key"), "");
        });
    StaffWalksUpTo(play, 2.0f);
    // Both waits are needed: busy is still false right after the tap, so waiting only for the end
    // of the jump would succeed before the squat had begun.
    play.After(20, [](ScriptedPlay& p) { p.Tap(KeyCode::Numpad1); })
        .When([](ScriptedPlay& p) { return PlayableOf(p, "Staff")->busy; }, [](ScriptedPlay&) {}, "the squat")
        .When([](ScriptedPlay& p) { return !PlayableOf(p, "Staff")->busy; },
              [](ScriptedPlay& p) {
                  // The contact began during the jump: they overlap now and did not before.
                  EXPECT_LT(PositionOf(p, "Staff").x - PositionOf(p, "Ponta").x, 1.28f);
                  // A busy staff player reached Ponta, which knocks out a Ponta who is in view.
                  // Here the animation, the hiding and the empty stateStep all show that no
                  // knock-out was started.
                  EXPECT_NE(AnimationOf(p, "Ponta"), "Dizzy");
                  EXPECT_TRUE(PlayableOf(p, "Ponta")->hidden);
                  EXPECT_EQ(PlayableOf(p, "Ponta")->stateStep, nullptr);
              },
              "the end of the jump")
        .After(40, [](ScriptedPlay& p) { p.Tap(KeyCode::F); })
        .After(1, [](ScriptedPlay& p) {
            // The same key that hides also brings Ponta out again, and the later G shows that the
            // other actions return with it.
            EXPECT_FALSE(PlayableOf(p, "Ponta")->hidden);
            EXPECT_EQ(p.Find("Ponta")->GetComponent<SpriteRenderer>()->sprite.colour[3], 1.0f);
        })
        .After(1, [](ScriptedPlay& p) { p.Tap(KeyCode::G); })
        .After(1, [](ScriptedPlay& p) { EXPECT_EQ(ParentOf(p, "Key"), "Ponta"); });
    ASSERT_TRUE(play.Run());
    EXPECT_FALSE(hiddenAway); // "ActionLeft" away from a hiding place does nothing
    EXPECT_EQ(alphaAway, 1.0f);
}

TEST(ActionPlayable, StairsMoveItOncePerPressAndStopAtTheEnds)
{
    ScriptedPlay play(Options());
    WriteFixture(play, {StairsAt("Ground", {0, 0}, 1, 0, 1), StairsAt("First", {0, 4}, 1, 1, 1),
                        StairsAt("Second", {0, 8}, 1, 2, 1), Character("Ponta", {0, 0}, true),
                        Character("Staff", {20, 0}, false)});
    std::map<int, float> heights;
    // W is first held for six frames and then tapped, to tell a press from a held key. The third W
    // and the third S find no stairs further on, so the heights go 4, 8, 8 on the way up and 4, 0,
    // 0 on the way down.
    play.At(3, [](ScriptedPlay& p) { p.KeyDown(KeyCode::W); })
        .At(9, [](ScriptedPlay& p) { p.KeyUp(KeyCode::W); })
        .At(12, [](ScriptedPlay& p) { p.Tap(KeyCode::W); })
        .At(16, [](ScriptedPlay& p) { p.Tap(KeyCode::W); })
        .At(20, [](ScriptedPlay& p) { p.Tap(KeyCode::S); })
        .At(24, [](ScriptedPlay& p) { p.Tap(KeyCode::S); })
        .At(28, [](ScriptedPlay& p) { p.Tap(KeyCode::S); })
        .At(30, [](ScriptedPlay&) {});
    play.AtFrameEnd([&](ScriptedPlay& p) { heights[p.Frame()] = PositionOf(p, "Ponta").y; });
    ASSERT_TRUE(play.Run());
    EXPECT_EQ(heights[2], 0.0f);
    for (int frame = 3; frame <= 11; ++frame)
        EXPECT_EQ(heights[frame], 4.0f) << "frame " << frame; // held: moved on the press only
    // The move is complete by the end of the frame of the press.
    EXPECT_EQ(heights[12], 8.0f);
    EXPECT_EQ(heights[16], 8.0f); // the top stairs go no higher
    EXPECT_EQ(heights[20], 4.0f);
    EXPECT_EQ(heights[24], 0.0f);
    EXPECT_EQ(heights[28], 0.0f);
}

TEST(ActionPlayable, StairsReachedByASquatJumpTakeThePlayerUp)
{
    Tunables t;
    t.jumpX = 320.0f; // 3.2 units a second: onto the stairs during the jump
    t.jumpY = 0.0f;   // along the line, with no floor to land on
    ScriptedPlay play(Options());
    WriteFixture(play, {StairsAt("Low", {2.5f, 0}, 1, 0, 1), StairsAt("High", {2.5f, 4}, 1, 1, 1),
                        Character("Ponta", {-20, 0}, true), Character("Staff", {1.0f, 0}, false, t)});
    play.At(5, [](ScriptedPlay& p) {
            // Makes sure of the starting point: from x = 1 the stairs at 2.5 are not touched yet,
            // so the touch found later came about through the jump.
            EXPECT_EQ(PlayableOf(p, "Staff")->touchedPortal, nullptr);
            p.Tap(KeyCode::Numpad1);
        })
        .When([](ScriptedPlay& p) { return PlayableOf(p, "Staff")->busy; }, [](ScriptedPlay&) {}, "the squat")
        .When([](ScriptedPlay& p) { return !PlayableOf(p, "Staff")->busy; }, [](ScriptedPlay&) {}, "the landing")
        .After(20, [](ScriptedPlay& p) {
            // The contact began while the staff player had no controls. It must still be
            // remembered once they are back, or the arrow would have no stairs to use.
            EXPECT_TRUE(Touches(p, "Staff", "Low"));
            p.Tap(KeyCode::UpArrow);
        })
        .After(1, [](ScriptedPlay& p) { EXPECT_EQ(PositionOf(p, "Staff").y, 4.0f); });
    ASSERT_TRUE(play.Run());
}

TEST(ActionPlayable, InteractTriesTheNewestTouchedFirstFallsBackAndSwapsItems)
{
    ScriptedPlay play(Options());
    WriteFixture(play, {Character("Ponta", {0, 0}, true), ItemAt("Cup", {1.5f, 0}),
                        StairsAt("Lone", {2.6f, 0}, 5, 0), ItemAt("Bag", {4.6f, 0}),
                        Character("Staff", {20, 0}, false)});
    bool iconUpAtStairs = false;
    // Walking right from 0, Ponta meets the cup at 1.5 before the stairs at 2.6, which fixes the
    // order of the touched list.
    play.At(3, [](ScriptedPlay& p) { p.KeyDown(KeyCode::D); })
        .When([](ScriptedPlay& p) { return PlayableOf(p, "Ponta")->touchedPortal != nullptr; },
              [](ScriptedPlay& p) { p.KeyUp(KeyCode::D); }, "Ponta at the stairs")
        .After(15, [&](ScriptedPlay& p) {
            const std::vector<Interactable*>& touched = PlayableOf(p, "Ponta")->touchedInteractables;
            // Guards the indexing below. ASSERT leaves only this lambda, so on failure G is not
            // tapped and the script goes on.
            ASSERT_EQ(touched.size(), 2u);
            EXPECT_EQ(touched[0]->owner->name, "Cup"); // oldest first
            EXPECT_EQ(touched[1]->owner->name, "Lone");
            iconUpAtStairs = IconOf(p, "Ponta")->active;
            p.Tap(KeyCode::G); // the stairs refuse; the cup is taken
        })
        .After(1, [](ScriptedPlay& p) {
            EXPECT_EQ(ParentOf(p, "Cup"), "Ponta");
            EXPECT_FALSE(IconOf(p, "Ponta")->active);
            p.KeyDown(KeyCode::D);
        })
        .When([](ScriptedPlay& p) { return Touches(p, "Ponta", "Bag"); },
              [](ScriptedPlay& p) { p.KeyUp(KeyCode::D); }, "Ponta at the bag")
        .After(15, [](ScriptedPlay& p) { p.Tap(KeyCode::G); })
        .After(1, [](ScriptedPlay& p) {
            // One press does both halves of the swap. The cup started at 1.5, so an x above 3
            // means that it was carried along and put down near the bag.
            EXPECT_EQ(ParentOf(p, "Bag"), "Ponta");
            EXPECT_EQ(ParentOf(p, "Cup"), ""); // left where Ponta carried it
            EXPECT_GT(PositionOf(p, "Cup").x, 3.0f);
            EXPECT_EQ(PlayableOf(p, "Ponta")->GetHeldItem()->name, "Bag");
            p.Tap(KeyCode::H);
        })
        .After(1, [](ScriptedPlay& p) {
            EXPECT_EQ(ParentOf(p, "Bag"), "");
            EXPECT_EQ(PlayableOf(p, "Ponta")->GetHeldItem(), nullptr);
        });
    ASSERT_TRUE(play.Run());
    EXPECT_TRUE(iconUpAtStairs);
    // The message proves that the stairs were tried before the cup. Taking the cup alone would
    // not, as it would be taken just the same if the oldest came first.
    EXPECT_NE(play.Output().find("Stairs: Stairs entered Start with only one in network"), std::string::npos);
}

TEST(PlayerIcon, ItsObjectGoesAfterOneSecondOfScaledTime)
{
    ScriptedPlay play(Options());
    WriteFixture(play, {ObjectSpec("Marker", {0, 2})
                            .Component("SpriteRenderer", {{"Path", "Data/Assets/Icons/Icon_Alert.png"}})
                            .Behaviour("PlayerIcon")});
    std::map<int, float> timeLeft;
    int firstUpdate = 0;
    // Frozen for the ten frames 10 to 19. The scale is global, so it also has to be back at 1 for
    // whatever runs afterwards.
    play.At(10, [](ScriptedPlay&) { Time::timeScale = 0.0f; })
        .At(20, [](ScriptedPlay&) { Time::timeScale = 1.0f; })
        .At(90, [](ScriptedPlay&) {});
    play.AtFrameEnd([&](ScriptedPlay& p) {
        // Once the marker is gone nothing is stored, so a missing key is how the map records its
        // end.
        GameObject* marker = p.Find("Marker");
        if (marker == nullptr)
            return;
        const float left = marker->GetBehaviour<PlayerIcon>()->timeLeft;
        // The first value below 1 marks the first step of the countdown, so the test need not
        // assume in which frame the behaviour starts.
        if (firstUpdate == 0 && left < 1.0f)
            firstUpdate = p.Frame();
        timeLeft[p.Frame()] = left;
    });
    ASSERT_TRUE(play.Run());
    ASSERT_GT(firstUpdate, 0);
    // The countdown has to be running before frame 10, or the ten frozen frames would not all fall
    // inside it.
    ASSERT_LT(firstUpdate, 10);
    // 64 scaled frames, and the ten frozen ones count for nothing.
    const int lastFrame = firstUpdate + 63 + 10;
    // Asked before the value is read, because operator[] would itself add a missing frame with the
    // value 0.
    EXPECT_EQ(timeLeft.count(lastFrame - 1), 1u);
    EXPECT_FLOAT_EQ(timeLeft[lastFrame - 1], 1.0f / 64.0f);
    EXPECT_EQ(timeLeft.count(lastFrame), 0u);
    // No later frame has an entry either, so the marker did not come back.
    EXPECT_EQ(timeLeft.rbegin()->first, lastFrame - 1);
}
