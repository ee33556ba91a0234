/*
 * Fills a bare engine with the program's services and compares their names with a fixed order,
 * then checks that adding a service again is refused and that repeating the whole set leaves the
 * count at sixteen. HOME points at a scratch folder for as long as the engine lives and is put
 * back afterwards.
 */
#include "program/Program.h"

#include "editor/EditorSystem.h"
#include "engine/Engine.h"
#include "engine/TimeSystem.h"
#include "physics/PhysicsSystem.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

TEST(ProgramServices, ComeInTheirFixedOrder)
{
    // Building the input service reads the user's settings: keep it away
    // from the real home.
    const std::filesystem::path home = std::filesystem::temp_directory_path() / ("hv-engine-" + std::to_string(getpid()));
    std::filesystem::create_directories(home);
    const char* previousHome = std::getenv("HOME");
    // Copied because the pointer from getenv may stop being valid once setenv changes the
    // variable.
    const std::string savedHome = previousHome != nullptr ? previousHome : "";
    setenv("HOME", home.c_str(), 1);
    testing::internal::CaptureStdout();
    {
        // The inner scope destroys the engine while HOME still points at the scratch folder and
        // output is still captured.
        Engine engine;
        AddProgramServices(engine);
        std::vector<std::string> names;
        for (const auto& system : engine.systems)
            names.push_back(system->GetName());
        // The editor keeps the default name.
        const std::vector<std::string> expected = {
            "Messaging",     "WindowSystem",   "TimeSystem", "FileSystem",   "InputSystem",    "LevelManagerSystem",
            "GraphicsSystem", "PhysicsSystem", "DebugSystem", "AudioSystem", "DialogueSystem", "FontSystem",
            "ParticleSystem", "System",        "MenuSystem",  "ObjectManager"};
        EXPECT_EQ(names, expected);
        EXPECT_NE(dynamic_cast<EditorSystem*>(engine.systems[13].get()), nullptr);
        EXPECT_FLOAT_EQ(PhysicsSystem::Gravity(), -9.8f);

        EXPECT_EQ(engine.AddSystem<TimeSystem>(), nullptr);
        AddProgramServices(engine);
        EXPECT_EQ(engine.systems.size(), 16u);
    }
    testing::internal::GetCapturedStdout();
    if (previousHome != nullptr)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
    std::filesystem::remove_all(home);
}
