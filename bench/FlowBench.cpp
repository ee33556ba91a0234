// Frames of the screens between the games on the offscreen context, at a
// fixed frame time of 1/60 s, from the shipped levels:
// - ElevatorFrame: the elevator scene in its choice phase after six games
//   (all six bars and badges), with the shafts and clouds scrolling and the
//   fireworks' burst alive: the particle step and the object update, and
//   with frame:1 the world list's draws too.
// - ComicPageChange: one comic page turned: the switch frame of a fixture
//   comic of two pages, from the old page's hide to the new page applied.
// Run from the repository root (levels and pictures under Data/).
#include "BenchContext.h"
#include "engine/Random.h"
#include "engine/TimeSystem.h"
#include "gameplay/PlayerProfile.h"
#include "gameplay/Playthrough.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/ParticleSystem.h"
#include "platform/FileSystem.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"
#include "screens/InstructionPage.h"
#include "screens/LevelTransition.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <memory>

namespace
{
constexpr float frameTime = 1.0f / 60.0f;

struct Scene
{
    std::unique_ptr<GraphicsSystem> graphics = std::make_unique<GraphicsSystem>();
    std::unique_ptr<ObjectManager> objects = std::make_unique<ObjectManager>();
    std::unique_ptr<ParticleSystem> particles = std::make_unique<ParticleSystem>();

    Scene() { graphics->Initialize(); }
    ~Scene()
    {
        particles.reset();
        objects->End();
        objects.reset();
        graphics.reset();
        for (int i = 0; i < 2; ++i)
            GetPlayerProfile(i)->player = nullptr;
    }
    void Frame()
    {
        Time::frameTime = frameTime;
        Time::scaledFrameTime = frameTime * Time::timeScale;
        particles->Update();
        objects->Update();
        objects->LateUpdate();
    }
};

void BM_ElevatorFrame(benchmark::State& state)
{
    const bool wholeFrame = state.range(0) != 0;
    if (!EnsureBenchContext("flow bench", 320, 180))
    {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    SeedRandom(7u);
    SetLevelOrder(0, 1, 2, 3, 4, 5);
    for (int id = 0; id < 6; ++id)
        RecordGameResult(id, id % 3);
    Scene scene;
    FileSystem::LoadLevelObjects(FileSystem::FetchDocument("Data/Levels/TransitionLevel.xml"));
    scene.Frame();
    GameObject* root = scene.objects->FindObject("Elevator Scene");
    LevelTransition* elevator = root != nullptr ? root->GetBehaviour<LevelTransition>() : nullptr;
    if (elevator == nullptr)
    {
        state.SkipWithError("no elevator scene (run from the repository root)");
        return;
    }
    // Straight to the choice, the burst still in the air.
    elevator->Confirm();
    for (int i = 0; i < 10; ++i)
        scene.Frame();

    for (auto _ : state)
    {
        if (wholeFrame)
        {
            scene.graphics->BeginFrame();
            scene.graphics->Update();
        }
        scene.Frame();
        // The choice lasts: keep the clock off the exit.
        elevator->phase = LevelTransition::Phase::Choice;
        if (wholeFrame)
        {
            state.PauseTiming();
            glFinish();
            state.ResumeTiming();
        }
    }
    ResetPlaythrough();
}
BENCHMARK(BM_ElevatorFrame)->ArgName("frame")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_ComicPageChange(benchmark::State& state)
{
    if (!EnsureBenchContext("flow bench", 320, 180))
    {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    Scene scene;
    FileSystem::LoadLevelObjects(FileSystem::FetchDocument("Data/Levels/Comic_FF.xml"));
    scene.Frame();
    GameObject* root = scene.objects->FindObject("Comic");
    InstructionPage* comic = root != nullptr ? root->GetBehaviour<InstructionPage>() : nullptr;
    if (comic == nullptr || comic->pages.size() < 2)
    {
        state.SkipWithError("no comic of two pages (run from the repository root)");
        return;
    }
    for (auto _ : state)
    {
        state.PauseTiming();
        comic->currentPage = 0;
        comic->pageState = InstructionPage::PageState::Turning;
        comic->fadePhase = InstructionPage::FadePhase::Black;
        state.ResumeTiming();
        comic->NextPage();
    }
}
BENCHMARK(BM_ComicPageChange)->Unit(benchmark::kMicrosecond);
} // namespace
