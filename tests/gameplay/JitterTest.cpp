// The decaying shake at a fixed frame time of 1/64 s.
#include "BehaviourTestSupport.h"

#include "gameplay/Jitter.h"

using namespace behaviourtest;

TEST_F(BehaviourTest, JitterShakesByItsDecayingStrengthAndAlwaysTakesItsOffsetOff)
{
    const Vector2 origin{2.0f, 3.0f};
    GameObject* object = Object("Shaky", origin);
    auto* jitter = object->AddBehaviour<Jitter>();
    Frame();
    EXPECT_FALSE(jitter->active);

    // Halving each frame, ending after 0.25 s.
    jitter->Start(0.5f, 0.5f, 0.25f);
    for (int frame = 1; frame <= 15; ++frame)
    {
        Frame();
        EXPECT_NEAR((object->transform.localPosition - origin).Length(), 0.5f * std::pow(0.5f, frame - 1), 1e-5f);
    }
    Frame();
    EXPECT_FALSE(jitter->active);
    EXPECT_VEC_NEAR(object->transform.localPosition, origin);

    // Endless until started again; a restart takes the old offset off first.
    jitter->Start(0.2f, 0.0f, 0.0f);
    EXPECT_EQ(jitter->decay, 1.0f);
    EXPECT_EQ(jitter->duration, -1.0f);
    Frames(200);
    EXPECT_TRUE(jitter->active);
    EXPECT_NEAR((object->transform.localPosition - origin).Length(), 0.2f, 1e-5f);
    jitter->Start(0.1f, 1.0f, 1.0f / 64.0f);
    EXPECT_VEC_NEAR(object->transform.localPosition, origin);
    Frame();
    EXPECT_VEC_NEAR(object->transform.localPosition, origin);
    EXPECT_FALSE(jitter->active);
}
