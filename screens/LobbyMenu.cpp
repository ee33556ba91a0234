/*
 * Builds the lobby's menus and keeps the pictures laid over two of them in step with what is
 * selected. Awake creates the menus first and then the markers; after that Update hides the
 * markers every frame and shows those that fit the current menu. The menu callbacks are static and
 * reach the lobby only through static data. The main shared state is quickplaySelection, the list
 * of picked games in order: the toggles edit it, Update draws badges from it, and StartQuickplay
 * turns it into a level order.
 */
#include "screens/LobbyMenu.h"

#include "audio/AudioSystem.h"
#include "engine/Engine.h"
#include "gameplay/Playthrough.h"
#include "graphics/UIRenderer.h"
#include "menus/Button.h"
#include "menus/Menu.h"
#include "menus/MenuBuilding.h"
#include "menus/MenuSystem.h"
#include "platform/WindowSystem.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"

#include <algorithm>
#include <iostream>

static const BehaviourRegistration<LobbyMenu> registration("LobbyMenu");

namespace
{
const std::string menusFolder = "Data/Assets/Menus/";
const std::string levelSelect = "Data/Assets/Menus/LevelSelect/";
const std::string optionsFolder = "Data/Assets/Menus/OptionsMenu/";
// Marker positions are written in units and multiplied by this, so a height of 2.0 becomes 200.
constexpr float pixelsPerUnit = 100.0f;

// The six quick-play buttons, left to right, with the game each ticks.
struct GameButton
{
    const char* button;
    int game;
    const char* dimNormal;
    const char* dimHover;
    const char* litNormal;
    const char* litHover;
};
// The row index is the slot: levelMarkers[i], toggles[i] in BuildPlaythroughMenus and Toggle(i)
// must all mean row i, or a badge or a lit picture lands on the wrong button.
const GameButton gameButtons[6] = {
    {"level1", MiniGameId::ZoduDarir, "dim_food.png", "dim_food_selected.png", "Food.png", "Food_Selected.png"},
    {"level2", MiniGameId::ZuvuzEruv, "dim_towel.png", "dim_towel_selected.png", "Towel.png", "Towel_Selected.png"},
    {"level3", MiniGameId::ZaredErazezor, "dim_dance.png", "dim_dance_selected.png", "Dance.png",
     "Dance_Selected.png"},
    {"level4", MiniGameId::DovuveZaride, "dim_makeup.png", "dim_makeup_selected.png", "Makeup.png",
     "Makeup_Selected.png"},
    {"level5", MiniGameId::DuveZiradi, "dim_room.png", "dim_room_selected.png", "Room.png", "Room_Selected.png"},
    {"level6", MiniGameId::Bouquet, "dim_bouquet.png", "dim_bouquet_selected.png", "Bouquet.png",
     "Bouquet_Selected.png"},
};

// The option rows' labels, in optionMarkers order, with the button each labels.
struct OptionRow
{
    const char* object;
    const char* button;
    Vector2 position; // world units
    const char* picture;
};
// Update picks a row by comparing its button string with the current button's name, so these must
// equal the names given in BuildOptionsMenu. A mismatch raises no error; the label just never
// shows.
const OptionRow optionRows[6] = {
    {"master", "Master Volume", {-7.5f, 0.4f}, "master.png"},  {"sfx", "SFX Volume", {-7.5f, -2.7f}, "sfx.png"},
    {"bgm", "BGM Volume", {-7.5f, -1.15f}, "bgm.png"},         {"fullscreen", "Fullscreen", {0.0f, 1.5f}, "fullscreen.png"},
    {"remap", "RemapKeys", {0.5f, -3.0f}, "key.png"},          {"back", "Back", {8.0f, -3.5f}, "back.png"},
};

// Overwrites all four neighbours, null leaving that side without one. A null from is skipped, so
// the builders can pass on a button that could not be added.
void Link(Button* from, Button* up, Button* right, Button* down, Button* left)
{
    if (from == nullptr)
        return;
    from->up = up;
    from->right = right;
    from->down = down;
    from->left = left;
}

UIRenderer* MakeMarker(const std::string& name, Vector2 units)
{
    ObjectManager* objects = ObjectManager::Get();
    if (objects == nullptr)
        return nullptr;
    GameObject* object = objects->CreateObject(name, {0.0f, 0.0f}, nullptr);
    if (object == nullptr)
        return nullptr;
    // Made afresh by every lobby: a saved copy of the level would hold two sets.
    object->notSaved = true;
    UIRenderer* marker = object->AddComponent<UIRenderer>();
    marker->SetLayer(100001);
    marker->SetPosition(units.x * pixelsPerUnit, units.y * pixelsPerUnit);
    return marker;
}

void SetShown(UIRenderer* marker, bool shown)
{
    if (marker != nullptr)
        marker->active = shown;
}

// Works on the menu under construction, so it has to be called between a successful
// BeginPictureMenu and EndMenu, after the background has been set. Without a menu or a background
// it does nothing.
void SetBackgroundAlpha(float alpha)
{
    if (Menu* menu = MenuSystem::GetMenuUnderConstruction())
        if (menu->backgroundRenderer != nullptr)
            menu->backgroundRenderer->sprite.colour[3] = alpha;
}
}

