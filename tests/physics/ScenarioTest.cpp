// Whole physics frames with a fixed frame time: resting, landing, fast
// bodies, triggers, layers and circles, with the contact calls they give.
#include "PhysicsHarness.h"

#include <cmath>

namespace
{
using Scenario = PhysicsHarness;

// Both shapes are 1 high, so their centres are 1 apart when they touch. Gravity pulls in every
// frame, and position and velocity are compared exactly, so the contact response has to cancel the
// pull without leaving any rounding drift over 120 frames.
TEST_F(Scenario, BodyRestsExactlyOnAFloor)
{
    GameObject* floor = Make("Floor", {0, 0}, {10, 1}, false);
    GameObject* box = Make("Box", {0, 1.0f}, {1, 1}, true);
    for (int i = 0; i < 120; ++i)
    {
        Step();
        ASSERT_EQ(Position(box).y, 1.0f) << "frame " << frame;
        ASSERT_EQ(Body(box)->Velocity, Vector2(0, 0)) << "frame " << frame;
    }
    const auto boxEvents = EventsOf("Box");
    // One call per frame: an Enter in frame 1, then 119 Stays. The count is asserted first because
    // the next lines index into the list.
    ASSERT_EQ(boxEvents.size(), 120u);
    EXPECT_EQ(boxEvents[0], (ContactEvent{1, "Box", "Enter", "Floor"}));
    for (std::size_t i = 1; i < boxEvents.size(); ++i)
        EXPECT_EQ(boxEvents[i].call, "Stay");
    EXPECT_EQ(EventsOf("Floor").front(), (ContactEvent{1, "Floor", "Enter", "Box"}));
    EXPECT_EQ(EventsOf("Floor").size(), 120u);
    (void)floor;
}

TEST_F(Scenario, FallingBodyLandsInTheExpectedFrame)
{
    // After n frames a body has fallen 9.8 / 3600 * n * (n + 1) / 2. From y = 2 it must fall 1:
    // frame 26 reaches 0.956 and frame 27 would reach 1.029, so it lands in 27. The drops of 2 and
    // 0.5 give 38 and 19 in the same way.
    struct Case
    {
        float startY;
        int landingFrame;
    } cases[] = {{2.0f, 27}, {3.0f, 38}, {1.5f, 19}};
    for (const Case& c : cases)
    {
        // Destroying the objects empties the world for the next case. The frame counter restarts
        // because the landing frame is part of the compared event.
        objects.clear();
        events.clear();
        frame = 0;
        Make("Floor", {0, 0}, {10, 1}, false);
        GameObject* box = Make("Box", {0, c.startY}, {1, 1}, true);
        Steps(240);
        const auto boxEvents = EventsOf("Box");
        ASSERT_FALSE(boxEvents.empty()) << c.startY;
        EXPECT_EQ(boxEvents.front(), (ContactEvent{c.landingFrame, "Box", "Enter", "Floor"})) << c.startY;
        // An Exit would mean that the landed box lost its contact again, as it would if it
        // jittered off the surface.
        for (const ContactEvent& e : boxEvents)
            EXPECT_NE(e.call, "Exit") << c.startY << " frame " << e.frame;
        EXPECT_NEAR(Position(box).y, 1.0f, 6e-8) << c.startY;
        EXPECT_EQ(Body(box)->Velocity, Vector2(0, 0)) << c.startY;
    }
}

TEST_F(Scenario, KinematicBodyLandsLikeADynamicOne)
{
    Make("Floor", {0, 0}, {10, 1}, false);
    GameObject* box = Make("Box", {0, 2.0f}, {1, 1}, true);
    // A kinematic body ignores its weight, so the internal force stands in for gravity. With a
    // mass of 1 it gives the same -9.8, and the landing frame is again 27.
    Body(box)->Type = RigidBody2D::KINEMATIC;
    Body(box)->InternalForce = {0, -9.8f};
    Steps(240);
    ASSERT_FALSE(EventsOf("Box").empty());
    EXPECT_EQ(EventsOf("Box").front().frame, 27);
    EXPECT_NEAR(Position(box).y, 1.0f, 6e-8);
}

TEST_F(Scenario, FastBodyDoesNotTunnelThroughAThinWall)
{
    Make("Wall", {5, 0}, {0.2f, 4}, false);
    // The last vector is the starting velocity; without gravity the box keeps it until something
    // stops it.
    GameObject* box = MakeFree("Box", {0, 0}, {1, 1}, {600, 0});
    // The box would travel 600 / 60 = 10 in this frame and end beyond the wall, where a check of
    // the end position alone finds no overlap. Testing the whole path finds the contact at 5 - 0.1
    // - 0.5 = 4.4.
    Step();
    EXPECT_EQ(EventsOf("Box"), (std::vector<ContactEvent>{{1, "Box", "Enter", "Wall"}}));
    EXPECT_NEAR(Position(box).x, 4.4f, 1e-6);
    EXPECT_EQ(Body(box)->Velocity, Vector2(0, 0));
}

TEST_F(Scenario, BodyPressedAgainstAWallFallsAlongItAndLands)
{
    // A falling body pushed into a wall every frame, as a player holding a
    // direction key does: the wall takes the push away, not the fall, so it
    // slides down the wall and lands on the floor. Its friction against the
    // wall is the playable's 0.01.
    struct Case
    {
        const char* what;
        float wallX;
        float push;    // the force held into the wall
        float startVx; // moving towards the wall as it starts
    } cases[] = {
        {"pressed into a wall on its right", 3.0f, 20.0f, 0.0f},
        {"pressed into a wall on its left", -3.0f, -20.0f, 0.0f},
        {"running into a wall on its right", 3.0f, 20.0f, 4.0f},
    };
    for (const Case& c : cases)
    {
        objects.clear();
        events.clear();
        frame = 0;
        Make("Floor", {0, 0}, {20, 1}, false);
        Make("Wall", {c.wallX, 4}, {0.2f, 10}, false);
        // The sign lets one set of formulas serve both walls: the start is counted back from the
        // wall, and startVx is a speed towards it.
        const float side = c.push > 0.0f ? 1.0f : -1.0f;
        // Touching the wall, or 0.1 short of it when running into it.
        const float startX = c.wallX - side * (c.startVx != 0.0f ? 0.7f : 0.6f);
        // The touching distance is 0.5 + 0.1 = 0.6. In the running case the gap of 0.1 is closed
        // in the second frame, as 4.33 / 60 + 4.67 / 60 = 0.15.
        GameObject* box = Make("Box", {startX, 4.0f}, {1, 1}, true);
        Body(box)->frictionCoeffK = 0.01f;
        Body(box)->Velocity = {side * c.startVx, 0.0f};
        std::vector<float> heights;
        for (int i = 0; i < 90; ++i)
        {
            // The push lasts less than a frame, so it is spent within the step and has to be given
            // again each time.
            Body(box)->AddForce({c.push, 0.0f}, 0.01f);
            Step();
            heights.push_back(Position(box).y);
        }
        bool wallTouched = false;
        for (const ContactEvent& e : EventsOf("Box"))
            wallTouched = wallTouched || (e.call == "Enter" && e.other == "Wall");
        EXPECT_TRUE(wallTouched) << c.what;
        // Free fall covers about 0.18 between these two frames, so 0.1 leaves room for a little
        // friction but not for a body held up by the wall.
        EXPECT_LT(heights[10], heights[0] - 0.1f) << c.what << ": it keeps falling along the wall";
        // Falling the 3 units freely takes about 47 frames, so 90 leave time to settle.
        EXPECT_NEAR(heights.back(), 1.0f, 1e-4) << c.what << ": it lands on the floor";
        EXPECT_NEAR(Position(box).x, c.wallX - side * 0.6f, 1e-3) << c.what << ": still against the wall";
    }
}

TEST_F(Scenario, LosslessBounceOffAWall)
{
    Make("Wall", {5, 0}, {0.2f, 4}, false);
    GameObject* box = MakeFree("Box", {0, 0}, {1, 1}, {600, 0});
    // The speed after a bounce is scaled by the bounciness and by frictionCoeffK, so both must be
    // 1 to get the full 600 back.
    Body(box)->Bounciness = 1.0f;
    Body(box)->frictionCoeffK = 1.0f;
    // Behaviours run between the response and the integration.
    float xDuringCallbacks = 0.0f;
    // The recorder keeps references to this test's locals, so it must not be called once the test
    // has returned. The second step's Exit call overwrites the value, which is why it is checked
    // before that step.
    Recorder(box)->onCall = [&](const std::string&, Collider2D*) { xDuringCallbacks = Position(box).x; };
    Step();
    EXPECT_NEAR(xDuringCallbacks, 10.0f, 1e-5);
    // The response leaves the box at x = 10 with its velocity reversed, and the integration then
    // moves it by -600 / 60 = -10, back to 0. The next frame takes it on to -10.
    EXPECT_NEAR(Position(box).x, 0.0f, 1e-5);
    EXPECT_EQ(Body(box)->Velocity, Vector2(-600, 0));
    Step();
    EXPECT_NEAR(Position(box).x, -10.0f, 1e-5);
    EXPECT_EQ(EventsOf("Box").back(), (ContactEvent{2, "Box", "Exit", "Wall"}));
}

TEST_F(Scenario, ReportedContactsPassThrough)
{
    // A trigger, and a plain collider on layers that only report.
    for (int variant = 0; variant < 2; ++variant)
    {
        objects.clear();
        events.clear();
        frame = 0;
        GameObject* gate = Make("Gate", {3, 0}, {1, 1}, false);
        GameObject* box = MakeFree("Box", {0, 0}, {1, 1}, {60, 0});
        if (variant == 0)
            Collider(gate)->IsTrigger = true;
        else
        {
            // Neither collider is a trigger in this variant; the rule for their pair of layers
            // alone turns the contact into a report.
            Collider(gate)->SetLayer("Sensor");
            Collider(box)->SetLayer("Mover");
            PhysicsSystem::SetLayerPair("Sensor", "Mover", LayerReport);
        }
        for (int i = 1; i <= 6; ++i)
        {
            Step();
            EXPECT_EQ(Position(box).x, static_cast<float>(i)) << variant << " frame " << i;
            EXPECT_EQ(Body(box)->Velocity, Vector2(60, 0)) << variant << " frame " << i;
        }
        // The box moves 1 a frame and touches the gate while its centre is between x = 2 and x =
        // 4, ends included. Frame 2 ends at 2, so it gives the Enter. Frame 5 starts at 4 and so
        // still counts as a Stay. Frame 6 runs from 5 to 6, clear of the gate, and gives the Exit.
        const std::vector<ContactEvent> expected = {{2, "Box", "Enter", "Gate"},
                                                    {3, "Box", "Stay", "Gate"},
                                                    {4, "Box", "Stay", "Gate"},
                                                    {5, "Box", "Stay", "Gate"},
                                                    {6, "Box", "Exit", "Gate"}};
        EXPECT_EQ(EventsOf("Box"), expected) << variant;
        EXPECT_EQ(EventsOf("Gate").size(), 5u) << variant;
    }
}

TEST_F(Scenario, IgnoredLayersAreNeverTested)
{
    GameObject* gate = Make("Gate", {3, 0}, {1, 1}, false);
    GameObject* box = MakeFree("Box", {0, 0}, {1, 1}, {60, 0});
    Collider(gate)->SetLayer("Ghost");
    // The box was given no layer of its own, so it is on Default. It crosses the gate just as in
    // the reporting test, yet this pair yields no calls at all.
    PhysicsSystem::SetLayerPair("Ghost", "Default", LayerIgnore);
    Steps(6);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Position(box).x, 6.0f);
}

