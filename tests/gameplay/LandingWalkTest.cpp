// Walking characters under gravity: one that has landed on a floor walks at
// full speed and stays on the floor, like one placed exactly on it; one held
// against a wall in the air slides down it and lands.
#include "PlayableTestSupport.h"

#include <gtest/gtest.h>

#include <string>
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

TEST(ActionPlayable, ACharacterHeldAgainstAWallInTheAirSlidesDownItAndLands)
{
    const ObjectSpec floor = ObjectSpec("Floor", {0.0f, -4.1f})
                                 .Component("SpriteRenderer", {{"Path", "Data/Assets/Lobby/Item_Suitcase.png"}})
                                 .Component("Collider2D", {{"IsTrigger", "false"}})
                                 .Scale({40.0f, 0.2f});
    // White.png is 0.32 units: a wall 1 wide and 9.6 tall.
    auto wall = [](float x) {
        return ObjectSpec("Wall", {x, 0.5f})
            .Component("SpriteRenderer", {{"Path", "Data/Assets/White.png"}})
            .Component("Collider2D", {{"IsTrigger", "false"}})
            .Scale({3.125f, 30.0f});
    };
    struct Case
    {
        const char* who;
        KeyCode key;
        float wallX;
    } cases[] = {{"Ponta", KeyCode::D, 2.0f}, {"Staff", KeyCode::LeftArrow, -2.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.who);
        const bool ponta = std::string(c.who) == "Ponta";
        // In the air, 0.1 short of the wall's face.
        const float side = c.wallX > 0.0f ? 1.0f : -1.0f;
        const Vector2 start{c.wallX - side * (0.5f + 0.64f + 0.1f), 3.5f};
        ScriptedPlay play(Options());
        WriteFixture(play, {floor, wall(c.wallX), Character("Ponta", ponta ? start : Vector2(-10.0f, 0.0f), true, {}, ponta),
                            Character("Staff", ponta ? Vector2(10.0f, 0.0f) : start, false, {}, !ponta)});
        std::vector<Vector2> positions;
        play.At(3, [&](ScriptedPlay& p) { p.KeyDown(c.key); })
            .At(3 + 128, [&](ScriptedPlay& p) { p.KeyUp(c.key); });
        play.AtFrameEnd([&](ScriptedPlay& p) {
            if (p.Frame() >= 3)
                positions.push_back(PositionOf(p, c.who));
        });
        ASSERT_TRUE(play.Run());
        ASSERT_GE(positions.size(), 128u);
        // Pressed into the wall the whole time: 0.75 s on it is well below the start...
        EXPECT_LT(positions[48].y, 3.5f - 1.0f);
        // ...and it has landed on the floor well before the key is let go.
        EXPECT_GT(positions[127].y, -4.1f + 0.64f);
        EXPECT_LT(positions[127].y, -4.1f + 0.64f + 0.1f);
        EXPECT_EQ(positions[100].y, positions[127].y);
        // Against the wall, not in it.
        EXPECT_NEAR(positions[127].x, c.wallX - side * (0.5f + 0.64f), 0.01f);
    }
}
