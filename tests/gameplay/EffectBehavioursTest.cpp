// The effect behaviours at a fixed frame time of 1/64 s: the bloom's phases,
// the pulse, the colour flash, the out-pause-back move and the two shakes,
// with their stored forms.
#include "BehaviourTestSupport.h"

#include "gameplay/Bloom.h"
#include "gameplay/ColourFlash.h"
#include "gameplay/InterpMovement.h"
#include "gameplay/Jitter.h"
#include "gameplay/JitterController.h"
#include "gameplay/Pulsate.h"
#include "graphics/SpriteRenderer.h"

#include <array>
#include <vector>

using namespace behaviourtest;

namespace
{
// Reads x alone; the phase test checks y on its own line.
float ScaleOf(const GameObject* object) { return object->transform.localScale.x; }

std::array<float, 4> ColourOf(const SpriteRenderer* sprite)
{
    // Returned by value, so the result stays as it was when later frames repaint the sprite.
    return {sprite->sprite.colour[0], sprite->sprite.colour[1], sprite->sprite.colour[2], sprite->sprite.colour[3]};
}

void ExpectColour(const SpriteRenderer* sprite, const std::array<float, 4>& expected)
{
    // Taken once, then compared channel by channel within eps, so a failure names the channel.
    const std::array<float, 4> seen = ColourOf(sprite);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(seen[i], expected[i], eps) << "channel " << i;
}

// The child element names of a stored behaviour, in order.
std::vector<std::string> StoredKeys(ScriptableBehaviour* behaviour)
{
    // The document owns its elements and dies with this call, so the names and values are copied
    // into strings before returning.
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* element = document.NewElement("Behavior");
    document.InsertEndChild(element);
    // The behaviour writes its values as children of the element given to it; a behaviour that
    // stores nothing leaves the list empty.
    behaviour->Serialize(document, element);
    std::vector<std::string> keys;
    for (tinyxml2::XMLElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
        keys.push_back(std::string(child->Name()) + "=" + (child->GetText() ? child->GetText() : ""));
    // Entries read "name=value", and an element without text gives "name=". Comparing the whole
    // list therefore checks names, values and order together.
    return keys;
}
} // namespace

// ---- Bloom ----

class BloomTest : public BehaviourTest
{
protected:
    void SetUp() override
    {
        BehaviourTest::SetUp();
        object = Object("Pop");
        bloom = object->AddBehaviour<Bloom>();
        pulsate = object->AddBehaviour<Pulsate>();
        Frame();
        // end 2: grows to 3, eases to 1.6, settles at 2.
        bloom->firstFactor = 1.5f;
        // This factor applies to the end scale and not to the first peak: 2 * 0.8 = 1.6, whereas 3
        // * 0.8 would be 2.4.
        bloom->secondFactor = 0.8f;
        // The three times make 32, 16 and 16 frames, which is why the samples below end at frame
        // 64.
        bloom->expandTime = 0.5f;
        bloom->stillTime = 0.25f;
        bloom->retractTime = 0.25f;
        bloom->turns = 1;
    }
    GameObject* object = nullptr;
    Bloom* bloom = nullptr;
    Pulsate* pulsate = nullptr;
};

TEST_F(BloomTest, WaitsUntilPlayedThenRunsItsThreePhasesOnTheSmoothStep)
{
    EXPECT_FALSE(bloom->active) << "a bloom waits for a script";
    EXPECT_FALSE(pulsate->active);
    // Asks for the pulse before the bloom starts; Play must keep the request until the bloom
    // settles.
    bloom->pulseAfter = true;
    bloom->Play(0.001f, 2.0f);

    struct Sample
    {
        int frame;
        float scale;
        float rotation;
        Bloom::Phase phase;
    };
    // The expand phase is 32 frames long, so frame 8 lies at t = 0.25 and frame 16 at t = 0.5,
    // where the smooth step gives 0.5.
    const float s8 = SmoothStep(0.25f);
    // Each row holds the state after its frame. On a boundary the scale is the finished phase's
    // end value and the phase is the new one, as at frame 48: scale 1.6, phase Retract. Rotation
    // belongs to the expand phase and stays at 0 from frame 32 on.
    const Sample samples[] = {
        {8, 0.001f + s8 * (3.0f - 0.001f), 360.0f * s8, Bloom::Phase::Expand},
        {16, 0.001f + 0.5f * (3.0f - 0.001f), 180.0f, Bloom::Phase::Expand},
        {32, 3.0f, 0.0f, Bloom::Phase::Hold},
        {40, 3.0f + 0.5f * (1.6f - 3.0f), 0.0f, Bloom::Phase::Hold},
        {48, 1.6f, 0.0f, Bloom::Phase::Retract},
        {56, 1.6f + 0.5f * (2.0f - 1.6f), 0.0f, Bloom::Phase::Retract},
        {64, 2.0f, 0.0f, Bloom::Phase::None},
    };
    int frame = 0;
    for (const Sample& sample : samples)
    {
        SCOPED_TRACE(sample.frame);
        // The table counts frames from Play; this runs the gap since the row before, for example
        // 16 - 8 = 8.
        Frames(sample.frame - frame);
        frame = sample.frame;
        EXPECT_NEAR(ScaleOf(object), sample.scale, eps);
        EXPECT_NEAR(object->transform.localScale.y, sample.scale, eps);
        EXPECT_NEAR(object->transform.rotation, sample.rotation, eps);
        EXPECT_EQ(bloom->phase, sample.phase);
    }
    EXPECT_FALSE(bloom->active);
    // The request is used up, so a later bloom has to ask for its pulse again.
    EXPECT_FALSE(bloom->pulseAfter);
    // Settled: the pulse takes over from the end scale.
    EXPECT_TRUE(pulsate->active);
    EXPECT_VEC_NEAR(pulsate->baseScale, Vector2(2.0f, 2.0f));
    // The untouched pulse factor gives 2 * 1.2 = 2.4.
    EXPECT_VEC_NEAR(pulsate->targetScale, Vector2(2.4f, 2.4f));
}

TEST_F(BloomTest, RotationWrapsIntoOneTurn)
{
    bloom->turns = 3;
    // Turns are set before Play, as the other tunables are.
    bloom->Play(0.001f, 2.0f);
    Frames(16); // s = 0.5: one and a half turns
    EXPECT_NEAR(object->transform.rotation, 180.0f, eps);
}

TEST_F(BloomTest, ZeroLengthPhasesEndOnTheirEndValuesFrameByFrame)
{
    // All three phases have no length, yet each still takes one frame and shows its end value, so
    // the bloom needs three frames to finish.
    bloom->expandTime = bloom->stillTime = bloom->retractTime = 0.0f;
    bloom->Play(0.001f, 2.0f);
    const float expected[] = {3.0f, 1.6f, 2.0f};
    for (float scale : expected)
    {
        Frame();
        // The fraction of a zero-length phase could become 0/0, and a NaN angle would spoil the
        // transform.
        EXPECT_TRUE(std::isfinite(object->transform.rotation));
        EXPECT_FLOAT_EQ(ScaleOf(object), scale);
    }
    EXPECT_EQ(bloom->phase, Bloom::Phase::None);
}

TEST_F(BloomTest, PlayDuringABloomResetsFirstAndAZeroEndBecomesTiny)
{
    bloom->pulseAfter = true;
    bloom->Play(0.001f, 2.0f);
    Frames(10);
    // Frame 10 is still in the expand phase. The old bloom is first finished at its end scale,
    // then the new one is set up; an end of 0 is raised to 0.001.
    bloom->Play(0.001f, 0.0f);
    EXPECT_FLOAT_EQ(ScaleOf(object), 2.0f) << "back to the old end scale";
    EXPECT_EQ(object->transform.rotation, 0.0f);
    EXPECT_EQ(bloom->phase, Bloom::Phase::Expand);
    EXPECT_FLOAT_EQ(bloom->endScale, 0.001f);
    // Finishing the old bloom must not use up the request, since the caller sets it before calling
    // Play.
    EXPECT_TRUE(bloom->pulseAfter) << "set for the bloom being started";
    // The phase times are unchanged, so the second bloom also takes 64 frames.
    Frames(64);
    EXPECT_FLOAT_EQ(ScaleOf(object), 0.001f);
}

TEST_F(BloomTest, RawTimeRunsWhileTheGameIsFrozen)
{
    Time::timeScale = 0.0f;
    bloom->Play(0.001f, 2.0f);
    Frames(32);
    EXPECT_EQ(bloom->phase, Bloom::Phase::Expand) << "scaled time stands still";
    // Switching the clock in the middle of a bloom is allowed; 32 raw frames then complete the 0.5
    // s expand phase from its start.
    bloom->unscaledTime = true;
    Frames(32);
    EXPECT_EQ(bloom->phase, Bloom::Phase::Hold);
}

// ---- Pulsate ----

TEST_F(BehaviourTest, PulsateOnStartResetsToOneAndPulsesUpAndBackOverTwoSeconds)
{
    // Built through the factory and read from XML, as a stored behaviour is, because the start
    // flag comes in by Deserialize. The scale of 2 is there to show that the start resets it to 1.
    GameObject* object = Object("Heart");
    object->transform.localScale = {2.0f, 2.0f};
    ScriptableBehaviour* made = BehaviourFactory::Find("Pulsate")(object);
    made->Deserialize(Element("<PulsateOnStart>true</PulsateOnStart>"));
    auto* pulsate = dynamic_cast<Pulsate*>(made);
    ASSERT_NE(pulsate, nullptr);

    // Each frame shows the curve at the time before its own step.
    const std::pair<int, float> samples[] = {{1, 1.0f},   {33, 1.1f},  {65, 1.2f},  {97, 1.1f},
                                             {128, 1.0f + 0.2f / 64.0f}, {129, 1.0f}, {193, 1.2f}};
    int frame = 0;
    // Frame n shows the time (n - 1)/64 s. Frame 33 is 0.5 s, halfway up at 1.1; frame 65 is 1 s,
    // the peak; frame 128 is one step before the end of the way back, 1 + 0.2/64; frame 129 begins
    // the next pulse at 1.
    for (const auto& [at, scale] : samples)
    {
        SCOPED_TRACE(at);
        Frames(at - frame);
        frame = at;
        EXPECT_VEC_NEAR(object->transform.localScale, Vector2(scale, scale));
    }
    EXPECT_TRUE(pulsate->active);
    // Frame 193 is a peak, so a stopped pulse that jumped back to its base would show 1 instead of
    // 1.2.
    pulsate->SetActive(false);
    Frames(10);
    EXPECT_VEC_NEAR(object->transform.localScale, Vector2(1.2f, 1.2f)) << "stopped where it was";
}

TEST_F(BehaviourTest, PulseAdoptsTheScaleWhenIdleAndRestartsFromItsBaseWhenRunning)
{
    GameObject* object = Object("Heart");
    auto* pulsate = object->AddBehaviour<Pulsate>();
    Frame();
    EXPECT_FALSE(pulsate->active) << "no pulse asked for";

    // The zero y axis checks the lower limit of an adopted scale: it becomes 0.001, and the target
    // follows as 0.001 * 1.5 = 0.0015.
    object->transform.localScale = {3.0f, 0.0f};
    pulsate->Pulse(1.5f, 4.0f);
    EXPECT_VEC_NEAR(pulsate->baseScale, Vector2(3.0f, 0.001f)) << "a zero axis would be singular";
    EXPECT_VEC_NEAR(pulsate->targetScale, Vector2(4.5f, 0.0015f));
    // Pulse takes the whole period, 4 s; the field holds the time of one way, 4 / 2 = 2.
    EXPECT_FLOAT_EQ(pulsate->halfPeriod, 2.0f);
    EXPECT_TRUE(pulsate->active);

    Frames(20);
    // A foreign scale written during a pulse. Adopting it would make 7 the new base, so a running
    // pulse goes back to its own base instead.
    object->transform.localScale = {7.0f, 7.0f};
    pulsate->Pulse(0.0f, 0.0f);
    EXPECT_EQ(pulsate->elapsed, 0.0f);
    EXPECT_VEC_NEAR(object->transform.localScale, Vector2(3.0f, 0.001f)) << "back to the base, not adopted";
    // Zero arguments keep the factor and the period of the previous call.
    EXPECT_FLOAT_EQ(pulsate->factor, 1.5f);
    EXPECT_FLOAT_EQ(pulsate->halfPeriod, 2.0f);
}

TEST_F(BehaviourTest, PulsateStoresWhetherItPulsesOnStart)
{
    GameObject* object = Object("Heart");
    auto* pulsate = object->AddBehaviour<Pulsate>();
    EXPECT_EQ(StoredKeys(pulsate), (std::vector<std::string>{"PulsateOnStart=false"}));
    // Setting the elapsed time alone turns the stored flag to true, so code that changes elapsed
    // also changes what is saved.
    pulsate->elapsed = 0.3f;
    EXPECT_EQ(StoredKeys(pulsate), (std::vector<std::string>{"PulsateOnStart=true"}));
    pulsate->elapsed = 0.0f;
    // Reading false leaves the clock at 0, so the behaviour would again be stored as not pulsing.
    pulsate->Deserialize(Element("<PulsateOnStart>false</PulsateOnStart>"));
    EXPECT_EQ(pulsate->elapsed, 0.0f);
}

// ---- ColourFlash ----

class ColourFlashTest : public BehaviourTest
{
protected:
    void SetUp() override
    {
        BehaviourTest::SetUp();
        GameObject* object = Object("Lamp");
        sprite = object->AddComponent<SpriteRenderer>();
        flash = object->AddBehaviour<ColourFlash>();
        Frame();
    }
    const ColourFlash::Colour black{0.0f, 0.0f, 0.0f, 1.0f};
    const ColourFlash::Colour white{1.0f, 1.0f, 1.0f, 1.0f};
    // Only red is equal in white and clear red, so the second leg has to move green, blue and
    // alpha.
    const ColourFlash::Colour clearRed{1.0f, 0.0f, 0.0f, 0.0f};
    SpriteRenderer* sprite = nullptr;
    ColourFlash* flash = nullptr;
};

TEST_F(ColourFlashTest, FadesLinearlyThroughItsTwoLegsAndStops)
{
    EXPECT_FALSE(flash->active);
    // 0.5 s and 0.25 s are 32 and 16 frames, so the checks below fall on the middle and the end of
    // each leg.
    flash->Flash(black, white, clearRed, 0.5f, 0.25f);
    Frames(16);
    ExpectColour(sprite, {0.5f, 0.5f, 0.5f, 1.0f});
    Frames(16);
    ExpectColour(sprite, white);
    // Reaching the middle colour and switching to the second leg happen on the same frame.
    EXPECT_EQ(flash->leg, ColourFlash::Leg::FadeToC);
    Frames(8);
    ExpectColour(sprite, {1.0f, 0.5f, 0.5f, 0.5f});
    Frames(8);
    ExpectColour(sprite, clearRed);
    EXPECT_EQ(flash->leg, ColourFlash::Leg::None);
    EXPECT_FALSE(flash->active);
    Time::timeScale = 1.0f;
}

TEST_F(ColourFlashTest, AFlashDuringAFlashJumpsToTheOldEndColourFirst)
{
    // Mid-leg, and on the frame the second leg begins (elapsed is 0 there).
    for (int frames : {10, 32})
    {
        SCOPED_TRACE(frames);
        flash->Flash(black, white, clearRed, 0.5f, 0.25f);
        Frames(frames);
        // Both times are 0, so this flash runs with the stored 0.5 s and 0.25 s.
        flash->Flash(white, black, white, 0.0f, 0.0f);
        // Tested without a frame in between: Flash itself puts the sprite on the old end colour.
        ExpectColour(sprite, clearRed);
        EXPECT_FLOAT_EQ(flash->time1, 0.5f) << "zero times keep the stored ones";
        Frames(1);
        // The first frame moves 1/32 of the way from white to black, which shows that the kept
        // time is in use and not a zero-length leg.
        ExpectColour(sprite, {1.0f - 1.0f / 32.0f, 1.0f - 1.0f / 32.0f, 1.0f - 1.0f / 32.0f, 1.0f});
        // 1 + 48 frames outlast the 48-frame flash, so the second round begins with no flash
        // running.
        Frames(48);
    }
    flash->Flash(black, white, clearRed, 0.5f, 0.25f);
    Frames(5);
    // Takes the middle and end colours; the start is the sprite's colour after the running flash
    // has jumped to its end, here clear red.
    flash->FlashFromCurrent(white, black, 0.25f, 0.25f);
    EXPECT_EQ(flash->colourA, clearRed) << "the current colour after the jump";
    // 8 of 16 frames: halfway from clear red to white.
    Frames(8);
    ExpectColour(sprite, {1.0f, 0.5f, 0.5f, 0.5f});
}

TEST_F(ColourFlashTest, FreezesWithTheGame)
{
    flash->Flash(black, white, clearRed, 0.5f, 0.25f);
    Frames(16);
    Time::timeScale = 0.0f;
    // Unfrozen, the remaining 32 frames would long be over and the sprite would be clear red.
    Frames(100);
    ExpectColour(sprite, {0.5f, 0.5f, 0.5f, 1.0f});
}

// ---- InterpMovement ----

class InterpMovementTest : public BehaviourTest
{
protected:
    // Out 5 units towards (3, 4) in 0.5 s, a 0.25 s pause, back in 0.25 s.
    InterpMovement* Fan(Vector2 position, const std::string& times = "<ExtTime>0.5</ExtTime><ExtDist>5</ExtDist>"
                                                                    "<RetractTime>0.25</RetractTime>"
                                                                    "<RetractDist>5</RetractDist>"
                                                                    "<PauseTime>0.25</PauseTime>")
    {
        // The position also gives the direction: (3, 4) has length 5, so moving out 5 units from
        // the origin ends exactly on it.
        fan = Object("Fan", position);
        ScriptableBehaviour* made = BehaviourFactory::Find("InterpMovement")(fan);
        made->Deserialize(Element(times));
        // This first frame hides the fan, so a test must call Play before it can see any movement.
        Frame();
        return dynamic_cast<InterpMovement*>(made);
    }
    Vector2 At() const { return fan->transform.localPosition; }
    GameObject* fan = nullptr;
};

TEST_F(InterpMovementTest, ExtendsPausesAndRetractsAlongItsLevelDirection)
{
    InterpMovement* move = Fan({3.0f, 4.0f});
    EXPECT_FALSE(fan->active) << "hidden until played";
    move->Play();
    EXPECT_TRUE(fan->active);

    // Frame 1 after Play starts the extend, the next 32 move it; the pause
    // holds 16 frames; the retract starts on the last of them and takes 16.
    const std::pair<int, Vector2> samples[] = {
        {1, {0.0f, 0.0f}},  {17, {1.5f, 2.0f}}, {33, {3.0f, 4.0f}}, {48, {3.0f, 4.0f}},
        {49, {3.0f, 4.0f}}, {57, {1.5f, 2.0f}}, {65, {0.0f, 0.0f}}, {80, {0.0f, 0.0f}},
    };
    int frame = 0;
    for (const auto& [at, position] : samples)
    {
        SCOPED_TRACE(at);
        // Frame 17 is 16 of the 32 extend frames, so (1.5, 2). Frame 57 is 8 of the 16 retract
        // frames and gives the same point on the way back. Frame 80 shows that the fan rests at
        // the origin once its queue is empty.
        Frames(at - frame);
        frame = at;
        EXPECT_VEC_NEAR(At(), position);
    }
    EXPECT_TRUE(move->sequence.IsEmpty());
}

TEST_F(InterpMovementTest, PlayTwiceQueuesASecondCycleThatMovesLikeTheFirst)
{
    InterpMovement* move = Fan({3.0f, 4.0f});
    move->Play();
    move->Play();
    // One start frame, then 32 out, 16 of pause and 16 back make 65. The second extend starts on
    // the last of them, so its cycle takes 64 more frames, not 65.
    Frames(65);
    EXPECT_VEC_NEAR(At(), Vector2(0.0f, 0.0f));
    Frames(32);
    EXPECT_VEC_NEAR(At(), Vector2(3.0f, 4.0f)) << "the second extend follows at once";
    // The pause and the retract of the second cycle, 16 frames each.
    Frames(32);
    EXPECT_VEC_NEAR(At(), Vector2(0.0f, 0.0f));
}

TEST_F(InterpMovementTest, AtTheOriginItWarnsAndStaysPut)
{
    InterpMovement* move = Fan({0.0f, 0.0f});
    // Capturing starts before Play and ends after the loop, so the warning is found whether Play
    // or a frame prints it.
    testing::internal::CaptureStdout();
    move->Play();
    // A position of (0, 0) has no direction, and dividing by its length would give NaN. 70 frames
    // outlast the 65 of a whole cycle, so each leg is checked for finite positions.
    for (int i = 0; i < 70; ++i)
    {
        Frame();
        ASSERT_TRUE(Finite(At()));
        ASSERT_EQ(At(), Vector2(0.0f, 0.0f));
    }
    EXPECT_NE(testing::internal::GetCapturedStdout().find("InterpMovement on Fan sits at (0, 0)"), std::string::npos);
}

TEST_F(InterpMovementTest, ZeroLengthLegsEndOnTheirEndsAtOnce)
{
    // The text gives no times, so the legs have zero length. The direction of (0, 2) is (0, 1).
    InterpMovement* move = Fan({0.0f, 2.0f}, "<ExtDist>1</ExtDist><RetractDist>0.5</RetractDist>");
    move->Play();
    // One frame each for the start, the end of the extend, the pause and the end of the retract.
    // Going back 0.5 after 1 out stops at 0.5, not at the origin.
    const Vector2 expected[] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}};
    for (const Vector2& position : expected)
    {
        Frame();
        EXPECT_VEC_NEAR(At(), position);
    }
    EXPECT_TRUE(move->sequence.IsEmpty());
}