TEST_F(Scenario, NothingStopsABodyBesideAFarCorner)
{
    // The box's centre runs exactly along the line of the crate's grown top
    // edge; that line is no wall.
    Make("Crate", {9, -1}, {1, 1}, false);
    // Grown by the box's half size, the crate covers x from 8 to 10 and y from -2 to 0. The centre
    // runs along y = 0 but is only at x = 0.5 after ten frames, far short of the edge itself.
    GameObject* box = MakeFree("Box", {0, 0}, {1, 1}, {3, 0});
    for (int i = 1; i <= 10; ++i)
    {
        Step();
        EXPECT_NEAR(Position(box).x, 0.05f * i, 1e-6);
    }
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Body(box)->Velocity, Vector2(3, 0));
}

TEST_F(Scenario, CornerTouchesBlockNeitherWay)
{
    // Boxes of one shape touching exactly corner to corner: the result must
    // not depend on the direction of travel. 3/64 a frame crosses every tile
    // seam exactly.
    Time::scaledFrameTime = 1.0f / 64.0f;
    // The frame time is a power of two and 3 / 64 is exact in binary, so adding up the steps
    // brings in no rounding error: 120 of them make 5.625.
    constexpr float Moved = 120 * 3.0f / 64.0f;
    struct Case
    {
        const char* what;
        float speed;
        bool gravity;
        bool movingCrate; // the crate as a body at rest rather than a static collider
    } cases[] = {
        {"walked right over a tiled floor", 3, true, false},
        {"walked left over a tiled floor", -3, true, false},
        {"slid right across a crate's top", 3, false, false},
        {"slid left across a crate's top", -3, false, false},
        {"slid right across a free crate's top", 3, false, true},
        {"slid left across a free crate's top", -3, false, true},
    };
    for (const Case& c : cases)
    {
        objects.clear();
        events.clear();
        GameObject* box = nullptr;
        if (c.gravity)
        {
            // Standing on a seam, so the tiles on both sides touch only a corner.
            for (int x = -8; x <= 8; ++x)
                Make("Tile" + std::to_string(x), {static_cast<float>(x), 0}, {1, 1}, false);
            // The tiles cover x from -8.5 to 8.5. The box reaches no further out than 5.625 + 0.5
            // = 6.125, so it stays on the floor for the whole walk.
            box = Make("Box", {0, 1}, {1, 1}, true);
        }
        else
        {
            // Starting on a corner of the crate, on the side it slides across.
            const float side = c.speed > 0 ? -1.0f : 1.0f;
            // Either way the box's lower corner starts exactly on the crate's upper corner, with
            // the centres 1 apart on each axis. A crate with a body can respond to the contact
            // too, so both kinds are tried.
            if (c.movingCrate)
                MakeFree("Crate", {0, 0}, {1, 1}, {0, 0});
            else
                Make("Crate", {0, 0}, {1, 1}, false);
            box = MakeFree("Box", {side * 1.0f, 1}, {1, 1}, {0, 0});
        }
        Steps(2); // a body standing on the floor settles onto it first
        const float startX = Position(box).x;
        for (int i = 0; i < 120; ++i)
        {
            // The speed is restored before every step so that friction cannot add up and shorten
            // the walk. Velocity.y is left for gravity and the contacts to set. A block within a
            // step would still show, since that step's distance would be missing from the total.
            Body(box)->Velocity.x = c.speed;
            Step();
        }
        EXPECT_FLOAT_EQ(Position(box).x - startX, c.speed > 0 ? Moved : -Moved) << c.what;
        EXPECT_FLOAT_EQ(Position(box).y, 1.0f) << c.what;
    }
}

