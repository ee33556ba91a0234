// A frame's object work at scene sizes: the behaviour pass, the world
// matrices, and a mass destruction.
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"

#include <benchmark/benchmark.h>

namespace
{
// The cheapest script that still does something every frame.
struct Spinner : ScriptableBehaviour
{
    explicit Spinner(GameObject* owner) : ScriptableBehaviour(owner, "Spinner") {}
    void Update() override { owner->transform.rotation = Transform::WrapDegrees(owner->transform.rotation + 1.0f); }
    void LateUpdate() override { ++frames; }
    int frames = 0;
};

// Objects in chains of four (root, child, grandchild, great-grandchild), so
// the world matrices walk real ancestors.
void BuildScene(ObjectManager& manager, int count)
{
    GameObject* parent = nullptr;
    for (int i = 0; i < count; ++i)
    {
        parent = manager.CreateObject("object", {1.0f, 0.5f}, i % 4 == 0 ? nullptr : parent);
        parent->transform.SetLocalRotation(static_cast<float>(i % 360));
        parent->AddBehaviour<Spinner>();
    }
    manager.Update(); // joins the scene; Awake and Start are out of the way
}

void BehaviourPass(benchmark::State& state)
{
    ObjectManager manager;
    BuildScene(manager, static_cast<int>(state.range(0)));
    for (auto _ : state)
        manager.Update();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BehaviourPass)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void TransformUpdate(benchmark::State& state)
{
    ObjectManager manager;
    BuildScene(manager, static_cast<int>(state.range(0)));
    for (auto _ : state)
        manager.LateUpdate();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(TransformUpdate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void DestroyInOneFrame(benchmark::State& state)
{
    ObjectManager manager;
    for (auto _ : state)
    {
        state.PauseTiming();
        BuildScene(manager, static_cast<int>(state.range(0)));
        for (GameObject* object : manager.GetInitializedObjects())
            manager.Destroy(object);
        state.ResumeTiming();
        manager.Update();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(DestroyInOneFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);
} // namespace
