// The endless shake at a fixed frame time of 1/64 s.
#include "BehaviourTestSupport.h"

#include "gameplay/JitterController.h"

using namespace behaviourtest;

// Shakes an object that starts away from the world origin and checks after each of 100 frames that
// it sits 0.3 from its start, so offsets never add up.
TEST_F(BehaviourTest, JitterControllerShakesByItsMagnitudeForEver)
{
    const Vector2 origin{-1.0f, 0.5f};
    GameObject* object = Object("Tremble", origin);
    auto* shake = object->AddBehaviour<JitterController>();
    shake->magnitude = 0.3f;
    for (int frame = 0; frame < 100; ++frame)
    {
        Frame();
        ASSERT_NEAR((object->transform.localPosition - origin).Length(), 0.3f, 1e-5f);
    }
}
