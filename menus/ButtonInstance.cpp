#include "menus/ButtonInstance.h"

#include "audio/AudioSystem.h"
#include "engine/DebugSystem.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/TextRenderer.h"
#include "menus/Button.h"
#include "menus/MenuSystem.h"
#include "platform/Gamepad.h"
#include "platform/InputProfile.h"
#include "platform/InputSystem.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"

#include <array>
#include <cmath>
#include <iostream>

namespace
{
using KeyRemapEntry = ButtonInstance<std::pair<std::string, void>>;

// The navigation pause after a capture ends, so the key that ended it
// (Escape, or a new key that is also a menu key) does not act on the menu.
constexpr float captureEndDelay = 0.125f;

// A UI text drawn at its object's place on layer 100000, above the buttons.
TextRenderer* MakeText(const std::string& name, GameObject* parent, std::uint8_t alignment, Vector2 offset,
                       std::array<float, 4> colour)
{
    ObjectManager* objects = ObjectManager::Get();
    if (objects == nullptr)
        return nullptr;
    GameObject* object = objects->CreateObject(name, Vector2{0.0f, 0.0f}, parent);
    TextRenderer* text = object->AddComponent<TextRenderer>();
    text->drawMode = TextRenderer::LocalPosition;
    text->textType = TextRenderer::UIText;
    // Placed in the UI frame like the button pictures, whichever way a
    // player's camera has moved (the lobby's follows the players).
    text->camera = -2;
    text->alignment = alignment;
    text->offset = offset;
    for (int i = 0; i < 4; ++i)
        text->fontColour[i] = colour[static_cast<std::size_t>(i)];
    text->SetLayer(100000);
    if (GraphicsSystem* graphics = GraphicsSystem::Get())
        graphics->MoveToUIList(&text->entry);
    return text;
}

constexpr std::array<float, 4> black{0.0f, 0.0f, 0.0f, 1.0f};
constexpr std::array<float, 4> white{1.0f, 1.0f, 1.0f, 1.0f};

void SetTextShown(TextRenderer* text, bool shown)
{
    if (text != nullptr && text->owner != nullptr)
        text->owner->active = shown;
}

// "KeyCode::W" -> "W".
std::string KeyName(KeyCode code)
{
    const std::string name = KeyCodeToString(code);
    const std::size_t colon = name.rfind(':');
    return colon == std::string::npos ? name : name.substr(colon + 1);
}

KeyMap* KeyMapOf(int profile)
{
    if (profile < 0 || profile > 3)
        return nullptr;
    return &Input::GetKeyMap(profile);
}

// A key, mouse button or pad button that went down in this frame. A pad
// button going from pressed to held is no new choice: the button that
// started the capture would otherwise count at once.
bool PressedThisFrame()
{
    if (lastKeyDown != 0)
        return true;
    for (const KeyState state : keyStates)
        if (state == KeyState::Pressed)
            return true;
    for (const Gamepad& pad : gamepads)
        for (const GamepadButton& entry : pad.buttons)
            if (entry.state == KeyState::Pressed)
                return true;
    return false;
}

bool BoundInPlayersMaps(int code)
{
    for (int profile = 0; profile < 2; ++profile)
        for (const auto& [control, key] : Input::GetKeyMap(profile).bindings)
            if (static_cast<int>(key) == code)
                return true;
    return false;
}
}

// ---- Toggle ----

void ButtonInstance<bool>::Activate()
{
    Toggle();
    ButtonBase::Activate();
}

void ButtonInstance<bool>::SetFlag(bool value)
{
    if (flag != nullptr)
        *flag = value;
}

void ButtonInstance<bool>::Toggle()
{
    if (flag != nullptr)
        *flag = !*flag;
}

void ButtonInstance<bool>::Update()
{
    if (flag == nullptr)
        return;
    if (stateText == nullptr)
    {
        stateText = MakeText(button->buttonName + " [State]", button->owner, 1, {0.0f, -0.75f}, white);
        if (stateText == nullptr)
            return;
        stateText->fontSize = 40.0f;
    }
    const char* state = *flag ? "ON" : "OFF";
    if (std::string(stateText->GetText()) != state)
        stateText->SetText(state);
}

// ---- Volume slider ----

