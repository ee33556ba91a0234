// The bloom at a fixed frame time of 1/64 s: its three phases on the smooth
// step, the turn it wraps into, zero-length phases and raw time.
#include "BehaviourTestSupport.h"

#include "gameplay/Bloom.h"
#include "gameplay/Pulsate.h"

using namespace behaviourtest;

namespace
{
// Reads x alone; the phase test compares y separately, so an uneven scale shows up there.
float ScaleOf(const GameObject* object) { return object->transform.localScale.x; }
} // namespace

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
        // Both factors multiply the end scale of 2, not each other: 2 * 1.5 = 3 and 2 * 0.8 = 1.6.
        bloom->secondFactor = 0.8f;
        // At 64 frames a second the phases last 32, 16 and 16 frames. The times are exact in
        // binary, so each phase ends on a whole frame, 64 in all.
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
    // Set before Play, which has to leave it alone; it is cleared once the bloom has settled.
    bloom->pulseAfter = true;
    bloom->Play(0.001f, 2.0f);

    struct Sample
    {
        int frame;
        float scale;
        float rotation;
        Bloom::Phase phase;
    };
    // Frame 8 is 8/32 = 0.25 of the way through the expand phase.
    const float s8 = SmoothStep(0.25f);
    // A boundary frame shows the end value of the old phase but already reports the next one: at
    // frame 32 the scale is 3 and the phase is Hold. The full turn reads as 0 degrees there, not
    // 360.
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
        // Sample frames count from Play, so only the difference from the previous sample is run.
        Frames(sample.frame - frame);
        frame = sample.frame;
        EXPECT_NEAR(ScaleOf(object), sample.scale, eps);
        EXPECT_NEAR(object->transform.localScale.y, sample.scale, eps);
        EXPECT_NEAR(object->transform.rotation, sample.rotation, eps);
        EXPECT_EQ(bloom->phase, sample.phase);
    }
    EXPECT_FALSE(bloom->active);
    EXPECT_FALSE(bloom->pulseAfter);
    // Settled: the pulse takes over from the end scale.
    EXPECT_TRUE(pulsate->active);
    // The pulse starts from the settled 2 and aims at 2 * 1.2 = 2.4.
    EXPECT_VEC_NEAR(pulsate->baseScale, Vector2(2.0f, 2.0f));
    EXPECT_VEC_NEAR(pulsate->targetScale, Vector2(2.4f, 2.4f));
}

TEST_F(BloomTest, RotationWrapsIntoOneTurn)
{
    bloom->turns = 3;
    bloom->Play(0.001f, 2.0f);
    Frames(16); // s = 0.5: one and a half turns
    // 3 * 360 * 0.5 = 540 degrees, less one full turn.
    EXPECT_NEAR(object->transform.rotation, 180.0f, eps);
}

TEST_F(BloomTest, ZeroLengthPhasesEndOnTheirEndValuesFrameByFrame)
{
    bloom->expandTime = bloom->stillTime = bloom->retractTime = 0.0f;
    bloom->Play(0.001f, 2.0f);
    const float expected[] = {3.0f, 1.6f, 2.0f};
    for (float scale : expected)
    {
        Frame();
        // Dividing elapsed time by a zero length could give NaN, which would spread into the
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
    bloom->Play(0.001f, 0.0f);
    // Checked before another frame runs, so the jump to the old end is the work of Play itself.
    EXPECT_FLOAT_EQ(ScaleOf(object), 2.0f) << "back to the old end scale";
    EXPECT_EQ(object->transform.rotation, 0.0f);
    EXPECT_EQ(bloom->phase, Bloom::Phase::Expand);
    EXPECT_FLOAT_EQ(bloom->endScale, 0.001f);
    EXPECT_TRUE(bloom->pulseAfter) << "set for the bloom being started";
    Frames(64);
    EXPECT_FLOAT_EQ(ScaleOf(object), 0.001f);
}

TEST_F(BloomTest, RawTimeRunsWhileTheGameIsFrozen)
{
    Time::timeScale = 0.0f;
    bloom->Play(0.001f, 2.0f);
    Frames(32);
    EXPECT_EQ(bloom->phase, Bloom::Phase::Expand) << "scaled time stands still";
    bloom->unscaledTime = true;
    // These 32 raw frames cover the whole expand phase, so the frozen frames before them added
    // nothing.
    Frames(32);
    EXPECT_EQ(bloom->phase, Bloom::Phase::Hold);
}
