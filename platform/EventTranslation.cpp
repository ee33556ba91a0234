/*
 * Rewrites SDL keyboard and mouse events as raw-input style records. A key event is looked up in
 * one table, indexed by SDL scancode and built on first use, which supplies the virtual key, make
 * code and side flag; the event type then adds the break flag. A pointer event fills a fresh
 * record and updates a remembered position, which wheel records reuse, so events have to be passed
 * in the order they arrive. Both converters answer false for events they do not translate.
 */
#include "platform/EventTranslation.h"

#include <SDL.h>

#include <algorithm>
#include <array>

namespace
{
struct KeyEntry
{
    // 0 marks a scancode without a table row, which the lookups report as no key, so a real key
    // must never be given 0.
    std::uint32_t virtualKey = 0;
    std::uint16_t makeCode = 0;
    std::uint16_t flags = 0; // E0 or E1 as the raw record of that key carries it
};

// Indexed by SDL scancode. Make codes are carried where the key rules read
// them (Shift, Ctrl, Alt); the E0 flag tells right Ctrl and Alt from left.
const std::array<KeyEntry, SDL_NUM_SCANCODES>& KeyTable()
{
    static const std::array<KeyEntry, SDL_NUM_SCANCODES> table = [] {
        std::array<KeyEntry, SDL_NUM_SCANCODES> t{};
        // These loops rely on SDL numbering the scancodes in unbroken runs: A to Z, 1 to 9 and
        // keypad 1 to 9. SDL places 0 after 9 in both digit rows, so the zeros are set apart. With
        // i = 2, SDL_SCANCODE_C gets 'A' + 2 = 'C'.
        for (int i = 0; i < 26; ++i)
            t[SDL_SCANCODE_A + i].virtualKey = 'A' + i;
        for (int i = 0; i < 9; ++i)
            t[SDL_SCANCODE_1 + i].virtualKey = '1' + i;
        t[SDL_SCANCODE_0].virtualKey = '0';
        for (int i = 0; i < 12; ++i)
            t[SDL_SCANCODE_F1 + i].virtualKey = 0x70 + i;
        // F13 needs its own loop because its scancode does not follow F12's, although the virtual
        // keys do: F12 is 0x70 + 11 = 0x7B and F13 is 0x7C.
        for (int i = 0; i < 12; ++i)
            t[SDL_SCANCODE_F13 + i].virtualKey = 0x7C + i;
        for (int i = 0; i < 9; ++i)
            t[SDL_SCANCODE_KP_1 + i].virtualKey = 0x61 + i;
        t[SDL_SCANCODE_KP_0].virtualKey = 0x60;
        // The parameters take flags before make, because more rows need a flag than a make code,
        // while the braces follow the member order of KeyEntry. Swapping either order would
        // silently mix up the two 16-bit values.
        const auto set = [&t](SDL_Scancode code, std::uint32_t vk, std::uint16_t flags = 0,
                              std::uint16_t make = 0) { t[code] = {vk, make, flags}; };
        const std::uint16_t e0 = RawKeyFlags::E0;
        set(SDL_SCANCODE_RETURN, 0x0D);
        set(SDL_SCANCODE_KP_ENTER, 0x0D, e0);
        set(SDL_SCANCODE_ESCAPE, 0x1B);
        set(SDL_SCANCODE_BACKSPACE, 0x08);
        set(SDL_SCANCODE_TAB, 0x09);
        set(SDL_SCANCODE_SPACE, 0x20);
        set(SDL_SCANCODE_CAPSLOCK, 0x14);
        set(SDL_SCANCODE_PAUSE, 0x13, RawKeyFlags::E1);
        set(SDL_SCANCODE_MINUS, 0xBD);
        set(SDL_SCANCODE_EQUALS, 0xBB);
        set(SDL_SCANCODE_LEFTBRACKET, 0xDB);
        set(SDL_SCANCODE_RIGHTBRACKET, 0xDD);
        set(SDL_SCANCODE_BACKSLASH, 0xDC);
        set(SDL_SCANCODE_SEMICOLON, 0xBA);
        set(SDL_SCANCODE_APOSTROPHE, 0xDE);
        set(SDL_SCANCODE_GRAVE, 0xC0);
        set(SDL_SCANCODE_COMMA, 0xBC);
        set(SDL_SCANCODE_PERIOD, 0xBE);
        set(SDL_SCANCODE_SLASH, 0xBF);
        set(SDL_SCANCODE_NONUSBACKSLASH, 0xE2);
        set(SDL_SCANCODE_APPLICATION, 0x5D, e0);
        set(SDL_SCANCODE_PRINTSCREEN, 0x2C, e0);
        set(SDL_SCANCODE_SCROLLLOCK, 0x91);
        set(SDL_SCANCODE_INSERT, 0x2D, e0);
        set(SDL_SCANCODE_HOME, 0x24, e0);
        set(SDL_SCANCODE_PAGEUP, 0x21, e0);
        set(SDL_SCANCODE_DELETE, 0x2E, e0);
        set(SDL_SCANCODE_END, 0x23, e0);
        set(SDL_SCANCODE_PAGEDOWN, 0x22, e0);
        set(SDL_SCANCODE_RIGHT, 0x27, e0);
        set(SDL_SCANCODE_LEFT, 0x25, e0);
        set(SDL_SCANCODE_DOWN, 0x28, e0);
        set(SDL_SCANCODE_UP, 0x26, e0);
        set(SDL_SCANCODE_NUMLOCKCLEAR, 0x90);
        set(SDL_SCANCODE_KP_DIVIDE, 0x6F, e0);
        set(SDL_SCANCODE_KP_MULTIPLY, 0x6A);
        set(SDL_SCANCODE_KP_MINUS, 0x6D);
        set(SDL_SCANCODE_KP_PLUS, 0x6B);
        set(SDL_SCANCODE_KP_PERIOD, 0x6E);
        set(SDL_SCANCODE_LGUI, 0x5B, e0);
        set(SDL_SCANCODE_RGUI, 0x5C, e0);
        set(SDL_SCANCODE_SLEEP, 0x5F);
        // The modifiers arrive as the generic keys; the make code and E0
        // flag say which side, as raw keyboard input reports them.
        set(SDL_SCANCODE_LSHIFT, 0x10, 0, 0x2A);
        set(SDL_SCANCODE_RSHIFT, 0x10, 0, 0x36);
        set(SDL_SCANCODE_LCTRL, 0x11, 0, 0x1D);
        set(SDL_SCANCODE_RCTRL, 0x11, e0, 0x1D);
        set(SDL_SCANCODE_LALT, 0x12, 0, 0x38);
        set(SDL_SCANCODE_RALT, 0x12, e0, 0x38);
        return t;
    }();
    return table;
}

// Pointer position of the latest motion or button event, (0, 0) until one arrives. ToMouseRecord
// keeps it between calls because its wheel case reads no position from the event.
int lastX = 0;
int lastY = 0;
}

