#pragma once
#include <cstdint>

// One controller state in XInput's shape: buttons with XInput's bit values,
// triggers 0..255, thumbs -32768..32767 with y up.
struct XInputState
{
    std::uint32_t packetNumber = 0;
    std::uint16_t buttons = 0;
    std::uint8_t leftTrigger = 0;
    std::uint8_t rightTrigger = 0;
    std::int16_t thumbLX = 0;
    std::int16_t thumbLY = 0;
    std::int16_t thumbRX = 0;
    std::int16_t thumbRY = 0;
};

// XInput's four user slots over SDL game controllers. A controller takes the
// lowest free slot when it appears and keeps it until it is unplugged; a
// slot without a controller does not answer.
namespace PadSource
{
constexpr int SlotCount = 4;

// Starts SDL's game-controller support; the first call opens the slots.
void Open();
// Closes every controller and stops the support started by Open.
void Close();
// Drops the slots whose controller went away and gives each new controller
// the lowest free slot; called once a frame so slots follow plugging.
void Refresh();
// The state of a slot's controller, read fresh; false (and state left
// alone) when the slot has no controller that answers.
bool GetState(int userIndex, XInputState& state);
}
