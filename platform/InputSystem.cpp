#include "platform/InputSystem.h"

#include "engine/DebugSystem.h"
#include "engine/Message.h"
#include "engine/Messaging.h"
#include "platform/EventTranslation.h"
#include "platform/FileSystem.h"
#include "platform/Gamepad.h"
#include "platform/InputProfile.h"
#include "platform/PadSource.h"
#include "platform/WindowSystem.h"

#include "scene/XmlValues.h"

#include <tinyxml2.h>

#include <filesystem>

InputState inputState;

KeyState (&keyStates)[256] = inputState.keyStates;
bool& windowInputEnabled = inputState.windowInputEnabled;
bool& anyInput = inputState.anyInput;
int& lastKey = inputState.lastKey;
int& lastKeyDown = inputState.lastKeyDown;
std::int16_t& mouseWheel = inputState.mouseWheel;
Vector2& mousePosition = inputState.mousePosition;
Vector2& mouseClientPosition = inputState.mouseClientPosition;
bool& gamepadSearch = inputState.gamepadSearch;

namespace
{
InputSystem* instance = nullptr;

constexpr std::uint32_t VkShift = 16;
constexpr std::uint32_t VkControl = 17;

void Press(KeyState& entry)
{
    anyInput = true;
    if (entry == KeyState::Up || entry == KeyState::Released)
        entry = KeyState::Pressed;
}

void Release(KeyState& entry)
{
    if (entry == KeyState::Pressed || entry == KeyState::Held)
        entry = KeyState::Released;
}

bool InTable(KeyCode key)
{
    const int index = static_cast<int>(key);
    return index >= 0 && index < 256;
}

const char* const shippedInputSettings = "Data/Configurations/Inputs.xml";

std::string SettingsPath() { return FileSystem::UserFilePath("Inputs.xml"); }

const tinyxml2::XMLElement* FirstProfile(tinyxml2::XMLDocument* document)
{
    if (document == nullptr)
        return nullptr;
    const tinyxml2::XMLElement* root = document->FirstChildElement();
    return root != nullptr ? root->FirstChildElement("Profile") : nullptr;
}

std::string PlayerName(int map) { return "player " + std::to_string(map + 1); }

// Reads every "Key" of a "Profile" element into map, in document order. A key
// the remap would refuse falls back to the action's shipped key with one log
// line naming the player, the action and the value read: a type that names
// no action, a code that is not a decimal number within the key table, or a
// key the program keeps for itself. Keys already in use are settled by
// SettleSharedKeys once both maps are read.
void ApplyProfile(const tinyxml2::XMLElement* profile, int index, KeyMap& map, const std::string& path)
{
    const std::map<std::string, KeyCode> shipped = Input::DefaultBindings(index);
    const std::string prefix = "InputSystem::ReadInputSettings: " + path + ": " + PlayerName(index);
    for (const tinyxml2::XMLElement* key = profile->FirstChildElement("Key"); key != nullptr;
         key = key->NextSiblingElement("Key"))
    {
        const char* control = key->Attribute("Type");
        const char* text = key->Attribute("Keycode");
        // Appended in place: GCC 12 at -O3 takes a literal put in front of a
        // temporary string for an overlapping copy (-Wrestrict).
        const std::string shown =
            text != nullptr ? std::string(1, '"').append(text).append(1, '"') : std::string("(none)");
        if (control == nullptr)
        {
            DebugSystem::LogAndPrint(prefix + ": skipping a Key without Type (Keycode " + shown + ")");
            continue;
        }
        const auto action = shipped.find(control);
        if (action == shipped.end())
        {
            DebugSystem::LogAndPrint(prefix + ": skipping the unknown action \"" + control + "\" (Keycode " + shown +
                                     ")");
            continue;
        }
        int code = 0;
        const char* refusal = nullptr;
        if (!ParseInt(text, code))
            refusal = "is not a key code";
        else if (!InTable(static_cast<KeyCode>(code)))
            refusal = "is outside the key table";
        else if (IsReservedKey(static_cast<KeyCode>(code)))
            refusal = "is a key the program keeps for itself";
        if (refusal != nullptr)
        {
            DebugSystem::LogAndPrint(prefix + " \"" + control + "\": Keycode " + shown + " " + refusal +
                                     "; using the shipped key " + KeyCodeToString(action->second));
            map.bindings[control] = action->second;
            continue;
        }
        map.bindings[control] = static_cast<KeyCode>(code);
    }
}

// One key does one thing: a key bound twice, within a map or across the two
// stored maps, stays with the first binding (player 1 before player 2,
// actions in name order); the later one falls back to its shipped key, or is
// left without a key when that one is taken too.
void SettleSharedKeys(const std::string& path)
{
    std::map<KeyCode, std::pair<int, std::string>> owners;
    for (int i = 0; i < 2; ++i)
    {
        KeyMap& map = Input::GetKeyMap(i);
        const std::map<std::string, KeyCode> shipped = Input::DefaultBindings(i);
        for (auto& [control, code] : map.bindings)
        {
            if (code == KeyCode::NO_CODE)
                continue;
            const auto owner = owners.find(code);
            if (owner != owners.end())
            {
                const auto fallback = shipped.find(control);
                const KeyCode safe = fallback != shipped.end() && owners.count(fallback->second) == 0
                                         ? fallback->second
                                         : KeyCode::NO_CODE;
                DebugSystem::LogAndPrint("InputSystem::ReadInputSettings: " + path + ": " + PlayerName(i) + " \"" +
                                         control + "\": Keycode \"" + std::to_string(static_cast<int>(code)) +
                                         "\" is already " + PlayerName(owner->second.first) + "'s \"" +
                                         owner->second.second + "\"; " +
                                         (safe != KeyCode::NO_CODE ? "using the shipped key " + KeyCodeToString(safe)
                                                                   : std::string("left without a key")));
                code = safe;
                if (code == KeyCode::NO_CODE)
                    continue;
            }
            owners[code] = {i, control};
        }
    }
}
}

