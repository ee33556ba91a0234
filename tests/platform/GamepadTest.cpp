#include "InputTestSupport.h"

#include "platform/Gamepad.h"
#include "platform/InputProfile.h"

#include <iostream>
#include <sstream>

namespace
{
// A controller plugged in through SDL's virtual joysticks: button index =
// SDL_CONTROLLER_BUTTON_*, axis index = SDL_CONTROLLER_AXIS_*.
class VirtualPad
{
public:
    VirtualPad()
    {
        // Our own hold on the joystick subsystem keeps the virtual devices
        // alive across the input service's start and stop.
        SDL_InitSubSystem(SDL_INIT_JOYSTICK);
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test Pad";
        const int device = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(device, 0) << SDL_GetError();
        joystick = SDL_JoystickOpen(device);
        EXPECT_NE(joystick, nullptr) << SDL_GetError();
        id = SDL_JoystickInstanceID(joystick);
        Trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
        Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    }
    ~VirtualPad()
    {
        Unplug();
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }

    // A virtual trigger spans the whole axis range; value is what the
    // controller reports, 0..32767.
    void Trigger(SDL_GameControllerAxis axis, int value)
    {
        SDL_JoystickSetVirtualAxis(joystick, axis, static_cast<Sint16>(value * 2 - 32768));
    }

    void Button(SDL_GameControllerButton button, bool down) { SDL_JoystickSetVirtualButton(joystick, button, down); }
    void Axis(SDL_GameControllerAxis axis, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick, axis, value); }

    void Unplug()
    {
        if (joystick == nullptr)
            return;
        for (int device = 0; device < SDL_NumJoysticks(); ++device)
            if (SDL_JoystickGetDeviceInstanceID(device) == id)
                SDL_JoystickDetachVirtual(device);
        SDL_JoystickClose(joystick);
        joystick = nullptr;
    }

private:
    SDL_Joystick* joystick = nullptr;
    SDL_JoystickID id = -1;
};
}

class Gamepads : public PlatformTest
{
protected:
    void SetUp() override
    {
        createWindow = false;
        PlatformTest::SetUp();
    }
};

TEST_F(Gamepads, PadsOnSlotsZeroAndTwoAreClaimedWithoutClashing)
{
    VirtualPad first;
    VirtualPad middle;
    VirtualPad third;
    Frame();        // the pads take slots 0, 1 and 2
    middle.Unplug(); // slot 1 empties; the others keep theirs
    Frame();

    Gamepad* a = InputSystem::ClaimGamepad();
    Gamepad* b = InputSystem::ClaimGamepad();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->userIndex, 0);
    EXPECT_EQ(b->userIndex, 2);
    EXPECT_TRUE(claimedPads[0]);
    EXPECT_FALSE(claimedPads[1]);
    EXPECT_TRUE(claimedPads[2]);
    EXPECT_EQ(InputSystem::ClaimGamepad(), nullptr);
    EXPECT_EQ(InputSystem::CountFreeGamepads(), 0);

    // A pad plugged in later takes the lowest free slot.
    VirtualPad late;
    Frame();
    Gamepad probe;
    EXPECT_TRUE(probe.Connect());
    EXPECT_EQ(probe.userIndex, 1);
    claimedPads[1] = false;
}

