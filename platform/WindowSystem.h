#pragma once
#include "engine/System.h"


class WindowSystem : public System
{
public:
    WindowSystem();
    ~WindowSystem() override;

    std::string GetName() override;

    static WindowSystem* Get();

    // Creates the game window from the window settings; false when it fails.
    static bool CreateMainWindow();
    static void DisplayWindow();
};
