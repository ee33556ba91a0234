#pragma once
// The editor with the services it switches and reads, run in a temporary copy
// of Data/ under a temporary home, without a window or GL context: the GUI
// lays itself out in 1920 x 1080, frames step 1/60 s, and input goes in as
// the records the event layer makes of SDL events.
#include "editor/EditorSystem.h"
#include "editor/ImGuiBackend.h"
#include "engine/Engine.h"
#include "engine/Messaging.h"
#include "engine/TimeSystem.h"
#include "graphics/GraphicsSystem.h"
#include "physics/PhysicsSystem.h"
#include "platform/FileSystem.h"
#include "platform/InputSystem.h"
#include "platform/RawInput.h"
#include "platform/WindowSystem.h"
#include "scene/GameObject.h"
#include "scene/LevelManagerSystem.h"
#include "scene/ObjectManager.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace edtest
{
namespace fs = std::filesystem;

inline std::string ReadText(const fs::path& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

inline std::string CaptureStdout(const std::function<void()>& action)
{
    std::ostringstream captured;
    std::streambuf* previous = std::cout.rdbuf(captured.rdbuf());
    action();
    std::cout.rdbuf(previous);
    return captured.str();
}

// A level file holding one object, so loads and saves can be told apart.
inline std::string LevelWith(const std::string& objectName, float x = 0.0f)
{
    return "<Level>\n"
           "    <LevelData Name=\"Fixture\" Size=\"1\"/>\n"
           "    <GameObject>\n"
           "        <Name>" +
           objectName +
           "</Name>\n"
           "        <Active>true</Active>\n"
           "        <Tag>NULL</Tag>\n"
           "        <Transform>\n"
           "            <GlobalPosition X=\"" +
           std::to_string(x) +
           "\" Y=\"0\"/>\n"
           "            <LocalPosition X=\"" +
           std::to_string(x) +
           "\" Y=\"0\"/>\n"
           "            <Scale X=\"1\" Y=\"1\"/>\n"
           "            <Rotation>0</Rotation>\n"
           "            <LinearMap Size=\"9\" elem0=\"1\" elem1=\"0\" elem2=\"0\" elem3=\"0\" elem4=\"1\" "
           "elem5=\"0\" elem6=\"0\" elem7=\"0\" elem8=\"1\"/>\n"
           "            <LinearMapInverse Size=\"9\" elem0=\"1\" elem1=\"0\" elem2=\"0\" elem3=\"0\" elem4=\"1\" "
           "elem5=\"0\" elem6=\"0\" elem7=\"0\" elem8=\"1\"/>\n"
           "            <TransMat Size=\"9\" elem0=\"1\" elem1=\"0\" elem2=\"0\" elem3=\"0\" elem4=\"1\" "
           "elem5=\"0\" elem6=\"0\" elem7=\"0\" elem8=\"1\"/>\n"
           "            <SpriteScale X=\"100\" Y=\"100\"/>\n"
           "            <Children Count=\"0\"/>\n"
           "        </Transform>\n"
           "        <Components Count=\"0\"/>\n"
           "        <Behaviors Count=\"0\"/>\n"
           "    </GameObject>\n"
           "</Level>\n";
}

class EditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* dataRoot = std::getenv("HV_DATA_DIR");
        const fs::path source = fs::path(dataRoot != nullptr ? dataRoot : fs::current_path().string()) / "Data";
        previousFolder = fs::current_path();
        root = fs::temp_directory_path() /
               ("hv-editor-" + std::to_string(getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "home");
        fs::create_directories(root / "Data");
        for (const char* folder : {"Levels", "Assets", "Configurations"})
            fs::copy(source / folder, root / "Data" / folder, fs::copy_options::recursive);
        // A copy starts as a fresh checkout would: the editor's own files of
        // a run of the program in the source folder are not part of it.
        for (const char* own : {"LastSave.xml", "LastSave.previous.xml", "EditorLevelGame.xml"})
            fs::remove(root / "Data/Levels" / own);
        // A fixture order: the shipped levels, a level to edit and the main
        // menu that leaving the editor asks for.
        WriteText(root / "Data/Levels/FixtureLevel.xml", LevelWith("FixtureThing", 1.5f));
        WriteText(root / "Data/Levels/LevelOrder.xml",
                  "<LevelOrder>\n"
                  "    <Level label=\"EntryLevel\" filename=\"EntryLevel\"/>\n"
                  "    <Level label=\"ErrorLevel\" filename=\"ErrorLevel\"/>\n"
                  "    <Level label=\"LevelMainMenu\" filename=\"EntryLevel\"/>\n"
                  "</LevelOrder>\n");
        if (const char* home = std::getenv("HOME"))
            previousHome = home;
        setenv("HOME", (root / "home").c_str(), 1);
        fs::current_path(root);
        FileSystem::ClearDocumentCache();

        engine = std::make_unique<Engine>();
        engine->AddSystem<Messaging>();
        engine->AddSystem<WindowSystem>();
        files = engine->AddSystem<FileSystem>();
        engine->AddSystem<InputSystem>();
        levels = engine->AddSystem<LevelManagerSystem>();
        graphics = engine->AddSystem<GraphicsSystem>();
        physics = engine->AddSystem<PhysicsSystem>(Vector2(0.0f, -9.8f));
        editor = engine->AddSystem<EditorSystem>();
        objects = engine->AddSystem<ObjectManager>();
        OverrideImGuiClientSize(1920, 1080);
        Time::timeScale = 1.0f;
        Time::totalScaledTime = 0.0;
        windowInputEnabled = true;
        levels->Initialize();
        BeforeEditorInitialize();
        editor->Initialize();
        editor->recordItems = true;
    }

    void TearDown() override
    {
        editor->End();
        engine.reset();
        OverrideImGuiClientSize(0, 0);
        WindowSystem::TypedCharacters().clear();
        for (KeyState& state : keyStates)
            state = KeyState::Up;
        FileSystem::ClearDocumentCache();
        fs::current_path(previousFolder);
        setenv("HOME", previousHome.c_str(), 1);
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    // After the level manager read its order: a test may change the data.
    virtual void BeforeEditorInitialize() {}

    // One frame of the services in their order, with the frame time 1/60 s
    // (time scale applied) and the records applied before the update phase.
    void Frame(const std::vector<RawMouse>& mouse = {}, const std::vector<RawKeyboard>& keys = {})
    {
        Time::frameTime = 1.0f / 60.0f;
        Time::scaledFrameTime = Time::frameTime * Time::timeScale;
        Time::totalScaledTime += Time::scaledFrameTime;
        Time::framesPerSecond = 60.0;
        for (auto& system : engine->systems)
            if (system->active)
                system->EarlyUpdate();
        for (const RawMouse& record : mouse)
            InputSystem::HandleRawMouse(record);
        for (const RawKeyboard& record : keys)
        {
            InputSystem::HandleRawKeyboard(record);
            FeedImGuiKeyEvent(record.virtualKey);
        }
        for (auto& system : engine->systems)
            if (system->active && dynamic_cast<WindowSystem*>(system.get()) == nullptr)
                system->Update();
        for (auto& system : engine->systems)
            if (system->active)
                system->LateUpdate();
    }

    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }

    // Enters edit mode the way a user does and runs the entry frame.
    void OpenEditor()
    {
        editor->RequestEntry();
        Frame(); // the reset
        Frame(); // the entry
    }

    static RawMouse Mouse(float x, float y, std::uint16_t buttons = 0)
    {
        RawMouse record;
        record.clientX = static_cast<int>(x);
        record.clientY = static_cast<int>(y);
        record.clientWidth = 1920;
        record.clientHeight = 1080;
        record.buttonFlags = buttons;
        return record;
    }

    // Moves to the centre of an item drawn last frame and clicks it over
    // three frames (move, press, release). False when no such item was drawn.
    bool Click(const std::string& label, const std::string& window = "")
    {
        const EditorSystem::DrawnItem* item = editor->FindDrawnItem(label, window);
        if (item == nullptr)
            return false;
        const float x = (item->minX + item->maxX) / 2.0f;
        const float y = (item->minY + item->maxY) / 2.0f;
        Frame({Mouse(x, y)});
        Frame({Mouse(x, y, RawMouseButtons::LeftDown)});
        Frame({Mouse(x, y, RawMouseButtons::LeftUp)});
        return true;
    }

    void Type(const std::string& text)
    {
        for (char c : text)
            WindowSystem::TypedCharacters().push_back(static_cast<unsigned char>(c));
        Frame();
    }

    bool WindowDrawnThisFrame(const char* name) const
    {
        ImGuiWindow* window = ImGui::FindWindowByName(name);
        return window != nullptr && window->Active && GImGui->FrameCountRendered == GImGui->FrameCount;
    }

    fs::path Levels() const { return root / "Data/Levels"; }

    fs::path root;
    fs::path previousFolder;
    std::string previousHome;
    std::unique_ptr<Engine> engine;
    FileSystem* files = nullptr;
    LevelManagerSystem* levels = nullptr;
    GraphicsSystem* graphics = nullptr;
    PhysicsSystem* physics = nullptr;
    EditorSystem* editor = nullptr;
    ObjectManager* objects = nullptr;
};
}
