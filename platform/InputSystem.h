#pragma once
#include "engine/System.h"
#include "engine/Vector2.h"
#include "platform/KeyCode.h"
#include "platform/RawInput.h"

#include <cstdint>
#include <string>

class Gamepad;

// The state of a key-table entry or a pad button.
enum class KeyState : std::uint8_t
{
    Held = 0,     // down since an earlier frame
    Up = 1,
    Pressed = 2,  // went down this frame
    Released = 3, // went up this frame
};

// The global input state. Globals rather than service members so the window's
// event pump, the pads and the profiles reach them without the service; one
// struct, so InputSystem::ResetState puts all of it back at once.
// Shift and Control are kept under their left/right codes (160..163); the
// generic entries 16 and 17 never change. Mouse buttons use entries 1, 2, 4, 5, 6.
struct InputState
{
    KeyState keyStates[256] = {};
    bool windowInputEnabled = false;   // gates the queries; off while the window is unfocused
    bool anyInput = false;       // something went down this frame
    int lastKey = 0;             // key of the frame's last keyboard record; 0 after LateUpdate
    int lastKeyDown = 0;         // the frame's last key of the table to go down (not a repeat); 0 after LateUpdate
    std::int16_t mouseWheel = 0; // wheel data of the frame's last wheel record; 0 after LateUpdate
    // Pointer position in a fixed 1920 x 1080 space, origin bottom-left, y up.
    Vector2 mousePosition;
    // The same pointer in client pixels, origin top-left, y down, as the last
    // pointer record carried it (the editor's GUI lays itself out in these).
    Vector2 mouseClientPosition;
    bool gamepadSearch = false; // look for unheld pads each frame (the splash screen's device choice)
};
extern InputState inputState;

// The program's names for the state's fields.
extern KeyState (&keyStates)[256];
extern bool& windowInputEnabled;
extern bool& anyInput;
extern int& lastKey;
extern int& lastKeyDown;
extern std::int16_t& mouseWheel;
extern Vector2& mousePosition;
extern Vector2& mouseClientPosition;
extern bool& gamepadSearch;

// Keeps the key table, the mouse, the pads and the input profiles.
class InputSystem : public System
{
public:
    // Reads "Inputs.xml" into the key maps and sets every key Up. A
    // second instance is a fatal error.
    InputSystem();
    ~InputSystem() override;

    void EarlyUpdate() override; // PollDevices
    void LateUpdate() override;  // AdvanceKeyStates
    void End() override;         // writes "Inputs.xml"
    void ResetSystem() override; // ends the pad search
    std::string GetName() override;

    static InputSystem* Get();
    // The input state as a fresh process has it (inputState = {}); the
    // profiles have their own reset, Input::ResetProfiles.
    static void ResetState();

    // Raw-input registration of the window's devices; SDL delivers keyboard
    // and mouse to the window without it, so this only reports success.
    static bool RegisterRawInput();
    // Apply one record to the key table, in event order.
    static void HandleRawKeyboard(const RawKeyboard& record);
    static void HandleRawMouse(const RawMouse& record);
    // Frame start: clears anyInput, searches free pads, checks the profiles' pads.
    static void PollDevices();
    // Frame end: Pressed -> Held, Released -> Up; clears lastKey, lastKeyDown and mouseWheel.
    static void AdvanceKeyStates();

    // Connected pads no profile holds, after trying to connect each unconnected record.
    static int CountFreeGamepads();
    // The first connected pad no profile holds, marked assigned; null when none.
    static Gamepad* ClaimGamepad();

    // "Inputs.xml" in the user folder: the bindings of key maps 0 and 1.
    // Reading falls back to the shipped default, then to the built-in maps.
    static void ReadInputSettings();
    static bool WriteInputSettings();
};

// Key-table queries; codes outside the table read as Up.
namespace Input
{
// Pressed, or Held while input is enabled.
bool IsKeyDown(KeyCode key);
// Pressed while input is enabled.
bool IsKeyTriggered(KeyCode key);
// Released while input is enabled.
bool IsKeyReleased(KeyCode key);
bool IsMouseLeftTriggered();
// The entry of a code, Up for a code outside the table.
KeyState GetKeyState(KeyCode key);
}

// Sends a MessageType::Controller message without a target: event 0 a pad
// unplugged (pad = its user index), 1 focus lost, 2 focus back.
void SendControllerMessage(std::uint8_t event, int pad);
