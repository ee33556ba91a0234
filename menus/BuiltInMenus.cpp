// The menus the menu service builds for itself after every level load (the
// pause menu with its pages, options and key remapping, the quit question),
// the controller-error menu, the wipes, and the rules of pausing.
#include "menus/MenuSystem.h"

#include "engine/GameHolds.h"
#include "engine/Message.h"
#include "engine/Messaging.h"
#include "gameplay/PlayerProfile.h"
#include "gameplay/Playthrough.h"
#include "graphics/TextRenderer.h"
#include "graphics/UIRenderer.h"
#include "menus/Button.h"
#include "menus/Menu.h"
#include "menus/MenuTransition.h"
#include "platform/Gamepad.h"
#include "platform/InputProfile.h"
#include "platform/InputSystem.h"
#include "platform/WindowSystem.h"
#include "scene/GameObject.h"
#include "scene/LevelManagerSystem.h"
#include "scene/ObjectManager.h"

#include <string>

namespace
{
// Each path ends in a slash, so the builders append a bare file name to it.
const std::string pauseFolder = "Data/Assets/Menus/PauseMenu/";
const std::string optionsFolder = "Data/Assets/Menus/OptionsMenu/";

// OpenPauseMenu uses this to tell a freeze that goes with one of these two menus from one held by
// another screen.
bool FreezingMenuOpen() { return MenuSystem::IsMenuOpen("PauseMenu") || MenuSystem::IsMenuOpen("InputError"); }

// The menus are the service's own objects, not the level's.
bool BeginMenu(const std::string& name)
{
    // Each builder stops on false, before it adds a button or calls EndMenu.
    if (!MenuSystem::CreateMenu(name, true, {0.0f, 0.0f}, {0.0f, 0.0f}))
        return false;
    MenuSystem::GetMenuUnderConstruction()->owner->notSaved = true;
    return true;
}

// Makes a button whose activation runs one plain function. The pressed path is left empty, so
// Button::SetTextures reuses the normal picture for that state. A null return means that no button
// was made.
Button* AddPlain(const std::string& name, Vector2 position, void (*callback)(), bool clap,
                 const std::string& normal, const std::string& hover, const std::string& selected)
{
    Button* button = MenuSystem::AddButton(ButtonType::Plain, name, position);
    if (button == nullptr)
        return nullptr;
    button->SetCallback(callback);
    // The wipe is looked up now and kept by the button, so CreateTransitions has to run before the
    // menus are built. With no wipe registered, activation runs the callback directly.
    if (clap)
        button->UseClapTransition();
    button->SetTextures(normal, hover, selected, "");
    return button;
}

// Names are compared exactly and the first match wins; null when the menu has no such button.
Button* FindButton(const Menu* menu, const std::string& name)
{
    for (Button* button : menu->buttons)
        if (button->buttonName == name)
            return button;
    return nullptr;
}

// ---- The markers ----

struct MarkerRow
{
    const char* object;
    // A file name below optionsFolder.
    const char* texture;
    Vector2 position; // UI pixels
};

// In the order of the service's optionIcons.
const MarkerRow markerRows[6] = {
    {"master", "master.png", {-750.0f, 40.0f}},    {"sfx", "sfx.png", {-750.0f, -270.0f}},
    {"bgm", "bgm.png", {-750.0f, -115.0f}},        {"fullscreen", "fullscreen.png", {0.0f, 150.0f}},
    {"remap", "key.png", {50.0f, -300.0f}},        {"back", "back.png", {800.0f, -350.0f}},
};

// Makes the six icons of the options pages and leaves them hidden. Index i in markerRows is also
// the index in optionIcons, so the two must keep the same order and length.
void BuildMarkers()
{
    ObjectManager* objects = ObjectManager::Get();
    if (objects == nullptr)
        return;
    for (std::size_t i = 0; i < 6; ++i)
    {
        const MarkerRow& row = markerRows[i];
        GameObject* object = objects->CreateObject(row.object, Vector2{0.0f, 0.0f}, nullptr);
        object->notSaved = true;
        UIRenderer* marker = object->AddComponent<UIRenderer>();
        // One above layer 100000, where the typed buttons put their texts, and far above the
        // button pictures on layer 100.
        marker->SetLayer(100001);
        marker->SetTexture(true, true, optionsFolder + row.texture, 1.0f, 1.0f);
        marker->sprite.SortDrawList();
        marker->SetPosition(row.position.x, row.position.y);
        MenuSystem::optionIcons[i] = marker;
    }
    // Hidden only after the loop, when each slot points to its new icon.
    MenuSystem::HideOptionIcons();
}

// ---- The menus ----

void BuildPauseMenu()
{
    if (!BeginMenu("PauseMenu"))
        return;
    MenuSystem::SetMenuBackground(pauseFolder + "pauseBG.png", -99);
    // The four entries stand 1.45 world units apart: 1.5, 0.05, -1.4 and -2.85. Resume and
    // ReturnMainMenu act at once, while HowToPlay and Options go through the clap wipe, which runs
    // their callback once the screen is covered.
    AddPlain("Resume Game", {0.0f, 1.5f}, &MenuSystem::CloseMenu, false, pauseFolder + "Resume.png",
             pauseFolder + "Resume_selected.png", "Data/Assets/Menus/Text_Yes.png");
    AddPlain("HowToPlay", {0.0f, 0.05f}, &MenuSystem::OpenPauseHowToPlay, true, pauseFolder + "HTP.png",
             pauseFolder + "HTP_selected.png", "Data/Assets/Menus/Text_PlayGame.png");
    AddPlain("Options", {0.0f, -1.4f}, &MenuSystem::OpenPauseOptions, true, pauseFolder + "Options.png",
             pauseFolder + "Options_selected.png", "Data/Assets/Menus/Text_Yes.png");
    // This only opens the question; the level is left from its "Yes" button, through
    // ReturnToMainMenu.
    AddPlain("ReturnMainMenu", {0.0f, -2.85f}, &MenuSystem::OpenPauseQuitConfirm, false, pauseFolder + "Quit.png",
             pauseFolder + "Quit_selected.png", "Data/Assets/Menus/Text_PlayGame.png");
    MenuSystem::EndMenu();
}

// A page with a single button, placed at y -500. It is there to take the input: activating it runs
// CloseMenu.
void BuildHowToPlay()
{
    if (!BeginMenu("Pause_HTP"))
        return;
    MenuSystem::SetMenuBackground("Data/Assets/Instructions/Main/HowToPlay.png", -99);
    MenuSystem::GetMenuUnderConstruction()->closeWithTransition = true;
    // Far off the screen: the page is the picture alone.
    AddPlain("Back", {0.0f, -500.0f}, &MenuSystem::CloseMenu, false, "Data/Assets/Menus/Text_back.png",
             "Data/Assets/Menus/Text_Selected_back.png", "Data/Assets/Menus/Text_Yes.png");
    MenuSystem::EndMenu();
}

// Builds the options page in two steps: first all six buttons, then the links between them, since
// a link needs both of its ends to exist.
void BuildOptions()
{
    if (!BeginMenu("Pause_Options"))
        return;
    Menu* menu = MenuSystem::GetMenuUnderConstruction();
    MenuSystem::SetMenuBackground(optionsFolder + "bg.png", -99);
    menu->closeWithTransition = true;
    const std::string marked = optionsFolder + "vhigh_selected.png";

    Button* fullscreenButton = MenuSystem::AddButton(ButtonType::Toggle, "Fullscreen", {2.5f, -1.0f});
    // The toggle flips the bound flag before it runs its callback, so ApplyFullscreen already
    // finds the new value.
    fullscreenButton->BindFullscreenToggle();
    fullscreenButton->SetCallback(&WindowSystem::ApplyFullscreen);
    fullscreenButton->SetTextures(optionsFolder + "console.png", optionsFolder + "console_selected.png", marked, "");

    Button* sliders[3] = {};
    const char* const volumes[3] = {"Master Volume", "BGM Volume", "SFX Volume"};
    const float rows[3] = {-0.1f, -1.65f, -3.2f};
    // Each string in volumes is both the button's name and the key that the slider compares to
    // choose its volume. A string that matches none of its three names leaves the slider unbound,
    // so it changes nothing.
    for (int i = 0; i < 3; ++i)
    {
        sliders[i] = MenuSystem::AddButton(ButtonType::VolumeSlider, volumes[i], {-7.0f, rows[i]});
        sliders[i]->BindVolume(volumes[i]);
        // Shown only until the slider's first Update, which picks the textures again from its
        // value in each frame.
        sliders[i]->SetTextures(optionsFolder + "vhigh.png", optionsFolder + "vhigh_selected.png", marked, "");
    }
    Button* remap = AddPlain("RemapKeys", {2.5f, -4.0f}, &MenuSystem::OpenPauseRemap, true,
                             optionsFolder + "keyboard.png", optionsFolder + "keyboard_selected.png", marked);
    Button* back = AddPlain("Back", {8.0f, -4.5f}, &MenuSystem::CloseMenu, false, optionsFolder + "exit.png",
                            optionsFolder + "exit_selected.png", marked);

    // Drops the links made so far, so that only those set below remain. The layout is a left
    // column of sliders, a middle column with Fullscreen and RemapKeys, and Back at the far right.
    MenuSystem::ClearButtonLinks();
    Button* master = sliders[0];
    Button* bgm = sliders[1];
    Button* sfx = sliders[2];
    master->down = bgm;
    // A slider follows its left and right links only while it is not being edited; during editing
    // those moves change the volume by a step.
    master->right = fullscreenButton;
    bgm->up = master;
    bgm->down = sfx;
    bgm->right = fullscreenButton;
    sfx->up = bgm;
    // There is no down link here: moving to a null neighbour leaves the selection on this slider.
    sfx->right = remap;
    fullscreenButton->down = remap;
    fullscreenButton->left = master;
    // Not mirrored: left from Back leads to RemapKeys, not to Fullscreen.
    fullscreenButton->right = back;
    remap->up = fullscreenButton;
    remap->down = back;
    remap->left = sfx;
    remap->right = back;
    back->up = remap;
    back->left = remap;
    MenuSystem::EndMenu();
}

// Builds two columns of eight key entries, one column for each player. Each entry rebinds one
// action in that player's key map.
void BuildRemap()
{
    if (!BeginMenu("Pause_Remap"))
        return;
    Menu* menu = MenuSystem::GetMenuUnderConstruction();
    MenuSystem::SetMenuBackground(optionsFolder + "keyBg.png", -99);
    menu->closeWithTransition = true;
    const char* const actions[8] = {"Up",       "Down",       "Left",       "Right",
                                    "ActionUp", "ActionDown", "ActionLeft", "ActionRight"};
    // Indexed by player, then row, so the linking loop can pair entries of the same row.
    Button* entries[2][8] = {};
    for (int player = 0; player < 2; ++player)
        for (int row = 0; row < 8; ++row)
        {
            // Appended in place: GCC 12 at -O3 takes a literal put in front
            // of a temporary string for an overlapping copy (-Wrestrict).
            std::string name(1, 'P');
            // Player 0 with row 4 gives "P1_ActionUp": names count players from 1, while
            // SetRemapPlayer below takes the index from 0.
            name += std::to_string(player + 1);
            name += '_';
            name += actions[row];
            // Rows go down by 0.75 from 2.25, so row 7 lies at 2.25 - 5.25 = -3.0. The columns are
            // 6 units apart.
            const Vector2 position{player == 0 ? -2.5f : 3.5f, 2.25f - 0.75f * static_cast<float>(row)};
            Button* entry = MenuSystem::AddButton(ButtonType::KeyRemap, name, position);
            // Moves the label and the key text together, 3.05 units to the left of their default
            // offsets.
            entry->ShiftRemapText(-3.05f);
            entry->SetRemapPlayer(player);
            // This string is the key looked up and written in the bindings. The label below gets
            // the same string but is only shown, so changing the label does not change the
            // binding.
            entry->SetRemapAction(actions[row]);
            entry->SetLabelText(actions[row]);
            entry->SetTextSize(18.0f);
            entries[player][row] = entry;
        }
    MenuSystem::SetMenuButtonTextures(optionsFolder + "keyBind.png", optionsFolder + "keyBind_selected.png",
                                      optionsFolder + "Text_Selected_back.png", "");
    // Only the sideways links are set, joining the two entries of the same action; the links up
    // and down stay as they were made.
    for (int row = 0; row < 8; ++row)
    {
        entries[0][row]->right = entries[1][row];
        entries[1][row]->left = entries[0][row];
    }
    // Down from the last P1 entry still leads on to "P2_Up", but not back.
    entries[1][0]->up = nullptr;
    MenuSystem::EndMenu();
}

// "No" closes only this question, as CloseMenu acts on the current menu.
void BuildQuitConfirm()
{
    if (!BeginMenu("Pause_MainMenu"))
        return;
    MenuSystem::SetMenuTitle(pauseFolder + "ays_bg.png", 50);
    AddPlain("Yes", {0.0f, 0.25f}, &MenuSystem::ReturnToMainMenu, false, pauseFolder + "yes.png",
             pauseFolder + "yes_selected.png", "Data/Assets/Menus/Text_Yes.png");
    AddPlain("No", {0.0f, -1.2f}, &MenuSystem::CloseMenu, false, pauseFolder + "no.png",
             pauseFolder + "no_selected.png", "Data/Assets/Menus/Text_No.png");
    MenuSystem::EndMenu();
}

// ---- The controller-error menu ----

Menu* FindCreated(const std::string& name)
{
    // Searches the created menus whether they are open or not, as OnControllerUnplugged needs the
    // menu before it is opened.
    for (Menu* menu : MenuSystem::GetCreatedMenus())
        if (menu->menuName == name)
            return menu;
    return nullptr;
}

// The player whose pad record holds XInput index pad; a pad nobody holds
// keeps the index as the player, as the message gives it.
int PlayerOfPad(int pad)
{
    for (int player = 0; player < 2; ++player)
    {
        // Any link of this chain may be missing, so each is checked. If player 0 holds pad 1, pad
        // 1 gives 0; if nobody holds pad 2, it gives 2 and the message says "Player 3".
        PlayerProfile* record = GetPlayerProfile(player);
        InputProfile* profile = record != nullptr ? record->GetInputProfile() : nullptr;
        Gamepad* gamepad = profile != nullptr ? profile->GetGamepad() : nullptr;
        if (gamepad != nullptr && gamepad->userIndex == pad)
            return player;
    }
    return pad;
}

// Prefers the key map of the player's own profile and falls back on the input system's map for
// indices 0 to 3. Index 2 therefore skips the profile but still gets a map, and index 5 gets
// NO_CODE.
KeyCode ActionDownKeyOf(int player)
{
    KeyMap* map = nullptr;
    PlayerProfile* record = player >= 0 && player < 2 ? GetPlayerProfile(player) : nullptr;
    InputProfile* profile = record != nullptr ? record->GetInputProfile() : nullptr;
    if (profile != nullptr && profile->GetKeyMap() != nullptr)
        map = profile->GetKeyMap();
    else if (player >= 0 && player < 4)
        map = &Input::GetKeyMap(player);
    if (map == nullptr)
        return KeyCode::NO_CODE;
    // Uses find because the [] operator would add an empty binding for a missing action.
    const auto bound = map->bindings.find("ActionDown");
    return bound != map->bindings.end() ? bound->second : KeyCode::NO_CODE;
}

std::string KeyName(KeyCode code)
{
    const std::string name = KeyCodeToString(code);
    // Cuts after the last colon: in "KeyCode::W" that is index 8, so the name from index 9 is "W".
    // A name without a colon is returned whole.
    const std::size_t colon = name.rfind(':');
    return colon == std::string::npos ? name : name.substr(colon + 1);
}

void BuildInputError()
{
    if (!BeginMenu("InputError"))
        return;
    // Both texts start empty and are filled by FillInputError, which relies on this order: the
    // message first, the key prompt second.
    MenuSystem::AddText("", {0.0f, 0.0f}, 24.0f);
    MenuSystem::AddText("", {0.0f, -2.0f}, 18.0f);
    // This button carries the callback and the activation key. Its picture is made invisible
    // below, so the player sees only the two texts.
    Button* close = MenuSystem::AddButton(ButtonType::Plain, "CloseMenu", {0.0f, 0.0f});
    close->SetCallback(&MenuSystem::ResumeGame);
    float* colour = close->uiRenderer->sprite.colour;
    colour[0] = colour[1] = colour[2] = colour[3] = 0.0f;
    MenuSystem::EndMenu();
}

// Every unplug names its own player and key, also when the menu was built
// for an earlier one.
void FillInputError(Menu* menu, int player)
{
    // Read once for both the prompt and the button, so the key named on screen is the one that
    // closes the menu.
    const KeyCode key = ActionDownKeyOf(player);
    std::vector<TextRenderer*> texts;
    for (GameObject* child : menu->owner->transform.GetChildren())
        if (child->name == "InputError [Text]")
            if (TextRenderer* text = child->GetComponent<TextRenderer>())
                texts.push_back(text);
    // With fewer than two texts nothing is written, but the button below still gets its key.
    if (texts.size() >= 2)
    {
        texts[0]->SetText("Player " + std::to_string(player + 1) +
                          "'s controller was unplugged.\nDefaulted back to keyboard controls.");
        texts[1]->SetText("Press \"" + KeyName(key) + "\" to continue.");
    }
    // If no key was found this sets NO_CODE, which leaves the button to the usual menu inputs.
    if (Button* close = FindButton(menu, "CloseMenu"))
        close->activationKey = key;
}
}

