#pragma once
#include "platform/RawInput.h"

#include <cstdint>

union SDL_Event;

// The SDL event layer: turns SDL keyboard and mouse events into the records
// of RawInput.h, so the key-table rules run as they were written for raw input.
namespace EventTranslation
{
// The virtual key of an SDL scancode (letters, digits and punctuation by
// their US-layout position; keypad digits 0x60..0x69 whatever Num Lock
// says); 0 for a scancode without one.
std::uint32_t VirtualKeyFromScancode(int scancode);

// A keyboard record for an SDL key-down or key-up event (a repeat is a make
// record). False for any other event or a key without a virtual key.
bool ToKeyboardRecord(const SDL_Event& event, RawKeyboard& record);

// A pointer record for an SDL motion, button or wheel event, at the last
// known pointer position for a wheel event. The client size is the window's.
// False for any other event.
bool ToMouseRecord(const SDL_Event& event, int clientWidth, int clientHeight, RawMouse& record);

// Scan code to the left or right Shift virtual key (160 or 161), the one
// translation the Shift rule needs; 0 for any other scan code.
std::uint32_t ShiftFromMakeCode(std::uint16_t makeCode);
}
