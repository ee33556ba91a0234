// The victory display and the curtain from the shipped prefabs, driven by the
// object manager at 1/64 s: the frozen game, the input switch messages, the
// raw-time step sequence to the curtain, and the curtain's moves. Input and
// the level request go through the whole program in the scripted-play tests.
#include "gameplay/BehaviourTestSupport.h"
#include "gameplay/StoredKeys.h"

#include "audio/AudioEmitter.h"
#include "engine/Messaging.h"
#include "gameplay/Bloom.h"
#include "gameplay/InterpMovement.h"
#include "gameplay/Pulsate.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
#include "screens/LevelTransitionObj.h"
#include "screens/VictoryDisplay.h"

#include <array>
#include <string>
#include <vector>

using namespace behaviourtest;

namespace
{
// Runs the victory display and the curtain frame by frame and watches what they do to the rest of
// the game. The fixture records the value of each Logic message in inputSwitches, where the tests
// expect 1 when input is taken and 0 when it is given back. Display makes a screen with known
// timings, Curtain looks up the curtain that its sequence starts, and Time::timeScale shows
// whether the game is held. The tests count frames of 1/64 s, so they depend on how many frames
// ran since Show or Begin.
class EndOfGameTest : public BehaviourTest
{
protected:
    void SetUp() override
    {
        BehaviourTest::SetUp();
        messaging = std::make_unique<Messaging>();
        Messaging::Subscribe(MessageType::Logic, [this](Message message) {
            inputSwitches.push_back(ReadPayload<LogicPayload>(message).value);
        });
    }
    // The base teardown goes first, while Messaging still exists, so a message sent during it
    // still has somewhere to go.
    void TearDown() override
    {
        BehaviourTest::TearDown();
        messaging.reset();
    }

    // A display from the prefab with exact tunables: 0.5 s of growth and the
    // given interval between fans.
    VictoryDisplay* Display(float fanInterval = 0.25f, float endScale = 1.0f)
    {
        GameObject* screen = manager->Instantiate("VictoryScreen");
        EXPECT_NE(screen, nullptr);
        VictoryDisplay* display = screen->GetBehaviour<VictoryDisplay>();
        // These are set after Instantiate, when the first copy is already awake, so they work
        // because the sequence reads them later. 0.5 s is 32 frames, which puts the confetti at
        // frame 34, 32 after the pop-in at 2.
        display->BloomExpandTime = 0.5f;
        display->BloomStillTime = 0.25f;
        display->BloomRetractTime = 0.25f;
        display->FanInterval = fanInterval;
        display->BloomEndScale = endScale;
        return display;
    }

    // Matches the name that Instantiate gives a copy, suffix included, and is null while no
    // curtain exists.
    GameObject* Curtain() const { return manager->FindObject("LevelTransitionObject(Clone)"); }

    std::unique_ptr<Messaging> messaging;
    std::vector<int> inputSwitches;
};

// Needs a display that is already awake, because headIcon is null until then.
std::string Portrait(const VictoryDisplay* display) { return display->headIcon->sprite.texturePath; }
} // namespace

// ---- Victory display ----

