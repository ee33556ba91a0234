/*
 * Runs the whole program inside a test, drives it from a script and records each frame. Run sets
 * up a temporary home and the data folder, resets the services and calls RunProgram with a
 * FrameStart system at the front of the service list and a FrameEnd system at its back. FrameStart
 * leads to BeginFrame, which runs the due steps and so sends their input; FrameEnd leads to
 * EndFrame, which closes the record and decides whether the engine stops. Both share `current`,
 * the record being filled, which the message observer and Note also write to. Steps are queued
 * before Run and taken strictly in order.
 */
#include "harness/ScriptedPlay.h"

#include "engine/DebugSystem.h"
#include "engine/Engine.h"
#include "engine/Messaging.h"
#include "program/Program.h"
#include "engine/Random.h"
#include "engine/TimeSystem.h"
#include "graphics/GraphicsSystem.h"
#include "gameplay/PlayerProfile.h"
#include "gameplay/Playthrough.h"
#include "menus/MenuSystem.h"
#include "platform/EventTranslation.h"
#include "platform/FileSystem.h"
#include "platform/InputProfile.h"
#include "platform/InputSystem.h"
#include "platform/PlatformWindow.h"
#include "platform/WindowSystem.h"
#include "scene/GameObject.h"
#include "scene/LevelManagerSystem.h"
#include "scene/ObjectManager.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <streambuf>

namespace fs = std::filesystem;

// ---- Pieces of a run ----

struct ScriptedPlay::Step
{
    enum class Kind
    {
        At,
        After,
        When
    };
    Kind kind = Kind::At;
    // An absolute frame for At, a distance from the previous step for After, and unused by When.
    int frames = 0;
    Condition condition;
    Action action;
    // Names the step in the failure message when the run ends with it still waiting.
    std::string what;
};

// Standard output of the run, kept whole; optionally passed on as well.
struct ScriptedPlay::Capture : std::streambuf
{
    std::string text;
    std::size_t taken = 0; // what earlier frame records hold already
    // The buffer std::cout had before the run; Run puts it back once the program has returned.
    std::streambuf* original = nullptr;
    bool echo = false;

    // The class sets up no put area, so single characters arrive here one by one.
    int overflow(int c) override
    {
        if (c != traits_type::eof())
        {
            text.push_back(static_cast<char>(c));
            if (echo && original != nullptr)
                original->sputc(static_cast<char>(c));
        }
        return c;
    }
    // Blocks of text take this path, which spares them a call of overflow for each character.
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        text.append(s, static_cast<std::size_t>(n));
        if (echo && original != nullptr)
            original->sputn(s, n);
        return n;
    }
};

// First in the service list: the script's input lands before any service
// of the frame reads it.
class ScriptedPlay::FrameStart : public System
{
public:
    explicit FrameStart(ScriptedPlay& play) : play(play) {}
    void EarlyUpdate() override { play.BeginFrame(); }
    std::string GetName() override { return "ScriptedPlayStart"; }

private:
    ScriptedPlay& play;
};

// Last in the service list: the frame's state after every late phase.
class ScriptedPlay::FrameEnd : public System
{
public:
    explicit FrameEnd(ScriptedPlay& play) : play(play) {}
    void LateUpdate() override { play.EndFrame(); }
    std::string GetName() override { return "ScriptedPlayEnd"; }

private:
    ScriptedPlay& play;
};