// ---- Behaviour ----

void LobbyMenu::Awake()
{
    if (AudioSystem* audio = AudioSystem::Get())
    {
        audio->SetBGM("BGM_LobbyMain.wav");
        audio->PlayBGM();
    }
    BuildPlaythroughMenus();
    BuildOptionsMenu();
    BuildHowToPlayMenu();
    BuildCreditsMenu();
    BuildRemapKeysMenu();
    BuildQuitConfirmMenu();

    // Uses the same x formula as the quick-play buttons, -7.5, -4.5 and so on up to 7.5, so each
    // badge sits over its button, 2 units higher. Change both together.
    for (int i = 0; i < 6; ++i)
        levelMarkers[i] = MakeMarker("Level " + std::to_string(i + 1) + " select",
                                     {-7.5f + 3.0f * static_cast<float>(i), 2.0f});
    for (int i = 0; i < 6; ++i)
    {
        optionMarkers[i] = MakeMarker(optionRows[i].object, optionRows[i].position);
        if (optionMarkers[i] != nullptr)
        {
            optionMarkers[i]->SetTexture(true, true, optionsFolder + optionRows[i].picture, 1.0f, 1.0f);
            // SetTexture shows the picture; the markers start hidden.
            optionMarkers[i]->sprite.SortDrawList();
        }
    }
    // StartQuickplay is static and has no lobby to ask, so it reaches the markers through this
    // copy. Assigning replaces the pointers left by an earlier lobby.
    levelMarkerList.assign(levelMarkers.begin(), levelMarkers.end());
    HideMarkers();
}

void LobbyMenu::HideMarkers()
{
    for (UIRenderer* marker : levelMarkers)
        SetShown(marker, false);
    for (UIRenderer* marker : optionMarkers)
        SetShown(marker, false);
}

void LobbyMenu::Update()
{
    if (hideMarkersOnce)
    {
        HideMarkers();
        hideMarkersOnce = false;
    }
    // No marker is shown while a transition runs, since the markers are objects of their own and
    // not part of the moving page.
    if (MenuSystem::transitionRunning)
    {
        HideMarkers();
        return;
    }
    const std::string menu = MenuSystem::GetCurrentMenuName();
    // Starting from all hidden each frame means nothing has to be undone when the selected button
    // or the menu changes.
    HideMarkers();
    if (menu == "Options")
    {
        const std::string button = MenuSystem::GetCurrentButtonName();
        for (int i = 0; i < 6; ++i)
            if (button == optionRows[i].button)
                SetShown(optionMarkers[i], true);
    }
    else if (menu == "Quickplay")
    {
        // The index in the list is the place in the running order. If slot 2's game was picked
        // first and slot 0's second, slot 2 gets "1st.png" and slot 0 gets "2nd.png". The texture
        // is set anew each frame because removing an earlier pick moves the later ones up.
        for (std::size_t position = 0; position < quickplaySelection.size(); ++position)
            for (int slot = 0; slot < 6; ++slot)
                if (gameButtons[slot].game == quickplaySelection[position] && levelMarkers[slot] != nullptr)
                {
                    levelMarkers[slot]->SetTexture(true, true, GetOrderBadgePath(static_cast<int>(position)), 1.0f,
                                                   1.0f);
                    SetShown(levelMarkers[slot], true);
                }
    }
}

void LobbyMenu::OnDestroy()
{
    if (AudioSystem* audio = AudioSystem::Get())
        audio->bgmChannel.Stop();
}

// Carries no markers over: they are made by Awake, and sharing the pointers would leave two
// lobbies driving one set.
ScriptableBehaviour* LobbyMenu::Clone(GameObject* newOwner) { return new LobbyMenu(newOwner); }

// ---- Callbacks ----

void LobbyMenu::OpenPlaythroughSelect()
{
    std::cout << "Open Level Select" << std::endl;
    MenuSystem::OpenMenu(true, "PlaythroughSelect");
}

