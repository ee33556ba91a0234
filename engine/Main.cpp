// Program entry: builds the engine with its sixteen services and runs it.
#include "audio/AudioSystem.h"
#include "editor/EditorSystem.h"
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
#include "platform/WindowSystem.h"
#include "scene/LevelManagerSystem.h"
#include "scene/ObjectManager.h"

int main()
{
    Engine engine;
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
    engine.Initialize();
    engine.running = false; // the frame loop arrives with the engine's own services
    engine.Run();
    return 0;
}