namespace
{
// One for the whole process and not reset by Run, so a probe stays in force for later plays until
// it is replaced.
ScriptedPlay::MenuProbe menuProbe;

// Loading and unloading the GL library with every window leaks inside the
// driver each time, so one load is held for the whole test binary.
void HoldGlLibrary()
{
    // A local static, so the load happens on the first call only; nothing here releases it again.
    static const bool held = [] {
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        return SDL_GL_LoadLibrary(nullptr) == 0;
    }();
    (void)held;
}

// Returns a copy, because a later setenv may invalidate the pointer from getenv. An empty optional
// keeps an unset variable apart from an empty one.
std::optional<std::string> GetEnvironment(const char* name)
{
    if (const char* value = std::getenv(name))
        return std::string(value);
    return std::nullopt;
}

void RestoreEnvironment(const char* name, const std::optional<std::string>& value)
{
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

int ScancodeOf(KeyCode key)
{
    // The reverse of VirtualKeyFromScancode, built once by trying every scancode SDL has.
    static const std::map<int, int> table = [] {
        std::map<int, int> built;
        for (int code = 0; code < SDL_NUM_SCANCODES; ++code)
        {
            const auto virtualKey = static_cast<int>(EventTranslation::VirtualKeyFromScancode(code));
            // Where several scancodes give the same virtual key, the lowest one is kept.
            if (virtualKey != 0 && built.count(virtualKey) == 0)
                built[virtualKey] = code;
        }
        // The modifiers reach the key table under their left and right codes.
        built[static_cast<int>(KeyCode::Shift)] = SDL_SCANCODE_LSHIFT;
        built[static_cast<int>(KeyCode::LeftShift)] = SDL_SCANCODE_LSHIFT;
        built[static_cast<int>(KeyCode::RightShift)] = SDL_SCANCODE_RSHIFT;
        built[static_cast<int>(KeyCode::Ctrl)] = SDL_SCANCODE_LCTRL;
        built[static_cast<int>(KeyCode::LeftControl)] = SDL_SCANCODE_LCTRL;
        built[static_cast<int>(KeyCode::RightControl)] = SDL_SCANCODE_RCTRL;
        built[static_cast<int>(KeyCode::Alt)] = SDL_SCANCODE_LALT;
        return built;
    }();
    const auto found = table.find(static_cast<int>(key));
    // Callers must test for SDL_SCANCODE_UNKNOWN, the answer for a key without an entry.
    return found == table.end() ? SDL_SCANCODE_UNKNOWN : found->second;
}

// The temporary folders differ from run to run; records name them by role.
std::string runHome;
// Set by Run and shared by the process, as are the environment and the working directory it
// changes, so two runs cannot overlap.
std::string runData;

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to)
{
    // An empty search text would match everywhere and the loop would not end; the folder names are
    // empty until Run has set them.
    if (from.empty())
        return text;
    // Goes on behind the inserted text, so a replacement that contains the search text is not
    // replaced again.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string WithoutRunFolders(const std::string& text)
{
    return ReplaceAll(ReplaceAll(text, runData, "<data>"), runHome, "<home>");
}

// Scripted events carry this window id; keyboard, mouse, text, window and
// drop events the display server sends on its own (the pointer entering a new
// window under Xvfb, focus changes) are dropped at every frame start, so a
// run sees the same input on every display.
constexpr Uint32 scriptedWindow = 0x5C417ED;

// SDL_Event is a union, so the type decides which member holds the window id. Null means the event
// is of a type not handled here, such as pad input or a quit.
Uint32* WindowIdOf(SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_KEYDOWN:
    case SDL_KEYUP: return &event.key.windowID;
    case SDL_TEXTINPUT: return &event.text.windowID;
    case SDL_TEXTEDITING: return &event.edit.windowID;
    case SDL_MOUSEMOTION: return &event.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return &event.button.windowID;
    case SDL_MOUSEWHEEL: return &event.wheel.windowID;
    case SDL_WINDOWEVENT: return &event.window.windowID;
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
    case SDL_DROPBEGIN:
    case SDL_DROPCOMPLETE: return &event.drop.windowID;
    default: return nullptr;
    }
}

int KeepScripted(void*, SDL_Event* event)
{
    const Uint32* window = WindowIdOf(*event);
    // Everything else stays, a quit included (SIGTERM arrives as one).
    if (window == nullptr)
        return 1;
    // By SDL's convention for filters, 1 keeps the event in the queue and 0 removes it.
    return *window == scriptedWindow ? 1 : 0;
}

void DropUnscriptedInput()
{
    // Pumping first brings what the display server has waiting into SDL's queue, where the filter
    // can reach it.
    SDL_PumpEvents();
    SDL_FilterEvents(&KeepScripted, nullptr);
}

const char* TypeName(std::uint8_t type)
{
    switch (type)
    {
    case MessageType::Input: return "Input";
    case MessageType::Logic: return "Logic";
    case MessageType::Controller: return "Controller";
    // Transcript prints the number behind this name, so unknown types can still be told apart.
    default: return "Type";
    }
}
}

void ScriptedPlay::SetMenuProbe(MenuProbe probe) { menuProbe = std::move(probe); }

// ---- Construction ----

ScriptedPlay::ScriptedPlay(Options options) : options(options) {}
ScriptedPlay::ScriptedPlay() : ScriptedPlay(Options{}) {}
ScriptedPlay::~ScriptedPlay() = default;

