#include "engine/Program.h"

#include "engine/DebugExcept.h"
#include "engine/DebugSystem.h"
#include "engine/Engine.h"
#include "graphics/GraphicsSystem.h"
#include "platform/InputSystem.h"
#include "platform/PlatformWindow.h"
#include "platform/WindowSystem.h"

#include <memory>

int RunProgram(const ProgramHooks& hooks)
{
    if (!WindowSystem::CreateMainWindow())
        return 0;
    InputSystem::RegisterRawInput();

    auto engine = std::make_unique<Engine>();
    // Failures outside the frame loop (a service's constructor, an End) end
    // the program the way a failing frame does: the box, then an orderly
    // teardown of what was built.
    try
    {
        engine->AddServices();
        if (hooks.servicesAdded)
            hooks.servicesAdded(*engine);
        if (engine->Initialize())
        {
            if (GraphicsSystem* graphics = GraphicsSystem::Get())
                graphics->SetUpStartScreen();
            WindowSystem::DisplayWindow();
        }
        engine->Run();
    }
    catch (const DebugExcept& e)
    {
        DebugSystem::ShowCriticalError(e.what());
    }
    catch (...)
    {
        DebugSystem::ShowCriticalError("Unexpected error occured");
    }
    engine.reset();
    PlatformWindow::Destroy();
    return 0;
}
