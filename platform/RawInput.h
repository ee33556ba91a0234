#pragma once
#include <cstdint>

// The keyboard and mouse records the input rules consume, shaped like the raw
// input of the platform the game was designed for. The event layer
// (EventTranslation) builds them from SDL events.

// Flags word of a keyboard record.
namespace RawKeyFlags
{
constexpr std::uint16_t Make = 0;
constexpr std::uint16_t Break = 1;
constexpr std::uint16_t E0 = 2; // extended key: right Ctrl and Alt, arrows, the editing block
constexpr std::uint16_t E1 = 4; // the Pause key's prefix
}

struct RawKeyboard
{
    std::uint16_t makeCode = 0;   // set-1 scan code; tells left from right Shift
    std::uint16_t flags = 0;      // RawKeyFlags
    std::uint32_t virtualKey = 0; // Windows virtual-key value; Shift, Ctrl, Alt as the generic 16, 17, 18
};

// Button-flags word of a mouse record: one transition each.
namespace RawMouseButtons
{
constexpr std::uint16_t LeftDown = 0x0001;
constexpr std::uint16_t LeftUp = 0x0002;
constexpr std::uint16_t RightDown = 0x0004;
constexpr std::uint16_t RightUp = 0x0008;
constexpr std::uint16_t MiddleDown = 0x0010;
constexpr std::uint16_t MiddleUp = 0x0020;
constexpr std::uint16_t Button4Down = 0x0040;
constexpr std::uint16_t Button4Up = 0x0080;
constexpr std::uint16_t Button5Down = 0x0100;
constexpr std::uint16_t Button5Up = 0x0200;
constexpr std::uint16_t Wheel = 0x0400;
}

// One pointer record. The position is the cursor's in client pixels (origin
// top-left, y down), carried in the record because pushed events never move
// the system cursor.
struct RawMouse
{
    int clientX = 0;
    int clientY = 0;
    int clientWidth = 0;
    int clientHeight = 0;
    std::uint16_t buttonFlags = 0; // RawMouseButtons
    std::int16_t buttonData = 0;   // wheel: 120 per notch, positive away from the user
};