TEST_F(Gamepads, SticksTriggersAndButtonStates)
{
    VirtualPad pad;
    InputProfile* profile = Input::GetProfile(0);
    profile->ToggleDevice();
    ASSERT_TRUE(profile->IsGamepad());
    Gamepad& record = *profile->GetGamepad();
    EXPECT_EQ(record.owner, profile);

    struct StickCase
    {
        Sint16 x, y;
        float expectX, expectY;
    };
    const StickCase sticks[] = {
        {8000, 0, 0.0f, 0.0f},         // inside the radial dead zone
        {5800, 5800, 5800 / 32767.0f, -5800 / 32767.0f}, // radius 8202: outside, not rescaled; y flips up
        {32767, 0, 1.0f, 0.0f},
        {0, -32768, 0.0f, 1.0f},       // SDL's full up clamps to XInput's 32767
    };
    for (const StickCase& c : sticks)
    {
        pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, c.x);
        pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, c.y);
        Frame();
        EXPECT_NEAR(profile->GetAxis("Horizontal_L"), c.expectX, 1e-4f) << c.x << "," << c.y;
        EXPECT_NEAR(profile->GetAxis("Vertical_L"), c.expectY, 1e-4f) << c.x << "," << c.y;
    }

    // The smallest trigger value SDL reports above zero makes the trigger Pressed.
    pad.Trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 129);
    Frame();
    EXPECT_EQ(record.buttons[16].state, KeyState::Pressed);
    EXPECT_NEAR(profile->GetAxis("LeftTrigger"), 1.0f / 255.0f, 1e-6f);
    EXPECT_TRUE(profile->GetKeyDown("LeftTrigger"));
    EXPECT_TRUE(anyInput);
    pad.Trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    Frame();
    EXPECT_EQ(record.buttons[16].state, KeyState::Held);
    EXPECT_FLOAT_EQ(profile->GetAxis("LeftTrigger"), 1.0f);

    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    Frame();
    EXPECT_TRUE(profile->GetKeyDown("ActionDown"));
    EXPECT_FLOAT_EQ(profile->GetAxis("ActionDown"), 1.0f);
    Frame();
    EXPECT_TRUE(profile->GetKey("ActionDown"));
    EXPECT_FALSE(profile->GetKeyDown("ActionDown"));
    pad.Button(SDL_CONTROLLER_BUTTON_A, false);
    Frame();
    EXPECT_EQ(record.buttons[0].state, KeyState::Released);
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    Frame();
    EXPECT_EQ(record.buttons[0].state, KeyState::Pressed);

    windowInputEnabled = false;
    EXPECT_FALSE(profile->GetKey("ActionDown"));
    EXPECT_TRUE(record.hadInput);
    // Every d-pad direction and face button lands on its own code's entry.
    pad.Button(SDL_CONTROLLER_BUTTON_DPAD_UP, true);
    pad.Button(SDL_CONTROLLER_BUTTON_Y, true);
    Frame();
    EXPECT_EQ(record.buttons[static_cast<int>(KeyCode::GP_DPAD_UP) - 4096].state, KeyState::Pressed);
    EXPECT_EQ(record.buttons[static_cast<int>(KeyCode::GAMEPAD_Y) - 4096].state, KeyState::Pressed);
}

TEST_F(Gamepads, UnplugSendsOneMessageAndFallsBackToTheKeyboard)
{
    VirtualPad spare;
    VirtualPad pad;
    InputProfile* p0 = Input::GetProfile(0);
    InputProfile* p1 = Input::GetProfile(1);
    p0->ToggleDevice();
    p1->ToggleDevice();
    ASSERT_TRUE(p1->IsGamepad());
    Gamepad& lost = *p1->GetGamepad();
    EXPECT_EQ(lost.userIndex, 1);
    // Unplugged while held: stick pushed left, A down.
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, -32768);
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    Frame();
    EXPECT_TRUE(controllerEvents.empty());
    ASSERT_LT(lost.GetAxis("Horizontal_L"), -0.9f);

    pad.Unplug();
    Frame();
    ASSERT_EQ(controllerEvents.size(), 1u);
    EXPECT_EQ(controllerEvents[0].event, 0);
    EXPECT_EQ(controllerEvents[0].pad, 1);
    EXPECT_FALSE(p1->IsGamepad());
    EXPECT_TRUE(p0->IsGamepad());
    // The menus still read the lost record: it must read as let go, not as
    // the stick and button held at the moment of the unplugging.
    EXPECT_EQ(lost.GetAxis("Horizontal_L"), 0.0f);
    EXPECT_EQ(lost.GetAxis("ActionDown"), 0.0f);
    EXPECT_EQ(lost.buttons[0].state, KeyState::Up);
    EXPECT_FALSE(lost.connected);
    EXPECT_TRUE(lost.assigned);
    EXPECT_FALSE(claimedPads[1]);
    Frame();
    Frame();
    EXPECT_EQ(controllerEvents.size(), 1u);

    // The player goes on with its keyboard map.
    Frame({KeyEvent(SDL_SCANCODE_UP, true)}, false);
    EXPECT_TRUE(p1->GetKeyDown("Up"));
    input->LateUpdate();
}

