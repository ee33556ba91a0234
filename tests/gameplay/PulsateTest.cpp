// The pulse at a fixed frame time of 1/64 s: up and back over two seconds,
// the scale it adopts, and its stored form.
#include "BehaviourTestSupport.h"
#include "StoredKeys.h"

#include "gameplay/Pulsate.h"

using namespace behaviourtest;

// Drives Pulsate frame by frame and compares the object's scale, the fields behind it and the key
// it writes. The scale runs in a straight line from a base to base times factor over one half
// period, then back. The tests start a pulse by reading a stored flag or by calling Pulse, then
// step frames, since the scale moves only as frames run.
TEST_F(BehaviourTest, PulsateOnStartResetsToOneAndPulsesUpAndBackOverTwoSeconds)
{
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
    // Samples must stay in rising order, because each pass steps only the difference from the last
    // one. Frame 33 shows time 32/64 = 0.5 s, halfway up, so 1.1.
    for (const auto& [at, scale] : samples)
    {
        SCOPED_TRACE(at);
        Frames(at - frame);
        frame = at;
        EXPECT_VEC_NEAR(object->transform.localScale, Vector2(scale, scale));
    }
    EXPECT_TRUE(pulsate->active);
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

    object->transform.localScale = {3.0f, 0.0f};
    // The idle object's scale becomes the base, with the zero axis raised to 0.001. The target is
    // base times 1.5, and the 4 s period is halved to 2.
    pulsate->Pulse(1.5f, 4.0f);
    EXPECT_VEC_NEAR(pulsate->baseScale, Vector2(3.0f, 0.001f)) << "a zero axis would be singular";
    EXPECT_VEC_NEAR(pulsate->targetScale, Vector2(4.5f, 0.0015f));
    EXPECT_FLOAT_EQ(pulsate->halfPeriod, 2.0f);
    EXPECT_TRUE(pulsate->active);

    Frames(20);
    object->transform.localScale = {7.0f, 7.0f};
    // Zero arguments keep the earlier factor and half period.
    pulsate->Pulse(0.0f, 0.0f);
    EXPECT_EQ(pulsate->elapsed, 0.0f);
    EXPECT_VEC_NEAR(object->transform.localScale, Vector2(3.0f, 0.001f)) << "back to the base, not adopted";
    EXPECT_FLOAT_EQ(pulsate->factor, 1.5f);
    EXPECT_FLOAT_EQ(pulsate->halfPeriod, 2.0f);
}

TEST_F(BehaviourTest, PulsateStoresWhetherItPulsesOnStart)
{
    GameObject* object = Object("Heart");
    auto* pulsate = object->AddBehaviour<Pulsate>();
    EXPECT_EQ(stored_keys::WrittenLines(pulsate), (std::vector<std::string>{"PulsateOnStart=false"}));
    // The stored flag follows elapsed: zero writes false, 0.3 writes true.
    pulsate->elapsed = 0.3f;
    EXPECT_EQ(stored_keys::WrittenLines(pulsate), (std::vector<std::string>{"PulsateOnStart=true"}));
    pulsate->elapsed = 0.0f;
    pulsate->Deserialize(Element("<PulsateOnStart>false</PulsateOnStart>"));
    EXPECT_EQ(pulsate->elapsed, 0.0f);
}
