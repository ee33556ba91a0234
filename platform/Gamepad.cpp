/*
 * Claims physical pad slots for the two gamepads and turns raw pad reads into stick values and
 * button states. Connect or Reconnect picks a slot, and Update then polls it and advances the
 * buttons that GetAxis, GetKey and GetKeyDown read by control name. The gamepads share
 * claimedPads, so one does not take a slot the other holds. Button states count updates, so Update
 * belongs once in a frame, before the queries.
 */
#include "platform/Gamepad.h"

#include "platform/KeyCode.h"

#include <cmath>
#include <iostream>

Gamepad gamepads[2];
// Indexed by pad slot without a bounds check, so PadSource::SlotCount must not exceed its length.
bool claimedPads[4] = {false, false, false, false};

namespace
{
// Indexes into buttons; they must equal the triggers' key code offsets from GAMEPAD_A, because
// GetAxis compares them with EntryOf's result.
constexpr int TriggerLeft = 16;
constexpr int TriggerRight = 17;

Vector2 Stick(std::int16_t x, std::int16_t y)
{
    // Radial dead zone; the values beyond it are not rescaled.
    const float fx = static_cast<float>(x);
    // Converted before squaring: two axes at -32768 would sum to 2^31, which overflows a 32-bit
    // int.
    const float fy = static_cast<float>(y);
    // The length decides, not the single axis: (6000, 6000) has length 8485 and passes as about
    // 0.18 on both axes, while (8192, 0) still gives zero.
    if (std::sqrt(fx * fx + fy * fy) > 8192.0f)
        return Vector2(fx / 32767.0f, fy / 32767.0f);
    return Vector2();
}

// Held down for three updates and then let go, a button reads Pressed, Held, Held, Released, Up.
// The input flags are raised on the first two of these and are not cleared here.
void Advance(GamepadButton& button, bool down, bool& hadInput)
{
    if (down)
    {
        if (button.state != KeyState::Held)
        {
            button.state = button.state == KeyState::Pressed ? KeyState::Held : KeyState::Pressed;
            hadInput = true;
            anyInput = true;
        }
    }
    else
    {
        button.state = (button.state == KeyState::Pressed || button.state == KeyState::Held) ? KeyState::Released
                                                                                               : KeyState::Up;
    }
}

// The button entry of a named control, or -1 when the name is not one.
int EntryOf(const std::string& control)
{
    const auto& names = GamepadControlNames();
    const auto found = names.find(control);
    if (found == names.end())
        return -1;
    return static_cast<int>(found->second) - static_cast<int>(KeyCode::GAMEPAD_A);
}

void ReportInvalid(const std::string& control)
{
    std::cout << "Looking up invalid gamepad key: " << control << std::endl;
}
}

bool Gamepad::Connect()
{
    for (int index = 0; index < PadSource::SlotCount; ++index)
    {
        state = XInputState{};
        if (PadSource::GetState(index, state) && !claimedPads[index])
        {
            userIndex = index;
            connected = true;
            claimedPads[index] = true;
            return true;
        }
    }
    // The loop may have read a pad that the other gamepad holds; its input must not stay behind in
    // this one.
    state = XInputState{};
    return false;
}

// Tries the previous slot first, which Disconnect leaves in userIndex, so a replugged pad returns
// to the same gamepad unless its slot has been claimed meanwhile.
bool Gamepad::Reconnect()
{
    if (connected)
        return true;
    if (userIndex >= 0 && userIndex < PadSource::SlotCount && !claimedPads[userIndex])
    {
        state = XInputState{};
        if (PadSource::GetState(userIndex, state))
        {
            connected = true;
            claimedPads[userIndex] = true;
            return true;
        }
    }
    return Connect();
}

void Gamepad::Poll()
{
    // One read serves as both the connection probe and the state: a slot
    // that does not answer leaves the state all zero. Before the first
    // connection there is no slot to read.
    state = XInputState{};
    const bool answered = userIndex >= 0 && PadSource::GetState(userIndex, state);
    // The reverse does not happen here: a pad that answers again stays unconnected until Reconnect
    // or Connect claims it.
    if (connected && !answered)
        Disconnect();
}

void Gamepad::Update(bool force)
{
    Poll();
    // Tested after Poll, so a lost pad gives up its slot even while unassigned.
    if (!force && (!assigned || !connected))
        return;
    leftStick = Stick(state.thumbLX, state.thumbLY);
    rightStick = Stick(state.thumbRX, state.thumbRY);

    buttons[TriggerLeft].value = static_cast<float>(state.leftTrigger) / 255.0f;
    buttons[TriggerRight].value = static_cast<float>(state.rightTrigger) / 255.0f;
    // Any pull counts as down, even a raw 1 of 255.
    Advance(buttons[TriggerLeft], buttons[TriggerLeft].value > 0.0f, hadInput);
    Advance(buttons[TriggerRight], buttons[TriggerRight].value > 0.0f, hadInput);

    // A, B, X, Y, d-pad left, right, up, down, shoulders, back, start, thumbs.
    static constexpr std::uint16_t bits[] = {0x1000, 0x2000, 0x4000, 0x8000, 0x0004, 0x0008, 0x0001,
                                             0x0002, 0x0100, 0x0200, 0x0020, 0x0010, 0x0040, 0x0080};
    for (const std::uint16_t bit : bits)
    {
        // The offset is used unchecked, so a bit added to the list needs a key code within the
        // range of buttons.
        const int entry = static_cast<int>(GamepadButtonToKeyCode(bit)) - static_cast<int>(KeyCode::GAMEPAD_A);
        const bool down = (state.buttons & bit) != 0;
        buttons[entry].value = down ? 1.0f : 0.0f;
        Advance(buttons[entry], down, hadInput);
    }
}

float Gamepad::GetAxis(const std::string& control) const
{
    if (control == "Horizontal_L")
        return leftStick.x;
    if (control == "Vertical_L")
        return leftStick.y;
    if (control == "Horizontal_R")
        return rightStick.x;
    if (control == "Vertical_R")
        return rightStick.y;
    const int entry = EntryOf(control);
    if (entry < 0)
    {
        ReportInvalid(control);
        return 0.0f;
    }
    if (entry == TriggerLeft || entry == TriggerRight)
        return buttons[entry].value;
    return buttons[entry].value > 0.0f ? 1.0f : 0.0f;
}

bool Gamepad::GetKey(const std::string& control) const
{
    const int entry = EntryOf(control);
    if (entry < 0)
    {
        ReportInvalid(control);
        return false;
    }
    const KeyState s = buttons[entry].state;
    return (s == KeyState::Pressed || s == KeyState::Held) && windowInputEnabled;
}

bool Gamepad::GetKeyDown(const std::string& control) const
{
    const int entry = EntryOf(control);
    if (entry < 0)
    {
        ReportInvalid(control);
        return false;
    }
    return buttons[entry].state == KeyState::Pressed && windowInputEnabled;
}

void Gamepad::Disconnect()
{
    for (GamepadButton& button : buttons)
        button = GamepadButton{};
    leftStick = Vector2();
    rightStick = Vector2();
    connected = false;
    if (userIndex >= 0 && userIndex < PadSource::SlotCount)
        claimedPads[userIndex] = false;
}

// Leaves the connection and the slot claim in place; Disconnect does the opposite, keeping the
// assignment.
void Gamepad::Release()
{
    assigned = false;
    owner = nullptr;
}
