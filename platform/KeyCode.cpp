/*
 * Translates key codes to and from other forms: code to text, XInput button bit to code, and pad
 * control name to code. The tables are function-local statics, so a table is built on the first
 * call that needs it and then shared by reference until the program ends. KeyCodeNames is the base
 * list; KeyCodeToString derives its own lookup map from it, so a code missing from that list has
 * no printable name.
 */
#include "platform/KeyCode.h"

const std::vector<std::pair<KeyCode, const char*>>& KeyCodeNames()
{
    using K = KeyCode;
    // The strings are literals, so the pointers handed out stay valid for the whole run. A new
    // KeyCode needs a row here, placed by its numeric value to keep the order the header promises.
    static const std::vector<std::pair<KeyCode, const char*>> names = {
        {K::NO_CODE, "NO_CODE"},
        {K::Mouse0, "Mouse0"}, {K::Mouse1, "Mouse1"}, {K::Mouse2, "Mouse2"},
        {K::MouseX1, "MouseX1"}, {K::MouseX2, "MouseX2"},
        {K::Backspace, "Backspace"}, {K::Tab, "Tab"}, {K::Return, "Return"},
        {K::Shift, "Shift"}, {K::Ctrl, "Ctrl"}, {K::Alt, "Alt"}, {K::Pause, "Pause"}, {K::CapsLock, "CapsLock"},
        {K::Escape, "Escape"}, {K::Space, "Space"},
        {K::PageUp, "PageUp"}, {K::PageDown, "PageDown"}, {K::End, "End"}, {K::Home, "Home"},
        {K::LeftArrow, "LeftArrow"}, {K::UpArrow, "UpArrow"}, {K::RightArrow, "RightArrow"},
        {K::DownArrow, "DownArrow"},
        {K::PrintScreen, "PrintScreen"}, {K::Insert, "Insert"}, {K::Delete, "Delete"},
        {K::Alpha0, "Alpha0"}, {K::Alpha1, "Alpha1"}, {K::Alpha2, "Alpha2"}, {K::Alpha3, "Alpha3"},
        {K::Alpha4, "Alpha4"}, {K::Alpha5, "Alpha5"}, {K::Alpha6, "Alpha6"}, {K::Alpha7, "Alpha7"},
        {K::Alpha8, "Alpha8"}, {K::Alpha9, "Alpha9"},
        {K::A, "A"}, {K::B, "B"}, {K::C, "C"}, {K::D, "D"}, {K::E, "E"}, {K::F, "F"}, {K::G, "G"},
        {K::H, "H"}, {K::I, "I"}, {K::J, "J"}, {K::K, "K"}, {K::L, "L"}, {K::M, "M"}, {K::N, "N"},
        {K::O, "O"}, {K::P, "P"}, {K::Q, "Q"}, {K::R, "R"}, {K::S, "S"}, {K::T, "T"}, {K::U, "U"},
        {K::V, "V"}, {K::W, "W"}, {K::X, "X"}, {K::Y, "Y"}, {K::Z, "Z"},
        {K::LeftWindows, "LeftWindows"}, {K::RightWindows, "RightWindows"},
        {K::Applications, "Applications"}, {K::Sleep, "Sleep"},
        {K::Numpad0, "Numpad0"}, {K::Numpad1, "Numpad1"}, {K::Numpad2, "Numpad2"}, {K::Numpad3, "Numpad3"},
        {K::Numpad4, "Numpad4"}, {K::Numpad5, "Numpad5"}, {K::Numpad6, "Numpad6"}, {K::Numpad7, "Numpad7"},
        {K::Numpad8, "Numpad8"}, {K::Numpad9, "Numpad9"},
        {K::KeypadMultiply, "KeypadMultiply"}, {K::KeypadPlus, "KeypadPlus"}, {K::KeypadSlash, "KeypadSlash"},
        {K::KeypadMinus, "KeypadMinus"}, {K::KeypadPeriod, "KeypadPeriod"}, {K::KeypadDivide, "KeypadDivide"},
        {K::F1, "F1"}, {K::F2, "F2"}, {K::F3, "F3"}, {K::F4, "F4"}, {K::F5, "F5"}, {K::F6, "F6"},
        {K::F7, "F7"}, {K::F8, "F8"}, {K::F9, "F9"}, {K::F10, "F10"}, {K::F11, "F11"}, {K::F12, "F12"},
        {K::NumLock, "NumLock"}, {K::ScrollLock, "ScrollLock"},
        {K::LeftShift, "LeftShift"}, {K::RightShift, "RightShift"},
        {K::LeftControl, "LeftControl"}, {K::RightControl, "RightControl"},
        {K::Colon, "Colon"}, {K::Equals, "Equals"}, {K::Comma, "Comma"}, {K::Minus, "Minus"},
        {K::Period, "Period"}, {K::ForwardSlash, "ForwardSlash"}, {K::BackQuote, "BackQuote"},
        {K::LeftBracket, "LeftBracket"}, {K::BackSlash, "BackSlash"}, {K::RightBracket, "RightBracket"},
        {K::Quote, "Quote"},
        {K::GAMEPAD_A, "GAMEPAD_A"}, {K::GAMEPAD_B, "GAMEPAD_B"}, {K::GAMEPAD_X, "GAMEPAD_X"},
        {K::GAMEPAD_Y, "GAMEPAD_Y"},
        {K::GP_DPAD_L, "GP_DPAD_L"}, {K::GP_DPAD_R, "GP_DPAD_R"}, {K::GP_DPAD_UP, "GP_DPAD_UP"},
        {K::GP_DPAD_DOWN, "GP_DPAD_DOWN"},
        {K::GP_L_SHOULDER, "GP_L_SHOULDER"}, {K::GP_R_SHOULDER, "GP_R_SHOULDER"},
        {K::GP_BACK, "GP_BACK"}, {K::GP_START, "GP_START"},
        {K::GP_L_THUMB, "GP_L_THUMB"}, {K::GP_R_THUMB, "GP_R_THUMB"},
        {K::GP_L_TRIGGER, "GP_L_TRIGGER"}, {K::GP_R_TRIGGER, "GP_R_TRIGGER"},
    };
    return names;
}

