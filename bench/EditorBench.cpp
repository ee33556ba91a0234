// The CPU side of an edit-mode frame: the GUI frame with the menu bar, the
// tool bar, the hierarchy of every object and the inspector of one, laid out
// and rendered to draw lists; and a scene-view pick among many sprites.
// No GL context: the renderer's half is what the GL benchmarks measure.
// Run from the repository root (the editor reads Data/ at start-up).
#include "editor/EditorSystem.h"
#include "editor/ImGuiBackend.h"
#include "engine/Engine.h"
#include "engine/TimeSystem.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/SpriteRenderer.h"
#include "physics/PhysicsSystem.h"
#include "platform/FileSystem.h"
#include "scene/ObjectManager.h"

#include <benchmark/benchmark.h>

namespace
{
void EditModeFrame(benchmark::State& state)
{
    Engine engine;
    engine.AddSystem<FileSystem>();
    engine.AddSystem<GraphicsSystem>();
    engine.AddSystem<PhysicsSystem>(Vector2(0.0f, -9.8f));
    EditorSystem* editor = engine.AddSystem<EditorSystem>();
    ObjectManager* objects = engine.AddSystem<ObjectManager>();
    OverrideImGuiClientSize(1920, 1080);
    editor->Initialize();
    for (int i = 0; i < state.range(0); ++i)
    {
        GameObject* object = objects->CreateObject("Object " + std::to_string(i),
                                                   Vector2(static_cast<float>(i % 40), static_cast<float>(i / 40)));
        object->AddComponent<SpriteRenderer>();
    }
    // Straight into edit mode, without the reset of the way in: the scene stays.
    editor->SetActive(true);
    Time::frameTime = 1.0f / 60.0f;
    editor->Update(); // the entry, which selects nothing
    editor->selectedObject = objects->GetCreatedObjects()[static_cast<std::size_t>(state.range(0) / 2)];
    for (auto _ : state)
    {
        Time::totalScaledTime += Time::frameTime;
        editor->Update();
    }
    state.SetItemsProcessed(state.iterations());
    // Off again, so shutting down writes no "LastSave" into the data.
    editor->SetActive(false);
    editor->End();
    OverrideImGuiClientSize(0, 0);
}
BENCHMARK(EditModeFrame)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A left press in the scene view walks the world list from its end: the
// worst case is a point that no sprite holds.
void ScenePick(benchmark::State& state)
{
    Engine engine;
    engine.AddSystem<FileSystem>();
    engine.AddSystem<GraphicsSystem>();
    EditorSystem* editor = engine.AddSystem<EditorSystem>();
    ObjectManager* objects = engine.AddSystem<ObjectManager>();
    OverrideImGuiClientSize(1920, 1080);
    editor->Initialize();
    for (int i = 0; i < state.range(0); ++i)
    {
        GameObject* object = objects->CreateObject("Sprite " + std::to_string(i),
                                                   Vector2(static_cast<float>(i % 100), static_cast<float>(i / 100)));
        auto* sprite = object->AddComponent<SpriteRenderer>();
        // Placed as a drawn frame places it; there is no GL context to draw with.
        sprite->sprite.matrix = object->transform.GetRenderMatrix();
    }
    const Vector2 missed(-100000.0f, -100000.0f);
    for (auto _ : state)
        benchmark::DoNotOptimize(editor->PickAt(missed));
    state.SetItemsProcessed(state.iterations());
    editor->End();
    OverrideImGuiClientSize(0, 0);
}
BENCHMARK(ScenePick)->Arg(5000)->Unit(benchmark::kMicrosecond);
}
