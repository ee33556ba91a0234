// The victory screen's busiest frame on the offscreen context, at a fixed
// frame time of 1/60 s with the game frozen: the shipped "VictoryScreen"
// prefab after Show, its three confetti emitters warmed up for 2 s of raw time
// and all six fans moving at once (no interval between them, and an extend
// long enough to last the run), the pop-in settled into its pulse.
// - frame:0 is the logic of the frame: the particle service's step and the
//   object manager's update (the display, its bloom and pulse, the fans)
//   with its matrix pass.
// - frame:1 adds the world list's draws, where every live confetti is one draw.
// Run from the repository root (the prefab and images under Data/).
#include "BenchContext.h"
#include "engine/Random.h"
#include "engine/TimeSystem.h"
#include "gameplay/InterpMovement.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/ParticleSystem.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"
#include "screens/VictoryDisplay.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <memory>

namespace
{
constexpr float frameTime = 1.0f / 60.0f;

void BM_VictoryBusiestFrame(benchmark::State& state)
{
    const bool wholeFrame = state.range(0) != 0;
    if (!EnsureBenchContext("victory bench", 320, 180))
    {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    auto graphics = std::make_unique<GraphicsSystem>();
    graphics->Initialize();
    auto objects = std::make_unique<ObjectManager>();
    auto particles = std::make_unique<ParticleSystem>();
    SeedRandom(7u);
    Time::frameTime = frameTime;

    GameObject* screen = objects->Instantiate("VictoryScreen");
    if (screen == nullptr)
    {
        state.SkipWithError("no VictoryScreen prefab (run from the repository root)");
        return;
    }
    VictoryDisplay* display = screen->GetBehaviour<VictoryDisplay>();
    display->FanInterval = 0.0f;
    display->Show(VictoryCharacter::Chef);
    auto frame = [&] {
        Time::scaledFrameTime = frameTime * Time::timeScale;
        particles->Update();
        objects->Update();
        objects->LateUpdate();
    };
    // Up to the last fan's start, then keep every fan on its way out.
    while (display->nextFan < 6)
        frame();
    for (InterpMovement* fan : display->fans)
        if (fan != nullptr)
        {
            fan->duration = 1.0e6f;
            fan->to = fan->to * 1000.0f;
        }
    // Nothing further: no confirm, no curtain.
    display->steps.Clear();
    display->frameHook = nullptr;
    for (int i = 0; i < 120; ++i)
        frame();

    std::uint64_t calls = 0;
    for (auto _ : state)
    {
        if (wholeFrame)
        {
            GraphicsSystem::drawCalls = 0;
            graphics->BeginFrame();
            graphics->Update();
        }
        frame();
        if (wholeFrame)
        {
            calls += GraphicsSystem::drawCalls;
            state.PauseTiming();
            glFinish();
            state.ResumeTiming();
        }
    }
    std::size_t live = 0;
    for (ParticleEmitter* emitter : display->emitters)
        if (emitter != nullptr)
            live += emitter->LiveCount();
    state.counters["confetti"] = static_cast<double>(live);
    if (wholeFrame)
        state.counters["draws/frame"] =
            benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kAvgIterations);

    particles.reset();
    objects->End();
    objects.reset();
    graphics.reset();
    Time::timeScale = 1.0f;
}
BENCHMARK(BM_VictoryBusiestFrame)->ArgName("frame")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
} // namespace
