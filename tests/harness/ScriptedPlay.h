#pragma once
// Scripted play: runs the whole program in-process, exactly as main() does
// (RunProgram: the window, the sixteen services, the entry level, the frame
// loop, the shutdown), and drives it like a player would, through the real
// input path. Every screen and game test builds on it.
//
// What a run sets up, every time, before the program starts:
//   - a temporary HOME (settings, logs and saves land there, removed after);
//   - SDL's offscreen video driver with software OpenGL unless SDL_VIDEODRIVER
//     is set (an Xvfb run sets x11), SDL's dummy audio driver, headless boxes
//     (a critical error is reported, never waited on);
//   - the window's focus held (a window without a window manager may be told
//     it lost a focus it never had; LoseFocus() below lets go of it);
//   - a fixed frame time (1/60 s, or Options::frameTime, e.g. 1/64 where a
//     test meets a time exactly) with no wait;
//   - frames that are not rasterised unless Options::drawFrames asks for it:
//     nearly all of a drawn run's time is the software rasteriser filling
//     pixels no test reads;
//   - the shared Mersenne-Twister seeded with Options::seed and the 15-bit
//     rand stand-in back at its first state; the document cache, the input
//     profiles, the player records and the playthrough as in a fresh process;
//   - the working directory: a temporary folder whose Data/ is the shipped
//     one with copies of its levels and prefabs, and the fixture once Data()
//     is used (see TestData.h): what the program writes there (the editor's
//     "LastSave" and "EditorLevelGame", saved levels) never reaches the
//     worktree.
//
// A script is a list of steps, run in order. Each waits for its frame (At,
// After) or for a condition (When), checked at the start of every frame
// before any service runs; its action then pushes input, which the frame
// reads: keys, text, mouse and window events go through SDL_PushEvent and
// the window's event pump, pads are SDL virtual joysticks polled by the
// input service. Input the display itself sends (a pointer entering the
// window under Xvfb) is dropped: only scripted input reaches the game.
// EveryFrame hooks run at every frame start (a bot reads the game's state
// and chooses its keys); AtFrameEnd hooks run after every service's late
// phase (look, record, Note()). Frame 0 is the start-up (entry level
// loaded), frame 1 the first frame of the loop.
//
// The run ends when an action calls Stop(), Options::framesAfterScript frames
// after the last step ran, when the program stops itself (quit, critical
// error), or at Options::maxFrames. A critical error (with its text) or steps
// still waiting at maxFrames fail the current test; Run() returns false then.
//
// Probes, valid inside actions and after the run: the level's label and file
// and a pending request, the current menu and selected button (MenuProbe),
// the time scale, the playthrough (results, count, order), the messages sent
// (every Logic, Controller and Input message with its payload), standard
// output, and the audio service's log of effect and music calls by name.
// The playthrough is process state: read GameResults, GameResultCount,
// PlaythroughOrder and PlaythroughLevelCount (gameplay/Playthrough.h)
// directly. Each frame's record (FrameRecord) keeps the probes per frame, with
// the run's temporary folders written as <data> and <home>; Transcript()
// prints every record, so two runs of one script compare line by line.
//
// Example: a fixture level whose test behaviour opens menu "A" on Space,
// then a key that closes it again.
//
//     RegisterTestBehaviour<MenuBuilder>("TestMenuBuilder");  // the test's own
//     ScriptedPlay play;
//     play.Data().WriteLevel("Fixture", {ObjectSpec("Builder").Behaviour("TestMenuBuilder")});
//     play.Data().WriteLevelOrder({{"EntryLevel", "Fixture"}});
//     play.At(3, [](ScriptedPlay& p) { p.Tap(KeyCode::Space); })
//         .When([](ScriptedPlay& p) { return p.CurrentMenu() == "A"; },
//               [](ScriptedPlay& p) { p.Tap(KeyCode::Escape); }, "menu A open")
//         .After(2, [](ScriptedPlay& p) { EXPECT_EQ(p.CurrentMenu(), ""); });
//     ASSERT_TRUE(play.Run());
//     EXPECT_EQ(play.LogicValues(), (std::vector<int>{1, 0}));
//     EXPECT_EQ(play.PlayedClips(), (std::vector<std::string>{"SFX_Pop.wav"}));
//
// Test-only behaviours for fixture levels: RegisterTestBehaviour<T>("Name")
// from the test's own file; the shipped program never knows these names.
#include "harness/TestData.h"
#include "harness/VirtualPad.h"

