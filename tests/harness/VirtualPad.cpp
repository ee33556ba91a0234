/*
 * Feeds scripted button, stick and trigger values into an SDL virtual joystick. The constructor
 * attaches the device, opens it and keeps the handle; the setters write through that handle and do
 * nothing while it is null. Unplug detaches and closes the device and clears the handle, so
 * setters called after it have no effect.
 */
#include "harness/VirtualPad.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

VirtualPad::VirtualPad()
{
    // Our own hold on the joystick subsystem keeps the virtual device alive
    // while the input service starts and stops its controller support.
    SDL_InitSubSystem(SDL_INIT_JOYSTICK);
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // Axes and buttons are laid out in SDL's controller order, so the controller constants and
    // PadButton values serve directly as raw indices.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Scripted Pad";
    device = SDL_JoystickAttachVirtualEx(&desc);
    if (device < 0)
        return;
    SDL_Joystick* opened = SDL_JoystickOpen(device);
    joystick = opened;
    instanceId = opened != nullptr ? SDL_JoystickInstanceID(opened) : -1;
    Centre();
}

VirtualPad::~VirtualPad()
{
    // Unplug comes before the subsystem is given up, as detaching and closing need it.
    Unplug();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

void VirtualPad::Press(PadButton button)
{
    if (joystick != nullptr)
        SDL_JoystickSetVirtualButton(static_cast<SDL_Joystick*>(joystick), static_cast<int>(button), SDL_PRESSED);
}

void VirtualPad::Release(PadButton button)
{
    if (joystick != nullptr)
        SDL_JoystickSetVirtualButton(static_cast<SDL_Joystick*>(joystick), static_cast<int>(button), SDL_RELEASED);
}

void VirtualPad::SetAxis(int axis, float value)
{
    if (joystick == nullptr)
        return;
    const float clamped = std::clamp(value, -1.0f, 1.0f);
    // Clamping first keeps the result within Sint16: 1 gives 32767, -1 gives -32767 and 0.5 gives
    // 16384.
    const long scaled = std::lround(clamped * 32767.0f);
    SDL_JoystickSetVirtualAxis(static_cast<SDL_Joystick*>(joystick), axis, static_cast<Sint16>(scaled));
}

// SDL's stick y grows downward; the game's grows upward.
void VirtualPad::LeftStick(float x, float y)
{
    SetAxis(SDL_CONTROLLER_AXIS_LEFTX, x);
    SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -y);
}

void VirtualPad::RightStick(float x, float y)
{
    SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, x);
    SetAxis(SDL_CONTROLLER_AXIS_RIGHTY, -y);
}

// A virtual trigger spans the whole axis range: -32768 is released.
namespace
{
Sint16 TriggerAxis(float value)
{
    const float clamped = std::clamp(value, 0.0f, 1.0f);
    // 0 gives -32768, 0.5 gives 0 and 1 gives 32767, so an axis value of 0 is a half-pulled
    // trigger, not a released one.
    return static_cast<Sint16>(std::lround(clamped * 65535.0f) - 32768);
}
}

void VirtualPad::LeftTrigger(float value)
{
    if (joystick != nullptr)
        SDL_JoystickSetVirtualAxis(static_cast<SDL_Joystick*>(joystick), SDL_CONTROLLER_AXIS_TRIGGERLEFT,
                                   TriggerAxis(value));
}

void VirtualPad::RightTrigger(float value)
{
    if (joystick != nullptr)
        SDL_JoystickSetVirtualAxis(static_cast<SDL_Joystick*>(joystick), SDL_CONTROLLER_AXIS_TRIGGERRIGHT,
                                   TriggerAxis(value));
}

void VirtualPad::Centre()
{
    // The count can run past DpadRight; the cast still holds because the enum's underlying type is
    // fixed as int.
    for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button)
        Release(static_cast<PadButton>(button));
    LeftStick(0.0f, 0.0f);
    RightStick(0.0f, 0.0f);
    LeftTrigger(0.0f);
    RightTrigger(0.0f);
}

void VirtualPad::Unplug()
{
    if (joystick == nullptr)
        return;
    // A device index can shift as joysticks come and go, so the pad is found again by its instance
    // id.
    for (int index = 0; index < SDL_NumJoysticks(); ++index)
        if (SDL_JoystickGetDeviceInstanceID(index) == instanceId)
            SDL_JoystickDetachVirtual(index);
    SDL_JoystickClose(static_cast<SDL_Joystick*>(joystick));
    joystick = nullptr;
    device = -1;
}
