// Particle costs on the offscreen context, with a fixed frame time of 1/60 s:
// - BM_EmitterStep: 1, 4 and 16 default emitters (256 records each) at steady
//   state (warmed up for 2 s): the particle service's step alone, and a whole
//   frame of it with the object manager's matrix pass and the world list's
//   draws, where every live particle is one sprite draw.
// - BM_EmitterLifetime: building an emitter (256 objects with sprites) and
//   destroying it with its object through the object manager.
// - BM_RendererSplash: 1, 4 and 16 Splash renderers (200 particles each)
//   drawn in one and four views.
// Run from the repository root (the images under Data/) with SDL_VIDEODRIVER=offscreen.
#include "BenchContext.h"
#include "engine/Random.h"
#include "engine/TimeSystem.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/ParticleRenderer.h"
#include "graphics/ParticleSystem.h"
#include "platform/GLContext.h"
#include "platform/PlatformWindow.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
constexpr float frameTime = 1.0f / 60.0f;

bool EnsureContext() { return EnsureBenchContext("particle bench", 320, 180); }

struct World
{
    World()
    {
        graphics = std::make_unique<GraphicsSystem>();
        graphics->Initialize();
        objects = std::make_unique<ObjectManager>();
        particles = std::make_unique<ParticleSystem>();
        SeedRandom(7u);
        Time::timeScale = 1.0f;
        Time::frameTime = frameTime;
        Time::scaledFrameTime = frameTime;
    }
    ~World()
    {
        particles.reset();
        objects->End();
        objects.reset();
        graphics.reset();
    }
    std::unique_ptr<GraphicsSystem> graphics;
    std::unique_ptr<ObjectManager> objects;
    std::unique_ptr<ParticleSystem> particles;
};

void BM_EmitterStep(benchmark::State& state)
{
    const int emitters = static_cast<int>(state.range(0));
    const bool wholeFrame = state.range(1) != 0;
    if (!EnsureContext())
    {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    World world;
    for (int i = 0; i < emitters; ++i)
    {
        GameObject* object = world.objects->CreateObject("Emitter", {static_cast<float>(i % 8) - 4.0f, 0.0f});
        ParticleEmitter* emitter = object->AddComponent<ParticleEmitter>();
        // Many live particles: 20 every 0.1 s for 1 s, about 200 of 256.
        emitter->emissionRate_ = 0.1f;
        emitter->emissionCount_ = 20;
        emitter->particleScaleEnd = 0.5f;
        emitter->SetColourEnd(1.0f, 0.2f, 0.0f, 0.0f);
    }
    world.objects->Update();
    for (int i = 0; i < 120; ++i)
        world.particles->Update();

    std::uint64_t calls = 0;
    for (auto _ : state)
    {
        if (wholeFrame)
        {
            GraphicsSystem::drawCalls = 0;
            world.graphics->BeginFrame();
            world.graphics->Update();
            world.particles->Update();
            world.objects->LateUpdate();
            calls += GraphicsSystem::drawCalls;
            state.PauseTiming();
            glFinish();
            state.ResumeTiming();
        }
        else
            world.particles->Update();
    }
    std::size_t live = 0;
    for (ParticleEmitter* emitter : ParticleEmitter::Emitters())
        live += emitter->LiveCount();
    state.counters["live"] = static_cast<double>(live);
    if (wholeFrame)
        state.counters["draws/frame"] =
            benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EmitterStep)
    ->ArgNames({"emitters", "frame"})
    ->ArgsProduct({{1, 4, 16}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

void BM_EmitterLifetime(benchmark::State& state)
{
    if (!EnsureContext())
    {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    World world;
    for (auto _ : state)
    {
        GameObject* object = world.objects->CreateObject("Emitter");
        benchmark::DoNotOptimize(object->AddComponent<ParticleEmitter>());
        world.objects->Update();
        world.objects->Destroy(object);
        world.objects->Update();
    }
}
BENCHMARK(BM_EmitterLifetime)->Unit(benchmark::kMillisecond);

void BM_RendererSplash(benchmark::State& state)
{
    const int renderers = static_cast<int>(state.range(0));
    const int views = static_cast<int>(state.range(1));
    if (!EnsureContext())
    {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    World world;
    world.graphics->views.SetSplitScreen(views);
    std::vector<std::unique_ptr<GameObject>> owners;
    for (int i = 0; i < renderers; ++i)
    {
        owners.push_back(std::make_unique<GameObject>("Splash"));
        owners.back()->transform.SetLocalPosition({static_cast<float>(i % 8) - 4.0f, 1.0f});
        ParticleRenderer* renderer = owners.back()->AddComponent<ParticleRenderer>();
        renderer->SetTexture(true, true, "Data/Assets/White.png", 1.0f, 1.0f);
        renderer->SetEmitterType(2);
    }
    world.graphics->BeginFrame();
    world.graphics->Update(); // the first bursts

    std::uint64_t calls = 0;
    for (auto _ : state)
    {
        // Frozen time keeps the bursts alive for every iteration.
        Time::scaledFrameTime = 0.0f;
        GraphicsSystem::drawCalls = 0;
        world.graphics->BeginFrame();
        world.graphics->Update();
        calls += GraphicsSystem::drawCalls;
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    Time::scaledFrameTime = frameTime;
    state.counters["draws/frame"] = benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kAvgIterations);
    owners.clear();
}
BENCHMARK(BM_RendererSplash)
    ->ArgNames({"renderers", "views"})
    ->ArgsProduct({{1, 4, 16}, {1, 4}})
    ->Unit(benchmark::kMicrosecond);
} // namespace