#include "audio/AudioSystem.h"
#include "engine/Vector2.h"
#include "platform/KeyCode.h"
#include "scene/BehaviourFactory.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class GameObject;

class ScriptedPlay
{
public:
    using Action = std::function<void(ScriptedPlay&)>;
    using Condition = std::function<bool(ScriptedPlay&)>;

    struct Options
    {
        float frameTime = 1.0f / 60.0f;
        std::uint32_t seed = 5489;
        int maxFrames = 3600;
        // Frames run after the last step before the run stops on its own.
        int framesAfterScript = 1;
        // A critical error is what the test expects: it does not fail it
        // (nor do the steps it left waiting), but its absence does.
        bool expectCriticalError = false;
        // Copies standard output to the terminal too (it is always captured).
        bool echoOutput = false;
        // Frames reach the rasteriser and the screen. Off, every frame still
        // runs whole, draw lists and animations included, but no pixel is
        // written (GraphicsSystem::SetRasterising): a play that reads pixels
        // (glReadPixels, a screenshot) turns it on.
        bool drawFrames = false;
        // Files the user folder holds before the program starts (name ->
        // text), as a user's earlier runs or own edits left them.
        std::map<std::string, std::string> userFiles;
    };

    // One message the program sent, with its payload read by type: Logic
    // {kind, value}, Controller {event, pad}, Input {mask, 0}; others {0, 0}.
    struct SentMessage
    {
        int frame = 0;
        std::uint8_t type = 0;
        std::string target; // the target object's name, empty for none
        int first = 0;
        int second = 0;
        bool operator==(const SentMessage&) const = default;
    };

    // What one frame left behind, taken after every service's late phase.
    struct FrameRecord
    {
        int frame = 0;
        std::string level;        // label of the level in play
        std::string pendingLevel; // label requested and not yet switched to
        float timeScale = 1.0f;
        std::string menu;         // the current menu, empty when none is open
        // the selected button; it outlives its menu's closing
        std::string button;
        int resultCount = 0;
        std::vector<SentMessage> messages;
        std::vector<AudioSystem::CallRecord> audio;
        std::string output;              // standard output of the frame
        std::vector<std::string> notes;  // what the test added with Note()
    };

    // How the probes see the menus: by default MenuSystem::GetCurrentMenuName
    // and GetCurrentButtonName; a test may put its own view in their place
    // (an unset part keeps the default).
    struct MenuProbe
    {
        std::function<std::string()> currentMenu;
        std::function<std::string()> selectedButton;
    };
    static void SetMenuProbe(MenuProbe probe);

    explicit ScriptedPlay(Options options);
    ScriptedPlay();
    ~ScriptedPlay();
    ScriptedPlay(const ScriptedPlay&) = delete;
    ScriptedPlay& operator=(const ScriptedPlay&) = delete;

    Options& Settings() { return options; }

    // The run's data folder in a temporary place, made on first use (at the
    // latest by Run) from the shipped Data/ (see TestData.h); the run plays
    // on it.
    TestData& Data();

    // ---- The script ----
    // At the start of frame `frame` (or at once, if the previous step ran later).
    ScriptedPlay& At(int frame, Action action);
    // `frames` frames after the previous step ran (0: the same frame).
    ScriptedPlay& After(int frames, Action action);
    // At the start of the first frame where condition holds, checked from the
    // frame after the previous step ran on. `what` names it in a failure.
    ScriptedPlay& When(Condition condition, Action action, std::string what = "");
    ScriptedPlay& EveryFrame(Action action);
    ScriptedPlay& AtFrameEnd(Action action);

