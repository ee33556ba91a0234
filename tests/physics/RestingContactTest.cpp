// Bodies that come to rest on a floor, or on another body, without being
// placed there exactly: dropped onto it, set down at a standing height that
// floats do not add up to exactly, or landing after a jump. Each must rest
// like a body placed exactly touching (one contact, no exit, a still height)
// and then walk at the same speed under a walking character's pushes.
#include "PhysicsHarness.h"

#include <cmath>
#include <functional>
#include <string>

namespace
{
constexpr float Frame64 = 1.0f / 64.0f;

// The walking character's pushes and braking with its default tunables: a
// 0.01 s push each frame of a held key, of 30 below 0.5 units a second and 20
// above, and a clamp at 4; let go, the speed falls by 0.85 a frame to zero.
void WalkRight(RigidBody2D* body)
{
    const float along = body->Velocity.x;
    if (along >= 4.0f)
        body->Velocity.x = 4.0f;
    else
        body->AddForce({along < 0.5f ? 30.0f : 20.0f, 0.0f}, 0.01f);
}

void Brake(RigidBody2D* body)
{
    const float vx = body->Velocity.x;
    body->Velocity.x = std::fabs(vx) < 0.0001f ? 0.0f : vx * 0.85f;
}

class RestingContact : public PhysicsHarness
{
protected:
    void SetUp() override
    {
        PhysicsHarness::SetUp();
        Time::scaledFrameTime = Frame64;
    }

    // One frame in the engine's order: the behaviours' update runs between
    // the physics update and its late update, their late update after it.
    void Frame(const std::function<void()>& update, const std::function<void()>& lateUpdate = {})
    {
        ++frame;
        physics->EarlyUpdate();
        physics->Update();
        if (update)
            update();
        physics->LateUpdate();
        if (lateUpdate)
            lateUpdate();
    }

    std::vector<ContactEvent> EventsSince(const std::string& receiver, int firstFrame) const
    {
        std::vector<ContactEvent> found;
        for (const ContactEvent& e : EventsOf(receiver))
            if (e.frame >= firstFrame)
                found.push_back(e);
        return found;
    }

