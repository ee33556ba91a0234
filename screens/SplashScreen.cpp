#include "screens/SplashScreen.h"

#include "engine/DebugSystem.h"
#include "engine/TimeSystem.h"
#include "audio/AudioSystem.h"
#include "graphics/FontSystem.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "menus/Button.h"
#include "menus/MenuSystem.h"
#include "platform/Gamepad.h"
#include "platform/InputProfile.h"
#include "platform/InputSystem.h"
#include "platform/WindowSystem.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/LevelManagerSystem.h"
#include "scene/ObjectManager.h"

#include <string>

static const BehaviourRegistration<SplashScreen> registration("SplashScreen");

namespace
{
constexpr float pixelsPerUnit = 100.0f;
constexpr float scrollStep = 0.01f; // world units a frame, whatever the frame time
constexpr float logoSwapTime = 3.0f;
constexpr float choiceTime = 7.0f;

constexpr const char* splashPicture = "Data/Assets/Menus/Splash Page.png";
constexpr const char* firstLogo = "Data/Assets/Menus/MarrowbyBlack.png";
constexpr const char* secondLogo = "Data/Assets/Menus/Tidewick.png";
constexpr const char* padBox = "Data/Assets/Menus/Controls/box.png";
constexpr const char* emptyBox = "Data/Assets/Menus/Controls/box_empty.png";
constexpr const char* keyboardBox = "Data/Assets/Menus/Controls/box_keyboard.png";

// Label places in label order ("up", "down", "left", "right", "ar", "ad").
constexpr Vector2 keyboardPlaces[6] = {{-2.0f, -2.5f},     {-2.0f, -3.75f}, {-2.825f, -3.325f},
                                       {-1.125f, -3.325f}, {2.5f, -2.625f}, {1.825f, -3.75f}};
constexpr Vector2 padPlaces[6] = {{-2.0f, -2.25f}, {-2.0f, -4.125f}, {-2.75f, -3.125f},
                                  {-1.25f, -3.125f}, {2.5f, -3.125f}, {2.0f, -4.0f}};
// 0 left, 1 centre, 2 right.
constexpr std::uint8_t labelAlignments[6] = {1, 1, 2, 0, 0, 0};

GameObject* MakeObject(const std::string& name, Vector2 position)
{
    ObjectManager* objects = ObjectManager::Get();
    if (objects == nullptr)
        return nullptr;
    GameObject* object = objects->CreateObject(name, position, nullptr);
    // The screen builds these itself each time it starts: a saved copy of
    // the level would get them twice.
    if (object != nullptr)
        object->notSaved = true;
    return object;
}

// The scrolling picture lies under the logo and the controls box.
SpriteRenderer* AddPicture(GameObject* object, const std::string& path, int layer)
{
    if (object == nullptr)
        return nullptr;
    SpriteRenderer* renderer = object->AddComponent<SpriteRenderer>();
    renderer->SetTexture(false, true, path, 1.0f, 1.0f);
    renderer->SetLayer(layer);
    return renderer;
}

// The free pad whose confirm ("ActionDown", the A button) went down this
// frame: the pad in the hands of the player who chose "Controller".
Gamepad* ConfirmingPad()
{
    for (Gamepad& pad : gamepads)
        if (pad.connected && !pad.assigned && pad.GetKeyDown("ActionDown"))
            return &pad;
    return nullptr;
}

// Player 1 reads the first profile handle, player 2 the second. A choice
// confirmed on the keyboard (or on a pad already held) takes the first free
// pad.
bool ClaimPadFor(int profileIndex)
{
    InputProfile& profile = Input::GetProfileHandle(profileIndex);
    if (!profile.IsGamepad() && !profile.TakeGamepad(ConfirmingPad()))
        profile.ToggleDevice();
    return profile.IsGamepad();
}

void UseKeyboardFor(int profileIndex)
{
    InputProfile& profile = Input::GetProfileHandle(profileIndex);
    // Back on its key map; a pad it held is free for the other player.
    if (profile.IsGamepad())
        profile.ToggleDevice();
}
}