// ---- Post-load builders ----

void MenuSystem::RegisterMessageHandlers()
{
    // Delivers all Controller messages; the handler itself sorts out the events it does not want.
    Messaging::Subscribe(MessageType::Controller, &MenuSystem::OnControllerUnplugged);
}

void MenuSystem::CreateTransitions()
{
    // Cleared before the manager is checked, so no pointers from an earlier call stay in the map
    // even when no new wipes can be made.
    transitions.clear();
    ObjectManager* objects = ObjectManager::Get();
    if (objects == nullptr)
        return;
    auto make = [objects](const char* objectName, const char* key, MenuTransition::TransitionBase* wipe) {
        GameObject* object = objects->CreateObject(objectName, Vector2{0.0f, 0.0f}, nullptr);
        object->notSaved = true;
        MenuTransition* behaviour = object->AddBehaviour<MenuTransition>();
        behaviour->SetTransition(wipe);
        transitions[key] = behaviour;
    };
    // The key must match the string in Button::UseClapTransition exactly, including its capital
    // letter.
    make("[MenuTransition] Clap", "Clap", new MenuTransition::TransitionClap());
    make("[MenuTransition] LTR", "ltr", new MenuTransition::TransitionLTR());
    make("[MenuTransition] RTL", "rtl", new MenuTransition::TransitionRTL());
}