TestData& ScriptedPlay::Data()
{
    // Made on first use, so a test can write files before Run; if it never asked, Run makes the
    // folder itself.
    if (!data)
        data = std::make_unique<TestData>();
    return *data;
}

// ---- The script ----

ScriptedPlay& ScriptedPlay::At(int frameNumber, Action action)
{
    // The frame is a lower bound. An At(10) queued behind an At(50) runs in frame 50, straight
    // after it.
    steps.push_back({Step::Kind::At, frameNumber, nullptr, std::move(action), "At(" + std::to_string(frameNumber) + ")"});
    return *this;
}

ScriptedPlay& ScriptedPlay::After(int frames, Action action)
{
    // Counts from the frame in which the previous step ran, or from 0 for the first step. After(0)
    // runs in the same frame as its predecessor.
    steps.push_back({Step::Kind::After, frames, nullptr, std::move(action), "After(" + std::to_string(frames) + ")"});
    return *this;
}

ScriptedPlay& ScriptedPlay::When(Condition condition, Action action, std::string what)
{
    steps.push_back({Step::Kind::When, 0, std::move(condition), std::move(action),
                     what.empty() ? std::string("When(...)") : "When(" + what + ")"});
    return *this;
}

ScriptedPlay& ScriptedPlay::EveryFrame(Action action)
{
    everyFrame.push_back(std::move(action));
    return *this;
}

ScriptedPlay& ScriptedPlay::AtFrameEnd(Action action)
{
    atFrameEnd.push_back(std::move(action));
    return *this;
}

// Only sets a flag that EndFrame reads, so the frame under way is still finished and recorded.
void ScriptedPlay::Stop() { stopRequested = true; }

// These run at the start of the next frame, ahead of the EveryFrame actions and the steps.
void ScriptedPlay::NextFrame(std::function<void()> action) { nextFrameActions.push_back(std::move(action)); }

// ---- The run ----

