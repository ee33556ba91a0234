/*
 * Follows keyboard and mouse events from the SDL queue to the global key table, lastKey, mouse
 * position and wheel, and to the Input queries over them. A key goes from Up to Pressed, becomes
 * Held at LateUpdate, then Released on letting go and Up after the next LateUpdate. The fixture
 * tests send SDL events through Frame and Pump; the last two build the services themselves, and
 * one of them passes raw records straight to the static handlers.
 */
#include "InputTestSupport.h"

namespace
{
KeyState Entry(int index) { return keyStates[index]; }
}

using KeyboardMouse = PlatformTest;

TEST_F(KeyboardMouse, KeyPressHoldReleaseAcrossFrames)
{
    Frame({KeyEvent(SDL_SCANCODE_A, true)}, false);
    EXPECT_EQ(Entry('A'), KeyState::Pressed);
    EXPECT_TRUE(anyInput);
    EXPECT_EQ(lastKey, 'A');
    input->LateUpdate();
    EXPECT_EQ(lastKey, 0);

    // Auto-repeat changes nothing but anyInput.
    Frame({KeyEvent(SDL_SCANCODE_A, true, true)}, false);
    // A repeat must not turn Held back into Pressed, or one long press would count as several.
    EXPECT_EQ(Entry('A'), KeyState::Held);
    EXPECT_TRUE(anyInput);
    input->LateUpdate();

    Frame({KeyEvent(SDL_SCANCODE_A, false)}, false);
    EXPECT_EQ(Entry('A'), KeyState::Released);
    input->LateUpdate();
    EXPECT_EQ(Entry('A'), KeyState::Up);

    // Down and up within one frame ends the frame Released; down again is Pressed.
    Frame({KeyEvent(SDL_SCANCODE_B, true), KeyEvent(SDL_SCANCODE_B, false)}, false);
    EXPECT_EQ(Entry('B'), KeyState::Released);
    // Pump alone keeps this in the same frame, so Released turns straight to Pressed without
    // passing Up.
    Pump({KeyEvent(SDL_SCANCODE_B, true)});
    EXPECT_EQ(Entry('B'), KeyState::Pressed);
}

TEST_F(KeyboardMouse, ModifiersTellLeftFromRight)
{
    // Shift and Ctrl have an entry per side, 160 to 163, and the neutral entries 16 and 17 stay
    // Up. Both Alt keys share 18.
    const std::pair<SDL_Scancode, int> cases[] = {
        {SDL_SCANCODE_LSHIFT, 160}, {SDL_SCANCODE_RSHIFT, 161}, {SDL_SCANCODE_LCTRL, 162},
        {SDL_SCANCODE_RCTRL, 163},  {SDL_SCANCODE_LALT, 18},    {SDL_SCANCODE_RALT, 18},
    };
    for (const auto& [scancode, entry] : cases)
    {
        Frame({KeyEvent(scancode, true)}, false);
        EXPECT_EQ(Entry(entry), KeyState::Pressed) << SDL_GetScancodeName(scancode);
        EXPECT_EQ(lastKey, entry);
        EXPECT_EQ(Entry(16), KeyState::Up);
        EXPECT_EQ(Entry(17), KeyState::Up);
        // Release plus LateUpdate brings the entry to Up, so no modifier stays down for the next
        // row.
        Pump({KeyEvent(scancode, false)});
        input->LateUpdate();
        EXPECT_EQ(Entry(entry), KeyState::Up);
    }
}

TEST_F(KeyboardMouse, PauseKeyChangesNoEntryButSetsLastKey)
{
    Frame({KeyEvent(SDL_SCANCODE_PAUSE, true)}, false);
    EXPECT_EQ(Entry(19), KeyState::Up);
    EXPECT_EQ(lastKey, 19);
}

TEST_F(KeyboardMouse, QueriesHonourInputEnabled)
{
    Frame({KeyEvent(SDL_SCANCODE_W, true)}, false);
    windowInputEnabled = false;
    EXPECT_TRUE(Input::IsKeyDown(KeyCode::W)); // Pressed reads as down regardless
    EXPECT_FALSE(Input::IsKeyTriggered(KeyCode::W));
    // Turns Pressed into Held without a new event. The state is kept while input is disabled, so W
    // reads as down again once the flag returns.
    input->LateUpdate();
    EXPECT_FALSE(Input::IsKeyDown(KeyCode::W)); // Held needs input enabled
    windowInputEnabled = true;
    EXPECT_TRUE(Input::IsKeyDown(KeyCode::W));
    Frame({KeyEvent(SDL_SCANCODE_W, false)}, false);
    EXPECT_TRUE(Input::IsKeyReleased(KeyCode::W));
    windowInputEnabled = false;
    EXPECT_FALSE(Input::IsKeyReleased(KeyCode::W));
    // Codes beyond the key table read as up instead of reading past it.
    EXPECT_FALSE(Input::IsKeyDown(KeyCode::GAMEPAD_A));
    EXPECT_EQ(Input::GetKeyState(static_cast<KeyCode>(-5)), KeyState::Up);
}