// The pages refer to each other by name, and only when a button is activated, so their order here
// is free. InputError is not among them: it is built when a controller is unplugged.
void MenuSystem::BuildPauseMenus()
{
    BuildMarkers();
    BuildPauseMenu();
    BuildHowToPlay();
    BuildOptions();
    BuildRemap();
    BuildQuitConfirm();
}

void MenuSystem::HideOptionIcons()
{
    for (UIRenderer* icon : optionIcons)
    {
        // A slot can be null, for instance when BuildMarkers found no object manager.
        if (icon == nullptr)
            continue;
        // The renderer and its object are both switched off, so code that shows an icon has to
        // switch both on again.
        icon->active = false;
        if (icon->owner != nullptr)
            icon->owner->active = false;
    }
}

bool MenuSystem::IsMenuOpen(const std::string& name)
{
    // Looks through the whole list of open menus, so a menu below the current one also counts as
    // open.
    for (const Menu* menu : GetOpenMenus())
        if (menu->menuName == name)
            return true;
    return false;
}

// ---- Pausing ----

void MenuSystem::OpenPauseMenu()
{
    LevelManagerSystem* levels = LevelManagerSystem::Get();
    const std::string file = levels != nullptr ? levels->GetCurrentLevelFileName() : std::string();
    // The rfind calls with position 0 are prefix tests: "Comic2" matches, "MyComic" does not.
    if (file == "TransitionLevel" || file == "LobbyMainMenu" || file == "EntryLevel" || file.rfind("Comic", 0) == 0 ||
        file.rfind("Instructions", 0) == 0)
        return;
    // The press that closed the pause menu this frame must not reopen it.
    if (pauseJustClosed)
        return;
    // A screen holding the game still (the victory display, the curtain)
    // would see play resume under it when the pause menu closed.
    if (!FreezingMenuOpen() && GameHolds::IsFrozen())
        return;
    // Opening it freezes the game (OpenMenu).
    OpenMenu(true, "PauseMenu");
}