TEST_F(EndOfGameTest, AwakeFreezesTheGameAndShowRunsTheStepsToTheCurtain)
{
    VictoryDisplay* display = Display();
    GameObject* screen = display->owner;
    EXPECT_EQ(screen->name, "VictoryScreen(Clone)");
    EXPECT_EQ(Time::timeScale, 0.0f) << "a freshly read prefab's copy wakes at once";
    EXPECT_EQ(inputSwitches, std::vector<int>{1});
    EXPECT_TRUE(VictoryDisplay::HoldsTimeScale());
    EXPECT_VEC_NEAR(screen->transform.GetWorldPosition(), Vector2(0.0f, -1.5f));
    for (const ParticleEmitter* emitter : display->emitters)
    {
        ASSERT_NE(emitter, nullptr);
        EXPECT_FALSE(emitter->isEmitting_);
    }
    EXPECT_FALSE(screen->active) << "a prefab copy waits for Show";

    // Capture starts just before Show and ends when the text is fetched, so the log line found
    // must come from Show itself.
    testing::internal::CaptureStdout();
    display->Show(VictoryCharacter::Deeva);
    EXPECT_NE(testing::internal::GetCapturedStdout().find("4 creating"), std::string::npos);
    EXPECT_TRUE(screen->active);
    EXPECT_EQ(VictoryDisplay::lastShownCharacter, 4);
    EXPECT_EQ(Portrait(display), "Data/Assets/Bighead/Bighead_Deeva.png");

    // Frames after Show: fanfare 1, pop-in 2, confetti 34, fans every 16 from
    // 35, the confirm armed at 131 and the curtain 3.5 s later at 355.
    std::vector<int> fanFrames(6, 0);
    // Zero stands for not seen yet, which works because the frame loop counts from 1.
    int confettiFrame = 0;
    int curtainFrame = 0;
    // The fans take 35 + 5 * 16 = 115, one more interval gives 131, and 3.5 s is 224 frames, hence
    // 355. Stopping at 400 stays well short of the curtain's own end, 160 frames after its start,
    // when time would run again.
    for (int frame = 1; frame <= 400; ++frame)
    {
        Frame();
        if (frame == 1)
        {
            ASSERT_NE(display->endSound, nullptr);
            EXPECT_EQ(display->endSound->AudioClip, "SFX_GameEnd.wav");
            const GameObject* filter = manager->FindObject("Filter");
            ASSERT_NE(filter, nullptr);
            EXPECT_EQ(filter->transform.GetParent(), nullptr) << "out of the blooming display";
            EXPECT_VEC_NEAR(filter->transform.GetWorldPosition(), Vector2(0.0f, 0.0f));
            EXPECT_VEC_NEAR(filter->transform.localScale, Vector2(1.0f, 1.0f));
        }
        if (frame == 2)
        {
            EXPECT_EQ(display->bloom->phase, Bloom::Phase::Expand);
            EXPECT_TRUE(display->bloom->pulseAfter);
            EXPECT_FLOAT_EQ(screen->GetBehaviour<Pulsate>()->factor, 1.03f);
        }
        if (confettiFrame == 0 && display->emitters[0]->isEmitting_)
        {
            confettiFrame = frame;
            for (const ParticleEmitter* emitter : display->emitters)
            {
                EXPECT_TRUE(emitter->isEmitting_);
                // With the time scale at 0, confetti in scaled time would stand still.
                EXPECT_FALSE(emitter->affectedByTimeScale);
            }
        }
        // Notes the first frame in which each fan's object is active and leaves it alone
        // afterwards.
        for (std::size_t k = 0; k < 6; ++k)
            if (fanFrames[k] == 0 && display->fans[k]->owner->active)
                fanFrames[k] = frame;
        if (curtainFrame == 0 && Curtain() != nullptr)
            curtainFrame = frame;
        ASSERT_EQ(Time::timeScale, 0.0f) << "frame " << frame;
    }
    EXPECT_EQ(confettiFrame, 34);
    EXPECT_EQ(fanFrames, (std::vector<int>{35, 51, 67, 83, 99, 115}));
    EXPECT_EQ(curtainFrame, 355);
    // The behaviour has switched itself off, while its object stays active and drawn.
    EXPECT_FALSE(display->active);
    EXPECT_EQ(LevelTransitionObj::lastBegunLevel, "TransitionLevelv2");
    // Settled at its end scale and pulsing gently, in raw time.
    EXPECT_TRUE(screen->GetBehaviour<Pulsate>()->active);
    // Pulsate swings between the end scale and 1.03 times it, so the check takes the whole band
    // rather than one phase.
    EXPECT_TRUE(screen->transform.localScale.x >= 1.0f && screen->transform.localScale.x <= 1.03f);
    EXPECT_TRUE(screen->active) << "still drawn behind the closing curtain";

    // The curtain it started holds the game and the players' input as well:
    // the display going leaves them held until the curtain lets go.
    const std::size_t switchesBefore = inputSwitches.size();
    // The effects of Destroy are read after the next Frame. The game is held by both display and
    // curtain here, so losing one holder must change nothing.
    manager->Destroy(screen);
    Frame();
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_EQ(inputSwitches.size(), switchesBefore) << "no {1, 0} under the curtain";
    manager->Destroy(Curtain());
    Frame();
    // With the last holder gone, time runs and the input switch goes back to 0.
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(inputSwitches.back(), 0);
}

