#include "physics/CollisionBox.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr float Dt = 1.0f / 60.0f;

CollisionBox Box(Vector2 centre, Vector2 size, float angle = 0.0f, Vector2 velocity = {})
{
    return CollisionBox(centre, velocity, size * 0.5f, angle);
}

struct OverlapCase
{
    const char* what;
    CollisionBox a;
    CollisionBox b;
    bool overlap;
};

TEST(CollisionBoxTest, OverlapCountsTouchingAndFindsEveryCrossing)
{
    const OverlapCase cases[] = {
        {"unturned, touching faces", Box({0, 0}, {1, 1}), Box({1.0f, 0}, {1, 1}), true},
        {"unturned, a hair apart", Box({0, 0}, {1, 1}), Box({1.0000001f, 0}, {1, 1}), false},
        {"unturned, apart on y", Box({0, 0}, {1, 1}), Box({0, 1.5f}, {1, 1}), false},
        // Turned by the same angle: compared in their own frame, not in world axes.
        {"both at 45, diagonals overlap", Box({0, 0}, {1, 1}, 45), Box({1.3f, 0}, {1, 1}, 45), true},
        {"both at 45, clear of each other", Box({0, 0}, {1, 1}, 45), Box({1.5f, 0}, {1, 1}, 45), false},
        // A quarter turn apart: b's width lies along a's height.
        {"bar and upright bar cross", Box({0, 0}, {4, 0.2f}), Box({0, 1.5f}, {4, 0.2f}, 90), true},
        {"bar and upright bar miss", Box({0, 0}, {4, 0.2f}), Box({0, 2.2f}, {4, 0.2f}, 90), false},
        // Turned against each other: no corner of either lies in the other.
        {"plus-shaped crossing", Box({0, 0}, {4, 0.2f}), Box({0, 0}, {4, 0.2f}, 30), true},
        {"turned, corner inside", Box({0, 0}, {1, 1}), Box({1.1f, 0}, {1, 1}, 30), true},
        {"turned, apart", Box({0, 0}, {1, 1}), Box({3, 0}, {1, 1}, 30), false},
        {"turned, equal and far", Box({0, 0}, {1, 1}, 30), Box({0, 5}, {1, 1}), false},
        // A box with no size has no inside.
        {"zero-size box far away", Box({5, 5}, {0, 0}, 30), Box({0, 0}, {1, 1}), false},
        {"zero-size box at the centre", Box({0, 0}, {0, 0}), Box({0, 0}, {1, 1}), false},
        {"mirrored box is the same box", Box({0, 0}, {-1, -1}), Box({1.0f, 0}, {1, 1}), true},
    };
    for (const OverlapCase& c : cases)
    {
        EXPECT_EQ(BoxesOverlap(c.a, c.b), c.overlap) << c.what;
        EXPECT_EQ(BoxesOverlap(c.b, c.a), c.overlap) << c.what << " (swapped)";
    }
}

TEST(CollisionBoxTest, NearlyTouchingMeansFaceToFaceWithinTheContactTolerance)
{
    const float hair = ContactTolerance * 0.5f;
    const float beyond = ContactTolerance * 2.0f;
    const OverlapCase cases[] = {
        {"resting on top, one bit above", Box({0, 1.0000001f}, {1, 1}), Box({0, 0}, {10, 1}), true},
        {"resting on top, half the tolerance above", Box({0, 1.0f + hair}, {1, 1}), Box({0, 0}, {10, 1}), true},
        {"above by more than the tolerance", Box({0, 1.0f + beyond}, {1, 1}), Box({0, 0}, {10, 1}), false},
        {"exactly touching", Box({0, 1.0f}, {1, 1}), Box({0, 0}, {10, 1}), true},
        {"overlapping", Box({0, 0.9f}, {1, 1}), Box({0, 0}, {10, 1}), true},
        {"beside a wall", Box({-1.0f - hair, 0}, {1, 1}), Box({0, 0}, {1, 4}), true},
        // Past the floor's end the box meets only its corner: walking off a
        // ledge must let the body fall.
        {"beyond the corner by a hair", Box({5.5f + hair, 1.0f}, {1, 1}), Box({0, 0}, {10, 1}), false},
        {"diagonally off a corner", Box({5.5f + hair, 1.0f + hair}, {1, 1}), Box({0, 0}, {10, 1}), false},
        // Aligned boxes are compared in their own frame.
        {"both turned 90, a hair apart", Box({0, 1.0f + hair}, {1, 1}, 90), Box({0, 0}, {10, 1}, 90), true},
        {"a quarter turn apart", Box({0, 0.5f + 2.0f + hair}, {4, 1}, 90), Box({0, 0}, {10, 1}), true},
        {"turned against each other", Box({0, 1.0f + hair}, {1, 1}, 30), Box({0, 0}, {10, 1}), false},
        {"zero-size box", Box({0, 0.5f + hair}, {0, 0}), Box({0, 0}, {10, 1}), false},
    };
    for (const OverlapCase& c : cases)
    {
        EXPECT_EQ(BoxesNearlyTouch(c.a, c.b), c.overlap) << c.what;
        EXPECT_EQ(BoxesNearlyTouch(c.b, c.a), c.overlap) << c.what << " (swapped)";
    }
}

