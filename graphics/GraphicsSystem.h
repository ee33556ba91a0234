#pragma once
#include "engine/System.h"


class GraphicsSystem : public System
{
public:
    GraphicsSystem();
    ~GraphicsSystem() override;

    std::string GetName() override;

    static GraphicsSystem* Get();

    // Frame set-up before the early phase: GL state, viewport, scissor, clear.
    void BeginFrame();
    // Presents the back buffer of the game window.
    void SwapBuffers();
    // Start-up state of the views and the screen background.
    void SetUpStartScreen();
};