// Each fan still uses up a step of its own when the interval is 0, so six fans take six frames, 35
// to 40, instead of appearing together.
TEST_F(EndOfGameTest, WithoutAFanIntervalTheFansStartOnConsecutiveFrames)
{
    VictoryDisplay* display = Display(0.0f);
    display->Show(VictoryCharacter::Ponta);
    std::vector<int> fanFrames(6, 0);
    for (int frame = 1; frame <= 60; ++frame)
    {
        Frame();
        for (std::size_t k = 0; k < 6; ++k)
            if (fanFrames[k] == 0 && display->fans[k]->owner->active)
                fanFrames[k] = frame;
    }
    EXPECT_EQ(fanFrames, (std::vector<int>{35, 36, 37, 38, 39, 40}));
    // The fans have to move in raw time, as the game stays frozen throughout the display.
    EXPECT_TRUE(display->fans[0]->unscaledTime);
}

TEST_F(EndOfGameTest, AZeroEndScaleStaysInvisibleYetTheCurtainStillComes)
{
    VictoryDisplay* display = Display(0.0f, 0.0f);
    // Show also takes a plain number, and 9 has no portrait of its own here.
    display->Show(9);
    EXPECT_EQ(Portrait(display), "Data/Assets/Bighead/Bighead_Ponta.png") << "the prefab's own portrait";
    // Growth, stillness and retraction add up to 1 s, or 64 frames from the pop-in at 2, so after
    // 100 frames the bloom is over and the pulse has taken over.
    Frames(100);
    const float scale = display->owner->transform.localScale.x;
    // 0.001 * 1.03 = 0.00103 is the top of the pulse; the 1e-7 allows for float rounding.
    EXPECT_TRUE(scale >= 0.001f - 1e-7f && scale <= 0.00103f + 1e-7f) << scale << ": pulsing at 0.001";
    // This makes 360 frames in all. The last fan starts at 40 and the final wait is 224 frames, so
    // the curtain is due well before.
    Frames(260);
    EXPECT_NE(Curtain(), nullptr);
}

TEST_F(EndOfGameTest, ShowBeforeAwakeGivesTheSameScreenAndRunsOnce)
{
    // The first copy of a prefab wakes at Instantiate; later ones at their first pass.
    manager->Destroy(Display()->owner);
    // Lets the destruction of the first copy finish, so that its messages fall before the clear
    // below.
    Frame();
    inputSwitches.clear();
    // Puts time back to 1 so that the freeze seen later can be credited to the second copy waking.
    Time::timeScale = 1.0f;

    VictoryDisplay* display = Display();
    EXPECT_EQ(Time::timeScale, 1.0f) << "not awake yet";
    EXPECT_EQ(display->headIcon, nullptr);
    display->Show(VictoryCharacter::Chef);
    // The second call replaces the chosen character, but must not queue a second sequence.
    display->Show(VictoryCharacter::Girl);
    Frame();
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_EQ(inputSwitches, std::vector<int>{1});
    EXPECT_EQ(Portrait(display), "Data/Assets/Bighead/Bighead_Girl.png");
    EXPECT_EQ(display->endSound->AudioClip, "SFX_GameEnd.wav") << "the fanfare on the first update";
    EXPECT_EQ(display->owner->GetComponents().size(), 1u) << "one fanfare emitter";
    Frames(400);
    std::size_t curtains = 0;
    // Counts all the curtains, because Curtain() returns a single object and would hide a
    // duplicate. The comparison adds 1 for a match and 0 otherwise.
    for (const GameObject* object : manager->GetInitializedObjects())
        curtains += object->name == "LevelTransitionObject(Clone)";
    EXPECT_EQ(curtains, 1u) << "one sequence, one curtain";
}