bool ScriptedPlay::Run()
{
    // A fresh start for this object's records.
    nextStep = 0;
    // The steps and the per-frame actions are kept, so a second Run plays the same script again.
    lastStepFrame = 0;
    frame = 0;
    stopRequested = false;
    loadedLabel.clear();
    loadedFile.clear();
    records.clear();
    current = FrameRecord{};
    criticalErrors.clear();
    nextFrameActions.clear();
    audioSeen = 0;

    // The environment of a headless run.
    const auto savedHome = GetEnvironment("HOME");
    const auto savedConfig = GetEnvironment("XDG_CONFIG_HOME");
    // mkdtemp overwrites the X characters in place, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/hv-play-home-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
    {
        ADD_FAILURE() << "ScriptedPlay: no temporary home";
        return false;
    }
    const std::string home = pattern;
    runHome = home;
    setenv("HOME", home.c_str(), 1);
    // If set, it would name a configuration folder outside the temporary home.
    unsetenv("XDG_CONFIG_HOME");
    // The 0 leaves a driver chosen outside in force, while the audio driver below is replaced in
    // any case.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("HV_HEADLESS", "1", 0);
    if (!options.userFiles.empty())
    {
        // HOME must already point at the temporary folder when this is looked up.
        const std::string userFolder = FileSystem::GetUserFolder();
        for (const auto& [name, text] : options.userFiles)
            std::ofstream(userFolder + name, std::ios::binary) << text;
    }
    const fs::path savedDirectory = fs::current_path();
    // Never the worktree: the program writes into its data folder.
    fs::current_path(Data().Root());
    // Read back after the change, which gives an absolute path whatever form Root() has.
    runData = fs::current_path().string();
    HoldGlLibrary();
    // SDL drops pad input while no window of the process holds the keyboard
    // focus, which an offscreen window never does.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");

    // The state a fresh process starts with: each service's whole state.
    FileSystem::ResetState();
    WindowSystem::ResetState();
    InputSystem::ResetState();
    TimeSystem::ResetState();
    DebugSystem::ResetLog();
    Input::ResetProfiles();
    ResetPlayerProfiles();
    ResetPlaythrough();
    // Set after the resets above, so that none of them can undo the settings of this run.
    TimeSystem::SetFixedFrameTime(options.frameTime);
    GraphicsSystem::SetRasterising(options.drawFrames);
    SeedRand(1);

    // What the run records.
    Messaging::SetSendObserver([this](const Message& message) {
        SentMessage sent;
        sent.frame = frame;
        sent.type = message.type;
        // Kept as a name because the object may be gone by the time the record is read; a message
        // without a target gets an empty one.
        sent.target = message.target != nullptr ? message.target->name : std::string();
        // Each payload must be read as the struct that belongs to its type. What first and second
        // mean therefore depends on type: kind and value for Logic, event and pad for Controller.
        if (message.type == MessageType::Logic)
        {
            const LogicPayload payload = ReadPayload<LogicPayload>(message);
            sent.first = payload.kind;
            sent.second = payload.value;
        }
        else if (message.type == MessageType::Controller)
        {
            const ControllerPayload payload = ReadPayload<ControllerPayload>(message);
            sent.first = payload.event;
            sent.second = payload.pad;
        }
        else if (message.type == MessageType::Input)
        {
            sent.first = ReadPayload<std::uint8_t>(message);
        }
        current.messages.push_back(sent);
    });
    // Only collected here; whether an error fails the run depends on expectCriticalError and is
    // judged at the end.
    DebugSystem::SetCriticalErrorHook([this](const std::string& text) { criticalErrors.push_back(text); });
    AudioSystem::CallLog().clear();
    AudioSystem::KeepCallLog(true);
    PlatformWindow::HoldFocus(true);
    capture = std::make_unique<Capture>();
    capture->echo = options.echoOutput;
    // rdbuf installs the new buffer and returns the old one, which is needed for the echo and for
    // putting it back.
    capture->original = std::cout.rdbuf(capture.get());

    ProgramHooks hooks;
    hooks.servicesAdded = [this](Engine& engine) {
        // The engine has just seeded from the clock.
        SeedRandom(options.seed);
        // The program's services are in the list by now, so one insertion in front and one at the
        // back enclose them.
        engine.systems.insert(engine.systems.begin(), std::make_unique<FrameStart>(*this));
        engine.AddSystem<FrameEnd>(*this);
    };
    running = true;
    // Returns only when the program has ended, normally because EndFrame cleared the engine's
    // running flag or a quit was sent.
    RunProgram(hooks);
    // From here Messages leaves out `current`, so messages sent during shutdown, after the last
    // EndFrame, are not listed.
    running = false;

    // Back to the test's own world.
    std::cout.flush();
    // Must happen before the capture is freed, by the next Run or with this object, or std::cout
    // would write into a dead buffer. The capture itself stays, so Output works after the run.
    std::cout.rdbuf(capture->original);
    PlatformWindow::HoldFocus(false);
    AudioSystem::KeepCallLog(false);
    // This hook and the observer below captured `this`, so they must not stay installed once the
    // run is over.
    DebugSystem::SetCriticalErrorHook(nullptr);
    Messaging::SetSendObserver(nullptr);
    TimeSystem::SetFixedFrameTime(0.0f);
    GraphicsSystem::SetRasterising(true);
    pads.clear();
    fs::current_path(savedDirectory);
    // The program's file service made its folders absolute in the run's
    // folder, which goes now: later tests of the process read Data/ again.
    DataFolder = "Data/";
    LevelsFolder = "Data/Levels/";
    PrefabsFolder = "Data/Prefabs/";
    AssetsFolder = "Data/Assets/";
    RestoreEnvironment("HOME", savedHome);
    RestoreEnvironment("XDG_CONFIG_HOME", savedConfig);
    // With an error_code, a removal that fails does not throw and so cannot spoil the result of
    // the run.
    std::error_code ignored;
    fs::remove_all(home, ignored);

    bool passed = true;
    if (!options.expectCriticalError)
        for (const std::string& error : criticalErrors)
        {
            ADD_FAILURE() << "critical error during the run, frame " << frame << ": " << error;
            passed = false;
        }
    if (options.expectCriticalError && criticalErrors.empty())
    {
        ADD_FAILURE() << "the run ended at frame " << frame << " without the critical error it expected";
        passed = false;
    }
    // An expected critical error ends the script where it stands.
    const bool endedByError = options.expectCriticalError && !criticalErrors.empty();
    // nextStep is the index of the first step not yet run, so a script whose steps all ran has it
    // equal to the size.
    if (nextStep < steps.size() && !endedByError)
    {
        ADD_FAILURE() << "the run ended at frame " << frame << " with step " << nextStep + 1 << " of "
                      << steps.size() << " (" << steps[nextStep].what << ") still waiting";
        passed = false;
    }
    return passed;
}

