// The CPU side of an edit-mode frame: the GUI frame with the menu bar and
// the tool bar laid out and rendered to draw lists over a scene of objects.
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
}