// Looks the value up rather than indexing by it, because the codes have gaps: 9 gives
// "KeyCode::Tab", while 7 has no row and gives "No key". NO_CODE does have a row, so 0 gives
// "KeyCode::NO_CODE" and not "No key".
std::string KeyCodeToString(KeyCode code)
{
    // The lambda runs once, on the first call, so the prefixed strings are not put together again
    // at later lookups.
    static const std::map<KeyCode, std::string> byCode = [] {
        std::map<KeyCode, std::string> table;
        // emplace keeps the entry already there, so if two rows ever shared a code, the earlier
        // name would win.
        for (const auto& [key, name] : KeyCodeNames())
            table.emplace(key, std::string("KeyCode::") + name);
        return table;
    }();
    const auto found = byCode.find(code);
    return found == byCode.end() ? "No key" : found->second;
}

// Matches the whole value, not the bits inside it. A caller holding a mask must pass one bit at a
// time: 0x0010 gives GP_START, but 0x1010 (Start and A together) falls through to NO_CODE.
KeyCode GamepadButtonToKeyCode(std::uint16_t button)
{
    // The bits and the codes run in different orders, so no shift or offset can replace the
    // switch: bit 0x0001 is GP_DPAD_UP, code 4102, while bit 0x0004 is GP_DPAD_L, code 4100. The
    // triggers have no case because XInputState carries them as separate bytes.
    switch (button)
    {
    case 0x0001: return KeyCode::GP_DPAD_UP;
    case 0x0002: return KeyCode::GP_DPAD_DOWN;
    case 0x0004: return KeyCode::GP_DPAD_L;
    case 0x0008: return KeyCode::GP_DPAD_R;
    case 0x0010: return KeyCode::GP_START;
    case 0x0020: return KeyCode::GP_BACK;
    case 0x0040: return KeyCode::GP_L_THUMB;
    case 0x0080: return KeyCode::GP_R_THUMB;
    case 0x0100: return KeyCode::GP_L_SHOULDER;
    case 0x0200: return KeyCode::GP_R_SHOULDER;
    case 0x1000: return KeyCode::GAMEPAD_A;
    case 0x2000: return KeyCode::GAMEPAD_B;
    case 0x4000: return KeyCode::GAMEPAD_X;
    case 0x8000: return KeyCode::GAMEPAD_Y;
    // 0, combined bits and the unassigned 0x0400 and 0x0800 end here.
    default: return KeyCode::NO_CODE;
    }
}

const std::map<std::string, KeyCode>& GamepadControlNames()
{
    // The action names go by the place of the face button, so "ActionDown" is A and "ActionUp" is
    // Y. "Pause" means the pad's Start button, not the keyboard's KeyCode::Pause. Lookups are
    // case-sensitive, and iteration follows the names alphabetically, not the order written here.
    static const std::map<std::string, KeyCode> names = {
        {"Up", KeyCode::GP_DPAD_UP},
        {"Down", KeyCode::GP_DPAD_DOWN},
        {"Left", KeyCode::GP_DPAD_L},
        {"Right", KeyCode::GP_DPAD_R},
        {"LeftThumbstick", KeyCode::GP_L_THUMB},
        {"RightThumbstick", KeyCode::GP_R_THUMB},
        {"LeftTrigger", KeyCode::GP_L_TRIGGER},
        {"RightTrigger", KeyCode::GP_R_TRIGGER},
        {"Pause", KeyCode::GP_START},
        {"ActionUp", KeyCode::GAMEPAD_Y},
        {"ActionDown", KeyCode::GAMEPAD_A},
        {"ActionLeft", KeyCode::GAMEPAD_X},
        {"ActionRight", KeyCode::GAMEPAD_B},
    };
    return names;
}