void SplashScreen::Start()
{
    GameObject* first = MakeObject("Background", {0.0f, 0.0f});
    SpriteRenderer* firstPicture = AddPicture(first, splashPicture, 0);
    scrollWidth = firstPicture != nullptr ? firstPicture->sprite.textureSize.x / pixelsPerUnit : 0.0f;
    GameObject* second = MakeObject("Background", {scrollWidth, 0.0f});
    AddPicture(second, splashPicture, 0);
    backgrounds = {first, second};

    // Below the game's title, which the background carries at its top.
    logo = MakeObject("Logo", {0.0f, -0.6f});
    logoRenderer = AddPicture(logo, firstLogo, 1);

    controlsBox = AddPicture(MakeObject("Box", {0.0f, -3.0f}), padBox, 1);
    if (controlsBox != nullptr)
        controlsBox->active = false;

    for (std::size_t i = 0; i < keyLabels.size(); ++i)
    {
        GameObject* object = MakeObject(labelNames[i], {0.0f, 0.0f});
        if (object == nullptr)
            continue;
        TextRenderer* label = object->AddComponent<TextRenderer>();
        label->active = false;
        label->fontSize = 30.0f;
        label->alignment = labelAlignments[i];
        // In front of the controls box they name the keys of.
        label->SetLayer(2);
        keyLabels[i] = label;
    }

    if (GraphicsSystem* graphics = GraphicsSystem::Get())
        graphics->SortWorldList();

    if (AudioSystem* audio = AudioSystem::Get())
    {
        audio->SetBGM("GuitarComedy-CTE05_87.4.wav");
        audio->PlayBGM();
        // Once through: the tune is the timeline's, not a loop.
        audio->bgmChannel.SetLoopCount(0);
    }
    gamepadSearch = true;
}

void SplashScreen::Update()
{
    if (timer < choiceTime)
        if (FontSystem* fonts = FontSystem::Get())
            fonts->PixelPrint("This game is best played with controllers!", 1, 0.0f,
                              96.0f - static_cast<float>(windowHeight) / 2.0f, 24.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0);

    if (Time::scaledFrameTime < 1.0f)
        for (GameObject* background : backgrounds)
        {
            if (background == nullptr)
                continue;
            Vector2 position = background->transform.GetWorldPosition();
            position.x -= scrollStep;
            if (position.x <= -scrollWidth)
                position.x = scrollWidth;
            background->transform.SetWorldPosition(position);
        }

    // A stall of more than a second counts for nothing.
    if (Time::scaledFrameTime <= 1.0f)
        timer += Time::scaledFrameTime;

    if (timer >= logoSwapTime)
    {
        if (!logoSwapped)
        {
            if (logoRenderer != nullptr)
                logoRenderer->SetTexture(false, true, secondLogo, 1.0f, 1.0f);
            logoSwapped = true;
        }
        if (anyInput)
            timer = choiceTime;
    }

    if (timer < choiceTime)
        return;
    if (logoRenderer != nullptr && logo != nullptr && logo->IsActiveInHierarchy() && logoRenderer->active)
        logoRenderer->active = false;
    if (deviceStep == 0)
        DeviceStep(1);
    else if (deviceStep == 1)
        DeviceStep(2);
    else
    {
        HideLabels();
        if (controlsBox != nullptr)
            controlsBox->active = false;
        Finish();
    }
}

