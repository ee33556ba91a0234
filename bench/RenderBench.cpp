// Frame cost of the world draw list: 100, 1,000 and 5,000 sprites (half of
// them animated) in one, two and four player views, on the offscreen
// context, drawn in batches or each quad on its own. "submit" is the CPU
// time of BeginFrame + Update; the GPU work is finished outside the timed part.
// Run with SDL_VIDEODRIVER=offscreen.
#include "BenchContext.h"
#include "engine/TimeSystem.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/SpriteRenderer.h"
#include "platform/GLContext.h"
#include "platform/PlatformWindow.h"
#include "scene/GameObject.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
bool EnsureContext() { return EnsureBenchContext("render bench", 320, 180); }

// Builds the scene once, then hands each frame's measured seconds to the library, so set-up and
// teardown stay out of the result.
void BM_WorldFrame(benchmark::State& state)
{
    const int sprites = static_cast<int>(state.range(0));
    const int views = static_cast<int>(state.range(1));
    const bool batched = state.range(2) != 0;
    if (!EnsureContext())
    {
        // SkipWithError does not leave the function, so the return is what keeps the GL set-up
        // below from running without a context.
        state.SkipWithError("no offscreen GL context");
        return;
    }
    auto graphics = std::make_unique<GraphicsSystem>();
    graphics->Initialize();
    graphics->views.SetSplitScreen(views);
    graphics->batched = batched;

    AnimationFrame walk;
    walk.name = "Walk";
    walk.endColumn = 3;
    walk.speed = 12;
    std::vector<std::unique_ptr<GameObject>> objects;
    objects.reserve(static_cast<std::size_t>(sprites));
    // The fixed seed gives the same scene on every run, so results can be compared.
    unsigned seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // Takes bits 8 to 23, since the lowest bits of such a generator repeat quickly; 0 gives
        // 0.0 and 65535 gives 1.0.
        return static_cast<float>((seed >> 8) & 0xFFFF) / 65535.0f;
    };
    for (int i = 0; i < sprites; ++i)
    {
        objects.push_back(std::make_unique<GameObject>("sprite"));
        GameObject* object = objects.back().get();
        // x spans -9.5 to 9.5 and y -5 to 5; braces evaluate left to right, so x takes the first
        // draw.
        object->transform.SetLocalPosition({next() * 19.0f - 9.5f, next() * 10.0f - 5.0f});
        object->transform.SetLocalScale({0.05f, 0.05f});
        auto* renderer = object->AddComponent<SpriteRenderer>();
        renderer->SetTexture(true, true, "Data/Assets/White540.png", 4, 1);
        // Neighbours land in different layers: sprites 0 to 6 take layers 0 to 6, and sprite 7 is
        // back in 0.
        renderer->SetLayer(i % 7);
        if (i % 2 == 0)
        {
            renderer->sprite.animations = {walk};
            renderer->PlayAnimation("Walk");
        }
    }
    graphics->SortWorldList();
    Time::timeScale = 1.0f;
    Time::scaledFrameTime = 1.0f / 60.0f;

    std::uint64_t calls = 0;
    for (auto _ : state)
    {
        // Reset each frame, so the counter reported at the end is the last frame's count, not a
        // sum.
        GraphicsSystem::glDrawCalls = 0;
        const auto start = std::chrono::steady_clock::now();
        graphics->BeginFrame();
        graphics->Update();
        const auto end = std::chrono::steady_clock::now();
        calls = GraphicsSystem::glDrawCalls;
        // Drains this frame's GPU work so that it cannot spill into the next timed part.
        glFinish();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["draw_calls_per_frame"] = static_cast<double>(calls);
    state.counters["sprites"] = sprites;
    state.counters["views"] = views;
    // The renderers are destroyed while the graphics system still exists.
    objects.clear();
    graphics.reset();
}
}

// Argument order must match range(0) to range(2); 3 x 3 x 2 values make 18 runs.
BENCHMARK(BM_WorldFrame)
    ->ArgNames({"sprites", "views", "batched"})
    ->ArgsProduct({{100, 1000, 5000}, {1, 2, 4}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