// ---- Frames ----

void ScriptedPlay::BeginFrame()
{
    // Start-up has no frame end of its own, so the first frame closes its record, as frame 0,
    // before counting on.
    if (frame == 0)
    {
        // What start-up did, up to the entry level.
        current.frame = 0;
        EndFrame();
    }
    ++frame;
    current = FrameRecord{};
    current.frame = frame;
    DropUnscriptedInput();

    std::vector<std::function<void()>> due;
    // Swapped out first: an action that calls NextFrame then adds to the emptied list, which
    // leaves this loop undisturbed and makes the addition wait for the following frame.
    due.swap(nextFrameActions);
    for (auto& action : due)
        action();
    // Run before the steps, so a step finds what these actions did in the same frame.
    for (Action& action : everyFrame)
        action(*this);
    RunDueSteps();
}

void ScriptedPlay::RunDueSteps()
{
    // Several steps can run in one frame: At(10) followed by two After(0) all run in frame 10. The
    // first step that is not due ends the loop, so no later one overtakes it.
    while (nextStep < steps.size())
    {
        Step& step = steps[nextStep];
        bool due = false;
        switch (step.kind)
        {
        case Step::Kind::At: due = frame >= step.frames; break;
        case Step::Kind::After: due = frame >= lastStepFrame + step.frames; break;
        // The previous step's input is read by this frame; its outcome only
        // shows from the next one.
        case Step::Kind::When: due = frame > lastStepFrame && step.condition(*this); break;
        }
        if (!due)
            return;
        ++nextStep;
        // The actual frame, not the one asked for, so a delayed step also delays the After behind
        // it.
        lastStepFrame = frame;
        step.action(*this);
    }
}

void ScriptedPlay::EndFrame()
{
    if (LevelManagerSystem* levels = LevelManagerSystem::Get())
    {
        // A request names its level at once; the level is in play only once
        // the switch has happened.
        if (!levels->IsSwitchPending())
        {
            loadedLabel = levels->GetCurrentLabel();
            loadedFile = levels->GetCurrentLevelFileName();
        }
    }
    // Run before the record is filled in and stored, so a Note made here still belongs to this
    // frame. Start-up is left out.
    if (frame > 0)
        for (Action& action : atFrameEnd)
            action(*this);

    current.level = loadedLabel;
    current.pendingLevel = PendingLevel();
    current.timeScale = Time::timeScale;
    current.menu = CurrentMenu();
    current.button = SelectedButton();
    current.resultCount = GameResultCount;
    TakeNewAudioCalls(current);
    if (capture)
    {
        // Only what was written since the last record: with 120 characters taken and 150 captured,
        // this frame gets the last 30.
        current.output = WithoutRunFolders(capture->text.substr(capture->taken));
        capture->taken = capture->text.size();
    }
    records.push_back(current);
    // The start-up record ends here; the tests for stopping apply from frame 1 on.
    if (frame == 0)
        return;
    // Emptied once stored, because Messages adds `current` to the records while the run lasts and
    // would otherwise list this frame twice.
    current = FrameRecord{};
    current.frame = frame + 1;

    // With framesAfterScript at 5 and the last step run in frame 40, the run ends with frame 45.
    // An empty script counts from frame 0.
    const bool scriptDone = nextStep >= steps.size() && frame >= lastStepFrame + options.framesAfterScript;
    // maxFrames bounds a script whose condition never comes true; Run then reports the step that
    // was waiting.
    if (stopRequested || scriptDone || frame >= options.maxFrames)
        if (Engine* engine = Engine::Get())
            engine->running = false;
}

void ScriptedPlay::TakeNewAudioCalls(FrameRecord& record)
{
    // audioSeen is an index into this log, and Run resets both together, so the log must not be
    // cleared while a run lasts.
    const std::vector<AudioSystem::CallRecord>& log = AudioSystem::CallLog();
    for (; audioSeen < log.size(); ++audioSeen)
        record.audio.push_back(log[audioSeen]);
}

// ---- Input ----

