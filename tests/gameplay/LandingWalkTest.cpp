// A walking character under gravity that has landed on a floor walks at full
// speed and stays on the floor, like one placed exactly on it.
#include "PlayableTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

using namespace playable_test;

TEST(ActionPlayable, ALandedCharacterWalksAtFullSpeedWithoutLeavingTheFloor)
{
    // Ponta starts in the air above a floor whose top is not an exact binary
    // fraction; once it stands there it is lifted again by the drop.
    const ObjectSpec floor = ObjectSpec("Floor", {0.0f, -4.1f})
                                 .Component("SpriteRenderer", {{"Path", "Data/Assets/Lobby/Item_Suitcase.png"}})
                                 .Component("Collider2D", {{"IsTrigger", "false"}})
                                 .Scale({40.0f, 0.2f});
    for (float drop : {0.0f, 0.25f})
    {
        SCOPED_TRACE("dropped again from " + Number(drop) + " above");
        ScriptedPlay play(Options());
        WriteFixture(play, {floor, Character("Ponta", {0.0f, 0.0f}, true, {}, true),
                            Character("Staff", {20.0f, 10.0f}, false)});
        std::vector<float> heights;
        float speed = 0.0f;
        play.At(60, [drop](ScriptedPlay& p) {
                GameObject* ponta = p.Find("Ponta");
                ponta->transform.SetWorldPosition(ponta->transform.GetWorldPosition() + Vector2(0.0f, drop));
            })
            .At(100, [](ScriptedPlay& p) { p.KeyDown(KeyCode::D); })
            .At(228, [](ScriptedPlay& p) { p.KeyUp(KeyCode::D); });
        play.AtFrameEnd([&](ScriptedPlay& p) {
            if (p.Frame() > 100 && p.Frame() < 228)
                heights.push_back(PositionOf(p, "Ponta").y);
            if (p.Frame() == 227)
                speed = BodyOf(p, "Ponta")->Velocity.x;
        });
        ASSERT_TRUE(play.Run());
        ASSERT_FALSE(heights.empty());
        EXPECT_GT(heights.front(), -4.1f) << "standing on the floor";
        int moved = 0;
        for (float y : heights)
            moved += y != heights.front();
        EXPECT_EQ(moved, 0) << "frames whose height differs while it walks";
        EXPECT_EQ(speed, 4.0f);
    }
}