TEST_F(Scenario, CirclesMeetHeadOn)
{
    GameObject* left = MakeFree("Left", {-2, 0}, {1, 1}, {60, 0}, Collider2D::CIRCLE);
    GameObject* right = MakeFree("Right", {2, 0}, {1, 1}, {-60, 0}, Collider2D::CIRCLE);
    Body(left)->frictionCoeffK = 1.0f;
    Body(right)->frictionCoeffK = 1.0f;
    // The centres start 4 apart and close in by 2 a frame, and circles of size 1 touch at a
    // distance of 1. This frame ends at a distance of 2, without contact.
    Step();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Position(left).x, -1.0f);
    EXPECT_EQ(Position(right).x, 1.0f);
    // The remaining gap of 1 is closed halfway through this frame, so each circle moves 0.5 and
    // stops at the touching point. A full step would put both centres at 0.
    Step();
    EXPECT_EQ(Position(left).x, -0.5f);
    EXPECT_EQ(Position(right).x, 0.5f);
    EXPECT_EQ(Body(left)->Velocity, Vector2(0, 0));
    EXPECT_EQ(Body(right)->Velocity, Vector2(0, 0));
    // Touching at rest still counts as contact, hence a Stay in each of these frames.
    Steps(3);
    EXPECT_EQ(Position(left).x, -0.5f);
    EXPECT_EQ(Position(right).x, 0.5f);
    const std::vector<ContactEvent> expected = {
        {2, "Left", "Enter", "Right"}, {3, "Left", "Stay", "Right"}, {4, "Left", "Stay", "Right"},
        {5, "Left", "Stay", "Right"}};
    EXPECT_EQ(EventsOf("Left"), expected);
    EXPECT_EQ(EventsOf("Right").front(), (ContactEvent{2, "Right", "Enter", "Left"}));
}

