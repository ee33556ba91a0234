// The GUI back end's platform side: its time step, and keys, characters and
// the mouse arriving as pushed SDL events through the window's event pump.
#include "editor/ImGuiBackend.h"
#include "engine/TimeSystem.h"
#include "platform/InputTestSupport.h"

#include <imgui.h>

#include <cmath>

// Tests the time step as a plain function, then sends made-up SDL events through the window's pump
// and reads what arrives in ImGuiIO. Keys come in through the window's key hook, while typed
// characters wait in a WindowSystem list until BeginImGuiFrame drains it. Most fixture tests go
// through GuiFrame, which keeps the order the services need: early update, pump, clock, GUI frame,
// late update. Time and the character list are static, so tests share them and have to leave them
// usable.
TEST(ImGuiFrameStep, IsTheScaledTimeDifferenceOrARawStepWhenThatIsNotPositive)
{
    struct Case
    {
        const char* name;
        double previous;
        double now;
        // The unscaled step, used when now minus previous is not positive.
        float raw;
        float step;
    };
    // A previous time of 0 marks the first frame: the difference of 4 seconds is ignored and a
    // sixtieth is used. A running frame gives 2.025 - 2.0 = 0.025. With no difference and a raw
    // step of 0, a sixtieth is again the last resort.
    const Case cases[] = {
        {"first frame", 0.0, 4.0, 1.0f / 30.0f, 1.0f / 60.0f},
        {"a running frame", 2.0, 2.025, 1.0f / 60.0f, 0.025f},
        {"time scale 0", 3.0, 3.0, 1.0f / 30.0f, 1.0f / 30.0f},
        {"time going back", 3.0, 2.5, 1.0f / 60.0f, 1.0f / 60.0f},
        {"paused with no raw time either", 3.0, 3.0, 0.0f, 1.0f / 60.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The function moves its previous time on through a reference, so it gets a copy of the
        // constant table's value.
        double previous = c.previous;
        EXPECT_NEAR(ImGuiFrameStep(c.now, previous, c.raw), c.step, 1e-6f);
        // Holds even when time went back: after 3.0 to 2.5 the next difference counts from 2.5,
        // and not from a moment the clock has yet to reach again.
        EXPECT_EQ(previous, c.now);
    }
}

namespace
{
// The window and input services with a GUI context fed by the back end
// through the window's key hook.
class ImGuiBackendTest : public PlatformTest
{
protected:
    void SetUp() override
    {
        PlatformTest::SetUp();
        ImGui::CreateContext();
        InitImGuiBackend();
        // Hooked up only once the GUI context exists, because the fed keys are stored in that
        // context. TearDown unhooks first for the same reason.
        WindowSystem::SetKeyHook(FeedImGuiKeyEvent);
        Time::frameTime = 1.0f / 60.0f;
        Time::totalScaledTime = 0.0;
    }
    void TearDown() override
    {
        WindowSystem::SetKeyHook({});
        // The list is static; characters left in it would be typed into the next test's GUI.
        WindowSystem::TypedCharacters().clear();
        InvalidateImGuiDeviceObjects();
        ImGui::DestroyContext();
        PlatformTest::TearDown();
    }

    // The events through the pump, then one GUI frame begun and ended; the
    // wheel is read inside the frame, since ending it consumes the wheel.
    void GuiFrame(std::vector<SDL_Event> events = {})
    {
        input->EarlyUpdate();
        Pump(std::move(events));
        // Moves by the scaled step, so with timeScale at 0 the clock stands still, as in a paused
        // game.
        Time::totalScaledTime += Time::frameTime * Time::timeScale;
        BeginImGuiFrame();
        wheel = io().MouseWheel;
        // Nothing is drawn here, so the frame is ended without Render.
        ImGui::EndFrame();
        input->LateUpdate();
    }

    static SDL_Event Text(const char* utf8)
    {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        // The event holds a fixed-size buffer; snprintf cuts longer text to fit and keeps it
        // terminated.
        std::snprintf(event.text.text, sizeof event.text.text, "%s", utf8);
        return event;
    }

    static SDL_Event Wheel(int notches)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.y = notches;
        return event;
    }

    ImGuiIO& io() { return ImGui::GetIO(); }
    float wheel = 0.0f;
};
}

