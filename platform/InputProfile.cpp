/*
 * Keeps four key maps and four profile handles, and answers questions about named controls from
 * either the keyboard table or a controller. GetProfile ties a free handle to a key map, and from
 * then on the handle's queries look a control up in that map, or pass it to the pad while
 * isGamepad is set. CheckGamepadConnection runs once a frame for every handle and moves it between
 * the two devices as its pad is lost or found. The maps fill themselves with defaults on first
 * use.
 */
#include "platform/InputProfile.h"

#include "engine/DebugSystem.h"
#include "platform/Gamepad.h"
#include "platform/InputSystem.h"

#include <iostream>

namespace
{
KeyMap keyMaps[4];
InputProfile handles[4];
bool mapsBuilt = false;

void BuildDefaultsOnce()
{
    // Later calls must leave the maps alone, since by then they may hold bindings read from the
    // settings file.
    if (mapsBuilt)
        return;
    mapsBuilt = true;
    for (int i = 0; i < 4; ++i)
        keyMaps[i].bindings = Input::DefaultBindings(i);
}

// The key map's binding of control, or null when there is no map or no such control.
const KeyCode* BoundKey(const KeyMap* map, const std::string& control)
{
    if (map == nullptr)
        return nullptr;
    // Looked up with find so that asking for an unknown control adds no entry to the map.
    const auto found = map->bindings.find(control);
    return found == map->bindings.end() ? nullptr : &found->second;
}
}

// ---- Key maps and handles ----

std::map<std::string, KeyCode> Input::DefaultBindings(int index)
{
    using K = KeyCode;
    // Maps 0 and 1 share no key, and should stay that way: SettleSharedKeys falls back to these
    // entries, and an action whose shipped key is already taken ends up without one. Maps 2 and 3
    // are outside that check and reuse keys, such as W for "Up" in both 0 and 2.
    static const std::map<std::string, KeyCode> defaults[4] = {
        {{"Up", K::W}, {"Down", K::S}, {"Left", K::A}, {"Right", K::D}, {"Pause", K::Escape},
         {"ActionUp", K::T}, {"ActionDown", K::G}, {"ActionLeft", K::F}, {"ActionRight", K::H}},
        {{"Up", K::UpArrow}, {"Down", K::DownArrow}, {"Left", K::LeftArrow}, {"Right", K::RightArrow},
         {"Pause", K::Return}, {"ActionUp", K::Numpad5}, {"ActionDown", K::Numpad2}, {"ActionLeft", K::Numpad1},
         {"ActionRight", K::Numpad3}},
        {{"Up", K::W}, {"Down", K::S}, {"Left", K::A}, {"Right", K::D}, {"Pause", K::NO_CODE},
         {"ActionUp", K::G}, {"ActionDown", K::H}, {"ActionLeft", K::J}, {"ActionRight", K::K}},
        {{"Up", K::UpArrow}, {"Down", K::DownArrow}, {"Left", K::LeftArrow}, {"Right", K::RightArrow},
         {"Pause", K::NO_CODE}, {"ActionUp", K::Numpad1}, {"ActionDown", K::Numpad2}, {"ActionLeft", K::Numpad3},
         {"ActionRight", K::Return}},
    };
    return index >= 0 && index < 4 ? defaults[index] : std::map<std::string, KeyCode>{};
}

KeyMap& Input::GetKeyMap(int index)
{
    BuildDefaultsOnce();
    return keyMaps[index];
}

InputProfile& Input::GetProfileHandle(int index) { return handles[index]; }

void Input::ResetProfiles()
{
    // Clearing the flag makes the next call rebuild the bindings. That call writes nothing else,
    // so the allocated marks are cleared separately.
    mapsBuilt = false;
    BuildDefaultsOnce();
    for (KeyMap& map : keyMaps)
        map.allocated = false;
    for (InputProfile& handle : handles)
        handle = InputProfile{};
    for (Gamepad& pad : gamepads)
        pad = Gamepad{};
    // The fresh records hold no slot, so a mark left here would keep Connect from taking that
    // slot.
    for (bool& claimed : claimedPads)
        claimed = false;
}

InputProfile* Input::GetProfile(int keyMapIndex)
{
    if (keyMapIndex < 0 || keyMapIndex > 3)
        DebugSystem::ThrowError("Requesting for profile of a non-existent player");
    KeyMap& map = GetKeyMap(keyMapIndex);
    if (map.allocated)
        DebugSystem::ThrowError("Doubly requesting for the profile of an allocated player.");
    // The handle's position is independent of the key map's index. If the first request after a
    // reset is for map 2, handle 0 gets it, and GetBoundKeyName(0, "ActionUp") then gives "G".
    for (InputProfile& handle : handles)
    {
        if (handle.inUse)
            continue;
        map.allocated = true;
        handle.inUse = true;
        handle.isGamepad = false;
        handle.keyMap = &map;
        return &handle;
    }
    DebugSystem::ThrowError("All input profiles have been allocated.");
}

