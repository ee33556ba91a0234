// One physics frame (forces, collision tests and responses, contact pass,
// integration) for a scene of moving boxes among static platforms, and the
// same scene stepped by Box2D 2.4.1 beside it, with the ratio of the two.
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
BENCHMARK(OurStep)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

#ifdef HV_HAVE_BOX2D
class Box2DScene : public b2ContactListener
{
public:
    explicit Box2DScene(int moving) : world(b2Vec2(0.0f, -9.8f))
    {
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
    Box2DScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state)
        scene.Step();
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["escaped"] = scene.Escaped();
}
BENCHMARK(Box2DStep)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Both scenes stepped frame for frame in one run; "ratio" is our time over Box2D's.
void OursOverBox2D(benchmark::State& state)
{
    OurScene ours(static_cast<int>(state.range(0)));
    Box2DScene theirs(static_cast<int>(state.range(0)));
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
BENCHMARK(OursOverBox2D)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);
#endif
} // namespace