// ---- Construction ----

InputSystem::InputSystem()
{
    if (instance != nullptr)
        DebugSystem::ThrowError("InputSystem instantiated multiple times");
    instance = this;
    PadSource::Open();
    Input::ResetProfiles();
    ReadInputSettings();
    for (KeyState& entry : keyStates)
        entry = KeyState::Up;
}

void InputSystem::ResetState() { inputState = {}; }

InputSystem::~InputSystem()
{
    if (instance != this)
        return;
    PadSource::Close();
    instance = nullptr;
}

InputSystem* InputSystem::Get() { return instance; }

std::string InputSystem::GetName() { return ClassNameFromFunction("InputSystem::GetName"); }

bool InputSystem::RegisterRawInput() { return true; }

// ---- Records ----

void InputSystem::HandleRawKeyboard(const RawKeyboard& record)
{
    if (record.virtualKey >= 256)
    {
        lastKey = static_cast<int>(record.virtualKey);
        return;
    }
    std::uint32_t key = record.virtualKey;
    if (key == VkShift)
        key = EventTranslation::ShiftFromMakeCode(record.makeCode);
    else if (key == VkControl)
        key = (record.flags & RawKeyFlags::E0) != 0 ? 163 : 162;

    switch (record.flags)
    {
    case RawKeyFlags::Make:
    case RawKeyFlags::E0:
        // An auto-repeat of a held key is no new key.
        if (keyStates[key] == KeyState::Up || keyStates[key] == KeyState::Released)
            lastKeyDown = static_cast<int>(key);
        Press(keyStates[key]);
        break;
    case RawKeyFlags::Break:
    case RawKeyFlags::Break | RawKeyFlags::E0:
        Release(keyStates[key]);
        break;
    default:
        // The E1 prefix (the Pause key) changes no entry.
        key = record.virtualKey;
        break;
    }
    lastKey = static_cast<int>(key);
}