void Input::ReleaseProfile(InputProfile* profile)
{
    if (profile == nullptr)
        return;
    profile->inUse = false;
    if (profile->keyMap != nullptr)
        profile->keyMap->allocated = false;
    // A handle returned with its pad would keep that controller claimed by
    // nobody for the rest of the run, so the pad goes back too.
    if (profile->gamepad != nullptr)
        profile->gamepad->Release();
    profile->gamepad = nullptr;
    profile->isGamepad = false;
    profile->padLost = false;
}

std::string Input::GetBoundKeyName(int profileIndex, const std::string& control)
{
    if (profileIndex < 0 || profileIndex > 3 || handles[profileIndex].GetKeyMap() == nullptr)
    {
        DebugSystem::LogAndPrint("Input::GetBoundKeyName: profile " + std::to_string(profileIndex) +
                                 " has not been handed out");
        return "NO_CODE";
    }
    const KeyCode code = handles[profileIndex].GetKeyMap()->bindings[control];
    const std::string text = KeyCodeToString(code);
    // "KeyCode::W" has its last colon at position 8, so the text from 9 on, "W", is returned.
    const auto colon = text.find_last_of(':');
    return colon == std::string::npos ? text : text.substr(colon + 1);
}

// ---- Device ----

void InputProfile::ToggleDevice()
{
    // A player who changes device by choice no longer waits for a lost pad.
    if (padLost && gamepad != nullptr)
    {
        // Freed first, so the claim below can pick this same record again if a pad answers.
        gamepad->Release();
        gamepad = nullptr;
    }
    padLost = false;
    if (!isGamepad)
    {
        if (Gamepad* pad = InputSystem::ClaimGamepad())
        {
            gamepad = pad;
            pad->owner = this;
            isGamepad = true;
        }
        return;
    }
    isGamepad = false;
    if (gamepad != nullptr)
        gamepad->Release();
    gamepad = nullptr;
}

bool InputProfile::TakeGamepad(Gamepad* pad)
{
    if (isGamepad || pad == nullptr || !pad->connected || pad->assigned)
        return false;
    pad->assigned = true;
    pad->owner = this;
    gamepad = pad;
    isGamepad = true;
    return true;
}

void InputProfile::CheckGamepadConnection()
{
    // The owner test keeps a profile from taking back a record that has since gone to another one.
    // After a successful reconnect the code runs on, so the pad is already read in this frame.
    if (inUse && padLost && gamepad != nullptr && gamepad->owner == this)
    {
        if (!gamepad->Reconnect())
            return;
        padLost = false;
        isGamepad = true;
    }
    if (!inUse || !isGamepad || gamepad == nullptr)
        return;
    if (gamepad->connected)
    {
        // The update's own read tells whether the pad still answers; one
        // that does not is disconnected by it.
        gamepad->Update(false);
        if (gamepad->connected)
            return;
    }
    // The record stays assigned to this profile; as the profile no longer
    // reads a pad, the message goes out once.
    isGamepad = false;
    // The gamepad pointer is kept along with this flag, as both are needed for the reconnect
    // attempt in later frames.
    padLost = true;
    // Losing a pad leaves its userIndex in place, so one lost from slot 2 is announced with pad 2.
    SendControllerMessage(0, gamepad->userIndex);
}

// ---- Queries ----

float InputProfile::GetAxis(const std::string& control) const
{
    // In pad mode the key map is not consulted, so control has to be one of the pad's own names,
    // such as "Horizontal_L".
    if (isGamepad && gamepad != nullptr)
        return gamepad->GetAxis(control);
    const KeyCode* key = BoundKey(keyMap, control);
    if (key == nullptr)
    {
        std::cout << "The control key " << control << " does not exist" << std::endl;
        return 0.0f;
    }
    return Input::IsKeyDown(*key) ? 1.0f : 0.0f;
}

bool InputProfile::GetKey(const std::string& control) const
{
    if (isGamepad && gamepad != nullptr)
        return gamepad->GetKey(control);
    const KeyCode* key = BoundKey(keyMap, control);
    if (key == nullptr)
    {
        std::cout << "The control key " << control << " does not exist" << std::endl;
        return false;
    }
    return Input::IsKeyDown(*key);
}

bool InputProfile::GetKeyDown(const std::string& control) const
{
    if (isGamepad && gamepad != nullptr)
        return gamepad->GetKeyDown(control);
    const KeyCode* key = BoundKey(keyMap, control);
    if (key == nullptr)
    {
        std::cout << "No such control key found" << std::endl;
        return false;
    }
    // A key stays Pressed only until AdvanceKeyStates makes it Held at the end of the frame, so
    // holding it down gives true for one frame, while GetKey goes on answering true as long as
    // input is enabled.
    return Input::IsKeyTriggered(*key);
}