TEST_F(EndOfGameTest, MissingPartsAreSkipped)
{
    GameObject* bare = Object("Bare");
    // Added by hand to an object without children or sprites, and not through Display, so the
    // tunables keep their defaults.
    auto* display = bare->AddBehaviour<VictoryDisplay>();
    Frame();
    display->Show(VictoryCharacter::Bellgirl);
    Frames(300);
    EXPECT_EQ(display->bloom, nullptr);
    EXPECT_EQ(display->headIcon, nullptr);
    EXPECT_NE(Curtain(), nullptr) << "the sequence still ends with the curtain";
}

// ---- Curtain ----

TEST_F(EndOfGameTest, AnOpeningCurtainHoldsTheLevelForTwoSecondsOfRawTime)
{
    // Without a call to Begin the curtain plays its opening: it starts shut, with the panels at
    // 4.8 on either side, and holds the game from Instantiate on.
    GameObject* curtain = manager->Instantiate("LevelTransitionObject");
    auto* transition = curtain->GetBehaviour<LevelTransitionObj>();
    ASSERT_NE(transition->whiteMask, nullptr);
    EXPECT_EQ(inputSwitches, std::vector<int>{1});
    EXPECT_TRUE(LevelTransitionObj::HoldsTimeScale());
    EXPECT_VEC_NEAR(transition->leftMask->owner->transform.GetWorldPosition(), Vector2(-4.8f, 0.0f));

    // The walker is a witness for scaled time: its scale may not change while the curtain holds
    // the game, and must change once it lets go.
    GameObject* walker = Object("Walker", {1.0f, 1.0f});
    auto* pulse = walker->AddBehaviour<Pulsate>();
    pulse->elapsed = 1.0f; // pulses from its first frame, in scaled time

    struct Sample
    {
        int frame;
        float x;
        float whiteAlpha;
    };
    // The panels travel from 4.8 to 14.4 in 96 frames, 0.1 a frame, so frame 48 gives 9.6. The
    // white then fades over 32 frames: frame 112 is 16 of 32, leaving 0.5, and frame 127 is 31 of
    // 32, leaving 1/32.
    const Sample samples[] = {{48, 9.6f, 1.0f}, {96, 14.4f, 1.0f}, {112, 14.4f, 0.5f}, {127, 14.4f, 1.0f / 32.0f}};
    int frame = 0;
    for (const Sample& sample : samples)
    {
        SCOPED_TRACE(sample.frame);
        // Sample frames count from the start, so only the difference is run: 48, 48, 16 and 15
        // frames.
        Frames(sample.frame - frame);
        frame = sample.frame;
        EXPECT_EQ(Time::timeScale, 0.0f);
        EXPECT_VEC_NEAR(transition->leftMask->owner->transform.GetWorldPosition(), Vector2(-sample.x, 0.0f));
        EXPECT_VEC_NEAR(transition->rightMask->owner->transform.GetWorldPosition(), Vector2(sample.x, 0.0f));
        EXPECT_NEAR(transition->whiteMask->sprite.colour[3], sample.whiteAlpha, eps);
        EXPECT_VEC_NEAR(walker->transform.localScale, Vector2(1.0f, 1.0f)) << "scaled time stands still";
    }
    EXPECT_EQ(inputSwitches, (std::vector<int>{1, 1})) << "again in Start";
    // Frame 128, which is 2 s, completes the fade and ends the hold.
    Frame();
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(LevelTransitionObj::HoldsTimeScale());
    EXPECT_EQ(Curtain(), nullptr) << "destroyed at the end of the white fade";
    EXPECT_EQ(inputSwitches.back(), 0);
    // Scaled time runs again only from here, so the walker's pulse needs further frames to show.
    Frames(2);
    EXPECT_NE(walker->transform.localScale, Vector2(1.0f, 1.0f)) << "play resumes";
}