TEST(CollisionBoxTest, CornersAndContainment)
{
    const CollisionBox box = Box({1, 2}, {2, 4});
    EXPECT_EQ(box.corners[0], Vector2(0, 0));
    EXPECT_EQ(box.corners[1], Vector2(0, 4));
    EXPECT_EQ(box.corners[2], Vector2(2, 4));
    EXPECT_EQ(box.corners[3], Vector2(2, 0));
    EXPECT_TRUE(box.Contains({0, 0})) << "the boundary is inside";
    EXPECT_TRUE(box.Contains({1, 2}));
    EXPECT_FALSE(box.Contains({2.01f, 2}));
    EXPECT_FALSE(Box({1, 2}, {0, 4}).Contains({1, 2})) << "no width, no inside";
}

struct SweepCase
{
    const char* what;
    Vector2 velocity;
    float expected; // NoHit for no contact
};

TEST(CollisionBoxTest, AlignedSweepAgainstGrownBox)
{
    // A 1 x 1 box at the origin towards a resting 1 x 1 box at (2, 0): the
    // centre meets the 2 x 2 grown box after 1.0 of travel.
    const CollisionBox target = Box({2, 0}, {1, 1});
    const CollisionBox mover = Box({0, 0}, {1, 1});
    const SweepCase cases[] = {
        {"reaches it two thirds into the frame", {90, 0}, 2.0f / 3.0f},
        {"would need two frames", {30, 0}, NoHit},
        {"moving away", {-90, 0}, NoHit},
        {"passing above", {90, 200}, NoHit},
    };
    const CollisionBox grown = GrownBox(target, mover);
    EXPECT_EQ(grown.halfExtents, Vector2(1, 1));
    for (const SweepCase& c : cases)
    {
        const float t = SweepBox(grown, {mover.centre, c.velocity}, Dt);
        if (c.expected == NoHit)
            EXPECT_EQ(t, NoHit) << c.what;
        else
            EXPECT_NEAR(t, c.expected, 1e-6) << c.what;
    }
}

TEST(CollisionBoxTest, GrownBoxSwapsExtentsAtAQuarterTurn)
{
    const CollisionBox upright = Box({0, 0}, {4, 0.2f}, 90);
    const CollisionBox flat = Box({3, 0}, {1, 2});
    EXPECT_TRUE(AnglesAligned(90, 0));
    EXPECT_TRUE(AnglesQuarterTurned(90, 0));
    EXPECT_FALSE(AnglesQuarterTurned(180, 0));
    const CollisionBox grown = GrownBox(upright, flat);
    // The flat box's 1 x 2 seen in the upright frame is 2 x 1.
    EXPECT_NEAR(grown.halfExtents.x, 2.0f + 1.0f, 1e-6);
    EXPECT_NEAR(grown.halfExtents.y, 0.1f + 0.5f, 1e-6);
}

TEST(CollisionBoxTest, EdgeSweepNeverHitsFromTheEdgesLine)
{
    // The origin lies on the line through the edge but far beside it: a
    // moving box there is not touching anything.
    EXPECT_EQ(SweepEdge({{0, 0}, {3, 0}}, {8, 0}, {10, 0}, Dt), NoHit);
    EXPECT_EQ(SweepEdge({{9, 0}, {0, 3}}, {8, 0}, {10, 0}, Dt), NoHit) << "on the segment itself";
    EXPECT_EQ(SweepEdge({{0, 0}, {60, 0}}, {1, -1}, {1, 1}, 0.0f), NoHit) << "paused";
    EXPECT_EQ(SweepEdge({{0, 0}, {60, 0}}, {1, 1}, {1, 1}, Dt), NoHit) << "an edge of no length";
    EXPECT_EQ(SweepEdge({{0, 0}, {0, 60}}, {1, -1}, {1, 1}, Dt), NoHit) << "parallel";
    EXPECT_NEAR(SweepEdge({{0, 0}, {60, 0}}, {1, -1}, {1, 1}, Dt), 1.0f, 1e-6);
}

