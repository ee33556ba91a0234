// The grid itself, and whole scenes stepped with the pair search on and off:
// the same positions, velocities and contact calls, bit for bit.
#include "PhysicsHarness.h"

#include "physics/BroadPhaseGrid.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
// ---- The grid ----

TEST(BroadPhaseGrid, ListsEveryFiledBoxThatMeetsTheQueryOnceAndNoOther)
{
    BroadPhaseGrid grid;
    grid.Reset(1.0, 4);
    ASSERT_TRUE(grid.Insert(0, {0.0, 0.0, 0.5, 0.5}));
    ASSERT_TRUE(grid.Insert(1, {-3.0, -3.0, 3.0, 3.0})); // many cells, listed once
    ASSERT_TRUE(grid.Insert(2, {10.0, 10.0, 10.5, 10.5}));
    ASSERT_TRUE(grid.Insert(3, {-0.9, -0.9, -0.1, -0.1})); // negative cells
    std::vector<std::uint32_t> found;
    ASSERT_TRUE(grid.Query({-0.5, -0.5, 0.2, 0.2}, found));
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::uint32_t>{0, 1, 3}));
    // Entries below the first asked for are left out.
    found.clear();
    ASSERT_TRUE(grid.Query({-0.5, -0.5, 0.2, 0.2}, found, 1));
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::uint32_t>{1, 3}));

    // Filing again forgets the old place; removing forgets the entry.
    ASSERT_TRUE(grid.Insert(0, {10.2, 10.2, 10.4, 10.4}));
    grid.Remove(3);
    found.clear();
    ASSERT_TRUE(grid.Query({-0.5, -0.5, 0.2, 0.2}, found));
    EXPECT_EQ(found, (std::vector<std::uint32_t>{1}));
    found.clear();
    ASSERT_TRUE(grid.Query({10.0, 10.0, 10.2, 10.2}, found)); // edges touching count
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::uint32_t>{0, 2}));
    // Sharing a cell is not enough.
    found.clear();
    ASSERT_TRUE(grid.Query({10.0, 10.0, 10.1, 10.1}, found));
    EXPECT_EQ(found, (std::vector<std::uint32_t>{2}));
}

