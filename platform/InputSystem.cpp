#include "platform/InputSystem.h"

#include "engine/DebugSystem.h"
#include "engine/Message.h"
#include "engine/Messaging.h"
#include "platform/EventTranslation.h"
#include "platform/WindowSystem.h"

KeyState keyStates[256];
bool inputEnabled = false;
bool anyInput = false;
int lastKey = 0;
std::int16_t mouseWheel = 0;
Vector2 mousePosition;
bool gamepadSearch = false;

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
}

// ---- Construction ----

InputSystem::InputSystem()
{
    if (instance != nullptr)
        DebugSystem::ThrowError("InputSystem instantiated multiple times");
    instance = this;
    ReadInputSettings();
    for (KeyState& entry : keyStates)
        entry = KeyState::Up;
}

InputSystem::~InputSystem()
{
    if (instance == this)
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
        if (mousePosition.x != 0.0f || mousePosition.y != 0.0f)
            cursorTimer = 1.5f;
    }
    // The whole word is compared: a record with two transitions matches none.
    switch (record.buttonFlags)
    {
    case RawMouseButtons::LeftDown: Press(keyStates[1]); break;
    case RawMouseButtons::LeftUp: Release(keyStates[1]); break;
    case RawMouseButtons::RightDown: Press(keyStates[2]); break;
    case RawMouseButtons::RightUp: Release(keyStates[2]); break;
    case RawMouseButtons::MiddleDown: Press(keyStates[4]); break;
    case RawMouseButtons::MiddleUp: Release(keyStates[4]); break;
    case RawMouseButtons::Button4Down: Press(keyStates[5]); break;
    case RawMouseButtons::Button4Up: Release(keyStates[5]); break;
    case RawMouseButtons::Button5Down: Press(keyStates[6]); break;
    case RawMouseButtons::Button5Up: Release(keyStates[6]); break;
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
    if (noted)
        anyInput = true;
    lastKey = 0;
    mouseWheel = 0;
}

void InputSystem::End() { WriteInputSettings(); }

void InputSystem::ResetSystem() { gamepadSearch = false; }

void InputSystem::ReadInputSettings() {}
bool InputSystem::WriteInputSettings() { return true; }

// ---- Queries ----

KeyState Input::GetKeyState(KeyCode key)
{
    return InTable(key) ? keyStates[static_cast<int>(key)] : KeyState::Up;
}

bool Input::IsKeyDown(KeyCode key)
{
    const KeyState state = GetKeyState(key);
    return state == KeyState::Pressed || (state == KeyState::Held && inputEnabled);
}

bool Input::IsKeyTriggered(KeyCode key) { return GetKeyState(key) == KeyState::Pressed && inputEnabled; }

bool Input::IsKeyReleased(KeyCode key) { return GetKeyState(key) == KeyState::Released && inputEnabled; }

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