TEST_F(ImGuiBackendTest, KeysAndModifiersFollowTheKeyTable)
{
    struct Case
    {
        const char* name;
        SDL_Scancode code;
        // The index into KeysDown. Left and right variants of a modifier share one index.
        int virtualKey;
        // Pointer to the flag that must follow the key, or null for a key that is no modifier.
        bool ImGuiIO::*modifier;
    };
    const Case cases[] = {
        {"a letter", SDL_SCANCODE_A, 65, nullptr},
        {"an arrow", SDL_SCANCODE_LEFT, 37, nullptr},
        {"left Control", SDL_SCANCODE_LCTRL, 17, &ImGuiIO::KeyCtrl},
        {"right Control", SDL_SCANCODE_RCTRL, 17, &ImGuiIO::KeyCtrl},
        {"left Shift", SDL_SCANCODE_LSHIFT, 16, &ImGuiIO::KeyShift},
        {"right Shift", SDL_SCANCODE_RSHIFT, 16, &ImGuiIO::KeyShift},
        {"left Alt", SDL_SCANCODE_LALT, 18, &ImGuiIO::KeyAlt},
        {"right Alt", SDL_SCANCODE_RALT, 18, &ImGuiIO::KeyAlt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GuiFrame({KeyEvent(c.code, true)});
        EXPECT_TRUE(io().KeysDown[c.virtualKey]);
        if (c.modifier != nullptr)
        {
            EXPECT_TRUE(io().*c.modifier);
        }
        // A frame without events: beginning it must not clear keys that are still held.
        GuiFrame();
        EXPECT_TRUE(io().KeysDown[c.virtualKey]) << "a held key stays down";
        GuiFrame({KeyEvent(c.code, false)});
        EXPECT_FALSE(io().KeysDown[c.virtualKey]);
        // With no modifier left over, the next case starts from a clean keyboard.
        EXPECT_FALSE(io().KeyCtrl || io().KeyShift || io().KeyAlt);
    }
}

TEST_F(ImGuiBackendTest, NoKeyReachesTheGuiWhileInputIsOff)
{
    windowInputEnabled = false;
    GuiFrame({KeyEvent(SDL_SCANCODE_A, true), KeyEvent(SDL_SCANCODE_LCTRL, true)});
    EXPECT_FALSE(io().KeysDown[65]);
    EXPECT_FALSE(io().KeyCtrl);
}

TEST_F(ImGuiBackendTest, LosingTheFocusLetsGoOfEveryKey)
{
    GuiFrame({KeyEvent(SDL_SCANCODE_A, true), KeyEvent(SDL_SCANCODE_LSHIFT, true)});
    ASSERT_TRUE(io().KeysDown[65]);
    ASSERT_TRUE(io().KeyShift);
    // The window notices the loss at its next update.
    GuiFrame({FocusEvent(false)});
    // The loss was pumped in the frame before; this second frame is where the keys must have been
    // let go.
    GuiFrame();
    EXPECT_FALSE(io().KeysDown[65]);
    EXPECT_FALSE(io().KeysDown[16]);
    EXPECT_FALSE(io().KeyShift);
    // Gives the focus back and releases both keys, so nothing stays held when the test ends.
    GuiFrame({FocusEvent(true), KeyEvent(SDL_SCANCODE_A, false), KeyEvent(SDL_SCANCODE_LSHIFT, false)});
}

TEST_F(ImGuiBackendTest, TypedCharactersReachTheGuiWithoutCode65535)
{
    // Put straight into the list, ahead of the typed text, so the filter is tested apart from
    // SDL's text events.
    WindowSystem::TypedCharacters().push_back(65535);
    input->EarlyUpdate();
    // Three lengths of UTF-8: one byte for 'a', C3 A9 for E9 and E2 98 BA for 263A.
    Pump({Text("a\xC3\xA9\xE2\x98\xBA")});
    Time::totalScaledTime += Time::frameTime;
    BeginImGuiFrame();
    const ImVector<ImWchar>& queue = io().InputQueueCharacters;
    // Copied between the frame's begin and end, because ending the frame empties the queue. That
    // is also why GuiFrame is not used here.
    const std::vector<ImWchar> seen(queue.begin(), queue.end());
    EXPECT_EQ(seen, (std::vector<ImWchar>{'a', 0xE9, 0x263A}));
    EXPECT_TRUE(WindowSystem::TypedCharacters().empty());
    ImGui::EndFrame();
}

TEST_F(ImGuiBackendTest, TheMouseComesFromThePointerRecords)
{
    GuiFrame({MotionEvent(123, 45)});
    EXPECT_EQ(io().MousePos.x, 123.0f);
    EXPECT_EQ(io().MousePos.y, 45.0f);
    GuiFrame({ButtonEvent(SDL_BUTTON_LEFT, true, 123, 45), ButtonEvent(SDL_BUTTON_RIGHT, true, 123, 45)});
    EXPECT_TRUE(io().MouseDown[0]);
    EXPECT_TRUE(io().MouseDown[1]);
    EXPECT_FALSE(io().MouseDown[2]);
    GuiFrame();
    EXPECT_TRUE(io().MouseDown[0]) << "held";
    GuiFrame({ButtonEvent(SDL_BUTTON_LEFT, false, 123, 45), ButtonEvent(SDL_BUTTON_RIGHT, false, 123, 45)});
    EXPECT_FALSE(io().MouseDown[0]);
    GuiFrame({Wheel(1)});
    // A notch counts as 120 units, and 50 units make one GUI wheel step: 120 / 50 = 2.4.
    EXPECT_FLOAT_EQ(wheel, 120.0f / 50.0f);
    GuiFrame({Wheel(-1)});
    EXPECT_FLOAT_EQ(wheel, -120.0f / 50.0f);
}

TEST_F(ImGuiBackendTest, APressAndReleaseInOneFrameAreShownInTurn)
{
    // The GUI frames that follow the frame of the events, each showing one
    // state: a press within one frame lasts one GUI frame, then its release.
    struct Case
    {
        const char* name;
        bool heldBefore;
        std::vector<SDL_Event> events;
        // The button's state in successive GUI frames, starting with the one that received the
        // events. Two clicks in one frame show as a single press, so the second is not replayed
        // later.
        std::vector<bool> shown;
    };
    const Case cases[] = {
        {"a click within one frame", false,
         {ButtonEvent(SDL_BUTTON_LEFT, true), ButtonEvent(SDL_BUTTON_LEFT, false)},
         {true, false, false}},
        {"a release and a new press within one frame", true,
         {ButtonEvent(SDL_BUTTON_LEFT, false), ButtonEvent(SDL_BUTTON_LEFT, true)},
         {false, true, true}},
        {"two clicks within one frame", false,
         {ButtonEvent(SDL_BUTTON_LEFT, true), ButtonEvent(SDL_BUTTON_LEFT, false),
          ButtonEvent(SDL_BUTTON_LEFT, true), ButtonEvent(SDL_BUTTON_LEFT, false)},
         {true, false, false}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.heldBefore)
        {
            GuiFrame({ButtonEvent(SDL_BUTTON_LEFT, true)});
            ASSERT_TRUE(io().MouseDown[0]);
        }
        std::vector<bool> shown;
        GuiFrame(c.events);
        shown.push_back(io().MouseDown[0]);
        for (std::size_t i = 1; i < c.shown.size(); ++i)
        {
            GuiFrame();
            shown.push_back(io().MouseDown[0]);
        }
        EXPECT_EQ(shown, c.shown);
        // Lets go of the button, with an empty frame after it, so the next case starts with the
        // button up and no change waiting.
        GuiFrame({ButtonEvent(SDL_BUTTON_LEFT, false)});
        GuiFrame();
    }

    // A key tapped within one frame: down for one GUI frame, then up.
    GuiFrame({KeyEvent(SDL_SCANCODE_BACKSPACE, true), KeyEvent(SDL_SCANCODE_BACKSPACE, false)});
    EXPECT_TRUE(io().KeysDown[8]);
    GuiFrame();
    EXPECT_FALSE(io().KeysDown[8]);
}

TEST_F(ImGuiBackendTest, TheFirstStepIsASixtiethAndAPauseStillSteps)
{
    // The clock starts far from 0, yet the first step must be a sixtieth and not the ten seconds
    // gone by.
    Time::totalScaledTime = 10.0;
    GuiFrame();
    EXPECT_NEAR(io().DeltaTime, 1.0f / 60.0f, 1e-6f);
    Time::timeScale = 0.0f;
    // The stopped clock gives a difference of 0, so this raw step must appear instead. ImGui
    // asserts that the step is positive after its first frame.
    Time::frameTime = 1.0f / 30.0f;
    GuiFrame();
    EXPECT_NEAR(io().DeltaTime, 1.0f / 30.0f, 1e-6f);
    // SetUp does not set the static time scale, so a 0 left here would pause the tests that
    // follow.
    Time::timeScale = 1.0f;
}

TEST_F(ImGuiBackendTest, ClipboardAndSettingsFileAreOff)
{
    // A null name keeps ImGui from reading or writing its settings file.
    EXPECT_EQ(io().IniFilename, nullptr);
    ImGui::SetClipboardText("copied");
    EXPECT_STREQ(ImGui::GetClipboardText(), "");
    // The flag lets ImGui put more than 64K vertices in one list by giving its commands a vertex
    // offset.
    EXPECT_NE(io().BackendFlags & ImGuiBackendFlags_RendererHasVtxOffset, 0);
}
