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
};