TEST_F(InterpMovementTest, RawTimeMovesWhileTheGameIsFrozen)
{
    Time::timeScale = 0.0f;
    InterpMovement* move = Fan({3.0f, 4.0f});
    move->Play();
    // The frozen frames still start the extend without moving it, which is why 32 raw frames, not
    // 33, are enough to finish it below.
    Frames(33);
    EXPECT_VEC_NEAR(At(), Vector2(0.0f, 0.0f));
    move->unscaledTime = true;
    Frames(32);
    EXPECT_VEC_NEAR(At(), Vector2(3.0f, 4.0f));
}

TEST_F(InterpMovementTest, StoresItsFiveTunablesInOrder)
{
    InterpMovement* move = Fan({1.0f, 0.0f});
    // Compares the whole list, so a renamed, added or reordered key fails here.
    EXPECT_EQ(StoredKeys(move), (std::vector<std::string>{"ExtTime=0.5", "ExtDist=5", "RetractTime=0.25",
                                                          "RetractDist=5", "PauseTime=0.25"}));
}

// ---- Jitter and JitterController ----

TEST_F(BehaviourTest, JitterShakesByItsDecayingStrengthAndAlwaysTakesItsOffsetOff)
{
    // Away from (0, 0), so taking the offset off cannot be confused with resetting the position to
    // zero.
    const Vector2 origin{2.0f, 3.0f};
    GameObject* object = Object("Shaky", origin);
    auto* jitter = object->AddBehaviour<Jitter>();
    Frame();
    EXPECT_FALSE(jitter->active);

    // Halving each frame, ending after 0.25 s.
    jitter->Start(0.5f, 0.5f, 0.25f);
    // 0.25 s is 16 frames, of which 15 show an offset.
    for (int frame = 1; frame <= 15; ++frame)
    {
        Frame();
        // The direction of the shake is left open and its length is checked: 0.5 on frame 1, 0.25
        // on frame 2, and about 0.00003 on frame 15, still above the tolerance.
        EXPECT_NEAR((object->transform.localPosition - origin).Length(), 0.5f * std::pow(0.5f, frame - 1), 1e-5f);
    }
    // Frame 16 reaches the duration: the offset comes off and the behaviour switches itself off.
    Frame();
    EXPECT_FALSE(jitter->active);
    EXPECT_VEC_NEAR(object->transform.localPosition, origin);

    // Endless until started again; a restart takes the old offset off first.
    jitter->Start(0.2f, 0.0f, 0.0f);
    // A decay of 0 is stored as 1, which keeps the strength; a duration of 0 is stored as -1,
    // which has no end.
    EXPECT_EQ(jitter->decay, 1.0f);
    EXPECT_EQ(jitter->duration, -1.0f);
    Frames(200);
    EXPECT_TRUE(jitter->active);
    EXPECT_NEAR((object->transform.localPosition - origin).Length(), 0.2f, 1e-5f);
    // The duration is a single frame, so the frame after the restart already ends the shake and
    // leaves no offset.
    jitter->Start(0.1f, 1.0f, 1.0f / 64.0f);
    EXPECT_VEC_NEAR(object->transform.localPosition, origin);
    Frame();
    EXPECT_VEC_NEAR(object->transform.localPosition, origin);
    EXPECT_FALSE(jitter->active);
}

