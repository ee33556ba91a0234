// The percentage bar at a fixed frame time of 1/64 s: the overlay it measures,
// the shake while asked, and its stored form.
#include "BehaviourTestSupport.h"
#include "StoredKeys.h"

#include "gameplay/PercentageBar.h"
#include "graphics/SpriteRenderer.h"

using namespace behaviourtest;

// Builds a meter with an overlay child, loads its shake settings from stored text and steps frames
// to see it measure the overlay and shake; a second test sends the settings through storage and
// back.
TEST_F(BehaviourTest, PercentageBarMeasuresItsOverlayAndShakesOnlyWhileAsked)
{
    const Vector2 origin{1.0f, -2.0f};
    GameObject* object = Object("Meter", origin);
    object->AddComponent<SpriteRenderer>();
    Object("Overlay", {}, object)->AddComponent<SpriteRenderer>();
    ScriptableBehaviour* made = BehaviourFactory::Find("PercentageBar")(object);
    made->Deserialize(Element("<IsJittering>true</IsJittering><JitterMagnitude>0.25</JitterMagnitude>"));
    auto* bar = dynamic_cast<PercentageBar*>(made);
    Frame();
    ASSERT_NE(bar->overlaySprite, nullptr);
    // Half the frame's width at 100 pixels a unit: a frame 64 pixels wide would give 0.32.
    EXPECT_FLOAT_EQ(bar->halfWidth, bar->overlaySprite->sprite.frameSize.x / 200.0f);
    EXPECT_GT(bar->halfWidth, 0.0f);
    for (int i = 0; i < 20; ++i)
    {
        Frame();
        ASSERT_NEAR((object->transform.localPosition - origin).Length(), 0.25f, 1e-5f);
    }
    bar->IsJittering = false;
    // Taken after the flag is cleared but before the next frame, so the exact comparison below
    // shows that stopping neither moves the object nor returns it to its origin.
    const Vector2 left = object->transform.localPosition;
    Frames(5);
    EXPECT_EQ(object->transform.localPosition, left) << "the last offset stays";

    // Without an overlay there is nothing to measure and nothing breaks.
    GameObject* bare = Object("Bare");
    auto* lone = bare->AddBehaviour<PercentageBar>();
    Frames(3);
    EXPECT_EQ(lone->overlaySprite, nullptr);
    EXPECT_EQ(lone->halfWidth, 0.0f);
}

TEST(PercentageBar, StoresItsSetValuesAndReadsThemBack)
{
    stored_keys::ExpectSetValuesRoundTrip(
        "PercentageBar",
        [](ScriptableBehaviour* b) {
            auto& bar = dynamic_cast<PercentageBar&>(*b);
            bar.IsJittering = true;
            // 0.375 is 3/8, exact in binary, so no rounding blurs the stored text.
            bar.JitterMagnitude = 0.375f;
        },
        {{"IsJittering", "true", "false"}, {"JitterMagnitude", "0.375", "0"}});
}
