#pragma once
#include "engine/System.h"


class MenuSystem : public System
{
public:
    MenuSystem();
    ~MenuSystem() override;

    std::string GetName() override;

    // The process-wide menu service, or null when none exists.
    static MenuSystem* Get();

    // Opens "PauseMenu" and stops time, except in the levels that never pause.
    void OpenPauseMenu();

    // ---- What the level manager calls ----
    // Hides every open menu, forgets the open-menu stack and sets the time
    // scale back to 1. Called when a level switch is scheduled.
    void CloseAllMenus();
    // The per-level set-up after every switch, in this order: the controller
    // handler, the menu sounds, the transitions, the pause menus.
    void RegisterMessageHandlers();
    void CreateMenuSounds();
    void CreateTransitions();
    void BuildPauseMenus();
};