TEST_F(EndOfGameTest, AClosingCurtainMeetsInTheMiddleAndAsksForTheLevelOnceAfterASecond)
{
    GameObject* curtain = manager->Instantiate("LevelTransitionObject");
    auto* transition = curtain->GetBehaviour<LevelTransitionObj>();
    // Called before any frame has run, Begin turns the new curtain into a closing one: the panels
    // jump out to 14.4 and the white mask is switched off.
    transition->Begin("Somewhere");
    EXPECT_EQ(LevelTransitionObj::lastBegunLevel, "Somewhere");
    EXPECT_FALSE(transition->whiteMask->owner->active);
    EXPECT_VEC_NEAR(transition->rightMask->owner->transform.GetWorldPosition(), Vector2(14.4f, 0.0f));
    // Closing mirrors the opening at 0.1 a frame: 14.4 - 4.8 = 9.6 after 48 frames, and 4.8 after
    // 96.
    Frames(48);
    EXPECT_VEC_NEAR(transition->rightMask->owner->transform.GetWorldPosition(), Vector2(9.6f, 0.0f));
    EXPECT_EQ(Time::timeScale, 0.0f);
    Frames(48);
    EXPECT_VEC_NEAR(transition->leftMask->owner->transform.GetWorldPosition(), Vector2(-4.8f, 0.0f));
    // 96 + 63 = 159 frames, one short of the closing move plus its 64-frame wait, so the request
    // must not have been made yet.
    Frames(63);
    EXPECT_FALSE(transition->loadRequested);
    EXPECT_EQ(Time::timeScale, 0.0f);
    Frame(); // 2.5 s after Begin
    EXPECT_TRUE(transition->loadRequested);
    // Time is given back in the same frame as the request, without waiting for the curtain to be
    // destroyed.
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(LevelTransitionObj::HoldsTimeScale());
}

TEST_F(EndOfGameTest, ACurtainWithoutPanelsRunsWithoutThem)
{
    GameObject* bare = Object("Bare");
    auto* transition = bare->AddBehaviour<LevelTransitionObj>();
    transition->Begin("Elsewhere");
    // One frame more than the 160 that a closing takes with its panels, so missing panels must not
    // lengthen it.
    Frames(161);
    EXPECT_TRUE(transition->loadRequested);
}

TEST(VictoryDisplayStoredForm, TheTunablesAreWrittenInOrderAndReadBack)
{
    // Ties a stored key to the member it belongs to and the text expected for it, so one table
    // serves both for setting the fields and for checking them.
    struct Tunable
    {
        const char* key;
        float VictoryDisplay::*field;
        const char* text;
    };
    // Distinct values, so a key written from another field shows.
    const Tunable tunables[] = {
        {"BloomFirstScale", &VictoryDisplay::BloomFirstScale, "1.5"},
        {"BloomSecondScale", &VictoryDisplay::BloomSecondScale, "0.875"},
        {"BloomEndScale", &VictoryDisplay::BloomEndScale, "2"},
        {"BloomExpandTime", &VictoryDisplay::BloomExpandTime, "0.5"},
        {"BloomStillTime", &VictoryDisplay::BloomStillTime, "0.25"},
        {"BloomRetractTime", &VictoryDisplay::BloomRetractTime, "0.125"},
        {"BloomRotations", &VictoryDisplay::BloomRotations, "3"},
        {"FanInterval", &VictoryDisplay::FanInterval, "0.75"},
    };
    std::vector<stored_keys::Key> keys;
    // Keeps the table's order, which is the order the keys are expected to be written in.
    for (const Tunable& t : tunables)
        keys.push_back({t.key, t.text, "0"});
    stored_keys::ExpectSetValuesRoundTrip("VictoryDisplay",
                                          [&](ScriptableBehaviour* b) {
                                              // The cast to a reference throws if the behaviour is
                                              // of another type, so a wrong one cannot go
                                              // unnoticed. The values are sums of powers of two,
                                              // so std::stof reads them exactly.
                                              for (const Tunable& t : tunables)
                                                  dynamic_cast<VictoryDisplay&>(*b).*t.field = std::stof(t.text);
                                          },
                                          keys);
}