TEST(CollisionBoxTest, EdgeSweepRunningAlmostAlongTheEdgeFarOutHitsNothing)
{
    // A corner of a resting box two and a half units beside a turned box far
    // from the origin, moving almost along the line of the turned box's long
    // edge: the side tests and the perpendicular are all rounding there, and
    // once made it "hit" the edge a third of the way into the frame.
    const CollisionBox turned = Box({7077.03467f, 3539.93213f}, {2.65858364f, 0.379673809f}, 334.87088f);
    const Vector2 corner{7073.35742f, 3541.87036f};
    EXPECT_EQ(SweepEdge({corner, {15.5176592f, -7.29545593f}}, turned.corners[1], turned.corners[2], Dt), NoHit);
    // The same edge met head on, there and near the origin, still counts.
    const Vector2 middle = (turned.corners[1] + turned.corners[2]) * 0.5f;
    const Vector2 normal = UnitOrZero(Vector2(-turned.edges[1].y, turned.edges[1].x));
    EXPECT_NEAR(SweepEdge({middle + normal * 0.5f, normal * -60.0f}, turned.corners[1], turned.corners[2], Dt), 0.5f,
                2e-3);
    EXPECT_NEAR(SweepEdge({{0.5f, 0}, {-60, 0}}, {0, -1}, {0, 1}, Dt), 0.5f, 1e-6);
    EXPECT_NEAR(SweepEdge({{0.5f, 1}, {-60, 0}}, {0, -1}, {0, 1}, Dt), 0.5f, 1e-6) << "at its very end";
    // Aimed at a turned edge's first corner, rounding lands it a hair before the edge.
    EXPECT_NEAR(SweepEdge({{-0.621180415f, 0.691731274f}, {29.4866257f, -10.7320337f}}, {-0.394717753f, 0.609307289f},
                          {0.564288139f, 3.24420834f}, Dt),
                0.46081087f, 1e-6)
        << "at a turned edge's corner";
}

TEST(CollisionBoxTest, CircleSweep)
{
    // A point towards a circle of radius 1 at (3, 0): 2.0 to close.
    const SweepCase cases[] = {
        {"one frame's motion is 1.0", {60, 0}, NoHit},
        {"exactly one frame", {120, 0}, 1.0f},
        {"just inside the frame", {121, 0}, 0.99173546f},
        {"just short", {119, 0}, NoHit},
        {"moving apart along the line through the circle", {-60, 0}, NoHit},
        {"passing by", {120, 120}, NoHit},
    };
    for (const SweepCase& c : cases)
    {
        const float t = SweepCircle({3, 0}, 1.0f, {0, 0}, c.velocity, Dt);
        if (c.expected == NoHit)
            EXPECT_GT(t, 1.0f) << c.what;
        else
            EXPECT_NEAR(t, c.expected, 2e-6) << c.what;
    }
    EXPECT_EQ(SweepCircle({3, 0}, 1.0f, {0, 0}, {120, 0}, 0.0f), NoHit) << "paused";
    EXPECT_EQ(SweepCircle({0, 0}, 1.0f, {0, 0}, {120, 0}, Dt), NoHit) << "same centre";
}

TEST(CollisionBoxTest, ContactNormalNamesTheFace)
{
    const CollisionBox box = Box({0, 0}, {2, 2});
    struct Case
    {
        Vector2 point;
        Vector2 velocity;
        Vector2 normal;
    } cases[] = {
        {{-2, 0}, {}, {-1, 0}},
        {{0, 2}, {}, {0, 1}},
        {{2, 0}, {}, {1, 0}},
        {{0, -2}, {}, {0, -1}},
        // Exactly on a diagonal, where two faces meet: the face the motion
        // enters less, whichever way it goes; at rest the first face.
        {{-2, 2}, {}, {-1, 0}},
        {{-2, 2}, {3, 0}, {0, 1}},
        {{2, 2}, {-3, 0}, {0, 1}},
        {{-2, 2}, {0, -3}, {-1, 0}},
        {{2, 2}, {0, -3}, {1, 0}},
        {{-2, 2}, {3, -1}, {0, 1}},
        {{2, 2}, {-3, -1}, {0, 1}},
        {{2, -2}, {-3, 0}, {0, -1}},
    };
    for (const Case& c : cases)
    {
        const Vector2 n = BoxContactNormal(0.0f, box, {c.point, c.velocity});
        EXPECT_NEAR(n.x, c.normal.x, 1e-6) << c.point.x << "," << c.point.y << " moving " << c.velocity.x;
        EXPECT_NEAR(n.y, c.normal.y, 1e-6) << c.point.x << "," << c.point.y << " moving " << c.velocity.x;
    }
    // The point is advanced by its motion relative to the box before the face is chosen.
    const Vector2 moved = BoxContactNormal(1.0f, box, {{-4, 0}, {0, 8}});
    EXPECT_NEAR(moved.y, 1.0f, 1e-6);
    // A box without width has no face: no NaN comes out.
    const Vector2 none = BoxContactNormal(0.0f, Box({0, 0}, {0, 2}), {{-2, 0}, {}});
    EXPECT_EQ(none, Vector2(0, 0));
    EXPECT_EQ(UnitOrZero({0, 0}), Vector2(0, 0));
    EXPECT_EQ(UnitOrZero({NAN, 1}), Vector2(0, 0));
}
} // namespace