TEST_F(Scenario, CirclesMovingApartDoNotTouch)
{
    Make("Still", {3, 0}, {1, 1}, false, Collider2D::CIRCLE);
    GameObject* ball = MakeFree("Ball", {0, 0}, {1, 1}, {-60, 0}, Collider2D::CIRCLE);
    // The ball's line does meet the other circle, but backwards in time: the gap of 2 at 1 a frame
    // puts that contact two frames in the past. Such a solution must not count as a hit.
    Steps(5);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Position(ball).x, -5.0f);
}

TEST_F(Scenario, BoxesMeetingHeadOnStop)
{
    GameObject* left = MakeFree("Left", {-0.5f, 0}, {1, 1}, {3, 0});
    GameObject* right = MakeFree("Right", {0.5f, 0}, {1, 1}, {-3, 0});
    Body(left)->frictionCoeffK = 1.0f;
    Body(right)->frictionCoeffK = 1.0f;
    // The boxes already touch, so the impact is at the very start of the frame. Both positions are
    // compared exactly, so no part of the motion may happen before the stop.
    Step();
    EXPECT_EQ(Body(left)->Velocity, Vector2(0, 0));
    EXPECT_EQ(Body(right)->Velocity, Vector2(0, 0));
    EXPECT_EQ(Position(left).x, -0.5f);
    EXPECT_EQ(Position(right).x, 0.5f);
}

