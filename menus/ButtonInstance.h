#pragma once
#include "menus/ButtonBase.h"

#include <string>
#include <utility>

class GameObject;
class TextRenderer;

// The typed behaviour of a button, one specialisation per button type; the
// template argument only tells the types apart.
template <typename T>
class ButtonInstance;

// A plain button: everything as the base does it.
template <>
class ButtonInstance<void> : public ButtonBase
{
public:
    using ButtonBase::ButtonBase;
};

// An on/off switch over a bool someone else owns (the window's full-screen
// flag in the options menu).
template <>
class ButtonInstance<bool> : public ButtonBase
{
public:
    using ButtonBase::ButtonBase;

    // Flips the flag even when the button is disabled, then activates as the
    // base does (callback or wipe, only when enabled).
    void Activate() override;
    void BindFlag(bool* target) override { flag = target; }
    void SetFlag(bool value) override;
    void Toggle() override;
    // Shows the flag's state, "ON" or "OFF", under the button.
    void Update() override;

    bool* flag = nullptr;
    TextRenderer* stateText = nullptr;
};

// A volume from 0 to 100 in steps: activation enters and leaves editing, in
// which left and right change the volume instead of moving.
template <>
class ButtonInstance<float> : public ButtonBase
{
public:
    using ButtonBase::ButtonBase;

    void MoveUp() override;
    void MoveDown() override;
    void MoveLeft() override;
    void MoveRight() override;
    // Toggles editing only: no callback, no wipe, whether enabled or not.
    void Activate() override;
    // Shows the picture of the volume's level (an empty bar at 0), "_active"
    // while editing, and over it the volume's name and value.
    void Update() override;
    // "Master Volume", "BGM Volume" or "SFX Volume": takes that volume now.
    void SetTypeName(const std::string& name) override;
    // A slider left while editing is not being edited when its menu comes back.
    void MenuClosed() override { editing = false; }

    int step = 50;
    int value = 0; // 0..100
    std::string volumeName;
    bool editing = false;
    TextRenderer* valueText = nullptr;

private:
    // value / 100 to the audio setting of volumeName.
    void ApplyVolume();
};

// A button with a line of black text beside its picture.
template <>
class ButtonInstance<std::pair<std::string, char>> : public ButtonBase
{
public:
    explicit ButtonInstance(Button* owner);

    void SetText(const std::string& value) override;
    void SetFontSize(float size) override;

    GameObject* textObject = nullptr;
    TextRenderer* text = nullptr;
};

// One control of one player's key map: a label, the bound key, and a prompt
// shown while it waits for a new key. Activation starts the capture, which
// holds the menus' navigation until a key is bound or Escape (or a player's
// Back) cancels. Keys already bound and the keys the program reads for
// itself (IsReservedKey) are refused and the capture goes on.
template <>
class ButtonInstance<std::pair<std::string, void>> : public ButtonBase
{
public:
    explicit ButtonInstance(Button* owner);
    ~ButtonInstance() override;

    // Starts the capture: no callback, whether enabled or not.
    void Activate() override;
    // The bound key's name; while capturing, the frame's key.
    void Update() override;
    void SetText(const std::string& value) override;
    void SetFontSize(float size) override;
    void SetPlayerIndex(int index) override { playerIndex = index; }
    void SetActionName(const std::string& action) override { actionName = action; }
    void ShiftText(float dx) override;

    // Ends a capture that another menu interrupted: navigation back on,
    // prompt hidden, binding unchanged.
    void CancelCapture();
    bool IsCapturing() const;
    // Cancels whichever entry is capturing; nothing when none is.
    static void CancelRunningCapture();

    TextRenderer* labelText = nullptr;
    TextRenderer* promptText = nullptr;
    TextRenderer* keyText = nullptr;
    int playerIndex = 0;
    std::string actionName;
    float labelOffsetX = 1.45f;
    float keyOffsetX = 3.05f;

    static constexpr const char* PromptText = "Please input a key!";
    static constexpr const char* InUseText = "Input key already in use!";
    static constexpr const char* NotKeyboardText = "Input a keyboard key!";
    static constexpr const char* ReservedText = "That key is reserved!";

private:
    void EndCapture();
};
