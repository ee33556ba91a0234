/*
 * Checks the main window end to end: its settings file, full screen switching, focus messages,
 * closing, typed text and the cursor. The tests feed SDL events through the fixture's Frame call
 * and then look at the window itself, at globals such as fullscreen and focused, or at the saved
 * Window.xml. Much of this state is static and outlives a test, so tests that install hooks, fill
 * the text queue or change the clock put them back before they end.
 */
#include "InputTestSupport.h"

#include "graphics/GraphicsSystem.h"
#include "engine/TimeSystem.h"

#include <tinyxml2.h>

using WindowTest = PlatformTest;

namespace
{
// Compared as exact text, so indentation, line breaks and the final newline count: a change in how
// End formats the file must be made here too.
const char* const writtenWindowed = "<Window>\n    <Resolution Width=\"1280\" Height=\"720\"/>\n"
                                    "    <Fullscreen>false</Fullscreen>\n</Window>\n";
}

TEST_F(WindowTest, FirstStartCopiesTheShippedSettingsAndOpensAtThatSize)
{
    EXPECT_EQ(ReadFile(UserFile("Window.xml")), ReadFile("Data/Configurations/Window.xml"));
    int width = 0;
    int height = 0;
    PlatformWindow::GetClientSize(width, height);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);
    EXPECT_EQ(windowWidth, 1280);
    EXPECT_STREQ(SDL_GetWindowTitle(PlatformWindow::Handle()), "Hotel Vellmoor!");
    EXPECT_FALSE(PlatformWindow::IsFullscreen());
    EXPECT_EQ(windows->GetName(), "WindowSystem");

    // End rewrites the copied file in the program's own layout, even though no setting has
    // changed.
    windows->End();
    EXPECT_EQ(ReadFile(UserFile("Window.xml")), writtenWindowed);
}