TEST_F(KeyboardMouse, MouseButtonsAndPosition)
{
    int width = 0;
    int height = 0;
    PlatformWindow::GetClientSize(width, height);
    ASSERT_GT(width, 0);

    Frame({ButtonEvent(SDL_BUTTON_LEFT, true, width / 2, height / 2)}, false);
    EXPECT_EQ(Entry(1), KeyState::Pressed);
    EXPECT_TRUE(Input::IsMouseLeftTriggered());
    EXPECT_TRUE(anyInput);
    // The centre of the client area reads (960, 540), so the position is scaled to a fixed space
    // rather than given in window pixels.
    EXPECT_NEAR(mousePosition.x, 960.0f, 0.01f);
    EXPECT_NEAR(mousePosition.y, 540.0f, 0.01f);
    EXPECT_FLOAT_EQ(cursorTimer, 1.5f);
    input->LateUpdate();

    const std::pair<Uint8, int> buttons[] = {
        {SDL_BUTTON_RIGHT, 2}, {SDL_BUTTON_MIDDLE, 4}, {SDL_BUTTON_X1, 5}, {SDL_BUTTON_X2, 6}};
    for (const auto& [button, entry] : buttons)
    {
        Frame({ButtonEvent(button, true)}, false);
        EXPECT_EQ(Entry(entry), KeyState::Pressed) << entry;
        EXPECT_EQ(Entry(1), KeyState::Held) << "the left button stays as it was";
        Pump({ButtonEvent(button, false)});
        EXPECT_EQ(Entry(entry), KeyState::Released);
        input->LateUpdate();
    }

    // The bottom-left corner is (0, 0) and does not restart the cursor timer.
    cursorTimer = 0.0f;
    // SDL counts y downwards, so y equal to height is the bottom edge, which reads as 0.
    Frame({MotionEvent(0, height)});
    EXPECT_EQ(mousePosition, Vector2(0.0f, 0.0f));
    EXPECT_EQ(cursorTimer, 0.0f);
}

TEST_F(KeyboardMouse, WheelSurvivesALaterMotionInTheSameFrame)
{
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = -2;
    Frame({wheel, MotionEvent(5, 5)}, false);
    // Two notches at 120 each: -2 * 120 = -240. The motion carries no wheel and must not clear it.
    EXPECT_EQ(mouseWheel, -240);
    input->LateUpdate();
    EXPECT_EQ(mouseWheel, 0);
}

TEST(KeyboardRecords, SimultaneousTransitionsInOneRecordChangeNothing)
{
    // Declared in the order they are built elsewhere, so they are destroyed in reverse and the
    // folder goes last.
    TemporaryHome home;
    FileSystem files;
    InputSystem input;
    RawMouse record;
    record.clientWidth = 100;
    record.clientHeight = 100;
    record.buttonFlags = RawMouseButtons::LeftDown | RawMouseButtons::RightDown;
    InputSystem::HandleRawMouse(record);
    EXPECT_EQ(keyStates[static_cast<int>(KeyCode::Mouse0)], KeyState::Up);
    EXPECT_EQ(keyStates[static_cast<int>(KeyCode::Mouse1)], KeyState::Up);
    // A zero-sized client area leaves the position alone.
    mousePosition = Vector2(3.0f, 4.0f);
    // A zero width alone is enough; the height is still 100.
    record.clientWidth = 0;
    record.buttonFlags = 0;
    InputSystem::HandleRawMouse(record);
    EXPECT_EQ(mousePosition, Vector2(3.0f, 4.0f));
    // A virtual key beyond the table only sets lastKey.
    RawKeyboard key;
    key.virtualKey = 300;
    InputSystem::HandleRawKeyboard(key);
    EXPECT_EQ(lastKey, 300);
}

TEST(KeyboardRecords, SecondInputSystemIsFatal)
{
    TemporaryHome home;
    FileSystem files;
    InputSystem input;
    try
    {
        InputSystem second;
        FAIL() << "a second instance must be refused";
    }
    catch (const std::exception& e)
    {
        EXPECT_EQ(std::string(e.what()).rfind("Error: InputSystem instantiated multiple times", 0), 0u);
    }
    // The refused second instance must not replace or clear the registered first one.
    EXPECT_EQ(InputSystem::Get(), &input);
}