void LobbyMenu::OpenQuitConfirm()
{
    std::cout << "Open Quit Confirm" << std::endl;
    MenuSystem::OpenMenu(true, "QuitConfirm");
}

void LobbyMenu::OpenOptions()
{
    std::cout << "Open Options" << std::endl;
    MenuSystem::OpenMenu(true, "Options");
}

void LobbyMenu::OpenHowToPlay()
{
    std::cout << "Open How to Play" << std::endl;
    MenuSystem::OpenMenu(true, "HowToPlay");
}

void LobbyMenu::OpenCredits()
{
    std::cout << "Open Credits" << std::endl;
    MenuSystem::OpenMenu(true, "Credits");
}

void LobbyMenu::OpenRemapKeys()
{
    MenuSystem::OpenMenu(true, "RemapKeys");
    hideMarkersOnce = true;
}

void LobbyMenu::CloseMenu()
{
    std::cout << "Close Menu" << std::endl;
    MenuSystem::repeatDelay = 0.125f;
    MenuSystem::CloseMenu();
}

void LobbyMenu::QuitGame()
{
    // Only clears the flag and returns, so the code after the call still runs. The title screen's
    // quit page uses this callback too.
    if (Engine* engine = Engine::Get())
        engine->running = false;
}

void LobbyMenu::OpenMenuByIndex(int index)
{
    // CloseMenu sets the delay to 0.125, so a stand used in that time is ignored. The caller is
    // not told, as nothing is returned.
    if (MenuSystem::repeatDelay > 0.0f)
        return;
    switch (index)
    {
    case 0: OpenPlaythroughSelect(); break;
    case 1: OpenQuitConfirm(); break;
    case 2: OpenOptions(); break;
    case 3: OpenHowToPlay(); break;
    case 4: OpenCredits(); break;
    default: break;
    }
}

void LobbyMenu::StartCampaign()
{
    // The campaign passes a fixed order and neither reads nor changes quickplaySelection.
    SetLevelOrder(0, 1, 2, 3, 4, 5);
    LoadNextPlaythroughLevel();
}

void LobbyMenu::StartQuickplay()
{
    // An empty selection starts nothing and leaves the menu open for picking.
    if (quickplaySelection.empty())
    {
        std::cout << "No level selected" << std::endl;
        return;
    }
    // SetLevelOrder takes exactly six values, so a shorter selection is padded. With three picks,
    // places 0 to 2 hold the games in the order they were picked and places 3 to 5 hold EndMarker.
    int order[6];
    for (std::size_t i = 0; i < 6; ++i)
        order[i] = i < quickplaySelection.size() ? quickplaySelection[i] : MiniGameId::EndMarker;
    SetLevelOrder(order[0], order[1], order[2], order[3], order[4], order[5]);
    for (UIRenderer* marker : levelMarkerList)
        SetShown(marker, false);
    LoadNextPlaythroughLevel();
}

// This is what the "Quickplay" button calls, so it opens the menu as well as clearing it.
// quickplaySelection is static and keeps the picks of an earlier visit; emptying it and dimming
// all six buttons together keeps pictures and list in agreement.
void LobbyMenu::ClearQuickplaySelection()
{
    quickplaySelection.clear();
    for (const GameButton& game : gameButtons)
        MenuSystem::SetButtonTexture("Quickplay", game.button, levelSelect + game.dimNormal,
                                     levelSelect + game.dimHover);
    MenuSystem::OpenMenu(true, "Quickplay");
}

// Adds the slot's game to the end of the selection, or takes it out if it is there. That keeps two
// rules: a game is listed at most once, and its button is lit exactly while it is listed. The slot
// is not checked and must be 0 to 5.
void LobbyMenu::Toggle(int slot)
{
    const GameButton& game = gameButtons[slot];
    auto found = std::find(quickplaySelection.begin(), quickplaySelection.end(), game.game);
    if (found != quickplaySelection.end())
    {
        // Erasing closes the gap, so the later picks move up: taking the first of three out makes
        // the old second the new first.
        quickplaySelection.erase(found);
        MenuSystem::SetButtonTexture("Quickplay", game.button, levelSelect + game.dimNormal,
                                     levelSelect + game.dimHover);
        return;
    }
    // StartQuickplay has six places to fill, so the list may not grow past them.
    if (quickplaySelection.size() >= 6)
        return;
    quickplaySelection.push_back(game.game);
    MenuSystem::SetButtonTexture("Quickplay", game.button, levelSelect + game.litNormal, levelSelect + game.litHover);
}