TEST_F(WindowTest, SettingsFilesOfEveryShape)
{
    // Each dimension falls back on its own: a lone Width of 1024 keeps the default height and
    // gives 1024 x 720. Where both are bad, only one of the two log lines is checked.
    const struct
    {
        const char* name;
        const char* text; // null: no user file at all
        int width, height;
        bool fullscreen;
        const char* logged = nullptr; // text the log line of bad data holds
    } cases[] = {
        {"user copy", "<Window><Resolution Width=\"800\" Height=\"600\"/><Fullscreen>1</Fullscreen></Window>", 800,
         600, true},
        {"any root name", "<Settings><Resolution Width=\"640\" Height=\"480\"/></Settings>", 640, 480, false},
        {"fullscreen yes", "<Window><Resolution Width=\"800\" Height=\"600\"/><Fullscreen>yes</Fullscreen></Window>",
         800, 600, false},
        {"zero and negative sizes", "<Window><Resolution Width=\"0\" Height=\"-5\"/></Window>", 1280, 720, false,
         "ignoring Height -5"},
        {"sizes no window can take", "<Window><Resolution Width=\"100000\" Height=\"16385\"/></Window>", 1280, 720,
         false, "ignoring Width 100000"},
        {"sizes that are not decimal numbers", "<Window><Resolution Width=\"0x400\" Height=\"600px\"/></Window>",
         1280, 720, false, "ignoring Width \"0x400\""},
        {"one size missing", "<Window><Resolution Width=\"1024\"/></Window>", 1024, 720, false},
        {"no elements", "<Window/>", 1280, 720, false},
        {"empty", "", 1280, 720, false, "Window.xml\" is unreadable"},
        {"malformed", "<Window><Resolution Width=", 1280, 720, false, "Window.xml\" is unreadable"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Torn down from the dependent objects to the home folder, then rebuilt the other way
        // round. The user file must be written before CreateMainWindow, which reads it. Input is
        // not made again, so no frames can be run inside this loop.
        input.reset();
        windows.reset();
        PlatformWindow::Destroy();
        files.reset();
        home.reset();
        home = std::make_unique<TemporaryHome>();
        files = std::make_unique<FileSystem>();
        WriteFile(UserFile("Window.xml"), c.text);
        // The capture ends before the ASSERT, so a failed start cannot leave standard output
        // redirected for later tests.
        testing::internal::CaptureStdout();
        const bool created = WindowSystem::CreateMainWindow();
        const std::string output = testing::internal::GetCapturedStdout();
        ASSERT_TRUE(created);
        // A null here means the output goes unchecked, not that it must be empty.
        if (c.logged != nullptr)
        {
            EXPECT_NE(output.find(c.logged), std::string::npos) << output;
        }
        windows = std::make_unique<WindowSystem>();
        EXPECT_EQ(windowWidth, c.width);
        EXPECT_EQ(windowHeight, c.height);
        EXPECT_EQ(fullscreen, c.fullscreen);
        int width = 0;
        int height = 0;
        PlatformWindow::GetClientSize(width, height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        // Whatever was read, shutdown writes a sound file.
        windows->End();
        tinyxml2::XMLDocument written;
        ASSERT_EQ(written.LoadFile(UserFile("Window.xml").c_str()), tinyxml2::XML_SUCCESS);
        const tinyxml2::XMLElement* resolution = written.RootElement()->FirstChildElement("Resolution");
        ASSERT_NE(resolution, nullptr);
        EXPECT_EQ(resolution->IntAttribute("Width"), c.width);
        EXPECT_EQ(resolution->IntAttribute("Height"), c.height);
        EXPECT_STREQ(written.RootElement()->FirstChildElement("Fullscreen")->GetText(),
                     c.fullscreen ? "true" : "false");
    }
}

TEST_F(WindowTest, F11SwitchesFullScreenAndTheChoiceIsSaved)
{
    // The switch is checked before input's LateUpdate, which the test then calls itself to finish
    // the frame.
    Frame({KeyEvent(SDL_SCANCODE_F11, true)}, false);
    EXPECT_TRUE(fullscreen);
    EXPECT_TRUE(PlatformWindow::IsFullscreen());
    input->LateUpdate();
    Frame({KeyEvent(SDL_SCANCODE_F11, false)}); // holding or releasing does not switch back
    Frame();
    EXPECT_TRUE(fullscreen);
    windows->End();
    EXPECT_NE(ReadFile(UserFile("Window.xml")).find("<Fullscreen>true</Fullscreen>"), std::string::npos);

    // End saved the settings but left the window open, so a new press can still switch it back,
    // and the client area must return to its earlier size.
    Frame({KeyEvent(SDL_SCANCODE_F11, true)});
    EXPECT_FALSE(fullscreen);
    EXPECT_FALSE(PlatformWindow::IsFullscreen());
    int width = 0;
    int height = 0;
    PlatformWindow::GetClientSize(width, height);
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);

    // Without input enabled F11 does nothing.
    windowInputEnabled = false;
    // The key is still down from the last press. The release makes the second event a fresh press,
    // so only the disabled input can be what stops the switch.
    Frame({KeyEvent(SDL_SCANCODE_F11, false), KeyEvent(SDL_SCANCODE_F11, true)});
    EXPECT_FALSE(fullscreen);
}

TEST_F(WindowTest, FocusLossAndReturnSendOneMessageEach)
{
    // Idle frames come first to show that a steady state announces nothing. The extra frames after
    // each change show that its message is not repeated.
    Frame();
    Frame();
    EXPECT_TRUE(controllerEvents.empty());
    Frame({FocusEvent(false)});
    Frame();
    Frame();
    ASSERT_EQ(controllerEvents.size(), 1u);
    EXPECT_EQ(controllerEvents[0].event, 1);
    EXPECT_FALSE(focused);
    Frame({FocusEvent(true)});
    Frame();
    Frame();
    ASSERT_EQ(controllerEvents.size(), 2u);
    EXPECT_EQ(controllerEvents[1].event, 2);
    EXPECT_TRUE(focused);
}

// The window tells whoever registered: a focus loss goes to the focus hook
// unless the editing query holds it back; a focus return goes to nobody.
TEST_F(WindowTest, AFocusLossCallsTheRegisteredHookUnlessEditing)
{
    // The hooks hold references to these locals, so they must be cleared before the test returns.
    int losses = 0;
    bool editing = false;
    WindowSystem::SetFocusLostHook([&] { ++losses; });
    WindowSystem::SetEditingQuery([&] { return editing; });
    Frame({FocusEvent(false)});
    Frame();
    Frame({FocusEvent(true)});
    Frame();
    EXPECT_EQ(losses, 1);
    editing = true;
    Frame({FocusEvent(false)});
    Frame();
    Frame({FocusEvent(true)});
    Frame();
    EXPECT_EQ(losses, 1) << "while editing there is no pause to open";
    WindowSystem::SetFocusLostHook({});
    WindowSystem::SetEditingQuery({});
    Frame({FocusEvent(false)});
    Frame();
    EXPECT_EQ(losses, 1);
    // Three losses and two returns make five messages, including the loss during editing and the
    // one after the hooks were removed.
    ASSERT_EQ(controllerEvents.size(), 5u) << "every change of focus is announced, hooks or not";
}

TEST_F(WindowTest, QuitAndWindowCloseStopTheEngine)
{
    Engine engine;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Frame({quit});
    EXPECT_FALSE(engine.running);
    // Set back to true, or the second check would pass on the result of the first.
    engine.running = true;
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    Frame({close});
    EXPECT_FALSE(engine.running);
}

TEST_F(WindowTest, TypedCharactersQueueForTheEditor)
{
    // The queue is shared static state: emptied first so that only this event's characters are
    // compared.
    WindowSystem::TypedCharacters().clear();
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The bytes are UTF-8 sequences of one to four bytes. C3 A9 gives 0x03 shifted left by 6 plus
    // 0x29, which is 0xE9; E2 82 AC gives 0x2000 + 0x80 + 0x2C = 0x20AC. The four-byte character
    // is dropped, not split or replaced.
    std::strcpy(text.text.text, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"); // a, e-acute, euro, one beyond 65535
    Frame({text});
    EXPECT_EQ(WindowSystem::TypedCharacters(), (std::vector<unsigned>{'a', 0xE9, 0x20AC}));
    WindowSystem::TypedCharacters().clear();
}

TEST_F(WindowTest, CursorShowsOnMovementAndClicksReturnToIdle)
{
    std::vector<std::string> played;
    bool active = false;
    Vector2 placed;
    // The factory and its hooks refer to this test's locals, which is why it is unset at the end.
    WindowSystem::SetCursorFactory([&] {
        CursorHooks hooks;
        hooks.play = [&](const std::string& name) { played.push_back(name); };
        hooks.setActive = [&](bool on) { active = on; };
        hooks.setPosition = [&](const Vector2& at) { placed = at; };
        WindowSystem::AttachCursor(hooks, Vector2(3.0f, -4.0f));
    });
    WindowSystem::CreateCursor();
    Time::frameTime = 1.0f / 60.0f;
    Time::scaledFrameTime = 0.0f; // paused throughout: the cursor counts raw time
    cursorTimer = 0.0f;

    // Pixel (640, 360) is the middle of a 1280 x 720 window, so it maps to (0, 0) and only the
    // attached offset (3, -4) remains.
    Frame({MotionEvent(640, 360)});
    Frame();
    EXPECT_TRUE(cursorVisible);
    EXPECT_TRUE(active);
    EXPECT_EQ(placed, Vector2(3.0f, -4.0f)); // the window's centre is the UI origin

    // Press and release each play Click once, the held frame adds nothing, and Idle follows one
    // frame after the release.
    Frame({ButtonEvent(SDL_BUTTON_LEFT, true, 640, 360)});
    EXPECT_EQ(played, (std::vector<std::string>{"Click"}));
    Frame(); // held
    Frame({ButtonEvent(SDL_BUTTON_LEFT, false, 640, 360)});
    EXPECT_EQ(played, (std::vector<std::string>{"Click", "Click"}));
    Frame();
    EXPECT_EQ(played, (std::vector<std::string>{"Click", "Click", "Idle"}));

    // 1.5 s of raw time hides it, also while the game is paused.
    Time::frameTime = 0.5f;
    // Four frames of 0.5 s make 2 s, past the limit; with scaled time at zero, a timer counting
    // that would never get there.
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_FALSE(cursorVisible);
    EXPECT_FALSE(active);

    // After the reset the old hooks must not be called: the same kind of movement that showed the
    // cursor earlier now leaves active false.
    windows->ResetSystem(); // the level switch takes the object with it
    Frame({MotionEvent(10, 10)});
    Frame();
    EXPECT_FALSE(active);
    WindowSystem::SetCursorFactory(nullptr);
    Time::frameTime = 0.0f;
    Time::scaledFrameTime = 0.0f;
}