    // Walks the body right for 128 frames; every frame must keep the one
    // contact with the floor and the height it rests at. Gives the distance.
    float WalkOnFloor(GameObject* box, const std::string& what)
    {
        RigidBody2D* body = Body(box);
        const int first = frame + 1;
        const Vector2 start = Position(box);
        for (int i = 0; i < 128; ++i)
        {
            Frame([&] { WalkRight(body); });
            EXPECT_EQ(Position(box).y, start.y) << what << ", frame " << frame;
        }
        const auto walked = EventsSince("Box", first);
        EXPECT_EQ(walked.size(), 128u) << what;
        for (const ContactEvent& e : walked)
            EXPECT_EQ(e.call, "Stay") << what << ", frame " << e.frame;
        EXPECT_EQ(body->Velocity.x, 4.0f) << what;
        return Position(box).x - start.x;
    }
};

TEST_F(RestingContact, LandedBodyRestsAndWalksLikeOnePlacedOnTheFloor)
{
    // A body placed exactly touching walks at the speed the pushes give.
    Make("Floor", {0, 0}, {40, 1}, false);
    GameObject* placed = Make("Box", {0, 1.0f}, {0.9f, 1}, true);
    for (int i = 0; i < 30; ++i)
        Frame({});
    const float reference = WalkOnFloor(placed, "placed exactly");

    // A floor whose top, -3.2 + 0.2, and standing height, + 0.5, are not
    // exact in floats: the body standing on it is a bit above, not touching.
    const float floorY = -3.2f;
    const float standing = floorY + 0.2f + 0.5f;
    struct Case
    {
        const char* what;
        float startY;
        float startVy;
        bool jumps; // after settling, jumps as the character does and lands again
    } cases[] = {
        {"set down at its standing height", standing, 0.0f, false},
        {"set down there moving down", standing, -0.5f, false},
        {"dropped from 0.25 above", standing + 0.25f, 0.0f, false},
        {"landing after a jump", standing, 0.0f, true},
    };
    for (const Case& c : cases)
    {
        objects.clear();
        events.clear();
        frame = 0;
        Make("Floor", {0, floorY}, {40, 0.4f}, false);
        GameObject* box = Make("Box", {0, c.startY}, {0.9f, 1}, true);
        RigidBody2D* body = Body(box);
        body->Velocity.y = c.startVy;
        for (int i = 0; i < 60; ++i)
            Frame({});
        if (c.jumps)
        {
            body->Velocity = {0, 0};
            body->AddForce({150, 300}, 0.01f);
            const int jumped = frame + 1;
            float vxBefore = 0.0f;
            float vxAfterImpact = 0.0f;
            int impact = 0;
            for (int i = 0; i < 120; ++i)
            {
                ++frame;
                physics->EarlyUpdate();
                const float vx = body->Velocity.x;
                physics->Update();
                physics->LateUpdate();
                if (impact == 0 && !EventsSince("Box", frame).empty() && EventsSince("Box", frame)[0].call == "Enter")
                {
                    impact = frame;
                    vxBefore = vx;
                    vxAfterImpact = body->Velocity.x;
                }
                if (impact != 0)
                    Brake(body); // the jump is over: no key held
            }
            ASSERT_NE(impact, 0) << c.what;
            // The landing is a real impact: the response keeps a hundredth of the speed.
            EXPECT_GT(vxBefore, 2.0f) << c.what;
            EXPECT_FLOAT_EQ(vxAfterImpact, vxBefore * 0.01f) << c.what;
            // It leaves the floor once and meets it once; the frame of the
            // push still touches it.
            int exits = 0;
            int enters = 0;
            for (const ContactEvent& e : EventsSince("Box", jumped))
            {
                exits += e.call == "Exit";
                enters += e.call == "Enter";
                if (e.frame > impact)
                {
                    EXPECT_EQ(e.call, "Stay") << c.what << ", frame " << e.frame;
                }
            }
            EXPECT_EQ(exits, 1) << c.what;
            EXPECT_EQ(enters, 1) << c.what;
            EXPECT_EQ(body->Velocity.x, 0.0f) << c.what << ": braked to a stop";
        }
        // Settled: one contact every frame, no exit.
        const auto settled = EventsSince("Box", frame - 29);
        EXPECT_EQ(settled.size(), 30u) << c.what;
        for (const ContactEvent& e : settled)
            EXPECT_EQ(e.call, "Stay") << c.what << ", frame " << e.frame;
        EXPECT_NEAR(Position(box).y, standing, ContactTolerance) << c.what;
        EXPECT_EQ(body->Velocity.y, 0.0f) << c.what;

        EXPECT_FLOAT_EQ(WalkOnFloor(box, c.what), reference) << c.what;
    }
}

TEST_F(RestingContact, CrateDroppedOnACrateSettles)
{
    // Both crates are bodies; the lower one lands on a floor whose numbers
    // are not exact in floats, the upper one on the lower.
    const float floorY = 1.7f;
    Make("Floor", {0, floorY}, {40, 0.4f}, false);
    GameObject* lower = Make("Lower", {0, floorY + 0.2f + 0.9f + 0.25f}, {1, 1.8f}, true);
    GameObject* upper = Make("Upper", {0, floorY + 0.2f + 2.7f + 1.0f}, {1, 1.8f}, true);
    for (int i = 0; i < 120; ++i)
        Frame({});
    const Vector2 lowerAt = Position(lower);
    const Vector2 upperAt = Position(upper);
    const int first = frame + 1;
    for (int i = 0; i < 128; ++i)
    {
        Frame({});
        ASSERT_EQ(Position(lower), lowerAt) << "frame " << frame;
        ASSERT_EQ(Position(upper), upperAt) << "frame " << frame;
    }
    EXPECT_NEAR(lowerAt.y, floorY + 0.2f + 0.9f, ContactTolerance);
    EXPECT_NEAR(upperAt.y - lowerAt.y, 1.8f, ContactTolerance);
    // The lower crate meets the floor and the upper crate every frame, the upper one the lower.
    const auto lowerEvents = EventsSince("Lower", first);
    const auto upperEvents = EventsSince("Upper", first);
    EXPECT_EQ(lowerEvents.size(), 2u * 128u);
    EXPECT_EQ(upperEvents.size(), 128u);
    for (const auto* list : {&lowerEvents, &upperEvents})
        for (const ContactEvent& e : *list)
            EXPECT_EQ(e.call, "Stay") << e;
}

TEST_F(RestingContact, ABodyRestingAHairAboveKeepsItsContactWhilePaused)
{
    Make("Floor", {0, -3.2f}, {40, 0.4f}, false);
    GameObject* box = Make("Box", {0, -3.2f + 0.2f + 0.5f}, {0.9f, 1}, true);
    for (int i = 0; i < 10; ++i)
        Frame({});
    Time::scaledFrameTime = 0.0f;
    const int first = frame + 1;
    for (int i = 0; i < 5; ++i)
        Frame({});
    const auto paused = EventsSince("Box", first);
    EXPECT_EQ(paused.size(), 5u);
    for (const ContactEvent& e : paused)
        EXPECT_EQ(e.call, "Stay") << e;
    (void)box;
}

TEST_F(RestingContact, WalkingOffALedgeStillFalls)
{
    // Past the floor's end the body meets only a corner, however close: it falls.
    Make("Floor", {0, 0}, {4, 1}, false);
    GameObject* box = Make("Box", {1.5f, 1.0f}, {1, 1}, true);
    for (int i = 0; i < 64; ++i)
        Frame([&] { WalkRight(Body(box)); });
    EXPECT_LT(Position(box).y, 0.0f);
    EXPECT_EQ(EventsOf("Box").back().call, "Exit");
}
TEST_F(RestingContact, ABodyThatHitsACeilingFallsBack)
{
    // Stopped by the ceiling, it ends a hair below or within it; its weight
    // pulls it off either way, and it must not hang there.
    for (float ceilingY : {2.0f, 2.3f, 2.45f, 2.7f, 2.95f, 3.1f, 3.33f, 3.55f, 3.7f, 4.05f})
        for (float speed : {4.0f, 5.0f, 6.3f, 7.7f})
        {
            objects.clear();
            Make("Ceiling", {0, ceilingY}, {40, 0.4f}, false);
            GameObject* box = Make("Box", {0, 0}, {0.9f, 1}, true);
            Body(box)->Velocity.y = speed;
            for (int i = 0; i < 120; ++i)
                Frame({});
            EXPECT_LT(Position(box).y, -1.0f) << "ceiling at " << ceilingY << ", rising at " << speed;
        }
}
} // namespace