void ButtonInstance<float>::SetTypeName(const std::string& name)
{
    AudioSystem* audio = AudioSystem::Get();
    float volume = 0.0f;
    if (name == "Master Volume")
        volume = audio != nullptr ? audio->masterVolume : 0.0f;
    else if (name == "BGM Volume")
        volume = audio != nullptr ? audio->bgmVolume : 0.0f;
    else if (name == "SFX Volume")
        volume = audio != nullptr ? audio->sfxVolume : 0.0f;
    else
    {
        std::cout << "Creating a volume manager for the wrong type [" << name << "]" << std::endl;
        return;
    }
    volumeName = name;
    // Rounded: a saved 0.57 is 57, where truncating the float gives 56.
    value = static_cast<int>(std::lround(volume * 100.0f));
}

void ButtonInstance<float>::ApplyVolume()
{
    AudioSystem* audio = AudioSystem::Get();
    if (audio == nullptr)
        return;
    const float volume = static_cast<float>(value) / 100.0f;
    if (volumeName == "Master Volume")
        audio->SetMasterVolume(volume);
    else if (volumeName == "BGM Volume")
        audio->SetUserBGMVolume(volume);
    else if (volumeName == "SFX Volume")
        audio->SetSFXVolume(volume);
}

void ButtonInstance<float>::Activate() { editing = !editing; }

void ButtonInstance<float>::MoveUp()
{
    editing = false;
    ButtonBase::MoveUp();
}

void ButtonInstance<float>::MoveDown()
{
    editing = false;
    ButtonBase::MoveDown();
}

void ButtonInstance<float>::MoveRight()
{
    if (!editing)
    {
        ButtonBase::MoveRight();
        return;
    }
    if (volumeName.empty())
        return;
    value = value > 100 - step ? 100 : value + step;
    ApplyVolume();
}

void ButtonInstance<float>::MoveLeft()
{
    if (!editing)
    {
        ButtonBase::MoveLeft();
        return;
    }
    if (volumeName.empty())
        return;
    value = value < step ? 0 : value - step;
    ApplyVolume();
}

// Runs after the menus' pulse, so the selected slider keeps its own size.
void ButtonInstance<float>::Update()
{
    const char* level = value == 0 ? "voff" : value == 50 ? "vmid" : value == 100 ? "vhigh" : "vlow";
    const std::string base = std::string("Data/Assets/Menus/OptionsMenu/") + level;
    button->SetTextures(base + ".png", base + (editing ? "_active.png" : "_selected.png"), base + "_selected.png",
                        "");
    if (volumeName.empty())
        return;
    if (valueText == nullptr)
    {
        // Over the bar, in the top of the slider picture.
        valueText = MakeText(button->buttonName + " [Value]", button->owner, 1, {0.0f, 0.3f}, white);
        if (valueText == nullptr)
            return;
        valueText->fontSize = 28.0f;
    }
    const char* shown = volumeName == "Master Volume" ? "MASTER VOLUME" : volumeName == "BGM Volume" ? "MUSIC VOLUME"
                                                                                                       : "EFFECTS VOLUME";
    const std::string line = std::string(shown) + "  " + std::to_string(value) + "%";
    if (line != valueText->GetText())
        valueText->SetText(line);
}

// ---- Text box ----

ButtonInstance<std::pair<std::string, char>>::ButtonInstance(Button* owner) : ButtonBase(owner)
{
    text = MakeText(owner->buttonName + " [Textbox]", owner->owner, 1, {3.05f, 0.0f}, black);
    textObject = text != nullptr ? text->owner : nullptr;
}

void ButtonInstance<std::pair<std::string, char>>::SetText(const std::string& value)
{
    if (text != nullptr)
        text->SetText(value);
}

void ButtonInstance<std::pair<std::string, char>>::SetFontSize(float size)
{
    if (text != nullptr)
        text->fontSize = size;
}

// ---- Key remap ----