void SplashScreen::DeviceStep(int player)
{
    const std::string menuName = player == 1 ? "Player1_Init" : "Player2_Init";
    if (MenuSystem::CreateMenu(menuName, false, {0.0f, 0.0f}, {0.0f, 0.0f}))
    {
        // White: the sky behind them is a mid tone that black would sink into.
        for (TextRenderer* text : {MenuSystem::AddText(player == 1 ? "Player 1" : "Player 2", {0.0f, 2.3f}, 48.0f),
                                   MenuSystem::AddText("Please choose your preferred input device.", {0.0f, 1.6f},
                                                       32.0f)})
            if (text != nullptr)
                for (int c = 0; c < 3; ++c)
                    text->fontColour[c] = 1.0f;
        Button* controller = MenuSystem::AddButton(ButtonType::Plain, "Controller", {0.0f, 0.0f});
        Button* keyboard = MenuSystem::AddButton(ButtonType::Plain, "Keyboard", {0.0f, 0.0f});
        if (keyboard != nullptr)
        {
            keyboard->SetTextures("Data/Assets/Menus/keyboard.png", "Data/Assets/Menus/keyboard_selected.png", "",
                                  "");
            keyboard->SetCallback(player == 1 ? &ChooseKeyboardPlayer1 : &ChooseKeyboardPlayer2);
        }
        if (controller != nullptr)
        {
            controller->SetTextures("Data/Assets/Menus/controller.png",
                                    "Data/Assets/Menus/controller_selected.png", "", "");
            controller->SetCallback(player == 1 ? &ChooseControllerPlayer1 : &ChooseControllerPlayer2);
        }
        MenuSystem::LayoutButtonsVertically();
        MenuSystem::EndMenu();
        MenuSystem::OpenMenu(true, menuName);
        // With no pad left to take, the choice starts on the keyboard: a
        // keyboard player's first press should not meet "Controller not
        // connected!".
        if (keyboard != nullptr && InputSystem::CountFreeGamepads() == 0)
            MenuSystem::SelectButton(keyboard);
    }

    if (controlsBox != nullptr)
        controlsBox->active = true;
    const int profileIndex = player - 1;
    if (MenuSystem::GetCurrentButtonName() == "Keyboard")
    {
        if (controlsBox != nullptr)
            controlsBox->SetTexture(false, true, keyboardBox, 1.0f, 1.0f);
        ShowLabels(true, profileIndex);
        return;
    }
    if (InputSystem::CountFreeGamepads() == 0)
    {
        if (controlsBox != nullptr)
            controlsBox->SetTexture(false, true, emptyBox, 1.0f, 1.0f);
        HideLabels();
        // One raw frame long, so they show exactly while this holds.
        DebugSystem::AddTimedPrint("Controller not connected!", 0.0f, -3.0f, {0.0f, 0.0f, 0.0f, 1.0f},
                                   Time::frameTime, 36.0f);
        DebugSystem::AddTimedPrint("Plug one in, or choose the keyboard.", 0.0f, -3.5f,
                                   {0.0f, 0.0f, 0.0f, 1.0f}, Time::frameTime, 28.0f);
        return;
    }
    if (controlsBox != nullptr)
        controlsBox->SetTexture(false, true, padBox, 1.0f, 1.0f);
    ShowLabels(false, profileIndex);
}

void SplashScreen::ShowLabels(bool keyboard, int profileIndex)
{
    for (std::size_t i = 0; i < keyLabels.size(); ++i)
    {
        TextRenderer* label = keyLabels[i];
        if (label == nullptr)
            continue;
        label->active = true;
        label->owner->transform.SetWorldPosition(keyboard ? keyboardPlaces[i] : padPlaces[i]);
        label->SetText(keyboard ? Input::GetBoundKeyName(profileIndex, labelControls[i]) : labelControls[i]);
    }
}

void SplashScreen::HideLabels()
{
    for (TextRenderer* label : keyLabels)
        if (label != nullptr)
            label->active = false;
}

void SplashScreen::Finish()
{
    gamepadSearch = false;
    if (finishRequested)
        return;
    finishRequested = true;
    if (LevelManagerSystem* levels = LevelManagerSystem::Get())
        levels->LoadLevel("LevelMainMenu");
}

ScriptableBehaviour* SplashScreen::Clone(GameObject* newOwner) { return new SplashScreen(newOwner); }

void SplashScreen::ChooseKeyboardPlayer1()
{
    UseKeyboardFor(0);
    deviceStep = 1;
}

void SplashScreen::ChooseControllerPlayer1()
{
    if (ClaimPadFor(0))
        deviceStep = 1;
}

void SplashScreen::ChooseKeyboardPlayer2()
{
    UseKeyboardFor(1);
    deviceStep = 2;
}

void SplashScreen::ChooseControllerPlayer2()
{
    // Moves on only once a pad is held; otherwise the menu stays, with the
    // messages the box shows.
    if (ClaimPadFor(1))
        deviceStep = 2;
}
