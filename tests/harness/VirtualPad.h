#pragma once
// A game controller plugged in through SDL's virtual joysticks, so a test
// drives the input service's pads through the same polling as a real pad.
// Its state applies when the input service next polls (the start of a frame).
#include <cstdint>

// The buttons by SDL's game-controller numbering, which the pad layer maps
// to XInput's bits.
enum class PadButton : int
{
    A = 0, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight,
};

class VirtualPad
{
public:
    // Plugs the pad in at once.
    VirtualPad();
    // Unplugs it.
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    void Press(PadButton button);
    void Release(PadButton button);
    // A stick at (x, y) in -1..1 with y up, as the game reads it; the pad
    // layer applies its own dead zone (about 0.25 of the radius).
    void LeftStick(float x, float y);
    void RightStick(float x, float y);
    // A trigger at 0..1.
    void LeftTrigger(float value);
    void RightTrigger(float value);
    // Every button up, sticks centred, triggers released.
    void Centre();

    void Unplug();
    bool Plugged() const { return device >= 0; }

private:
    void SetAxis(int axis, float value);

    void* joystick = nullptr; // SDL_Joystick
    int device = -1;
    std::int32_t instanceId = -1;
};
