#include "program/Program.h"

#include "audio/AudioSystem.h"
#include "editor/EditorSystem.h"
#include "engine/DebugExcept.h"
#include "engine/DebugSystem.h"
#include "engine/Engine.h"
#include "engine/Messaging.h"
#include "engine/TimeSystem.h"
#include "graphics/FontSystem.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/ParticleSystem.h"
#include "menus/DialogueSystem.h"
#include "menus/MenuSystem.h"
#include "physics/PhysicsSystem.h"
#include "platform/FileSystem.h"
#include "platform/InputSystem.h"
#include "platform/PlatformWindow.h"
#include "platform/WindowSystem.h"
#include "scene/LevelManagerSystem.h"
#include "scene/ObjectManager.h"
#include "scene/XmlValues.h"

#include <cstdlib>
#include <memory>

void AddProgramServices(Engine& engine)
{
    engine.AddSystem<Messaging>();
    engine.AddSystem<WindowSystem>();
    engine.AddSystem<TimeSystem>();
    engine.AddSystem<FileSystem>();
    engine.AddSystem<InputSystem>();
    engine.AddSystem<LevelManagerSystem>();
    engine.AddSystem<GraphicsSystem>();
    engine.AddSystem<PhysicsSystem>(Vector2(0.0f, -9.8f));
    engine.AddSystem<DebugSystem>();
    engine.AddSystem<AudioSystem>();
    engine.AddSystem<DialogueSystem>();
    engine.AddSystem<FontSystem>();
    engine.AddSystem<ParticleSystem>();
    engine.AddSystem<EditorSystem>();
    engine.AddSystem<MenuSystem>();
    engine.AddSystem<ObjectManager>();
}

namespace
{
// A headless run that looks at one frame (HV_SCREENSHOT) sets HV_FRAME_TIME
// to the seconds each frame counts, so that frame comes at the same game time
// however slow the machine is.
void UseRequestedFrameTime()
{
    const char* text = std::getenv("HV_FRAME_TIME");
    if (text == nullptr || *text == '\0')
        return;
    float seconds = 0.0f;
    if (ParseFloat(text, seconds) && seconds > 0.0f && seconds <= 1.0f)
        TimeSystem::SetFixedFrameTime(seconds);
    else
        DebugSystem::LogAndPrint(std::string("HV_FRAME_TIME \"") + text + "\" is not a time of (0, 1] s; ignored");
}
}

int RunProgram(const ProgramHooks& hooks)
{
    UseRequestedFrameTime();
    // A launcher or a script must see a run that failed: an error already
    // shown to the user still ends with a failing status.
    const int errorsBefore = DebugSystem::CriticalErrorCount();
    if (!WindowSystem::CreateMainWindow())
        return 1;
    InputSystem::RegisterRawInput();

    auto engine = std::make_unique<Engine>();
    // Failures outside the frame loop (a service's constructor, an End) end
    // the program the way a failing frame does: the box, then an orderly
    // teardown of what was built.
    try
    {
        AddProgramServices(*engine);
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
    return DebugSystem::CriticalErrorCount() != errorsBefore ? 1 : 0;
}
