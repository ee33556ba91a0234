// One physics frame (forces, collision tests and responses, contact pass,
// integration) for a scene of moving boxes among static platforms, and the
// same scene stepped by Box2D 2.4.1 beside it, with the ratio of the two.
// Two more scenes run side by side the same way: "lanes" (boxes gliding past
// as many static boxes without touching: the pair search and integration
// alone) and "towers" (boxes falling in rows onto a floor).
#include "engine/TimeSystem.h"
#include "physics/Collider2D.h"
#include "physics/PhysicsSystem.h"
#include "physics/RigidBody2D.h"
#include "scene/GameObject.h"

#include <benchmark/benchmark.h>

#ifdef HV_HAVE_BOX2D
#include <box2d/box2d.h>
#endif

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace
{
constexpr float FrameTime = 1.0f / 60.0f;
constexpr int StaticCount = 64;

struct Placement
{
    float x, y, w, h;
    float vx = 0.0f, vy = 0.0f;
};

// An arena 60 wide: a floor, two walls and a grid of platforms, with the
// moving boxes in rows above the platforms, at random speeds up to 10 units/s.
struct SceneLayout
{
    std::vector<Placement> statics;
    std::vector<Placement> movers;

    explicit SceneLayout(int moving)
    {
        statics.push_back({0, -1, 64, 1});
        statics.push_back({-31, 39, 1, 80});
        statics.push_back({31, 39, 1, 80});
        for (int i = 0; static_cast<int>(statics.size()) < StaticCount; ++i)
            statics.push_back({-26.0f + 5.0f * (i % 11), 3.0f + 4.0f * (i / 11), 3.0f, 0.3f});
        std::mt19937 random(7);
        std::uniform_real_distribution<float> speed(-7.0f, 7.0f);
        for (int i = 0; i < moving; ++i)
            movers.push_back({-28.0f + 1.1f * (i % 51), 30.0f + 1.1f * (i / 51), 0.5f, 0.5f, speed(random), speed(random)});
    }
};

class OurScene
{
public:
    explicit OurScene(int moving) : physics(-9.8f)
    {
        const SceneLayout layout(moving);
        for (const Placement& p : layout.statics)
            Add(p, false);
        for (const Placement& p : layout.movers)
            Add(p, true);
    }

    // Bodies that left the walled arena: tunnelled through a wall or the floor.
    int Escaped() const
    {
        int escaped = 0;
        for (const GameObject* mover : movers)
        {
            const Vector2 p = mover->transform.GetWorldPosition();
            escaped += p.y < -1.0f || p.x < -31.0f || p.x > 31.0f;
        }
        return escaped;
    }

    void Step()
    {
        Time::scaledFrameTime = FrameTime;
        physics.EarlyUpdate();
        physics.Update();
        physics.LateUpdate();
    }

private:
    void Add(const Placement& p, bool moving)
    {
        objects.push_back(std::make_unique<GameObject>("box"));
        GameObject* object = objects.back().get();
        object->transform.SetLocalPosition({p.x, p.y});
        object->transform.spriteScale = {p.w * 100.0f, p.h * 100.0f};
        if (moving)
        {
            object->AddComponent<RigidBody2D>()->Velocity = {p.vx, p.vy};
            movers.push_back(object);
        }
        object->AddComponent<Collider2D>();
    }

    PhysicsSystem physics;
    std::vector<GameObject*> movers;
    // Declared after the service so the objects go first.
    std::vector<std::unique_ptr<GameObject>> objects;
};

void OurStep(benchmark::State& state)
{
    OurScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state)
        scene.Step();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["escaped"] = scene.Escaped();
}
BENCHMARK(OurStep)->Arg(30)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

#ifdef HV_HAVE_BOX2D
class Box2DScene : public b2ContactListener
{
public:
    // sleeping: Box2D may put bodies at rest to sleep (its default); ours never does.
    Box2DScene(int moving, bool sleeping) : world(b2Vec2(0.0f, -9.8f))
    {
        world.SetAllowSleeping(sleeping);
        // Contacts are reported to a listener, as ours are to the behaviours.
        world.SetContactListener(this);
        const SceneLayout layout(moving);
        for (const Placement& p : layout.statics)
            Add(p, b2_staticBody);
        for (const Placement& p : layout.movers)
            Add(p, b2_dynamicBody);
    }