// Menu callbacks are plain functions without arguments, so each slot needs a function of its own
// to carry its number.
void LobbyMenu::ToggleFoodFight() { Toggle(0); }
void LobbyMenu::ToggleTowelTime() { Toggle(1); }
void LobbyMenu::ToggleDiscoDanceoff() { Toggle(2); }
void LobbyMenu::ToggleMakeupMayhem() { Toggle(3); }
void LobbyMenu::ToggleRoomRental() { Toggle(4); }
void LobbyMenu::ToggleBouquet() { Toggle(5); }

std::string LobbyMenu::GetOrderBadgePath(int position)
{
    static const char* const badges[6] = {"1st.png", "2nd.png", "3rd.png", "4th.png", "5th.png", "6th.png"};
    // The range check guards the array access below.
    if (position < 0 || position > 5)
        return {};
    return levelSelect + badges[position];
}

// ---- The menus ----

void LobbyMenu::BuildPlaythroughMenus()
{
    if (BeginPictureMenu("PlaythroughSelect", levelSelect + "playBG4.png"))
    {
        SetBackgroundAlpha(0.75f);
        const std::string folder = menusFolder + "PlaythroughSelect/";
        Button* campaign = AddPictureButton("Campaign", {-4.0f, 0.0f}, &StartCampaign, folder + "Story.png",
                                            folder + "Story_selected.png");
        Button* quickplay = AddPictureButton("Quickplay", {4.0f, 0.0f}, &ClearQuickplaySelection,
                                             folder + "Quickplay.png", folder + "Quickplay_selected.png");
        // The links are cleared after the last button is added and before Link is called; clearing
        // later would wipe the layout set by hand.
        MenuSystem::ClearButtonLinks();
        Link(campaign, nullptr, quickplay, nullptr, nullptr);
        Link(quickplay, nullptr, nullptr, nullptr, campaign);
        MenuSystem::EndMenu();
    }
    if (BeginPictureMenu("Quickplay", levelSelect + "playBG4.png"))
    {
        SetBackgroundAlpha(0.75f);
        void (*const toggles[6])() = {&ToggleFoodFight,    &ToggleTowelTime,  &ToggleDiscoDanceoff,
                                      &ToggleMakeupMayhem, &ToggleRoomRental, &ToggleBouquet};
        Button* games[6] = {};
        for (int i = 0; i < 6; ++i)
            games[i] = AddPictureButton(gameButtons[i].button, {-7.5f + 3.0f * static_cast<float>(i), 0.0f}, toggles[i],
                                        levelSelect + gameButtons[i].dimNormal, levelSelect + gameButtons[i].dimHover);
        Button* play = AddPictureButton("play", {0.0f, -2.5f}, &StartQuickplay, levelSelect + "play.png",
                                        levelSelect + "play_selected.png");
        MenuSystem::ClearButtonLinks();
        // The six games form a row that does not wrap: the first has no left neighbour and the
        // last no right one. Down leads to play from all of them.
        for (int i = 0; i < 6; ++i)
            Link(games[i], nullptr, i < 5 ? games[i + 1] : nullptr, play, i > 0 ? games[i - 1] : nullptr);
        // A button has one up neighbour, so going up from play lands on the third game whichever
        // one the player came from.
        Link(play, games[2], nullptr, nullptr, nullptr);
        MenuSystem::EndMenu();
    }
}