void ScriptedPlay::Push(const void* event)
{
    SDL_Event copy = *static_cast<const SDL_Event*>(event);
    // This mark is what lets the event survive DropUnscriptedInput; events without a window id
    // need none.
    if (Uint32* window = WindowIdOf(copy))
        *window = scriptedWindow;
    // SDL returns 0 for an event that a filter swallowed and a negative number for an error, so
    // only the error fails the test.
    if (SDL_PushEvent(&copy) < 0)
        ADD_FAILURE() << "SDL_PushEvent failed: " << SDL_GetError();
}

void ScriptedPlay::KeyDown(KeyCode key)
{
    const int scancode = ScancodeOf(key);
    if (scancode == SDL_SCANCODE_UNKNOWN)
    {
        ADD_FAILURE() << "ScriptedPlay: no keyboard key for " << KeyCodeToString(key);
        return;
    }
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    // The scancode names the physical key, while this symbol follows the current keyboard layout.
    event.key.keysym.sym = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode));
    Push(&event);
}

void ScriptedPlay::KeyUp(KeyCode key)
{
    const int scancode = ScancodeOf(key);
    if (scancode == SDL_SCANCODE_UNKNOWN)
    {
        ADD_FAILURE() << "ScriptedPlay: no keyboard key for " << KeyCodeToString(key);
        return;
    }
    SDL_Event event{};
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    event.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    event.key.keysym.sym = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode));
    Push(&event);
}

void ScriptedPlay::Tap(KeyCode key)
{
    KeyDown(key);
    // The release is sent at the start of the next frame, so the key stays down for one whole
    // frame.
    NextFrame([this, key] { KeyUp(key); });
}

void ScriptedPlay::Type(const std::string& text)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // The event's text field holds 32 bytes with its terminator, so longer text is cut; send it in
    // several calls.
    SDL_strlcpy(event.text.text, text.c_str(), sizeof(event.text.text));
    Push(&event);
}

void ScriptedPlay::PointerTo(Vector2 ui)
{
    // ui lies in a space of 1920 by 1080 with y growing upwards, while window pixels grow
    // downwards. In a window of 320 by 180, (960, 270) becomes x = 160 and y = 180 - 45 = 135.
    int width = 0;
    int height = 0;
    PlatformWindow::GetClientSize(width, height);
    const int x = static_cast<int>(std::lround(ui.x * static_cast<float>(width) / 1920.0f));
    const int y = static_cast<int>(std::lround(static_cast<float>(height) - ui.y * static_cast<float>(height) / 1080.0f));
    PointerToPixel(x, y);
}

void ScriptedPlay::PointerToPixel(int x, int y)
{
    // Remembered because button events carry a position too; MouseLeft sends this one.
    pointerX = x;
    pointerY = y;
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    Push(&event);
}

void ScriptedPlay::MouseLeft(bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = pointerX;
    event.button.y = pointerY;
    Push(&event);
}

void ScriptedPlay::Click(Vector2 ui)
{
    // Has to come before the press, which takes the position stored here.
    PointerTo(ui);
    MouseLeft(true);
    NextFrame([this] { MouseLeft(false); });
}

void ScriptedPlay::Wheel(int notches)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    // Positive values mean a turn away from the user, by SDL's convention.
    event.wheel.y = notches;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    Push(&event);
}

void ScriptedPlay::LoseFocus()
{
    // Lifts the hold that Run took for a window without real focus, before the event goes out.
    PlatformWindow::HoldFocus(false);
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(&event);
}

void ScriptedPlay::GainFocus()
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    Push(&event);
}

void ScriptedPlay::Quit()
{
    SDL_Event event{};
    // A quit carries no window id, so the filter at the frame start keeps it unmarked.
    event.type = SDL_QUIT;
    Push(&event);
}

VirtualPad& ScriptedPlay::Pad(int index)
{
    // Asking for pad 2 first plugs in 0, 1 and 2, so an index matches the order of plugging in.
    // The index must be 0 or more.
    while (static_cast<int>(pads.size()) <= index)
    {
        pads.push_back(std::make_unique<VirtualPad>());
        if (!pads.back()->Plugged())
            ADD_FAILURE() << "ScriptedPlay: no virtual pad: " << SDL_GetError();
    }
    return *pads[static_cast<std::size_t>(index)];
}

void ScriptedPlay::PadTap(int index, PadButton button)
{
    Pad(index).Press(button);
    NextFrame([this, index, button] { Pad(index).Release(button); });
}