TEST_F(Scenario, MovingPairsOnReportingLayersKeepTheirVelocities)
{
    GameObject* left = MakeFree("Left", {-0.5f, 0}, {1, 1}, {3, 0});
    GameObject* right = MakeFree("Right", {0.5f, 0}, {1, 1}, {-3, 0});
    Collider(left)->SetLayer("Player");
    Collider(right)->SetLayer("Player");
    // A layer can be paired with itself. The setup is that of the head-on boxes, but here the
    // contact is only reported, and each side still gets its own Enter.
    PhysicsSystem::SetLayerPair("Player", "Player", LayerReport);
    Step();
    EXPECT_EQ(Body(left)->Velocity, Vector2(3, 0));
    EXPECT_EQ(Body(right)->Velocity, Vector2(-3, 0));
    EXPECT_EQ(EventsOf("Left"), (std::vector<ContactEvent>{{1, "Left", "Enter", "Right"}}));
    EXPECT_EQ(EventsOf("Right"), (std::vector<ContactEvent>{{1, "Right", "Enter", "Left"}}));
}

TEST_F(Scenario, BouncyBodyBouncesOffTheFloor)
{
    struct Case
    {
        float bounciness;
        float friction;
        float expectedVy;
    } cases[] = {{0, 0.01f, 0}, {1, 0.01f, 0.06f}, {1, 1, 6}};
    for (const Case& c : cases)
    {
        objects.clear();
        Make("Floor", {0, 0}, {10, 1}, false);
        GameObject* box = MakeFree("Box", {0, 1.0f}, {1, 1}, {0, -6});
        Body(box)->Bounciness = c.bounciness;
        Body(box)->frictionCoeffK = c.friction;
        // Only the contact phase is run, so the velocity is seen right after the response. The
        // expected values fit 6 * bounciness * frictionCoeffK: 0, 0.06 and 6.
        physics->Update();
        EXPECT_NEAR(Body(box)->Velocity.y, c.expectedVy, 1e-6) << c.bounciness << " " << c.friction;
        EXPECT_EQ(Body(box)->Velocity.x, 0.0f);
    }
}

