// The menu service's costs: one frame with a 16-button menu open in pointer
// mode (pick under the pointer, pulse, the buttons' own steps, navigation
// and activation tests), and what every level switch pays for menus:
// building ten menus of eight buttons and destroying them with the scene.
// Run from the worktree root with SDL_VIDEODRIVER=offscreen.
#include "MenuBenchServices.h"
#include "graphics/UIRenderer.h"
#include "menus/Button.h"
#include "menus/Menu.h"
#include "menus/MenuSystem.h"
#include "platform/InputSystem.h"
#include "platform/WindowSystem.h"
#include "scene/ObjectManager.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
// A menu of count buttons in a column, one world unit apart.
void BuildMenu(const std::string& name, int count)
{
    MenuSystem::CreateMenu(name, true, {0.0f, 0.0f}, {0.0f, 0.0f});
    for (int i = 0; i < count; ++i)
        MenuSystem::AddButton(ButtonType::Plain, "Button " + std::to_string(i),
                              {0.0f, 4.0f - 0.5f * static_cast<float>(i)});
    MenuSystem::EndMenu();
}

void BM_MenuFrameInPointerMode(benchmark::State& state)
{
    MenuBenchServices services("menu bench");
    if (!services.ready)
    {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    BuildMenu("Sixteen", 16);
    MenuSystem::OpenMenu(true, "Sixteen");
    // The pointer rests on the ninth button, in a window that has the focus.
    const Button* hovered = MenuSystem::GetCurrentMenu()->buttons[8];
    mousePosition = {960.0f + hovered->uiRenderer->position.x, 540.0f + hovered->uiRenderer->position.y};
    focused = true;
    cursorVisible = true;
    services.objects->PromoteNewObjects();
    for (auto _ : state)
    {
        services.menus->Update();
        services.menus->LateUpdate();
    }
    if (MenuSystem::GetCurrentButtonName() != "Button 8")
        state.SkipWithError("the pointer did not select the button under it");
    services.Quiet();
}
BENCHMARK(BM_MenuFrameInPointerMode);

void BM_BuildAndDestroyTenMenusOfEightButtons(benchmark::State& state)
{
    MenuBenchServices services("menu bench");
    if (!services.ready)
    {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    for (auto _ : state)
    {
        for (int i = 0; i < 10; ++i)
            BuildMenu("Menu " + std::to_string(i), 8);
        services.Switch();
    }
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_BuildAndDestroyTenMenusOfEightButtons);
}