    // Plays the program once with the script. False when a critical error
    // came unexpected or steps were left waiting; the test has failed then.
    bool Run();
    // Ends the run after the current frame.
    void Stop();

    // ---- Input, pushed now and read by this frame ----
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    // Down now, up at the start of the next frame: pressed for one frame.
    void Tap(KeyCode key);
    void Type(const std::string& text);
    // The pointer at a point of the 1920 x 1080 UI space (y up, origin
    // bottom-left) or at window pixels (y down, origin top-left).
    void PointerTo(Vector2 ui);
    void PointerToPixel(int x, int y);
    // The left button at the pointer's last place: down, or down now and up
    // at the next frame.
    void MouseLeft(bool down);
    void Click(Vector2 ui);
    void Wheel(int notches);
    // Lets go of the held focus and tells the window it lost it; GainFocus
    // tells it the focus came back.
    void LoseFocus();
    void GainFocus();
    // The window's close button.
    void Quit();
    // The pad plugged i-th (0..3), plugged in on first use; it takes the
    // lowest free XInput slot when the input service next looks.
    VirtualPad& Pad(int index);
    // A pad button down now and up at the start of the next frame.
    void PadTap(int index, PadButton button);
    // Runs action at the start of the next frame, before the steps.
    void NextFrame(std::function<void()> action);

    // ---- Probes ----
    int Frame() const { return frame; }
    std::string LevelLabel() const;
    std::string LevelFile() const;
    std::string PendingLevel() const;
    std::string CurrentMenu() const;
    std::string SelectedButton() const;
    float TimeScale() const;
    GameObject* Find(const std::string& objectName) const;

    const std::vector<FrameRecord>& Records() const { return records; }
    // The record of one frame (0 = start-up); null for a frame not played.
    const FrameRecord* RecordOf(int frameNumber) const;
    std::vector<SentMessage> Messages(std::optional<std::uint8_t> type = std::nullopt) const;
    // The values of the Logic messages sent, in order: 1 opened, 0 closed.
    std::vector<int> LogicValues() const;
    std::vector<AudioSystem::CallRecord> AudioCalls() const;
    // The clips played through effects, in order.
    std::vector<std::string> PlayedClips() const;
    std::string Output() const;
    const std::vector<std::string>& CriticalErrors() const { return criticalErrors; }
    // Adds a line to the current frame's record (and so to the transcript).
    void Note(const std::string& text);
    // Every frame record as text, one line per frame.
    std::string Transcript() const;

private:
    struct Step;
    class FrameStart;
    class FrameEnd;
    struct Capture;

    void BeginFrame();
    void EndFrame();
    void RunDueSteps();
    void TakeNewAudioCalls(FrameRecord& record);
    void Push(const void* event);

    Options options;
    std::unique_ptr<TestData> data;
    std::vector<Step> steps;
    std::size_t nextStep = 0;
    int lastStepFrame = 0;
    std::vector<Action> everyFrame;
    std::vector<Action> atFrameEnd;
    std::vector<std::function<void()>> nextFrameActions;
    std::vector<std::unique_ptr<VirtualPad>> pads;

    int frame = 0;
    bool stopRequested = false;
    bool running = false;
    std::string loadedLabel;
    std::string loadedFile;
    std::vector<FrameRecord> records;
    FrameRecord current;
    std::size_t audioSeen = 0;
    std::unique_ptr<Capture> capture;
    std::vector<std::string> criticalErrors;
    int pointerX = 0;
    int pointerY = 0;
};

// Makes T loadable from fixture levels and prefabs under name, for the
// life of the test binary.
template <typename T>
void RegisterTestBehaviour(const std::string& name)
{
    BehaviourFactory::RegisterExtra(name, [](GameObject* object) -> ScriptableBehaviour* {
        return object->AddBehaviour<T>();
    });
}
