/*
 * Runs the title screen: Start plays its music, builds the main page and the pages behind it, then
 * opens the main page by name. The main page's buttons call static functions that open one of the
 * other pages, and those pages lead back by closing themselves. Play is the way out to a level; it
 * puts up a loading picture and requests the level once, guarded by playRequested. Destroying the
 * object fades the music out.
 */
#include "screens/MainMenu.h"

#include "audio/AudioSystem.h"
#include "graphics/SpriteRenderer.h"
#include "menus/Button.h"
#include "menus/MenuBuilding.h"
#include "menus/MenuSystem.h"
#include "platform/WindowSystem.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/LevelManagerSystem.h"
#include "scene/ObjectManager.h"
#include "screens/LobbyMenu.h"

#include <string>

static const BehaviourRegistration<MainMenu> registration("MainMenu");

namespace
{
const std::string folder = "Data/Assets/Menus/";

void AddBackButton(Vector2 position)
{
    AddPictureButton("BackToMainMenu", position, &MenuSystem::CloseMenu, folder + "Text_Returntomainmenu.png",
                     folder + "Text_Selected_Returntomainmenu.png");
}

// A closable page at the centre with a background picture from the menus' folder.
bool BeginPage(const std::string& name, const std::string& background)
{
    return BeginPictureMenu(name, folder + background);
}

// No button on this page closes it; Quit only opens "QuitConfirm", where the game can be ended.
void BuildMainPage()
{
    if (!MenuSystem::CreateMenu("MainMenu", false, {-3.5f, -2.0f}, {0.0f, 0.0f}))
        return;
    MenuSystem::SetMenuBackground(folder + "Menu_Page.png", -99);
    AddPictureButton("Play", {0.0f, 0.0f}, &MainMenu::Play, folder + "Text_PlayGame.png",
                     folder + "Text_Selected_playgame.png");
    AddPictureButton("HowToPlay", {0.0f, 0.0f}, &MainMenu::OpenHowToPlay, folder + "Text_HowtoPlay.png",
                     folder + "Text_Selected_Howtoplay.png");
    AddPictureButton("objectives", {0.0f, 0.0f}, &MainMenu::OpenObjectives, folder + "Text_Objectives.png",
                     folder + "Text_Selected_Objectives.png");
    AddPictureButton("options", {0.0f, 0.0f}, &MainMenu::OpenOptions, folder + "Text_Options.png",
                     folder + "Text_Selected_Options.png");
    AddPictureButton("credits", {0.0f, 0.0f}, &MainMenu::OpenCredits, folder + "Text_Credits.png",
                     folder + "Text_Selected_Credits.png");
    AddPictureButton("Quit", {0.0f, 0.0f}, &MainMenu::OpenQuitConfirm, folder + "Text_QuitGame.png",
                     folder + "Text_Selected_quitgame.png");
    // The buttons were all added at {0, 0} and get their places here, so this must follow the last
    // one added and come before EndMenu.
    MenuSystem::LayoutButtonsVertically();
    MenuSystem::EndMenu();
}

// The names given here are the strings the Open functions pass to OpenMenu, so a renamed page
// needs its function changed too. A page whose BeginPage fails is skipped and the rest are still
// built.
void BuildPages()
{
    if (BeginPage("HowToPlay", "Keymap.png"))
    {
        AddBackButton({0.0f, 0.0f});
        MenuSystem::EndMenu();
    }
    if (BeginPage("Objectives", "Splash.png"))
    {
        AddBackButton({0.0f, 0.0f});
        MenuSystem::EndMenu();
    }
    if (BeginPage("Credits", "Credits_page.png"))
    {
        AddBackButton({0.0f, -4.0f});
        MenuSystem::EndMenu();
    }
    if (BeginPage("Options", "Menu_Page.png"))
    {
        if (Button* fullscreen = MenuSystem::AddButton(ButtonType::Toggle, "Fullscreen", {0.0f, 0.0f}))
        {
            fullscreen->BindFullscreenToggle();
            fullscreen->SetCallback(&WindowSystem::ApplyFullscreen);
        }
        AddPictureButton("RemapKeys", {0.0f, 0.0f}, &MainMenu::OpenRemapKeys, folder + "Text_Returntomainmenu.png",
                         folder + "Text_Selected_Returntomainmenu.png");
        AddBackButton({0.0f, 0.0f});
        MenuSystem::LayoutButtonsVertically();
        MenuSystem::EndMenu();
    }
    if (BeginPage("RemapKeys", "Menu_Page.png"))
    {
        // Indexed by column, then by row from 0. Entries may be null, hence the checks before the
        // links are cut.
        const KeyRemapEntries entries = AddKeyRemapColumns({-3.0f, 3.0f, 5.0f, 1.0f, 24.0f});
        // Each column is a chain of its own; the rows link across.
        if (entries[0][7] != nullptr)
            entries[0][7]->down = nullptr;
        if (entries[1][0] != nullptr)
            entries[1][0]->up = nullptr;
        MenuSystem::EndMenu();
    }
    if (BeginPage("QuitConfirm", "Menu_Page.png"))
    {
        MenuSystem::SetMenuTitle(folder + "Text_Areyousure.png", 50);
        Button* yes = AddPictureButton("Yes", {-3.0f, -2.0f}, &LobbyMenu::QuitGame, folder + "Text_Yes.png",
                                       folder + "Text_Selected_Yes.png");
        Button* no = AddPictureButton("No", {3.0f, -2.0f}, &MenuSystem::CloseMenu, folder + "Text_No.png",
                                      folder + "Text_Selected_No.png");
        // Relinked only when both buttons exist, since each is the other's sole neighbour: right
        // from Yes reaches No, left from No reaches Yes, and no other direction moves.
        if (yes != nullptr && no != nullptr)
        {
            yes->ClearNeighbours();
            no->ClearNeighbours();
            yes->right = no;
            no->left = yes;
        }
        MenuSystem::EndMenu();
    }
}
}