TEST_F(Scenario, LandingHalfwayThroughTheFrameEndsOnTheSurface)
{
    Make("Floor", {0, 0}, {10, 1}, false);
    // 0.05 above the floor, falling 0.1 this frame: impact at t = 0.5.
    GameObject* box = MakeFree("Box", {0, 1.05f}, {1, 1}, {0, -6});
    Step();
    // With the velocity at 0 the integration adds nothing, so the response itself must bring the
    // box down the last 0.05. Just stopping it would leave it hanging at 1.05.
    EXPECT_NEAR(Position(box).y, 1.0f, 1e-6);
    EXPECT_EQ(Body(box)->Velocity, Vector2(0, 0));
    Step();
    EXPECT_NEAR(Position(box).y, 1.0f, 1e-6);
}

TEST_F(Scenario, RestingBodyGetsACancellingForce)
{
    Make("Floor", {0, 0}, {10, 1}, false);
    GameObject* box = Make("Box", {0, 1.0f}, {1, 1}, true);
    Body(box)->Mass = 2.0f;
    Body(box)->RecomputeWeight();
    // Without the other phases the added force is still in the list afterwards. It is the weight
    // of 2 * 9.8 = 19.6 turned upwards, and the net force that includes it is zero.
    physics->Update();
    ASSERT_EQ(Body(box)->GetTimedForces().size(), 1u);
    EXPECT_NEAR(Body(box)->GetTimedForces()[0].force.y, 19.6f, 1e-5);
    EXPECT_EQ(Body(box)->GetNetForce(), Vector2(0, 0));

    // Moving away from the surface keeps the velocity; the force is still added.
    objects.clear();
    Make("Floor", {0, 0}, {10, 1}, false);
    GameObject* rising = Make("Rising", {0, 1.0f}, {1, 1}, true);
    Body(rising)->Velocity = {0, 2};
    physics->Update();
    EXPECT_EQ(Body(rising)->Velocity, Vector2(0, 2));
    // The upward speed has not moved the body yet, as LateUpdate is not called here.
    EXPECT_EQ(Position(rising).y, 1.0f);
    EXPECT_EQ(Body(rising)->GetTimedForces().size(), 1u);
}

TEST_F(Scenario, StaticPartnerIsNeverMoved)
{
    // A STATIC body and an inactive body both count as static colliders.
    for (int variant = 0; variant < 2; ++variant)
    {
        objects.clear();
        GameObject* block = MakeFree("Block", {5, 0}, {1, 1}, {0, 0});
        if (variant == 0)
            Body(block)->Type = RigidBody2D::STATIC;
        else
            Body(block)->active = false;
        // The block has a body in both variants, but not one that may be pushed. The box could
        // travel 10 and must stop at 5 - 0.5 - 0.5 = 4.
        GameObject* box = MakeFree("Box", {0, 0}, {1, 1}, {600, 0});
        Step();
        EXPECT_NEAR(Position(box).x, 4.0f, 1e-5) << variant;
        EXPECT_EQ(Position(block), Vector2(5, 0)) << variant;
    }
}

TEST_F(Scenario, DeeplyOverlappingBoxIsMovedBackToTouching)
{
    Make("Floor", {0, 0}, {10, 1}, false);
    // The box's underside is at 0.2 and the floor's top at 0.5, an overlap of 0.3. The box is not
    // moving, so there is no path on which to find an impact; the response has to lift it by the
    // depth.
    GameObject* box = MakeFree("Box", {0, 0.7f}, {1, 1}, {0, 0});
    Step();
    EXPECT_NEAR(Position(box).y, 1.0f, 1e-6);
    // Further frames must neither lift the box again nor lose the contact.
    Steps(5);
    EXPECT_NEAR(Position(box).y, 1.0f, 1e-6);
    for (const ContactEvent& e : EventsOf("Box"))
        EXPECT_NE(e.call, "Exit") << e.frame;
}