// ---- Probes ----

std::string ScriptedPlay::LevelLabel() const { return loadedLabel; }
// Taken at the last frame end without a pending switch, so during a switch this and the label
// still name the old level.
std::string ScriptedPlay::LevelFile() const { return loadedFile; }

std::string ScriptedPlay::PendingLevel() const
{
    LevelManagerSystem* levels = LevelManagerSystem::Get();
    if (levels == nullptr || !levels->IsSwitchPending())
        return {};
    // While a switch is pending, the level service already gives the new level's label as the
    // current one.
    return levels->GetCurrentLabel();
}

std::string ScriptedPlay::CurrentMenu() const
{
    // An empty function in the probe falls back to the real menu system, separately for the menu
    // and the button.
    return menuProbe.currentMenu ? menuProbe.currentMenu() : MenuSystem::GetCurrentMenuName();
}

std::string ScriptedPlay::SelectedButton() const
{
    return menuProbe.selectedButton ? menuProbe.selectedButton() : MenuSystem::GetCurrentButtonName();
}

float ScriptedPlay::TimeScale() const { return Time::timeScale; }

GameObject* ScriptedPlay::Find(const std::string& objectName) const
{
    ObjectManager* objects = ObjectManager::Get();
    return objects != nullptr ? objects->FindObject(objectName) : nullptr;
}

const ScriptedPlay::FrameRecord* ScriptedPlay::RecordOf(int frameNumber) const
{
    // The frame under way has no record yet, so asking for it gives null, as does a frame the run
    // never reached.
    for (const FrameRecord& record : records)
        if (record.frame == frameNumber)
            return &record;
    return nullptr;
}

std::vector<ScriptedPlay::SentMessage> ScriptedPlay::Messages(std::optional<std::uint8_t> type) const
{
    std::vector<SentMessage> all;
    const auto take = [&](const FrameRecord& record) {
        for (const SentMessage& message : record.messages)
            if (!type || message.type == *type)
                all.push_back(message);
    };
    for (const FrameRecord& record : records)
        take(record);
    // Lets an action or a condition see messages sent earlier in its own frame.
    if (running)
        take(current);
    return all;
}

std::vector<int> ScriptedPlay::LogicValues() const
{
    std::vector<int> values;
    // For Logic messages, second holds the payload's value, as the observer in Run stored it.
    for (const SentMessage& message : Messages(MessageType::Logic))
        values.push_back(message.second);
    return values;
}

std::vector<AudioSystem::CallRecord> ScriptedPlay::AudioCalls() const
{
    // The log itself, so calls of the frame under way count as well.
    return AudioSystem::CallLog();
}

std::vector<std::string> ScriptedPlay::PlayedClips() const
{
    std::vector<std::string> clips;
    for (const AudioSystem::CallRecord& call : AudioSystem::CallLog())
        if (call.call == "PlaySound")
            clips.push_back(call.clip);
    return clips;
}

std::string ScriptedPlay::Output() const { return capture ? capture->text : std::string(); }

// Goes to the frame under way and shows up in that frame's line of Transcript.
void ScriptedPlay::Note(const std::string& text) { current.notes.push_back(text); }

std::string ScriptedPlay::Transcript() const
{
    std::ostringstream out;
    for (const FrameRecord& record : records)
    {
        out << "frame " << record.frame << " level=" << record.level;
        if (!record.pendingLevel.empty())
            out << " pending=" << record.pendingLevel;
        out << " scale=" << record.timeScale << " menu=" << record.menu << " button=" << record.button
            << " results=" << record.resultCount;
        for (const SentMessage& message : record.messages)
            out << " | " << TypeName(message.type) << "(" << static_cast<int>(message.type) << ") " << message.first
                << "," << message.second << (message.target.empty() ? "" : " to " + message.target);
        for (const AudioSystem::CallRecord& call : record.audio)
            out << " | " << call.call << " " << call.clip;
        for (const std::string& note : record.notes)
            out << " | note " << note;
        if (!record.output.empty())
        {
            // Works on a copy, so the record keeps its line breaks. Replacing them holds each
            // frame to one line, which lets two transcripts be compared line by line.
            std::string flat = record.output;
            for (char& c : flat)
                if (c == '\n')
                    c = '/';
            out << " | out " << flat;
        }
        out << '\n';
    }
    return out.str();
}
