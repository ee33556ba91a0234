// The input path of one frame: SDL events through the window's pump into the
// key table, and the late-phase ageing of the table.
#include <benchmark/benchmark.h>

#include "platform/InputSystem.h"
#include "platform/PlatformWindow.h"
#include "platform/WindowSystem.h"

#include <SDL.h>

#include <cstdlib>

namespace
{
// A burst of key and mouse events pushed, pumped and aged, as one busy frame.
void BM_PumpAndAgeFrame(benchmark::State& state)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("HOME", "/tmp", 0);
    PlatformWindow::Create("bench", 640, 360, false, true);
    WindowSystem windows;
    const int events = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        for (int i = 0; i < events; ++i)
        {
            SDL_Event event{};
            if (i % 4 == 3)
            {
                event.type = SDL_MOUSEMOTION;
                event.motion.x = i % 640;
                event.motion.y = i % 360;
            }
            else
            {
                event.type = (i / 4) % 2 == 0 ? SDL_KEYDOWN : SDL_KEYUP;
                event.key.keysym.scancode = static_cast<SDL_Scancode>(SDL_SCANCODE_A + i % 26);
            }
            SDL_PushEvent(&event);
        }
        windows.Update();
        InputSystem::AdvanceKeyStates();
    }
    state.SetItemsProcessed(state.iterations() * events);
    PlatformWindow::Destroy();
}
BENCHMARK(BM_PumpAndAgeFrame)->Arg(1)->Arg(64);

void BM_AgeKeyTable(benchmark::State& state)
{
    for (auto _ : state)
    {
        keyStates[static_cast<int>(KeyCode::A)] = KeyState::Pressed;
        InputSystem::AdvanceKeyStates();
        benchmark::DoNotOptimize(keyStates[static_cast<int>(KeyCode::A)]);
    }
}
BENCHMARK(BM_AgeKeyTable);
}