std::uint32_t EventTranslation::VirtualKeyFromScancode(int scancode)
{
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES)
        return 0;
    return KeyTable()[static_cast<std::size_t>(scancode)].virtualKey;
}

bool EventTranslation::ToKeyboardRecord(const SDL_Event& event, RawKeyboard& record)
{
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP)
        return false;
    const int scancode = event.key.keysym.scancode;
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES)
        return false;
    const KeyEntry& entry = KeyTable()[static_cast<std::size_t>(scancode)];
    if (entry.virtualKey == 0)
        return false;
    // The record is written only from here on, so a false return leaves the caller's record as it
    // was. Releasing right Ctrl gives virtual key 0x11, make code 0x1D and flags E0 | Break.
    record.virtualKey = entry.virtualKey;
    record.makeCode = entry.makeCode;
    record.flags = entry.flags;
    if (event.type == SDL_KEYUP)
        record.flags |= RawKeyFlags::Break;
    return true;
}

bool EventTranslation::ToMouseRecord(const SDL_Event& event, int clientWidth, int clientHeight, RawMouse& record)
{
    // The reset comes before the event type is known, so here a false return has already replaced
    // the caller's record with an empty one that holds just the client size.
    record = RawMouse{};
    record.clientWidth = clientWidth;
    record.clientHeight = clientHeight;
    switch (event.type)
    {
    case SDL_MOUSEMOTION:
        lastX = event.motion.x;
        lastY = event.motion.y;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        lastX = event.button.x;
        lastY = event.button.y;
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        switch (event.button.button)
        {
        case SDL_BUTTON_LEFT: record.buttonFlags = down ? RawMouseButtons::LeftDown : RawMouseButtons::LeftUp; break;
        case SDL_BUTTON_RIGHT: record.buttonFlags = down ? RawMouseButtons::RightDown : RawMouseButtons::RightUp; break;
        case SDL_BUTTON_MIDDLE:
            record.buttonFlags = down ? RawMouseButtons::MiddleDown : RawMouseButtons::MiddleUp;
            break;
        case SDL_BUTTON_X1:
            record.buttonFlags = down ? RawMouseButtons::Button4Down : RawMouseButtons::Button4Up;
            break;
        case SDL_BUTTON_X2:
            record.buttonFlags = down ? RawMouseButtons::Button5Down : RawMouseButtons::Button5Up;
            break;
        // Another button sets no button flag, but the record still carries the new position and
        // the result is true, as for a motion.
        default: break;
        }
        break;
    }
    case SDL_MOUSEWHEEL:
    {
        // A flipped wheel reports the opposite sign, so it is turned back first. Each notch counts
        // 120: two notches up give 240. The clamp keeps the product within 16 bits, so 300 notches
        // give 32767 where 36000 would wrap to a negative value.
        int notches = event.wheel.y;
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
            notches = -notches;
        record.buttonFlags = RawMouseButtons::Wheel;
        record.buttonData = static_cast<std::int16_t>(std::clamp(notches * 120, -32768, 32767));
        break;
    }
    default:
        return false;
    }
    record.clientX = lastX;
    record.clientY = lastY;
    return true;
}

std::uint32_t EventTranslation::ShiftFromMakeCode(std::uint16_t makeCode)
{
    // The two codes are the ones KeyTable gives SDL_SCANCODE_LSHIFT and SDL_SCANCODE_RSHIFT; a
    // change there has to be made here too.
    switch (makeCode)
    {
    case 0x2A: return 160;
    case 0x36: return 161;
    default: return 0;
    }
}
