/*
 * Puts the input path under test in a throwaway user folder. PlatformTest builds the services in a
 * fixed order, home first and InputSystem last, and takes them down the other way round. A test
 * hands SDL events to Frame or Pump, which push them onto SDL's queue; the window service then
 * drains it, and the results show in the input globals and the Input queries. LateUpdate ends a
 * frame by ageing the key states, so a test that wants to see a fresh press must look before it.
 */
#pragma once
// A temporary home and the real platform services, driven by pushed SDL
// events and SDL's virtual joysticks.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Messaging.h"
#include "platform/FileSystem.h"
#include "platform/InputSystem.h"
#include "platform/PlatformWindow.h"
#include "platform/WindowSystem.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

// HOME points at a fresh folder for the life of the object.
class TemporaryHome
{
public:
    TemporaryHome()
    {
        // mkdtemp needs the six X and overwrites them in place, so this is a writable array.
        char pattern[] = "/tmp/hv-input-XXXXXX";
        folder = mkdtemp(pattern);
        if (const char* home = std::getenv("HOME"))
            previousHome = home;
        if (const char* config = std::getenv("XDG_CONFIG_HOME"))
            previousConfig = config;
        setenv("HOME", folder.c_str(), 1);
        // By the XDG convention this variable takes precedence over $HOME/.config, so leaving it
        // set could lead the settings out of the new folder.
        unsetenv("XDG_CONFIG_HOME");
    }
    ~TemporaryHome()
    {
        if (previousHome)
            setenv("HOME", previousHome->c_str(), 1);
        if (previousConfig)
            setenv("XDG_CONFIG_HOME", previousConfig->c_str(), 1);
        // With an error code a failed delete is ignored instead of throwing out of the destructor.
        std::error_code error;
        std::filesystem::remove_all(folder, error);
    }
    std::string folder;

private:
    // Empty means the variable was unset, which differs from set to an empty text.
    std::optional<std::string> previousHome;
    std::optional<std::string> previousConfig;
};

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What action prints to standard output.
inline std::string CaptureStdout(const std::function<void()>& action)
{
    std::ostringstream captured;
    std::streambuf* previous = std::cout.rdbuf(captured.rdbuf());
    action();
    // The old buffer goes back before captured is destroyed, or std::cout would keep a dangling
    // pointer.
    std::cout.rdbuf(previous);
    return captured.str();
}

inline void WriteFile(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream closes at the end of the statement, so the text is in the file for the
    // next reader.
    std::ofstream(path) << text;
}

inline SDL_Event KeyEvent(SDL_Scancode code, bool down, bool repeat = false)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = code;
    event.key.keysym.sym = SDL_GetKeyFromScancode(code);
    return event;
}

inline SDL_Event ButtonEvent(Uint8 button, bool down, int x = 10, int y = 10)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = x;
    event.button.y = y;
    return event;
}

inline SDL_Event MotionEvent(int x, int y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

inline SDL_Event FocusEvent(bool gained)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
    return event;
}

inline SDL_Event DropEvent(const std::string& path)
{
    SDL_Event event{};
    event.type = SDL_DROPFILE;
    // SDL leaves freeing this text to whoever receives the event, so it must come from SDL's
    // allocator.
    event.drop.file = SDL_strdup(path.c_str());
    return event;
}

// Keeps the GL library loaded for the whole test binary: loading and
// unloading it with every window leaks inside the driver each time.
inline void HoldGlLibrary()
{
    // A function's static is set up once, so later calls keep the library without loading it
    // again.
    static const bool held = [] {
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        return SDL_GL_LoadLibrary(nullptr) == 0;
    }();
    (void)held;
}

// The services of a frame's input path under a temporary home, with the
// window created (hidden) from the settings and displayed.
class PlatformTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        HoldGlLibrary();
        home = std::make_unique<TemporaryHome>();
        files = std::make_unique<FileSystem>();
        // rfind from position 0 is a prefix test. Stopping here keeps the later services from
        // writing to the real user folder.
        ASSERT_EQ(FileSystem::GetUserFolder().rfind(home->folder, 0), 0u)
            << "the user folder must lie in the temporary home";
        messaging = std::make_unique<Messaging>();
        Messaging::Subscribe(MessageType::Controller, [this](Message message) {
            controllerEvents.push_back(ReadPayload<ControllerPayload>(message));
        });
        if (createWindow)
        {
            ASSERT_TRUE(WindowSystem::CreateMainWindow());
        }
        windows = std::make_unique<WindowSystem>();
        input = std::make_unique<InputSystem>();
        if (createWindow)
            WindowSystem::DisplayWindow();
        // Set by hand, so the queries work without a real focus event.
        windowInputEnabled = true;
        // Drops what creating the window queued, so the first Frame delivers just the test's own
        // events.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    void TearDown() override
    {
        input.reset();
        windows.reset();
        PlatformWindow::Destroy();
        messaging.reset();
        files.reset();
        home.reset();
    }

    // One frame: the early phase, the given events through the pump, then
    // the late phase unless the caller wants to look in between.
    void Frame(std::vector<SDL_Event> events = {}, bool age = true)
    {
        input->EarlyUpdate();
        Pump(std::move(events));
        if (age)
            input->LateUpdate();
    }

    void Pump(std::vector<SDL_Event> events)
    {
        for (SDL_Event& event : events)
            SDL_PushEvent(&event);
        windows->Update();
    }

    std::string UserFile(const std::string& name) const { return FileSystem::GetUserFolder() + name; }

    // Read by SetUp, so a derived fixture must clear it before calling the base.
    bool createWindow = true;
    std::unique_ptr<TemporaryHome> home;
    std::unique_ptr<FileSystem> files;
    std::unique_ptr<Messaging> messaging;
    std::unique_ptr<WindowSystem> windows;
    std::unique_ptr<InputSystem> input;
    std::vector<ControllerPayload> controllerEvents;
};