// These wrappers take no arguments, so they fit the plain function pointer that AddPlain expects
// as a callback.
void MenuSystem::OpenPauseHowToPlay() { OpenMenu(true, "Pause_HTP"); }
void MenuSystem::OpenPauseOptions() { OpenMenu(true, "Pause_Options"); }
void MenuSystem::OpenPauseRemap() { OpenMenu(true, "Pause_Remap"); }
void MenuSystem::OpenPauseQuitConfirm() { OpenMenu(true, "Pause_MainMenu"); }

// The menu's close lets go of its holds; what others hold stays.
void MenuSystem::ResumeGame() { CloseMenu(); }

void MenuSystem::ReturnToMainMenu()
{
    // Cleared before the load is requested, and also when there is no level manager.
    GameResultCount = 0;
    if (LevelManagerSystem* levels = LevelManagerSystem::Get())
        levels->LoadLevel("LevelMainMenu");
}

void MenuSystem::OnControllerUnplugged(Message message)
{
    const ControllerPayload payload = ReadPayload<ControllerPayload>(message);
    // Only event 0 opens the error menu; other controller events are ignored here.
    if (payload.event != 0)
        return;
    // Called on every unplug. If the menu cannot be begun again, the lookup below still finds the
    // one made earlier.
    BuildInputError();
    Menu* menu = FindCreated("InputError");
    if (menu == nullptr)
        return;
    // Filled before opening, so the texts and the key already belong to this player when the menu
    // appears.
    FillInputError(menu, PlayerOfPad(payload.pad));
    // Opening it freezes the game (OpenMenu).
    OpenMenu(false, "InputError");
}