void LobbyMenu::BuildOptionsMenu()
{
    if (!BeginPictureMenu("Options", optionsFolder + "bg.png"))
        return;
    if (Menu* menu = MenuSystem::GetMenuUnderConstruction())
        menu->closeWithTransition = true;
    Button* fullscreen = MenuSystem::AddButton(ButtonType::Toggle, "Fullscreen", {2.5f, -1.0f});
    if (fullscreen != nullptr)
    {
        fullscreen->BindFullscreenToggle();
        fullscreen->SetCallback(&WindowSystem::ApplyFullscreen);
        fullscreen->SetTextures(optionsFolder + "console.png", optionsFolder + "console_selected.png", "", "");
    }
    // Each string is both the button's name, which optionRows matches, and the key for BindVolume.
    // The order here differs from optionRows, which is harmless because the match is by name.
    const char* const volumes[3] = {"Master Volume", "BGM Volume", "SFX Volume"};
    // Each slider sits 0.5 below its label in optionRows: master -0.1 against 0.4, BGM -1.65
    // against -1.15, SFX -3.2 against -2.7. Move a pair together.
    const float rows[3] = {-0.1f, -1.65f, -3.2f};
    Button* sliders[3] = {};
    for (int i = 0; i < 3; ++i)
    {
        sliders[i] = MenuSystem::AddButton(ButtonType::VolumeSlider, volumes[i], {-7.0f, rows[i]});
        // A slider that could not be added stays null in the array; Link then skips it as a source
        // and leaves its neighbours without a link on that side.
        if (sliders[i] == nullptr)
            continue;
        sliders[i]->BindVolume(volumes[i]);
        sliders[i]->SetTextures(optionsFolder + "vhigh.png", optionsFolder + "vhigh_selected.png", "", "");
    }
    Button* remap = AddPictureButton("RemapKeys", {2.5f, -4.0f}, &OpenRemapKeys, optionsFolder + "keyboard.png",
                                     optionsFolder + "keyboard_selected.png");
    if (remap != nullptr)
        remap->UseClapTransition();
    Button* back = AddPictureButton("Back", {8.0f, -4.5f}, &CloseMenu, optionsFolder + "exit.png",
                                    optionsFolder + "exit_selected.png");
    MenuSystem::ClearButtonLinks();
    Button* master = sliders[0];
    Button* bgm = sliders[1];
    Button* sfx = sliders[2];
    // The sliders form a column on the left, the other buttons lie to the right. Some links are
    // one-way: right from BGM reaches fullscreen, but left from fullscreen goes to master. Back
    // has remap both above and to its left, so either direction leads away from it.
    Link(master, nullptr, fullscreen, bgm, nullptr);
    Link(bgm, master, fullscreen, sfx, nullptr);
    Link(sfx, bgm, remap, nullptr, nullptr);
    Link(fullscreen, nullptr, back, remap, master);
    Link(remap, fullscreen, back, back, sfx);
    Link(back, remap, nullptr, nullptr, remap);
    MenuSystem::EndMenu();
}

void LobbyMenu::BuildHowToPlayMenu()
{
    if (!BeginPictureMenu("HowToPlay", "Data/Assets/Instructions/Main/HowToPlay.png"))
        return;
    // Far off the view: the page is the picture alone, and confirm closes it.
    AddPictureButton("BackToMainMenu", {450.0f, -400.0f}, &CloseMenu, menusFolder + "Text_Returntomainmenu.png",
                     menusFolder + "Text_Selected_Returntomainmenu.png");
    MenuSystem::EndMenu();
}

void LobbyMenu::BuildCreditsMenu()
{
    if (!BeginPictureMenu("Credits", menusFolder + "Credits_page.png"))
        return;
    // Set far below the page, as in HowToPlay; compare -4.5 for the back button of the Options
    // page.
    AddPictureButton("BackToMainMenu", {0.0f, -400.0f}, &CloseMenu, menusFolder + "Text_Returntomainmenu.png",
                     menusFolder + "Text_Selected_Returntomainmenu.png");
    MenuSystem::EndMenu();
}

void LobbyMenu::BuildRemapKeysMenu()
{
    if (!BeginPictureMenu("RemapKeys", optionsFolder + "keyBg.png"))
        return;
    if (Menu* menu = MenuSystem::GetMenuUnderConstruction())
        menu->closeWithTransition = true;
    const KeyRemapEntries entries = AddKeyRemapColumns({-2.5f, 3.5f, 2.25f, 0.75f, 18.0f});
    MenuSystem::SetMenuButtonTextures(optionsFolder + "keyBind.png", optionsFolder + "keyBind_selected.png", "", "");
    // Down from the last of player 1's column still leads on, but not back up.
    if (entries[1][0] != nullptr)
        entries[1][0]->up = nullptr;
    MenuSystem::EndMenu();
}

void LobbyMenu::BuildQuitConfirmMenu()
{
    // Created directly instead of through BeginPictureMenu, because the question picture is set as
    // the title, on top of a separate dimming background.
    if (!MenuSystem::CreateMenu("QuitConfirm", true, {0.0f, 0.0f}, {0.0f, 0.0f}))
        return;
    // The room dimmed behind the question, as behind every lobby menu.
    MenuSystem::SetMenuBackground(menusFolder + "PauseMenu/dim.png", -99);
    MenuSystem::SetMenuTitle(menusFolder + "PauseMenu/quit_bg.png", 50);
    AddPictureButton("Yes", {0.0f, 0.25f}, &QuitGame, menusFolder + "PauseMenu/yes.png",
                     menusFolder + "PauseMenu/yes_selected.png");
    AddPictureButton("No", {0.0f, -1.2f}, &CloseMenu, menusFolder + "PauseMenu/no.png",
                     menusFolder + "PauseMenu/no_selected.png");
    MenuSystem::EndMenu();
}