KeyRemapEntry::ButtonInstance(Button* owner) : ButtonBase(owner)
{
    const std::string name = owner->buttonName + " [KeyRemap]";
    labelText = MakeText(name, owner->owner, 2, {labelOffsetX, 0.0f}, white);
    keyText = MakeText(owner->buttonName + " [KeyRemap - Key]", owner->owner, 1, {keyOffsetX, 0.0f}, black);
    if (keyText != nullptr)
        keyText->fontSize = 22.0f;
    // A root object of its own: shown on top wherever the entry sits.
    promptText = MakeText(name, nullptr, 1, {3.0f, 5.0f}, black);
    if (promptText != nullptr)
    {
        promptText->owner->notSaved = true;
        promptText->SetText(PromptText);
        promptText->fontSize = 24.0f;
        SetTextShown(promptText, false);
    }
}

KeyRemapEntry::~ButtonInstance()
{
    if (MenuSystem::state.level.capturingEntry == this)
        MenuSystem::state.level.capturingEntry = nullptr;
}

void KeyRemapEntry::CancelRunningCapture()
{
    // Only a key-remap entry ever captures.
    if (ButtonBase* entry = MenuSystem::state.level.capturingEntry)
        static_cast<KeyRemapEntry*>(entry)->CancelCapture();
}

void KeyRemapEntry::SetText(const std::string& value)
{
    if (labelText != nullptr)
        labelText->SetText(value);
}

void KeyRemapEntry::SetFontSize(float size)
{
    if (labelText != nullptr)
        labelText->fontSize = size;
}

void KeyRemapEntry::ShiftText(float dx)
{
    labelOffsetX += dx;
    keyOffsetX += dx;
    if (labelText != nullptr)
        labelText->offset = {labelOffsetX, 0.0f};
    if (keyText != nullptr)
        keyText->offset = {keyOffsetX, 0.0f};
}

void KeyRemapEntry::Activate()
{
    if (promptText != nullptr)
        promptText->SetText(PromptText);
    SetTextShown(promptText, true);
    MenuSystem::menuInputEnabled = false;
    MenuSystem::state.level.capturingEntry = this;
}

bool KeyRemapEntry::IsCapturing() const
{
    return MenuSystem::state.level.capturingEntry == this && !MenuSystem::menuInputEnabled;
}

void KeyRemapEntry::EndCapture()
{
    MenuSystem::repeatDelay = captureEndDelay;
    MenuSystem::menuInputEnabled = true;
    SetTextShown(promptText, false);
    if (MenuSystem::state.level.capturingEntry == this)
        MenuSystem::state.level.capturingEntry = nullptr;
}

void KeyRemapEntry::CancelCapture()
{
    MenuSystem::menuInputEnabled = true;
    SetTextShown(promptText, false);
    if (MenuSystem::state.level.capturingEntry == this)
        MenuSystem::state.level.capturingEntry = nullptr;
}

void KeyRemapEntry::Update()
{
    KeyMap* map = KeyMapOf(playerIndex);
    if (keyText != nullptr && map != nullptr)
    {
        const auto bound = map->bindings.find(actionName);
        keyText->SetText(KeyName(bound != map->bindings.end() ? bound->second : KeyCode::NO_CODE));
    }

    if (MenuSystem::menuInputEnabled || MenuSystem::GetSelectedButton() != button)
        return;

    // The last key to go down this frame: a key whose only event is its
    // release is not a choice, and one pressed and released counts.
    const int code = lastKeyDown;
    // Escape, or any player's Back (a pad's B, a player's Back key): a
    // player with no keyboard at hand can leave the capture too.
    if (code == static_cast<int>(KeyCode::Escape) || MenuSystem::IsControlPressed("ActionRight"))
    {
        EndCapture();
        return;
    }
    if (!PressedThisFrame())
        return;
    if (code == 0 || code >= 4096)
    {
        // The capture runs in menus, often over a paused game: the message
        // counts raw time so it still goes after its 1.5 s.
        DebugSystem::AddTimedPrint(NotKeyboardText, 0.0f, 0.0f, black, 1.5f, 24.0f, true);
        return;
    }
    // Keys the program reads for itself would act twice.
    if (IsReservedKey(static_cast<KeyCode>(code)))
    {
        if (promptText != nullptr)
            promptText->SetText(ReservedText);
        return;
    }
    if (BoundInPlayersMaps(code))
    {
        if (promptText != nullptr)
            promptText->SetText(InUseText);
        return;
    }
    if (map != nullptr)
        map->bindings[actionName] = static_cast<KeyCode>(code);
    EndCapture();
}
