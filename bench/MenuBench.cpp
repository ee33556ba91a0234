// The menu service's costs: one frame with a 16-button menu open in pointer
// mode (pick under the pointer, pulse, the buttons' own steps, navigation
// and activation tests), and what every level switch pays for menus:
// building ten menus of eight buttons and destroying them with the scene.
// Run from the worktree root with SDL_VIDEODRIVER=offscreen.
#include "BenchContext.h"
#include "engine/Messaging.h"
#include "engine/TimeSystem.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/UIRenderer.h"
#include "menus/Button.h"
#include "menus/Menu.h"
#include "menus/MenuSystem.h"
#include "platform/InputSystem.h"
#include "platform/WindowSystem.h"
#include "scene/ObjectManager.h"

#include <benchmark/benchmark.h>

#include <iostream>
#include <memory>
#include <sstream>
#include <string>

namespace
{
// The services a menu touches, without the window's event pump: the
// pointer is placed by hand and input stays as the key table has it.
class MenuServices
{
public:
    MenuServices()
    {
        ready = EnsureBenchContext("menu bench", 320, 180);
        if (!ready)
            return;
        messaging = std::make_unique<Messaging>();
        graphics = std::make_unique<GraphicsSystem>();
        graphics->Initialize();
        menus = std::make_unique<MenuSystem>();
        objects = std::make_unique<ObjectManager>();
        Time::frameTime = 1.0f / 60.0f;
        // EndMenu prints the menu list; the benchmark's output stays clean.
        saved = std::cout.rdbuf(quiet.rdbuf());
    }
    ~MenuServices()
    {
        if (!ready)
            return;
        std::cout.rdbuf(saved);
        menus->ResetSystem();
        objects.reset();
        menus.reset();
        graphics.reset();
        messaging.reset();
    }

    // A menu of count buttons in a column, one world unit apart.
    static void Build(const std::string& name, int count)
    {
        MenuSystem::CreateMenu(name, true, {0.0f, 0.0f}, {0.0f, 0.0f});
        for (int i = 0; i < count; ++i)
            MenuSystem::AddButton(ButtonType::Plain, "Button " + std::to_string(i),
                                  {0.0f, 4.0f - 0.5f * static_cast<float>(i)});
        MenuSystem::EndMenu();
    }

    void Quiet() { quiet.str(std::string()); }

    bool ready = false;
    std::unique_ptr<Messaging> messaging;
    std::unique_ptr<GraphicsSystem> graphics;
    std::unique_ptr<MenuSystem> menus;
    std::unique_ptr<ObjectManager> objects;

private:
    std::ostringstream quiet;
    std::streambuf* saved = nullptr;
};

void BM_MenuFrameInPointerMode(benchmark::State& state)
{
    MenuServices services;
    if (!services.ready)
    {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    MenuServices::Build("Sixteen", 16);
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
    MenuServices services;
    if (!services.ready)
    {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    for (auto _ : state)
    {
        for (int i = 0; i < 10; ++i)
            MenuServices::Build("Menu " + std::to_string(i), 8);
        // A level switch: the service forgets its menus, then the scene goes.
        services.menus->ResetSystem();
        services.objects->ResetSystem();
        services.Quiet();
    }
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_BuildAndDestroyTenMenusOfEightButtons);
}