    void Step() { world.Step(FrameTime, 8, 3); }

    int Escaped() const
    {
        int escaped = 0;
        for (const b2Body* body = world.GetBodyList(); body != nullptr; body = body->GetNext())
        {
            const b2Vec2 p = body->GetPosition();
            escaped += body->GetType() == b2_dynamicBody && (p.y < -1.0f || p.x < -31.0f || p.x > 31.0f);
        }
        return escaped;
    }

    void BeginContact(b2Contact*) override { ++contacts; }
    void EndContact(b2Contact*) override { ++contacts; }

    long contacts = 0;

private:
    void Add(const Placement& p, b2BodyType type)
    {
        b2BodyDef definition;
        definition.type = type;
        definition.position.Set(p.x, p.y);
        definition.fixedRotation = true; // ours never turns a body either
        definition.linearVelocity.Set(p.vx, p.vy);
        b2Body* body = world.CreateBody(&definition);
        b2PolygonShape shape;
        shape.SetAsBox(p.w * 0.5f, p.h * 0.5f);
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = 1.0f / (p.w * p.h); // mass 1, like ours
        fixture.friction = 0.01f;
        fixture.restitution = 0.0f;
        body->CreateFixture(&fixture);
    }

    b2World world;
};

void Box2DStep(benchmark::State& state)
{
    Box2DScene scene(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state)
        scene.Step();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["escaped"] = scene.Escaped();
}
BENCHMARK(Box2DStep)
    ->ArgNames({"bodies", "sleep"})
    ->ArgsProduct({{30, 100, 300, 1000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// Both scenes stepped frame for frame in one run; "ratio" is our time over
// Box2D's, with Box2D's sleeping off (0) or on (1), the second argument.
void OursOverBox2D(benchmark::State& state)
{
    OurScene ours(static_cast<int>(state.range(0)));
    Box2DScene theirs(static_cast<int>(state.range(0)), state.range(1) != 0);
    using Clock = std::chrono::steady_clock;
    Clock::duration ourTime{};
    Clock::duration theirTime{};
    for (auto _ : state)
    {
        const auto start = Clock::now();
        ours.Step();
        const auto middle = Clock::now();
        theirs.Step();
        const auto end = Clock::now();
        ourTime += middle - start;
        theirTime += end - middle;
    }
    const double frames = static_cast<double>(state.iterations());
    const double ourUs = std::chrono::duration<double, std::micro>(ourTime).count() / frames;
    const double theirUs = std::chrono::duration<double, std::micro>(theirTime).count() / frames;
    state.counters["ours_us"] = ourUs;
    state.counters["box2d_us"] = theirUs;
    state.counters["ratio"] = theirUs > 0.0 ? ourUs / theirUs : 0.0;
}
BENCHMARK(OursOverBox2D)
    ->ArgNames({"bodies", "sleep"})
    ->ArgsProduct({{30, 100, 300, 1000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
#endif

// ---- Lanes and towers ----

struct Box
{
    float x, y, w, h;
    float vx = 0.0f, vy = 0.0f;
    bool moving = false;
};

// Lanes: n static 1 x 1 boxes in rows 3 units apart, 30 to a row 2 units
// apart, and n moving ones at +-3 units/s in the lanes midway between the
// rows (alternating direction), wrapping round x in [0, 60). A lane's box
// passes the rows with half a unit to spare, so nothing ever touches.
constexpr float LaneWidth = 60.0f;

std::vector<Box> LanesLayout(int n)
{
    std::vector<Box> boxes;
    for (int k = 0; k < n; ++k)
        boxes.push_back({2.0f * static_cast<float>(k % 30) + 0.5f, 3.0f * static_cast<float>(k / 30), 1.0f, 1.0f});
    for (int k = 0; k < n; ++k)
    {
        const int lane = k / 30;
        boxes.push_back({2.0f * static_cast<float>(k % 30) + 1.5f, 3.0f * static_cast<float>(lane) + 1.5f, 1.0f, 1.0f,
                         lane % 2 == 0 ? 3.0f : -3.0f, 0.0f, true});
    }
    return boxes;
}

// Towers: a static 100 x 1 floor centred at the origin and n boxes above it
// in rows of 30, 1.5 units apart each way, the lowest row at y = 2.
std::vector<Box> TowersLayout(int n)
{
    std::vector<Box> boxes{{0.0f, 0.0f, 100.0f, 1.0f}};
    for (int k = 0; k < n; ++k)
        boxes.push_back({(static_cast<float>(k % 30) - 14.5f) * 1.5f, 2.0f + 1.5f * static_cast<float>(k / 30), 1.0f,
                         1.0f, 0.0f, 0.0f, true});
    return boxes;
}

float Wrapped(float x)
{
    if (x >= LaneWidth)
        return x - LaneWidth;
    if (x < 0.0f)
        return x + LaneWidth;
    return x;
}

class OurBoxes
{
public:
    // lanes: the moving boxes share a layer that ignores itself.
    OurBoxes(const std::vector<Box>& boxes, float gravity, bool lanes) : physics(gravity)
    {
        if (lanes)
        {
            PhysicsSystem::AddCollisionLayer("Lane");
            PhysicsSystem::SetLayerPair("Lane", "Lane", LayerIgnore);
        }
        for (const Box& b : boxes)
        {
            objects.push_back(std::make_unique<GameObject>("box"));
            GameObject* object = objects.back().get();
            object->transform.SetLocalPosition({b.x, b.y});
            object->transform.spriteScale = {b.w * 100.0f, b.h * 100.0f};
            if (b.moving)
            {
                object->AddComponent<RigidBody2D>()->Velocity = {b.vx, b.vy};
                movers.push_back(object);
            }
            Collider2D* collider = object->AddComponent<Collider2D>();
            if (lanes && b.moving)
                collider->SetLayer("Lane");
        }
    }

    void Step()
    {
        Time::scaledFrameTime = FrameTime;
        physics.EarlyUpdate();
        physics.Update();
        physics.LateUpdate();
    }

    // Between steps, outside the timing.
    void Wrap()
    {
        for (GameObject* mover : movers)
        {
            const Vector2 p = mover->transform.GetLocalPosition();
            mover->transform.SetLocalPosition({Wrapped(p.x), p.y});
        }
    }

    void SetBroadPhase(bool on) { physics.SetBroadPhase(on); }

private:
    PhysicsSystem physics;
    std::vector<GameObject*> movers;
    std::vector<std::unique_ptr<GameObject>> objects;
};

#ifdef HV_HAVE_BOX2D
class Box2DBoxes
{
public:
    Box2DBoxes(const std::vector<Box>& boxes, float gravity, bool lanes) : world(b2Vec2(0.0f, gravity))
    {
        world.SetAllowSleeping(false);
        for (const Box& b : boxes)
        {
            b2BodyDef definition;
            definition.type = b.moving ? b2_dynamicBody : b2_staticBody;
            definition.position.Set(b.x, b.y);
            definition.fixedRotation = true;
            definition.linearVelocity.Set(b.vx, b.vy);
            b2Body* body = world.CreateBody(&definition);
            b2PolygonShape shape;
            shape.SetAsBox(b.w * 0.5f, b.h * 0.5f);
            b2FixtureDef fixture;
            fixture.shape = &shape;
            fixture.density = 1.0f / (b.w * b.h);
            fixture.friction = 0.01f;
            fixture.restitution = 0.0f;
            if (lanes && b.moving)
                fixture.filter.groupIndex = -1; // the lane boxes never meet each other
            body->CreateFixture(&fixture);
            if (b.moving)
                movers.push_back(body);
        }
    }

    void Step() { world.Step(FrameTime, 8, 3); }

    void Wrap()
    {
        for (b2Body* body : movers)
        {
            const b2Vec2 p = body->GetPosition();
            const float x = Wrapped(p.x);
            if (x != p.x)
                body->SetTransform(b2Vec2(x, p.y), 0.0f);
        }
    }

private:
    b2World world;
    std::vector<b2Body*> movers;
};
#endif

using Clock = std::chrono::steady_clock;

double Microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

template <typename Scene>
Clock::duration TimedStep(Scene& scene)
{
    const auto start = Clock::now();
    scene.Step();
    const auto took = Clock::now() - start;
    scene.Wrap();
    return took;
}

// Ours alone, with the pair search on (1) or off (0): the second argument.
void OurLanes(benchmark::State& state)
{
    OurBoxes scene(LanesLayout(static_cast<int>(state.range(0))), 0.0f, true);
    scene.SetBroadPhase(state.range(1) != 0);
    Clock::duration total{};
    for (auto _ : state)
        total += TimedStep(scene);
    state.counters["step_us"] = Microseconds(total) / static_cast<double>(state.iterations());
}
BENCHMARK(OurLanes)->ArgsProduct({{300, 1000, 3000}, {0, 1}})->Unit(benchmark::kMicrosecond);

#ifdef HV_HAVE_BOX2D
// Both engines step the same scene frame for frame; "ratio" is ours / Box2D.
void SideBySide(benchmark::State& state, const std::vector<Box>& boxes, float gravity, bool lanes)
{
    OurBoxes ours(boxes, gravity, lanes);
    Box2DBoxes theirs(boxes, gravity, lanes);
    Clock::duration ourTime{};
    Clock::duration theirTime{};
    for (auto _ : state)
    {
        ourTime += TimedStep(ours);
        theirTime += TimedStep(theirs);
    }
    const double frames = static_cast<double>(state.iterations());
    const double ourUs = Microseconds(ourTime) / frames;
    const double theirUs = Microseconds(theirTime) / frames;
    state.counters["ours_us"] = ourUs;
    state.counters["box2d_us"] = theirUs;
    state.counters["ratio"] = theirUs > 0.0 ? ourUs / theirUs : 0.0;
}

void LanesOverBox2D(benchmark::State& state)
{
    SideBySide(state, LanesLayout(static_cast<int>(state.range(0))), 0.0f, true);
}
BENCHMARK(LanesOverBox2D)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);

// The towers change as they fall and settle, so every run steps the same
// 300 frames (five seconds) from the start.
void TowersOverBox2D(benchmark::State& state)
{
    SideBySide(state, TowersLayout(static_cast<int>(state.range(0))), -9.8f, false);
}
BENCHMARK(TowersOverBox2D)->Arg(300)->Arg(1000)->Arg(3000)->Iterations(300)->Unit(benchmark::kMicrosecond);

// How each engine's lanes step grows from 300 to 3,000 bodies: the exponent
// e of time ~ n^e (1 is linear, 2 is every pair tested). Only one physics
// service may exist at a time, so the sizes take turns, each stepped beside
// Box2D for the same frames.
void LanesGrowth(benchmark::State& state)
{
    constexpr int Frames = 120;
    const int sizes[2] = {300, 3000};
    double ours[2] = {}, theirs[2] = {};
    for (auto _ : state)
        for (int s = 0; s < 2; ++s)
        {
            OurBoxes our(LanesLayout(sizes[s]), 0.0f, true);
            Box2DBoxes box2d(LanesLayout(sizes[s]), 0.0f, true);
            for (int f = 0; f < Frames; ++f)
            {
                ours[s] += Microseconds(TimedStep(our));
                theirs[s] += Microseconds(TimedStep(box2d));
            }
        }
    state.counters["ours_exponent"] = std::log(ours[1] / ours[0]) / std::log(10.0);
    state.counters["box2d_exponent"] = std::log(theirs[1] / theirs[0]) / std::log(10.0);
}
BENCHMARK(LanesGrowth)->Iterations(3)->Unit(benchmark::kMillisecond);
#endif
} // namespace