TEST_F(Scenario, BadSizesAndValuesNeverGiveNaN)
{
    Make("Floor", {0, 0}, {10, 1}, false);
    GameObject* flat = Make("Flat", {0, 0.5f}, {0, 0}, true);          // zero-size box
    GameObject* heavy = Make("Massless", {3, 1.0f}, {1, 1}, true);     // mass set to 0 by a script
    // Dividing a force by this mass would give infinity or NaN.
    Body(heavy)->Mass = 0.0f;
    GameObject* wild = Make("Wild", {-3, 1.0f}, {1, 1}, true);
    // A single integration with these values would spoil the position for good, since NaN spreads
    // through every later sum.
    Body(wild)->Velocity = {NAN, INFINITY};
    // Its partner is a point in the same place, so there is no direction between the centres, and
    // a normal made by dividing by their distance would be NaN.
    GameObject* dot = Make("Dot", {6, 0.5f}, {0, 0}, true, Collider2D::CIRCLE);
    Make("StillDot", {6, 0.5f}, {0, 0}, false, Collider2D::CIRCLE);
    testing::internal::CaptureStdout();
    Steps(30);
    const std::string log = testing::internal::GetCapturedStdout();
    const std::string flatLine = "object \"Flat\" has a collider without a usable size";
    EXPECT_NE(log.find(flatLine), std::string::npos) << log;
    // Finding the first and the last match at the same position means that there is exactly one.
    EXPECT_EQ(log.find(flatLine), log.rfind(flatLine)) << "logged once, not every frame";
    EXPECT_EQ(log.find("\"Dot\" has a collider"), std::string::npos) << "a zero circle is a point";
    // StillDot is left out because it was made without a body to inspect.
    for (GameObject* object : {flat, heavy, wild, dot})
    {
        const Vector2 p = Position(object);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << object->name;
        for (const RigidBody2D::TimedForce& f : Body(object)->GetTimedForces())
            EXPECT_TRUE(std::isfinite(f.force.x) && std::isfinite(f.force.y)) << object->name;
        EXPECT_TRUE(std::isfinite(Body(object)->Acceleration.x) && std::isfinite(Body(object)->Acceleration.y))
            << object->name;
    }
    EXPECT_NEAR(Position(heavy).y, 1.0f, 1e-6) << "a massless body still rests on the floor";
    // Flat starts right on the floor's top edge, where a collider of usable size would touch.
    for (const ContactEvent& e : events)
        EXPECT_TRUE(e.receiver != "Flat" && e.other != "Flat") << "a zero-size box touches nothing";
}

TEST_F(Scenario, PausedFramesChangeNothing)
{
    Make("Still", {3, 0}, {1, 1}, false, Collider2D::CIRCLE);
    GameObject* ball = MakeFree("Ball", {1.5f, 0}, {1, 1}, {60, 0}, Collider2D::CIRCLE);
    // At the normal frame time the ball would move 1 and hit the circle after 0.5. With no time
    // passing, that contact must not be found early, and the velocity must survive the pause.
    Time::scaledFrameTime = 0.0f;
    Steps(5);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Position(ball).x, 1.5f);
    EXPECT_EQ(Body(ball)->Velocity, Vector2(60, 0));
}
} // namespace