TEST_F(Gamepads, ReleasingAProfileFreesItsPad)
{
    VirtualPad pad;
    InputProfile* profile = Input::GetProfile(0);
    profile->ToggleDevice();
    ASSERT_TRUE(profile->IsGamepad());
    EXPECT_EQ(InputSystem::CountFreeGamepads(), 0);
    Input::ReleaseProfile(profile);
    EXPECT_EQ(InputSystem::CountFreeGamepads(), 1);
    InputProfile* again = Input::GetProfile(1);
    again->ToggleDevice();
    EXPECT_TRUE(again->IsGamepad());
    again->ToggleDevice();
    EXPECT_FALSE(again->IsGamepad());
    EXPECT_EQ(again->GetGamepad(), nullptr);
    EXPECT_EQ(InputSystem::CountFreeGamepads(), 1);
}

TEST_F(Gamepads, SearchWatchesFreePadsOnlyWhileOn)
{
    VirtualPad pad;
    pad.Button(SDL_CONTROLLER_BUTTON_START, true);
    Frame();
    EXPECT_FALSE(gamepads[0].connected);
    gamepadSearch = true;
    Frame({}, false);
    EXPECT_TRUE(gamepads[0].connected);
    EXPECT_TRUE(gamepads[0].GetKeyDown("Pause"));
    EXPECT_TRUE(anyInput);
    input->LateUpdate();
    input->ResetSystem();
    EXPECT_FALSE(gamepadSearch);
    // hadInput is sticky, so every later frame counts as having input.
    Frame();
    EXPECT_TRUE(anyInput);
}

TEST_F(Gamepads, FreePadsFoundBySearchKeepBeingReadAfterIt)
{
    // Player 2 confirms "Keyboard" with a pad's A: the search ends while A is
    // down and the stick pushed, and nobody claims the pad.
    VirtualPad pad;
    gamepadSearch = true;
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    Frame();
    ASSERT_TRUE(gamepads[0].connected);
    ASSERT_FALSE(gamepads[0].assigned);
    ASSERT_EQ(gamepads[0].buttons[0].state, KeyState::Pressed);
    gamepadSearch = false;
    pad.Button(SDL_CONTROLLER_BUTTON_A, false);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    for (int frame = 0; frame < 120; ++frame)
        Frame();
    EXPECT_FALSE(gamepads[0].GetKeyDown("ActionDown"));
    EXPECT_FALSE(gamepads[0].GetKey("ActionDown"));
    EXPECT_EQ(gamepads[0].GetAxis("Horizontal_L"), 0.0f);
    EXPECT_EQ(gamepads[0].GetAxis("Vertical_L"), 0.0f);

    // A press outside the search still reaches the menus once.
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    Frame();
    EXPECT_TRUE(gamepads[0].GetKeyDown("ActionDown"));
    Frame();
    EXPECT_FALSE(gamepads[0].GetKeyDown("ActionDown"));

    // Lost while free and held: it reads let go, and is not looked for again
    // until the next search.
    pad.Unplug();
    Frame();
    EXPECT_FALSE(gamepads[0].connected);
    EXPECT_FALSE(gamepads[0].GetKey("ActionDown"));
    EXPECT_FALSE(claimedPads[0]);
    VirtualPad again;
    Frame();
    EXPECT_FALSE(gamepads[0].connected);
}

TEST_F(Gamepads, UnknownControlNamesReportAndAnswerNeutral)
{
    Gamepad pad;
    for (int i = 0; i < 2; ++i)
    {
        const std::string out = CaptureStdout([&] {
            EXPECT_EQ(pad.GetAxis("Jump"), 0.0f);
            EXPECT_FALSE(pad.GetKey("Jump"));
            EXPECT_FALSE(pad.GetKeyDown("Horizontal_L"));
        });
        EXPECT_EQ(out, "Looking up invalid gamepad key: Jump\nLooking up invalid gamepad key: Jump\n"
                       "Looking up invalid gamepad key: Horizontal_L\n");
    }
    EXPECT_EQ(GamepadControlNames().count("Jump"), 0u);
}