void MainMenu::Start()
{
    // Play is a plain callback, so this flag is static and outlives the object. Without the reset,
    // a return to the title screen would find it still set and Play would do nothing.
    playRequested = false;
    if (AudioSystem* audio = AudioSystem::Get())
    {
        audio->SetBGM("BGM_MainMenu.wav");
        audio->PlayBGM();
    }
    BuildMainPage();
    BuildPages();
    // Comes last because the menu is opened by name and has to be built by then.
    MenuSystem::OpenMenu(true, "MainMenu");
}

void MainMenu::OnDestroy()
{
    // The fade keeps a level of its own: the music volume saved stays the player's.
    if (AudioSystem* audio = AudioSystem::Get())
        audio->FadeOutBGM();
}

ScriptableBehaviour* MainMenu::Clone(GameObject* newOwner) { return new MainMenu(newOwner); }

void MainMenu::OpenHowToPlay() { MenuSystem::OpenMenu(true, "HowToPlay"); }
void MainMenu::OpenObjectives() { MenuSystem::OpenMenu(true, "Objectives"); }
void MainMenu::OpenOptions() { MenuSystem::OpenMenu(true, "Options"); }
void MainMenu::OpenRemapKeys() { MenuSystem::OpenMenu(true, "RemapKeys"); }
void MainMenu::OpenCredits() { MenuSystem::OpenMenu(true, "Credits"); }
void MainMenu::OpenQuitConfirm() { MenuSystem::OpenMenu(true, "QuitConfirm"); }

void MainMenu::Play()
{
    // The level switch need not happen within this call, so Play can be pressed again meanwhile; a
    // second press would add another loading picture and another request.
    if (playRequested)
        return;
    playRequested = true;
    // The picture is optional: if the object cannot be created, the level is still requested
    // below.
    if (ObjectManager* objects = ObjectManager::Get())
        if (GameObject* loading = objects->CreateObject("NowLoading", {0.0f, 0.0f}, nullptr))
        {
            // Keeps this temporary object out of a saved copy of the level.
            loading->notSaved = true;
            loading->AddComponent<SpriteRenderer>()->SetTexture(false, true, folder + "Text_NowLoading.png", 1.0f,
                                                                1.0f);
        }
    if (LevelManagerSystem* levels = LevelManagerSystem::Get())
        levels->LoadLevel("Instructions_RR");
}