namespace
{
using TurnedScenario = PhysicsHarness;

TEST_F(TurnedScenario, TurnedBoxLandsAndStaysOnTheFloor)
{
    Make("Floor", {0, 0}, {10, 1}, false);
    GameObject* box = Make("Box", {0, 2.0f}, {1, 1}, true);
    box->transform.SetLocalRotation(30);
    Steps(240);
    ASSERT_FALSE(EventsOf("Box").empty());
    EXPECT_EQ(EventsOf("Box").front().call, "Enter");
    // Resting on a corner: the lowest corner sits on the floor's top at y = 0.5.
    const float lowest = 0.5f * (std::cos(30 * 0.017453292f) + std::sin(30 * 0.017453292f));
    // Turned by 30 degrees, the box reaches 0.5 * (0.866 + 0.5) = 0.683 below its centre, so it
    // rests near y = 1.183. Treated as upright it would rest at 1.0, well outside the tolerance.
    EXPECT_NEAR(Position(box).y, 0.5f + lowest, 0.02f);
    EXPECT_TRUE(std::isfinite(Body(box)->Velocity.y));
    for (const ContactEvent& e : EventsOf("Box"))
        EXPECT_NE(e.call, "Exit") << "frame " << e.frame;
}

TEST_F(TurnedScenario, BoxesTurnedAlikeMeetFaceToFace)
{
    // Both at 45 degrees, closing along the line between their centres by 0.8
    // a frame: the faces meet when the centres are 1.0 apart, in frame 2.
    const Vector2 axis{0.70710678f, 0.70710678f};
    // Each box moves 24 / 60 = 0.4 a frame. The distance of 2 is 1.2 after frame 1, and the last
    // 0.2 is closed a quarter of the way into frame 2. Upright bounds around the turned boxes
    // would be 1.414 wide and touch from the start, so the expected frame also shows that the
    // turned faces are used.
    GameObject* a = MakeFree("A", axis * -1.0f, {1, 1}, axis * 24.0f);
    GameObject* b = MakeFree("B", axis * 1.0f, {1, 1}, axis * -24.0f);
    a->transform.SetLocalRotation(45);
    b->transform.SetLocalRotation(45);
    Body(a)->frictionCoeffK = 1.0f;
    Body(b)->frictionCoeffK = 1.0f;
    Steps(2);
    const std::vector<ContactEvent> expected = {{2, "A", "Enter", "B"}};
    EXPECT_EQ(EventsOf("A"), expected);
    EXPECT_EQ(EventsOf("B"), (std::vector<ContactEvent>{{2, "B", "Enter", "A"}}));
    EXPECT_NEAR((Position(b) - Position(a)).Length(), 1.0f, 1e-4);
    EXPECT_NEAR(Body(a)->Velocity.Length(), 0.0f, 1e-3);
}
} // namespace

namespace
{
using OrderScenario = PhysicsHarness;

TEST_F(OrderScenario, LaterTestsSeeWhereEarlierResponsesMovedTheBody)
{
    Make("Wall", {5, 0}, {0.2f, 4}, false);
    // Only reached by the box where the bounce off the first wall puts it mid-frame.
    Make("Far", {10.5f, 0}, {0.2f, 4}, false);
    GameObject* box = MakeFree("Box", {0, 0}, {1, 1}, {600, 0});
    Body(box)->Bounciness = 1.0f;
    Body(box)->frictionCoeffK = 1.0f;
    // As in the lossless bounce, the response to Wall leaves the box at x = 10. Far is touched by
    // centres from 10.5 - 0.1 - 0.5 = 9.9 on, so the box is found there within the same frame.
    Step();
    const std::vector<ContactEvent> expected = {{1, "Box", "Enter", "Wall"}, {1, "Box", "Enter", "Far"}};
    EXPECT_EQ(EventsOf("Box"), expected);
    // Far does not turn the box round a second time, because after the first bounce it is already
    // moving away from Far.
    EXPECT_EQ(Body(box)->Velocity, Vector2(-600, 0));
}

TEST_F(OrderScenario, ChildCollidersFollowTheirParentMidFrame)
{
    // A static collider on the child of a moving body moves when the body's
    // response moves it, and later tests find it there.
    Make("Wall", {5, 0}, {0.2f, 4}, false);
    // With full bounciness and friction the bounce off the wall puts the carrier at x = 10 in the
    // middle of the frame, before integration takes it back.
    GameObject* carrier = MakeFree("Carrier", {0, 0}, {1, 1}, {600, 0});
    Body(carrier)->Bounciness = 1.0f;
    Body(carrier)->frictionCoeffK = 1.0f;
    GameObject* rider = Make("Rider", {0, 0}, {1, 1}, false);
    rider->transform.SetParent(carrier);
    // Set after the parenting, so this is relative to the carrier: the rider starts at (0, 3) and
    // is at (10, 3) once the carrier has been moved.
    rider->transform.SetLocalPosition({0, 3});
    GameObject* ball = Make("Ball", {10, 3.5f}, {1, 1}, true);
    // The ball then has no motion of its own, so a contact can only come from the rider arriving.
    // At (10, 3.5) it overlaps the rider's new place by half its height, but is 10 away from the
    // old one.
    Body(ball)->AffectedByGravity = false;
    Step();
    EXPECT_EQ(EventsOf("Ball"), (std::vector<ContactEvent>{{1, "Ball", "Enter", "Rider"}}));
}
} // namespace
