/*
 * Presents SDL game controllers as four numbered XInput-style slots. Open starts the SDL
 * subsystem, Refresh matches slots to the devices plugged in, GetState polls one slot and converts
 * its readings, and Close releases everything. They share the slot array and the opened flag;
 * until Open has succeeded the other calls do nothing, and GetState returns false.
 */
#include "platform/PadSource.h"

#include "engine/DebugSystem.h"

#include <SDL.h>

#include <algorithm>
#include <array>

namespace
{
struct Slot
{
    SDL_GameController* controller = nullptr;
    // SDL's instance id, which stays with a controller while it is connected; device indexes shift
    // as others come and go, so they cannot identify it.
    SDL_JoystickID id = -1;
};

std::array<Slot, PadSource::SlotCount> slots;
bool opened = false;
// Counts successful reads over the four slots together.
std::uint32_t packet = 0;
}

// A controller beyond the fourth waits for a free slot.
void PadSource::Refresh()
{
    if (!opened)
        return;
    // Detached controllers are closed first, so their slots are free for the new devices looked at
    // below.
    for (Slot& slot : slots)
    {
        if (slot.controller != nullptr && !SDL_GameControllerGetAttached(slot.controller))
        {
            SDL_GameControllerClose(slot.controller);
            slot = Slot{};
        }
    }
    // A negative count, SDL's error result, simply skips the loop.
    const int count = SDL_NumJoysticks();
    for (int device = 0; device < count; ++device)
    {
        if (!SDL_IsGameController(device))
            continue;
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
        // Without this check a connected controller would be opened again at the next refresh and
        // fill a second slot.
        const bool held = std::any_of(slots.begin(), slots.end(), [id](const Slot& s) {
            return s.controller != nullptr && s.id == id;
        });
        if (held)
            continue;
        // The search starts at slot 0, so with slots 0 and 2 taken a new controller gets slot 1.
        auto free = std::find_if(slots.begin(), slots.end(), [](const Slot& s) { return s.controller == nullptr; });
        if (free == slots.end())
            return;
        // A controller that fails to open leaves the slot empty and is tried again at the next
        // refresh.
        if (SDL_GameController* controller = SDL_GameControllerOpen(device))
        {
            free->controller = controller;
            free->id = id;
        }
    }
}

namespace
{
// Flips the sign after widening to int: 100 becomes -100, and -32768 becomes 32768, which min
// brings down to 32767.
std::int16_t UpAxis(Sint16 sdlValue)
{
    // SDL's y grows downward, XInput's upward; -(-32768) does not fit.
    return static_cast<std::int16_t>(std::min(32767, -static_cast<int>(sdlValue)));
}

std::uint8_t TriggerByte(Sint16 sdlValue)
{
    // Scales 0..32767 to 0..255. Adding half the divisor rounds to the nearest step: 64 still
    // gives 0, 65 gives 1, 16384 gives 128 and 32767 gives 255.
    const int value = std::clamp(static_cast<int>(sdlValue), 0, 32767);
    return static_cast<std::uint8_t>((value * 255 + 32767 / 2) / 32767);
}
}

void PadSource::Open()
{
    if (opened)
        return;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    {
        DebugSystem::LogAndPrint(std::string("PadSource::Open: no game controller support: ") + SDL_GetError());
        return;
    }
    // Set on success alone, so a later Open tries again after a failure. The slots stay empty
    // until Refresh runs.
    opened = true;
}

void PadSource::Close()
{
    if (!opened)
        return;
    // Controllers must be closed while the subsystem that owns them is still running.
    for (Slot& slot : slots)
    {
        if (slot.controller != nullptr)
            SDL_GameControllerClose(slot.controller);
        slot = Slot{};
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    opened = false;
}

bool PadSource::GetState(int userIndex, XInputState& state)
{
    if (!opened || userIndex < 0 || userIndex >= SlotCount)
        return false;
    // Polls the devices directly, so the reading does not depend on the event loop having run;
    // Refresh then works with current attachment states.
    SDL_GameControllerUpdate();
    Refresh();
    SDL_GameController* controller = slots[static_cast<std::size_t>(userIndex)].controller;
    if (controller == nullptr)
        return false;

    struct ButtonBit
    {
        SDL_GameControllerButton button;
        std::uint16_t bit;
    };
    static constexpr ButtonBit bits[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, 0x0001},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 0x0002},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0x0004},   {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0x0008},
        {SDL_CONTROLLER_BUTTON_START, 0x0010},       {SDL_CONTROLLER_BUTTON_BACK, 0x0020},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, 0x0040},   {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 0x0080},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0x0100}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0x0200},
        {SDL_CONTROLLER_BUTTON_A, 0x1000},           {SDL_CONTROLLER_BUTTON_B, 0x2000},
        {SDL_CONTROLLER_BUTTON_X, 0x4000},           {SDL_CONTROLLER_BUTTON_Y, 0x8000},
    };
    // Starts from zeroes, so no button left in the caller's record survives. Start and A held
    // together give 0x0010 | 0x1000 = 0x1010.
    XInputState read;
    for (const ButtonBit& entry : bits)
        if (SDL_GameControllerGetButton(controller, entry.button) != 0)
            read.buttons = static_cast<std::uint16_t>(read.buttons | entry.bit);
    read.leftTrigger = TriggerByte(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    read.rightTrigger = TriggerByte(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    read.thumbLX = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX);
    read.thumbLY = UpAxis(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY));
    read.thumbRX = SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_RIGHTX);
    read.thumbRY = UpAxis(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_RIGHTY));
    // Rises with each successful read, even when nothing on the controller changed.
    read.packetNumber = ++packet;
    state = read;
    return true;
}
