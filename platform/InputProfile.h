#pragma once
#include "platform/KeyCode.h"

#include <map>
#include <string>

class Gamepad;
class InputProfile;

// A keyboard binding set: control name -> key, iterated in name order.
struct KeyMap
{
    bool allocated = false; // bound to a handed-out profile
    std::map<std::string, KeyCode> bindings;
};

namespace Input
{
// Hands out the first free profile handle, bound to key map keyMapIndex
// (0..3) in keyboard mode. Fatal for an index outside 0..3, a key map
// already handed out, or when all four handles are in use.
InputProfile* GetProfile(int keyMapIndex);
// Returns a handle and its key map; null is allowed.
void ReleaseProfile(InputProfile* profile);
// The name of the key the key map of handle profileIndex binds to control,
// without "KeyCode::" ("W", "NO_CODE" for a control the map gains here,
// "No key" for a code without a name). Always the keyboard map.
std::string GetBoundKeyName(int profileIndex, const std::string& control);

// The four key maps and the four handles, for the process.
KeyMap& GetKeyMap(int index);
InputProfile& GetProfileHandle(int index);
// The built-in bindings of key map index.
std::map<std::string, KeyCode> DefaultBindings(int index);
// Every key map back to its defaults and free, every handle free, both pads
// released; the state of a fresh process.
void ResetProfiles();
}

// The handle a player reads named controls through: its key map on the
// keyboard, or its claimed pad.
class InputProfile
{
public:
    // Keyboard -> pad when a free pad can be claimed (else stays on the
    // keyboard); pad -> keyboard frees the pad.
    void ToggleDevice();
    // Keyboard -> this very pad, when it is connected and nobody holds it
    // (the pad in the player's hands); false, changing nothing, otherwise.
    bool TakeGamepad(Gamepad* pad);

    // 1 when the control's key is down (Pressed, or Held while input is
    // enabled); a pad's analog value in pad mode.
    float GetAxis(const std::string& control) const;
    bool GetKey(const std::string& control) const;
    // Pressed this frame while input is enabled.
    bool GetKeyDown(const std::string& control) const;

    // The per-frame check of a profile that reads a pad: updates it, or,
    // once it stops answering, falls back to the keyboard and announces the
    // unplugging (MessageType::Controller event 0 with the pad's slot). A
    // profile that lost its pad takes it back when a pad answers again at
    // its slot (or, failing that, at a free one) and reads it from then on.
    void CheckGamepadConnection();

    bool IsGamepad() const { return isGamepad; }
    bool InUse() const { return inUse; }
    Gamepad* GetGamepad() const { return gamepad; }
    KeyMap* GetKeyMap() const { return keyMap; }

private:
    friend InputProfile* Input::GetProfile(int);
    friend void Input::ReleaseProfile(InputProfile*);
    friend void Input::ResetProfiles();

    bool isGamepad = false;
    // The pad this profile held stopped answering; the profile reads the
    // keyboard until that pad (or another free one) answers again.
    bool padLost = false;
    bool inUse = false;
    Gamepad* gamepad = nullptr;
    KeyMap* keyMap = nullptr;
};