TEST_F(BehaviourTest, JitterControllerShakesByItsMagnitudeForEver)
{
    const Vector2 origin{-1.0f, 0.5f};
    GameObject* object = Object("Tremble", origin);
    auto* shake = object->AddBehaviour<JitterController>();
    // Set on the field directly; this shake needs no start call and runs from its first frame.
    shake->magnitude = 0.3f;
    for (int frame = 0; frame < 100; ++frame)
    {
        Frame();
        // The distance is measured from the origin on each frame, so offsets that added up would
        // soon leave 0.3.
        ASSERT_NEAR((object->transform.localPosition - origin).Length(), 0.3f, 1e-5f);
    }
}

TEST_F(BehaviourTest, EffectBehavioursComeFromTheFactoryUnderTheirNames)
{
    GameObject* object = Object("Host");
    for (const char* name : {"Bloom", "Pulsate", "Jitter", "JitterController", "ColourFlash", "InterpMovement"})
    {
        SCOPED_TRACE(name);
        BehaviourFactory::Creator create = BehaviourFactory::Find(name);
        // Stops here on an unknown name, before the missing creator is called.
        ASSERT_NE(create, nullptr);
        EXPECT_EQ(create(object)->name, name);
    }
    // Pulsate and InterpMovement are left out because they do store values, as the tests above
    // show.
    for (const char* name : {"Bloom", "Jitter", "JitterController", "ColourFlash"})
        EXPECT_TRUE(StoredKeys(BehaviourFactory::Find(name)(object)).empty()) << name << " stores nothing";
}