void InputSystem::HandleRawMouse(const RawMouse& record)
{
    // A minimised window has no client area to map from.
    if (record.clientWidth > 0 && record.clientHeight > 0)
    {
        mousePosition = Vector2(1920.0f / static_cast<float>(record.clientWidth) * static_cast<float>(record.clientX),
                                1080.0f / static_cast<float>(record.clientHeight) *
                                    static_cast<float>(record.clientHeight - record.clientY));
        mouseClientPosition = Vector2(static_cast<float>(record.clientX), static_cast<float>(record.clientY));
        if (mousePosition.x != 0.0f || mousePosition.y != 0.0f)
            cursorTimer = 1.5f;
    }
    // The whole word is compared: a record with two transitions matches none.
    switch (record.buttonFlags)
    {
    case RawMouseButtons::LeftDown: Press(keyStates[static_cast<int>(KeyCode::Mouse0)]); break;
    case RawMouseButtons::LeftUp: Release(keyStates[static_cast<int>(KeyCode::Mouse0)]); break;
    case RawMouseButtons::RightDown: Press(keyStates[static_cast<int>(KeyCode::Mouse1)]); break;
    case RawMouseButtons::RightUp: Release(keyStates[static_cast<int>(KeyCode::Mouse1)]); break;
    case RawMouseButtons::MiddleDown: Press(keyStates[static_cast<int>(KeyCode::Mouse2)]); break;
    case RawMouseButtons::MiddleUp: Release(keyStates[static_cast<int>(KeyCode::Mouse2)]); break;
    case RawMouseButtons::Button4Down: Press(keyStates[static_cast<int>(KeyCode::MouseX1)]); break;
    case RawMouseButtons::Button4Up: Release(keyStates[static_cast<int>(KeyCode::MouseX1)]); break;
    case RawMouseButtons::Button5Down: Press(keyStates[static_cast<int>(KeyCode::MouseX2)]); break;
    case RawMouseButtons::Button5Up: Release(keyStates[static_cast<int>(KeyCode::MouseX2)]); break;
    case RawMouseButtons::Wheel:
        // Only wheel records carry wheel data, so a later motion record in
        // the same frame does not erase a wheel step.
        mouseWheel = record.buttonData;
        break;
    default: break;
    }
}

// ---- Frame ----

void InputSystem::EarlyUpdate() { PollDevices(); }
void InputSystem::LateUpdate() { AdvanceKeyStates(); }

void InputSystem::PollDevices()
{
    anyInput = false;
    PadSource::Refresh();
    // Free pads are looked for only while the device choice runs, but one
    // already found keeps being read afterwards: the menus read both records
    // whether or not a player holds them, and a record left with the state
    // of the frame the search ended would read a button held for good. Held
    // pads are updated by their profile's check below.
    for (Gamepad& pad : gamepads)
    {
        if (pad.assigned)
            continue;
        if (gamepadSearch && !pad.connected)
            pad.Connect();
        if (gamepadSearch || pad.connected)
            pad.Update(true);
    }
    for (int i = 0; i < 4; ++i)
        Input::GetProfileHandle(i).CheckGamepadConnection();
}

void InputSystem::AdvanceKeyStates()
{
    bool noted = false;
    for (KeyState& entry : keyStates)
    {
        if (entry == KeyState::Pressed)
        {
            entry = KeyState::Held;
            noted = true;
        }
        else if (entry == KeyState::Released)
        {
            entry = KeyState::Up;
        }
    }
    for (const Gamepad& pad : gamepads)
        noted = noted || pad.hadInput;
    if (noted)
        anyInput = true;
    lastKey = 0;
    lastKeyDown = 0;
    mouseWheel = 0;
}

void InputSystem::End() { WriteInputSettings(); }

void InputSystem::ResetSystem() { gamepadSearch = false; }

// ---- Pads ----

int InputSystem::CountFreeGamepads()
{
    int count = 0;
    // A held record that lost its pad is its player's: it is neither counted
    // nor connected here, where it would take a pad nobody then reads.
    for (Gamepad& pad : gamepads)
    {
        if (!pad.connected && !pad.assigned)
            pad.Connect();
        if (pad.connected && !pad.assigned)
            ++count;
    }
    return count;
}

