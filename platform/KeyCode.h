#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Every key and button a player can bind. Keyboard keys and mouse buttons
// keep their Windows virtual-key values, so a code below 256 indexes the key
// table directly and the codes stored in "Inputs.xml" keep their meaning;
// gamepad buttons are 4096 + their index in a pad's button array.
enum class KeyCode : int
{
    NO_CODE = 0,
    Mouse0 = 1, Mouse1 = 2, Mouse2 = 4, MouseX1 = 5, MouseX2 = 6,
    Backspace = 8, Tab = 9, Return = 13,
    Shift = 16, Ctrl = 17, Alt = 18, Pause = 19, CapsLock = 20,
    Escape = 27, Space = 32,
    PageUp = 33, PageDown, End, Home, LeftArrow, UpArrow, RightArrow, DownArrow,
    PrintScreen = 44, Insert = 45, Delete = 46,
    Alpha0 = 48, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    A = 65, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    LeftWindows = 91, RightWindows = 92, Applications = 93, Sleep = 95,
    Numpad0 = 96, Numpad1, Numpad2, Numpad3, Numpad4, Numpad5, Numpad6, Numpad7, Numpad8, Numpad9,
    KeypadMultiply = 106, KeypadPlus, KeypadSlash, KeypadMinus, KeypadPeriod, KeypadDivide,
    F1 = 112, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    NumLock = 144, ScrollLock = 145,
    LeftShift = 160, RightShift = 161, LeftControl = 162, RightControl = 163,
    Colon = 186, Equals, Comma, Minus, Period, ForwardSlash, BackQuote,
    LeftBracket = 219, BackSlash, RightBracket, Quote,
    GAMEPAD_A = 4096, GAMEPAD_B, GAMEPAD_X, GAMEPAD_Y,
    GP_DPAD_L = 4100, GP_DPAD_R, GP_DPAD_UP, GP_DPAD_DOWN,
    GP_L_SHOULDER = 4104, GP_R_SHOULDER,
    GP_BACK = 4106, GP_START,
    GP_L_THUMB = 4108, GP_R_THUMB,
    GP_L_TRIGGER = 4112, GP_R_TRIGGER,
};

// Keys the program reads for itself whatever the players' maps say: Space
// (the menus' own confirm), F11 (full screen), F12 (the frame rate) and Left
// Ctrl (the debug chords). No player action may be bound to one: a press
// would do two things at once.
constexpr bool IsReservedKey(KeyCode code)
{
    return code == KeyCode::Space || code == KeyCode::F11 || code == KeyCode::F12 ||
           code == KeyCode::LeftControl;
}

// "KeyCode::" + the code's name, or "No key" for a value without one.
std::string KeyCodeToString(KeyCode code);

// The code of one XInput button bit (0x0001 d-pad up ... 0x8000 Y);
// KeyCode::NO_CODE for any other value.
KeyCode GamepadButtonToKeyCode(std::uint16_t button);

// The named controls a pad answers to ("Up", "ActionDown", "Pause" ...).
const std::map<std::string, KeyCode>& GamepadControlNames();

// Every named code with its name (without the "KeyCode::" prefix), in
// ascending code order.
const std::vector<std::pair<KeyCode, const char*>>& KeyCodeNames();