TEST(BroadPhaseGrid, RefusesBoxesItCannotHold)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* name;
        BroadPhaseGrid::Bounds box;
    } cases[] = {
        {"not a number", {nan, 0.0, 1.0, 1.0}},
        {"infinite", {-inf, 0.0, inf, 1.0}},
        {"covers too many cells", {0.0, 0.0, 1e6, 1.0}},
        {"beyond the cell numbers", {1e12, 1e12, 1e12 + 1.0, 1e12 + 1.0}},
        {"inside out", {1.0, 1.0, 0.0, 0.0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BroadPhaseGrid grid;
        grid.Reset(1.0, 1);
        EXPECT_FALSE(grid.Insert(0, c.box));
        std::vector<std::uint32_t> found;
        EXPECT_FALSE(grid.Query(c.box, found));
        EXPECT_TRUE(found.empty());
    }
}

TEST(BroadPhaseGrid, GrowsPastItsFirstTable)
{
    // More cells than Reset made room for: every box is still found.
    BroadPhaseGrid grid;
    grid.Reset(0.5, 200);
    for (std::uint32_t i = 0; i < 200; ++i)
        ASSERT_TRUE(grid.Insert(i, {i * 3.0, 0.0, i * 3.0 + 2.9, 2.9}));
    for (std::uint32_t i = 0; i < 200; ++i)
    {
        std::vector<std::uint32_t> found;
        ASSERT_TRUE(grid.Query({i * 3.0 + 1.0, 1.0, i * 3.0 + 1.1, 1.1}, found));
        ASSERT_EQ(found, (std::vector<std::uint32_t>{i}));
    }
}

// ---- Scenes with the search on and off ----

// A 32-bit generator, so the scene is the same on every library.
class Lcg
{
public:
    explicit Lcg(std::uint32_t seed) : s(seed) {}
    float Unit()
    {
        s = s * 1664525u + 1013904223u;
        return static_cast<float>(s >> 8) / 16777216.0f;
    }
    float Range(float low, float high) { return low + (high - low) * Unit(); }

private:
    std::uint32_t s;
};

class PairSearch : public PhysicsHarness
{
protected:
    // Every frame's positions and velocities as bits (so NaNs compare), and
    // the contact calls.
    struct Trace
    {
        std::vector<std::uint32_t> state;
        std::vector<ContactEvent> events;
    };

    // Every object's position and every body's velocity, as bits.
    void AppendState(std::vector<std::uint32_t>& state) const
    {
        for (const auto& object : objects)
        {
            const Vector2 p = object->transform.GetWorldPosition();
            state.push_back(std::bit_cast<std::uint32_t>(p.x));
            state.push_back(std::bit_cast<std::uint32_t>(p.y));
            if (const RigidBody2D* body = Body(object.get()))
            {
                state.push_back(std::bit_cast<std::uint32_t>(body->Velocity.x));
                state.push_back(std::bit_cast<std::uint32_t>(body->Velocity.y));
            }
        }
    }

    Trace Run(const std::function<void()>& build, bool broadPhase, int frames)
    {
        objects.clear();
        physics.reset();
        events.clear();
        frame = 0;
        physics = std::make_unique<PhysicsSystem>(-9.8f);
        physics->SetBroadPhase(broadPhase);
        build();
        Trace trace;
        for (int f = 0; f < frames; ++f)
        {
            Step();
            AppendState(trace.state);
        }
        trace.events = events;
        return trace;
    }

    void ExpectSame(const std::function<void()>& build, int frames)
    {
        const Trace loops = Run(build, false, frames);
        const Trace searched = Run(build, true, frames);
        ASSERT_EQ(loops.state.size(), searched.state.size());
        const std::size_t perFrame = loops.state.size() / static_cast<std::size_t>(frames);
        for (std::size_t i = 0; i < loops.state.size(); ++i)
            ASSERT_EQ(loops.state[i], searched.state[i]) << "frame " << i / perFrame + 1 << " value " << i % perFrame;
        ASSERT_EQ(loops.events.size(), searched.events.size());
        for (std::size_t i = 0; i < loops.events.size(); ++i)
            ASSERT_EQ(loops.events[i], searched.events[i]) << "call " << i;
        EXPECT_FALSE(loops.events.empty()); // the scene is not idle
    }

    void BuildBusyScene();
};

// 300 moving bodies, boxes and circles, some turned, some triggers, on
// layers that collide, report only or ignore each other, bouncing in a box
// of static walls among static platforms and posts.
void PairSearch::BuildBusyScene()
{
    auto make = [this](const std::string& name, Vector2 position, Vector2 size, bool moving, int shape) {
        return Make(name, position, size, moving, shape);
    };
    PhysicsSystem::AddCollisionLayer("Ghost");
    PhysicsSystem::AddCollisionLayer("Mirror");
    PhysicsSystem::SetLayerPair("Ghost", "Default", LayerReport);
    PhysicsSystem::SetLayerPair("Mirror", "Ghost", LayerIgnore);
    PhysicsSystem::SetLayerPair("Mirror", "Mirror", LayerIgnore);
    Lcg random(12345);
    make("Floor", {0, -1}, {64, 1}, false, Collider2D::SQUARE);
    make("Roof", {0, 41}, {64, 1}, false, Collider2D::SQUARE);
    make("Left", {-31, 20}, {1, 44}, false, Collider2D::SQUARE);
    make("Right", {31, 20}, {1, 44}, false, Collider2D::SQUARE);
    for (int i = 0; i < 40; ++i)
    {
        const int shape = i % 4 == 3 ? Collider2D::CIRCLE : Collider2D::SQUARE;
        GameObject* fixed = make("Static" + std::to_string(i), {random.Range(-28, 28), random.Range(2, 38)},
                                 {random.Range(0.5f, 4), random.Range(0.3f, 2)}, false, shape);
        if (i % 5 == 0)
            fixed->transform.SetLocalRotation(random.Range(0, 90));
        if (i % 7 == 0)
            fixed->GetComponent<Collider2D>()->IsTrigger = true;
    }
    for (int i = 0; i < 300; ++i)
    {
        const int shape = i % 3 == 2 ? Collider2D::CIRCLE : Collider2D::SQUARE;
        const float side = random.Range(0.3f, 1.2f);
        GameObject* object = make("Body" + std::to_string(i), {random.Range(-29, 29), random.Range(1, 39)},
                                  {side, shape == Collider2D::CIRCLE ? side : random.Range(0.3f, 1.2f)}, true, shape);
        RigidBody2D* body = object->GetComponent<RigidBody2D>();
        Collider2D* collider = object->GetComponent<Collider2D>();
        body->Velocity = {random.Range(-40, 40), random.Range(-40, 40)};
        body->Bounciness = random.Range(0, 1);
        body->frictionCoeffK = random.Range(0.5f, 1);
        body->AffectedByGravity = i % 4 != 0;
        if (i % 11 == 0)
            body->Type = RigidBody2D::KINEMATIC;
        if (i % 13 == 0)
            body->Type = RigidBody2D::STATIC;
        if (i % 17 == 0)
            body->active = false;
        if (i % 6 == 1)
            object->transform.SetLocalRotation(random.Range(0, 360));
        if (i % 9 == 4)
            collider->IsTrigger = true;
        if (i % 5 == 2)
            collider->SetLayer("Ghost");
        else if (i % 5 == 3)
            collider->SetLayer("Mirror");
    }
}

TEST_F(PairSearch, BusySceneStepsAlikeWithAndWithoutTheSearch)
{
    ExpectSame([this] { BuildBusyScene(); }, 600);
}

// The cull before each test (and the grid boxes built from it) may skip only
// pairs the test would not meet. Each case puts two colliders around the edge
// of what the cull lets through, on one axis or the other, turned or not,
// moving or resting against each other, near the origin or far from it, and
// compares one search and one set of loops with the bare pair test.
TEST_F(PairSearch, TheCullSkipsNoPairTheTestWouldMeet)
{
    struct Outcome
    {
        std::size_t contacts = 0;
        std::vector<std::uint32_t> state;
        bool operator==(const Outcome&) const = default;
    };
    auto outcome = [this] {
        Outcome o;
        for (const auto& object : objects)
            o.contacts += Collider(object.get())->GetCurrentContacts().size();
        AppendState(o.state);
        return o;
    };
    Lcg random(2024);
    int met = 0;
    for (int n = 0; n < 3000; ++n)
    {
        const bool circles = n % 5 == 4;
        const bool againstStatic = n % 3 == 0;
        const float base = n % 4 == 3 ? random.Range(-20000, 20000) : 0.0f;
        // Small colliders at rest against each other: only the resting gap lets them meet.
        const bool resting = n % 7 == 6;
        const float scale = resting ? 0.1f : 1.0f;
        const Vector2 sizeA = Vector2(random.Range(0.1f, 3), random.Range(0.1f, 3)) * scale;
        const Vector2 sizeB = Vector2(random.Range(0.1f, 3), random.Range(0.1f, 3)) * scale;
        const float turns[] = {0, 90, 45, random.Range(0, 360)};
        const float turnA = circles ? 0 : turns[n % 4];
        const float turnB = circles ? 0 : turns[(n / 4) % 4];
        // Which side of A the other lies on: the axis, and the sign.
        const bool onX = n % 2 == 0;
        const float side = random.Unit() < 0.5f ? -1.0f : 1.0f;
        Vector2 va{random.Range(-30, 30), random.Range(-30, 30)};
        if (n % 7 < 3) // heading for it
            va = onX ? Vector2(side * std::fabs(va.x), va.y) : Vector2(va.x, side * std::fabs(va.y));
        Vector2 vb = againstStatic ? Vector2() : Vector2(random.Range(-30, 30), random.Range(-30, 30));
        if (resting)
            va = vb = Vector2();
        // Half the sides of the upright boxes, roughly: where the edge lies.
        auto extent = [circles](Vector2 size, float degrees) {
            if (circles)
                return Vector2(0.5f * std::max(size.x, size.y), 0.5f * std::max(size.x, size.y));
            const float r = degrees * 0.017453292f;
            return Vector2(0.5f * (size.x * std::fabs(std::cos(r)) + size.y * std::fabs(std::sin(r))),
                           0.5f * (size.x * std::fabs(std::sin(r)) + size.y * std::fabs(std::cos(r))));
        };
        const Vector2 reach = extent(sizeA, turnA) + extent(sizeB, turnB);
        const float travel = ((va - vb).Length() + (n % 3 == 1 ? va.Length() + vb.Length() : 0.0f)) * FrameTime;
        // On the chosen axis: from overlapping a little to a little beyond
        // the travel; on the other: anywhere the two still face each other.
        const float edge = random.Range(-0.01f, 0.01f) + travel * random.Range(0, 1.2f);
        const float across = random.Range(-1, 1);
        const Vector2 offset = onX ? Vector2(side * (reach.x + edge), across * reach.y)
                                   : Vector2(across * reach.x, side * (reach.y + edge));
        const Vector2 pa{base + random.Range(-5, 5), base * 0.5f + random.Range(-5, 5)};
        const int shape = circles ? Collider2D::CIRCLE : Collider2D::SQUARE;
        auto build = [&] {
            GameObject* a = MakeFree("A", pa, sizeA, va, shape);
            a->transform.SetLocalRotation(turnA);
            GameObject* b = againstStatic ? Make("B", pa + offset, sizeB, false, shape)
                                          : MakeFree("B", pa + offset, sizeB, vb, shape);
            b->transform.SetLocalRotation(turnB);
        };
        auto fresh = [&] {
            objects.clear();
            physics.reset();
            physics = std::make_unique<PhysicsSystem>(-9.8f);
        };
        SCOPED_TRACE(n);
        fresh();
        build();
        if (againstStatic)
        {
            const PhysicsSystem::MovingPair pair = physics->GetMovingPairs()[0];
            physics->CollideWithStatic(physics->GetStaticColliders()[0], pair.body, pair.collider);
        }
        else
        {
            const PhysicsSystem::MovingPair first = physics->GetMovingPairs()[0];
            const PhysicsSystem::MovingPair second = physics->GetMovingPairs()[1];
            physics->CollidePair(first.body, first.collider, second.body, second.collider);
        }
        const Outcome bare = outcome();
        met += bare.contacts > 0 ? 1 : 0;
        for (bool broadPhase : {true, false})
        {
            fresh();
            physics->SetBroadPhase(broadPhase);
            build();
            physics->Update();
            ASSERT_EQ(outcome(), bare) << (broadPhase ? "search" : "loops");
        }
    }
    // Both sides of the edge came up often enough to mean something.
    EXPECT_GT(met, 300);
    EXPECT_LT(met, 2700);
}

// Colliders the grid cannot hold are tested against everything, as the
// loops test them: each case is a small scene around one of them.
TEST_F(PairSearch, CollidersOutsideTheGridMeetWhatTheyMeetInTheLoops)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    // A few bodies falling onto a floor and into each other around the odd one.
    auto crowd = [this] {
        Make("Floor", {0, -1}, {20, 1}, false);
        for (int i = 0; i < 12; ++i)
        {
            GameObject* box = Make("Crowd" + std::to_string(i), {-6.0f + i, 1.0f + (i % 3) * 1.2f}, {0.8f, 0.8f}, true,
                                   i % 4 == 3 ? Collider2D::CIRCLE : Collider2D::SQUARE);
            Body(box)->Velocity = {i % 2 == 0 ? 4.0f : -4.0f, 0};
            Body(box)->frictionCoeffK = 1.0f;
        }
    };
    struct Case
    {
        const char* name;
        std::function<void()> odd;
    } cases[] = {
        {"huge static box", [this] { Make("Huge", {0, -3}, {1e7f, 2}, false); }},
        {"huge moving box",
         [this] {
             GameObject* huge = Make("Huge", {0, 60}, {1e6f, 1}, true);
             Body(huge)->Velocity = {0, -30};
         }},
        {"zero-size box", [this] { Make("Zero", {0, 0.5f}, {0, 0}, true); }},
        {"non-finite size", [this] { Make("NaN", {1, 0.5f}, {nan, 1}, true); }},
        {"infinite size", [this] { Make("Inf", {1, 3}, {inf, 1}, false); }},
        {"far out and fast",
         [this] {
             GameObject* far = MakeFree("Far", {3e9f, 2}, {1, 1}, {-6e10f, 0});
             Body(far)->frictionCoeffK = 1.0f;
         }},
        {"infinite speed",
         [this] {
             GameObject* wild = MakeFree("Wild", {0, 8}, {1, 1}, {inf, 0});
             (void)wild;
         }},
        {"children of a moving parent",
         [this] {
             GameObject* parent = MakeFree("Parent", {-3, 6}, {1, 1}, {2, -3});
             GameObject* child = Make("Child", {1.5f, 0}, {1, 1}, true);
             child->transform.SetParent(parent);
             GameObject* post = Make("Post", {-1.5f, 0}, {0.5f, 3}, false);
             post->transform.SetParent(parent);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ExpectSame(
            [&] {
                crowd();
                c.odd();
            },
            240);
    }
}

TEST_F(PairSearch, PausedAndOddFrameTimesStepAlike)
{
    for (float dt : {0.0f, 1.0f, std::numeric_limits<float>::infinity()})
    {
        SCOPED_TRACE(dt);
        Time::scaledFrameTime = dt;
        ExpectSame([this] { BuildBusyScene(); }, 5);
    }
    Time::scaledFrameTime = FrameTime;
}
} // namespace
