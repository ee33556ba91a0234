#pragma once
#include "engine/Vector2.h"
#include "platform/InputSystem.h"
#include "platform/PadSource.h"

#include <string>

class InputProfile;

struct GamepadButton
{
    KeyState state = KeyState::Up;
    float value = 0.0f; // 1 or 0 for buttons, 0..1 for triggers
};

// One of the two controller records: the XInput slot it holds, the last
// state read, and the buttons, triggers and sticks made from it.
class Gamepad
{
public:
    // Takes the first slot 0..3 that answers and no record holds; false
    // when none does.
    bool Connect();
    // A lost record takes its own slot back when a pad answers there again,
    // else the first free slot that answers; true when connected.
    bool Reconnect();
    // Re-reads the held slot; a slot that stops answering loses the pad.
    void Poll();
    // Polls, then updates sticks, triggers and buttons; without force only
    // an assigned, connected pad is updated.
    void Update(bool force);

    // Queries by control name: the names of GamepadControlNames plus
    // "Horizontal_L", "Vertical_L", "Horizontal_R", "Vertical_R" for GetAxis.
    float GetAxis(const std::string& control) const;
    bool GetKey(const std::string& control) const;
    bool GetKeyDown(const std::string& control) const;

    // The held slot stopped answering: the slot is released (userIndex kept)
    // and the pad reads as untouched, sticks centred as well as buttons up,
    // because menus keep reading the record after it is lost.
    void Disconnect();
    // Frees the record: no longer assigned, no owner.
    void Release();

    int userIndex = -1; // slot held; -1 before the first connection, kept when the pad is lost
    bool connected = false;
    bool assigned = false;
    bool hadInput = false; // some button or trigger went down; never cleared
    XInputState state;
    InputProfile* owner = nullptr;
    // Entry i belongs to KeyCode 4096 + i; 14 and 15 are unused, 16 and 17
    // are the left and right triggers.
    GamepadButton buttons[18];
    Vector2 leftStick;
    Vector2 rightStick;
};

// The two records, and which slots some record holds.
extern Gamepad gamepads[2];
extern bool claimedPads[4];