Gamepad* InputSystem::ClaimGamepad()
{
    for (Gamepad& pad : gamepads)
    {
        if (!pad.connected && !pad.assigned)
            pad.Connect();
        if (pad.connected && !pad.assigned)
        {
            pad.assigned = true;
            return &pad;
        }
    }
    return nullptr;
}

// ---- Input settings ----

void InputSystem::ReadInputSettings()
{
    const std::string userPath = SettingsPath();
    // Copies the shipped file over a missing or unparsable user file.
    FileSystem::EnsureUserCopy("Inputs.xml");

    std::string source = userPath;
    std::error_code error;
    const tinyxml2::XMLElement* profile = nullptr;
    if (std::filesystem::exists(FileSystem::ResolvePath(userPath), error))
        profile = FirstProfile(FileSystem::FetchDocument(userPath));
    if (profile == nullptr)
    {
        DebugSystem::LogAndPrint("InputSystem::ReadInputSettings: " + userPath +
                                 " holds no Profile; using the shipped default");
        source = shippedInputSettings;
        profile = FirstProfile(FileSystem::FetchDocument(shippedInputSettings));
        if (profile == nullptr)
            DebugSystem::LogAndPrint(std::string("InputSystem::ReadInputSettings: ") + shippedInputSettings +
                                     " holds no Profile; using the built-in key maps");
    }

    // Key maps 2 and 3 are never stored: they keep their defaults.
    for (int i = 0; i < 2; ++i)
    {
        KeyMap& map = Input::GetKeyMap(i);
        map.allocated = false;
        if (profile == nullptr)
        {
            if (i == 1 && source == userPath)
                DebugSystem::LogAndPrint("InputSystem::ReadInputSettings: " + userPath +
                                         " holds one Profile; key map 1 keeps its defaults");
            continue;
        }
        ApplyProfile(profile, i, map, source);
        profile = profile->NextSiblingElement("Profile");
    }
    SettleSharedKeys(source);
}

bool InputSystem::WriteInputSettings()
{
    const std::string path = SettingsPath();
    tinyxml2::XMLDocument* document = FileSystem::FetchDocument(path);
    document->Clear();
    tinyxml2::XMLElement* root = document->NewElement("Input");
    document->InsertEndChild(root);
    for (int i = 0; i < 2; ++i)
    {
        tinyxml2::XMLElement* profile = document->NewElement("Profile");
        for (const auto& [control, code] : Input::GetKeyMap(i).bindings)
        {
            tinyxml2::XMLElement* key = document->NewElement("Key");
            key->SetAttribute("Type", control.c_str());
            key->SetAttribute("Keycode", std::to_string(static_cast<int>(code)).c_str());
            profile->InsertEndChild(key);
        }
        root->InsertEndChild(profile);
    }
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (!FileSystem::SaveDocument(*document, path))
    {
        DebugSystem::LogAndPrint("InputSystem::WriteInputSettings: could not write " + path);
        return false;
    }
    return true;
}

// ---- Queries ----

KeyState Input::GetKeyState(KeyCode key)
{
    return InTable(key) ? keyStates[static_cast<int>(key)] : KeyState::Up;
}

bool Input::IsKeyDown(KeyCode key)
{
    const KeyState state = GetKeyState(key);
    return state == KeyState::Pressed || (state == KeyState::Held && windowInputEnabled);
}

bool Input::IsKeyTriggered(KeyCode key) { return GetKeyState(key) == KeyState::Pressed && windowInputEnabled; }

bool Input::IsKeyReleased(KeyCode key) { return GetKeyState(key) == KeyState::Released && windowInputEnabled; }

bool Input::IsMouseLeftTriggered() { return IsKeyTriggered(KeyCode::Mouse0); }

// ---- Messages ----

void SendControllerMessage(std::uint8_t event, int pad)
{
    ControllerPayload payload;
    payload.event = event;
    payload.pad = pad;
    Message message;
    message.type = MessageType::Controller;
    message.payload = MakePayload(payload);
    Messaging::Send(message);
}
