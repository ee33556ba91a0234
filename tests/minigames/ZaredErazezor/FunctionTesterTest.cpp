// The function tester on the shipped "FunctionTest" level's dance button,
// played through the whole program with pushed keys at 1/64 s.
#include "harness/ScriptedPlay.h"

#include "minigames/ZaredErazezor/FunctionTester.h"
#include "gameplay/Bloom.h"
#include "gameplay/ColourFlash.h"
#include "gameplay/Jitter.h"
#include "minigames/ZaredErazezor/InputButton.h"
#include "scene/GameObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

namespace
{
// A power of two, so adding it up frame by frame is exact in a float: 32 frames make 0.5 and 64
// make 1.
constexpr float dt = 1.0f / 64.0f;

// 1200 frames are 18.75 s of play. The longest script here needs a little over 400, most of them
// spent waiting for the bloom to end.
ScriptedPlay::Options At64()
{
    ScriptedPlay::Options options;
    options.frameTime = dt;
    options.maxFrames = 1200;
    return options;
}

// Makes the tester's level the single entry of the level order. The order is written before Run,
// which plays it.
void OnTheShippedButton(ScriptedPlay& play) { play.Data().WriteLevelOrder({{"EntryLevel", "FunctionTest"}}); }

GameObject* Button(const ScriptedPlay& play) { return play.Find("DiscoButton"); }
// Goes through the found object without a check, so it is for levels that do have the button. The
// first test asserts that before it calls this.
InputButton* Tested(const ScriptedPlay& play) { return Button(play)->GetBehaviour<InputButton>(); }

// Compares each axis on its own, so the tolerance is per coordinate and not a distance.
void ExpectNear(Vector2 actual, Vector2 expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// Keys down together now, up at the next frame.
ScriptedPlay::Action Tap(std::initializer_list<KeyCode> keys)
{
    // The keys are copied into a vector because the array behind an initializer list dies with the
    // statement that made it, while the action runs later, inside Run.
    return [keys = std::vector<KeyCode>(keys)](ScriptedPlay& p) {
        for (KeyCode key : keys)
            p.Tap(key);
    };
}
}

// Checks the wiring the other tests rely on, before a key has been pushed. The checks are queued
// and run inside Run; a failed ASSERT in one leaves that action and not the whole test.
TEST(FunctionTester, TakesTheButtonOfItsObject)
{
    ScriptedPlay play(At64());
    OnTheShippedButton(play);
    play.At(3, [](ScriptedPlay& p) {
        ASSERT_NE(Button(p), nullptr);
        FunctionTester* tester = Button(p)->GetBehaviour<FunctionTester>();
        ASSERT_NE(tester, nullptr);
        EXPECT_EQ(tester->testedButton, Tested(p));
        EXPECT_NE(Tested(p)->overlayFlash, nullptr) << "the overlay child's flash";
        EXPECT_NE(Tested(p)->bloom, nullptr);
        EXPECT_NE(Tested(p)->jitter, nullptr);
        EXPECT_FALSE(Tested(p)->IsActive()) << "a button runs only while a step does";
    });
    ASSERT_TRUE(play.Run());
}

// Each effect is read one frame after its key, while the values it was started with are still
// untouched. The keys come one after another, and the bloom is left to finish before the shake
// begins.
TEST(FunctionTester, EachKeyStartsItsEffectWithItsSettings)
{
    ScriptedPlay play(At64());
    OnTheShippedButton(play);
    play.At(3, Tap({KeyCode::Alpha5})).After(1, [](ScriptedPlay& p) {
        const Bloom* bloom = Tested(p)->bloom;
        EXPECT_TRUE(bloom->IsRunning());
        EXPECT_FLOAT_EQ(bloom->firstFactor, 1.2f);
        EXPECT_FLOAT_EQ(bloom->secondFactor, 1.2f);
        EXPECT_FLOAT_EQ(bloom->expandTime, 3.0f);
        EXPECT_FLOAT_EQ(bloom->stillTime, 3.0f);
        EXPECT_FLOAT_EQ(bloom->retractTime, 0.1f);
        EXPECT_EQ(bloom->turns, 4);
        EXPECT_FLOAT_EQ(bloom->startScale, 0.00001f);
        EXPECT_FLOAT_EQ(bloom->endScale, 1.0f);
    });
    // 6.1 seconds later the pop-in has settled at 1.
    play.After(6 * 64 + 12, [](ScriptedPlay& p) {
        // The bloom takes 3 + 3 + 0.1 = 6.1 s, about 390 frames. The 396 frames waited are 6.19 s,
        // which leaves a few to spare.
        EXPECT_FALSE(Tested(p)->bloom->IsRunning());
        ExpectNear(Button(p)->transform.GetLocalScale(), {1.0f, 1.0f});
    });
    play.After(1, Tap({KeyCode::Alpha6})).After(1, [](ScriptedPlay& p) {
        const Jitter* jitter = Tested(p)->jitter;
        EXPECT_TRUE(const_cast<Jitter*>(jitter)->IsActive());
        // Still the full strength: a single decay would already make it 0.5 * 0.97 = 0.485.
        EXPECT_FLOAT_EQ(jitter->strength, 0.5f);
        EXPECT_FLOAT_EQ(jitter->decay, 0.97f);
        EXPECT_EQ(jitter->duration, -1.0f) << "endless";
    });
    play.After(1, Tap({KeyCode::Alpha8})).After(1, [](ScriptedPlay& p) {
        const ColourFlash* flash = Tested(p)->overlayFlash;
        // One frame is 1/64 s, well inside the 0.1 s of time1, so the flash is still on its way to
        // the second colour.
        EXPECT_EQ(flash->leg, ColourFlash::Leg::FadeToB);
        EXPECT_EQ(flash->colourA, (ColourFlash::Colour{1.0f, 1.0f, 1.0f, 1.0f})) << "the button sprite's colour";
        EXPECT_EQ(flash->colourB, (ColourFlash::Colour{1.0f, 0.0f, 0.0f, 1.0f}));
        EXPECT_EQ(flash->colourC, (ColourFlash::Colour{1.0f, 1.0f, 1.0f, 0.0f}));
        EXPECT_FLOAT_EQ(flash->time1, 0.1f);
        EXPECT_FLOAT_EQ(flash->time2, 0.2f);
    });
    ASSERT_TRUE(play.Run());
}

// Follows one move from its start through its middle to its end. The clock gains 1/64 a frame, so
// the move takes 64 steps after the frame of the key.
TEST(FunctionTester, NineMovesTheButtonToThreeThreeInASecond)
{
    ScriptedPlay play(At64());
    OnTheShippedButton(play);
    play.At(3, Tap({KeyCode::Alpha9})).After(1, [](ScriptedPlay& p) {
        InputButton* button = Tested(p);
        // The step pointer is what marks a move as under way. It is set at the start, cleared when
        // the clock runs out, and the button is active just as long.
        EXPECT_EQ(button->step, &InputButton::MoveStep);
        EXPECT_TRUE(button->IsActive());
        ExpectNear(button->from, {0.0f, 0.0f});
        ExpectNear(button->to, {3.0f, 3.0f});
    });
    // The button's own update comes before the tester's in the key's frame:
    // the move steps from the next frame on.
    play.After(32, [](ScriptedPlay& p) {
        // Half-way in time is half-way on the eased curve.
        EXPECT_NEAR(Tested(p)->clock, 0.5f, 1e-4f);
        ExpectNear(Button(p)->transform.GetLocalPosition(), {1.5f, 1.5f});
    });
    play.After(32, [](ScriptedPlay& p) {
        ExpectNear(Button(p)->transform.GetLocalPosition(), {3.0f, 3.0f});
        EXPECT_EQ(Tested(p)->step, nullptr);
        EXPECT_FALSE(Tested(p)->IsActive());
    });
    ASSERT_TRUE(play.Run());
}

// A second 9 takes a new starting point but leaves the clock running, so the new move has to
// arrive in the time the first one had left.
TEST(FunctionTester, NineDuringAMoveKeepsTheMovesClock)
{
    ScriptedPlay play(At64());
    OnTheShippedButton(play);
    play.At(3, Tap({KeyCode::Alpha9})).After(33, [](ScriptedPlay& p) {
        // The key's own frame does not step the move, so 33 frames after the key the clock has had
        // 32 steps, which is 0.5.
        EXPECT_NEAR(Tested(p)->clock, 0.5f, 1e-4f);
        p.Tap(KeyCode::Alpha9);
    });
    play.After(1, [](ScriptedPlay& p) {
        // In the frame of the second key the button steps once more before the tester acts. The
        // clock is therefore one frame past the half, and the new start is the position after that
        // step, a little beyond 1.5.
        EXPECT_NEAR(Tested(p)->clock, 0.5f + dt, 1e-4f) << "not back to 0";
        ExpectNear(Tested(p)->from, Button(p)->transform.GetLocalPosition());
        EXPECT_GT(Tested(p)->from.x, 1.5f);
    });
    // The second half of the clock is all the new move gets.
    play.After(31, [](ScriptedPlay& p) {
        // 33 steps are done and 31 more make 64, so the clock is full and the button has arrived.
        ExpectNear(Button(p)->transform.GetLocalPosition(), {3.0f, 3.0f});
        EXPECT_EQ(Tested(p)->step, nullptr);
    });
    ASSERT_TRUE(play.Run());
}

// A shake moves the button by an offset on top of its resting place. Starting it again must take
// the old offset off first, or the shaken position would become the new resting place.
TEST(FunctionTester, SixTwiceDoesNotDrift)
{
    ScriptedPlay play(At64());
    OnTheShippedButton(play);
    play.At(3, Tap({KeyCode::Alpha6}));
    play.After(6, Tap({KeyCode::Alpha6})).After(6, [](ScriptedPlay& p) {
        const Jitter* jitter = Tested(p)->jitter;
        // Makes sure the button is off its place at this moment, without which the next check
        // would prove little.
        EXPECT_NE(jitter->offset, (Vector2{0.0f, 0.0f}));
        ExpectNear(Button(p)->transform.GetLocalPosition() - jitter->offset, {0.0f, 0.0f});
        // The bound is 0.5 * 0.97^7, about 0.404. Six decays since the second key leave about
        // 0.416, which passes, while a shake running on from the first key would have had about
        // twice as many and be near 0.35.
        EXPECT_GT(jitter->strength, 0.5f * 0.97f * 0.97f * 0.97f * 0.97f * 0.97f * 0.97f * 0.97f)
            << "the second shake started afresh";
    });
    ASSERT_TRUE(play.Run());
}

// The keys are listed in the reverse of the order in which they act, so the order checked here
// cannot come from the order in which they were pushed.
TEST(FunctionTester, AllFourKeysInOneFrameActInOrder)
{
    ScriptedPlay play(At64());
    OnTheShippedButton(play);
    play.At(3, Tap({KeyCode::Alpha6}));
    // A shake is under way: 6 takes its offset off before 9 reads the position.
    play.After(5, Tap({KeyCode::Alpha9, KeyCode::Alpha8, KeyCode::Alpha6, KeyCode::Alpha5}))
        .After(1, [](ScriptedPlay& p) {
            InputButton* button = Tested(p);
            EXPECT_TRUE(button->bloom->IsRunning());
            // Back at full strength, so the shake from the first 6 was started again and not left
            // to run on.
            EXPECT_FLOAT_EQ(button->jitter->strength, 0.5f);
            EXPECT_EQ(button->overlayFlash->leg, ColourFlash::Leg::FadeToB);
            EXPECT_EQ(button->step, &InputButton::MoveStep);
            // Exactly the resting place. Had 9 read the position first, the running shake's offset
            // would be part of the start.
            ExpectNear(button->from, {0.0f, 0.0f});
        });
    ASSERT_TRUE(play.Run());
    // Read after the run, so it covers all of it: none of the four effects plays a sound.
    EXPECT_TRUE(play.PlayedClips().empty());
}

// The object has a bloom and a jitter of its own, so there is something the keys could start. They
// must stay idle because the tester reaches the effects through its button, and there is none.
TEST(FunctionTester, WithoutAButtonTheKeysDoNothing)
{
    ScriptedPlay play(At64());
    play.Data().WriteLevel("Fixture", {ObjectSpec("Plain", {1.0f, 2.0f})
                                           .Component("SpriteRenderer", {{"Path", "Data/Assets/White.png"}})
                                           .Behaviour("Bloom")
                                           .Behaviour("Jitter")
                                           .Behaviour("FunctionTester")});
    play.Data().WriteLevelOrder({{"EntryLevel", "Fixture"}});
    play.At(3, Tap({KeyCode::Alpha5, KeyCode::Alpha6, KeyCode::Alpha8, KeyCode::Alpha9}))
        .After(5, [](ScriptedPlay& p) {
            GameObject* plain = p.Find("Plain");
            ASSERT_NE(plain, nullptr);
            EXPECT_EQ(plain->GetBehaviour<FunctionTester>()->testedButton, nullptr);
            EXPECT_FALSE(plain->GetBehaviour<Bloom>()->IsRunning());
            EXPECT_FALSE(plain->GetBehaviour<Jitter>()->IsActive());
            // Still at the place the level gave it, so 9 moved nothing and 6 left no offset.
            ExpectNear(plain->transform.GetLocalPosition(), {1.0f, 2.0f});
        });
    ASSERT_TRUE(play.Run());
}
