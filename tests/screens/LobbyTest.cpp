// The lobby on its shipped level, started as the entry level, at 1/64 s a frame.
#include "screens/ScreenTestSupport.h"

#include "audio/AudioSystem.h"
#include "gameplay/PlayableTestSupport.h"
#include "gameplay/PlayerProfile.h"
#include "gameplay/Playthrough.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/UIRenderer.h"
#include "platform/InputProfile.h"
#include "scene/GameObject.h"
#include "screens/LobbyInteractable.h"
#include "screens/LobbyMenu.h"
#include "screens/MenuCam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

using namespace screentest;

namespace
{
// Runs the lobby under scripted keys, placed characters and direct calls to LobbyMenu's static
// functions, then reads back menus, markers, stands, camera and pending level. Levels and their
// order must be written before Run, since the play starts on EntryLevel. The menus, the quickplay
// selection and the playthrough order are static and shared by all plays in the process, so a test
// has to set what it relies on. Changes made in one step are mostly checked a frame or more later,
// once the lobby, the menus and the physics have had their turn.
void InTheLobby(ScriptedPlay& play)
{
    // The games the lobby starts are a quiet level of their own here.
    play.Data().WriteLevel("Elsewhere", {ObjectSpec("Nothing")});
    // Both comics share one file, so tests tell them apart by the level's label. EntryLevel and
    // LevelMainMenu both lead to the lobby itself.
    play.Data().WriteLevelOrder({{"EntryLevel", "LobbyMainMenu"},
                                 {"LevelMainMenu", "LobbyMainMenu"},
                                 {"Comic_BB", "Elsewhere"},
                                 {"Comic_FF", "Elsewhere"}});
    // The selection is static and outlives a play. A 3 left over from an earlier test would make
    // ToggleFoodFight remove the game instead of adding it.
    LobbyMenu::quickplaySelection.clear();
}

// Null when the level has no such object or the object lacks the behaviour. It is looked up afresh
// in each step, so no pointer is carried from one frame to the next.
LobbyMenu* Lobby(const ScriptedPlay& play)
{
    GameObject* object = play.Find("Lobby Menu");
    return object != nullptr ? object->GetBehaviour<LobbyMenu>() : nullptr;
}

// Lists level markers first and option markers after them, each in the order of its vector and not
// in the order of selection. A level marker also names its picture: a path ending in "/1st.png" on
// "Level 1 select" gives "Level 1 select=1st.png". A path without a slash is kept whole, because
// npos + 1 wraps to 0.
std::vector<std::string> ShownMarkers(const LobbyMenu* lobby)
{
    std::vector<std::string> shown;
    for (const UIRenderer* marker : lobby->levelMarkers)
        if (marker->active)
            shown.push_back(marker->owner->name + "=" + marker->sprite.texturePath.substr(marker->sprite.texturePath.rfind('/') + 1));
    for (const UIRenderer* marker : lobby->optionMarkers)
        if (marker->active)
            shown.push_back(marker->owner->name);
    return shown;
}

// Sets the position directly, with no walking. A stand learns of the contact in a later frame, so
// callers wait before they check it. An unknown name is passed over silently.
void PlaceAt(ScriptedPlay& play, const std::string& object, Vector2 at)
{
    if (GameObject* found = play.Find(object))
        found->transform.SetWorldPosition(at);
}

// An empty string stands for a missing object or a missing sprite, so comparing it with "Idle" or
// "Highlighted" fails cleanly in both cases.
std::string Animation(const ScriptedPlay& play, const std::string& object)
{
    GameObject* found = play.Find(object);
    SpriteRenderer* sprite = found != nullptr ? found->GetComponent<SpriteRenderer>() : nullptr;
    return sprite != nullptr ? sprite->GetCurrentAnimationName() : "";
}

// Also false when the stand or its Popup child does not exist. A check for false therefore says
// something only beside a check for true on the same stand.
bool PopupShown(const ScriptedPlay& play, const std::string& stand)
{
    GameObject* found = play.Find(stand);
    GameObject* popup = found != nullptr ? found->transform.GetChildByName("Popup") : nullptr;
    return popup != nullptr && popup->IsActiveInHierarchy();
}

TEST(Lobby, StartsWithItsMusicAndMenusNoneOpenAndRefusesThePauseMenu)
{
    ScreenPlay play;
    InTheLobby(play);
    play.At(3, [](ScriptedPlay& p) {
            EXPECT_EQ(AudioSystem::Get()->bgmName, "BGM_LobbyMain.wav");
            EXPECT_EQ(p.CurrentMenu(), "");
            for (const char* name :
                 {"PlaythroughSelect", "Quickplay", "Options", "HowToPlay", "Credits", "RemapKeys", "QuitConfirm"})
                EXPECT_NE(MenuNamed(name), nullptr) << name;
            // Neither level nor option markers may show while no menu is open.
            EXPECT_TRUE(ShownMarkers(Lobby(p)).empty());
            // One marker for each of the six games. The two positions below sample the first and
            // the last of them.
            EXPECT_EQ(LobbyMenu::levelMarkerList.size(), 6u);
            EXPECT_EQ(Lobby(p)->levelMarkers[0]->position.x, -750.0f);
            EXPECT_EQ(Lobby(p)->levelMarkers[5]->position.y, 200.0f);
            // In a game Escape opens the pause menu; here the current menu has to stay empty three
            // frames later.
            p.Tap(KeyCode::Escape);
        })
        .After(3, [](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), "");
            p.Stop();
        });
    ASSERT_TRUE(play.Run());
    EXPECT_NE(play.Output().find("PlaythroughSelect"), std::string::npos);
}

TEST(Lobby, MenuLinks)
{
    ScreenPlay play;
    InTheLobby(play);
    play.At(2, [](ScriptedPlay& p) {
        // A row names a button and then its neighbours up, right, down and left, with "-" for
        // none. Options' Fullscreen, for example, has nothing above, Back to the right, RemapKeys
        // below and Master Volume to the left. Links need not be mutual: each of the six levels
        // leads down to play, while play leads up to level3 only.
        const std::vector<std::pair<std::string, Links>> table = {
            {"PlaythroughSelect", {"Campaign", "-", "Quickplay", "-", "-"}},
            {"PlaythroughSelect", {"Quickplay", "-", "-", "-", "Campaign"}},
            {"Quickplay", {"level1", "-", "level2", "play", "-"}},
            {"Quickplay", {"level2", "-", "level3", "play", "level1"}},
            {"Quickplay", {"level3", "-", "level4", "play", "level2"}},
            {"Quickplay", {"level4", "-", "level5", "play", "level3"}},
            {"Quickplay", {"level5", "-", "level6", "play", "level4"}},
            {"Quickplay", {"level6", "-", "-", "play", "level5"}},
            {"Quickplay", {"play", "level3", "-", "-", "-"}},
            {"Options", {"Master Volume", "-", "Fullscreen", "BGM Volume", "-"}},
            {"Options", {"BGM Volume", "Master Volume", "Fullscreen", "SFX Volume", "-"}},
            {"Options", {"SFX Volume", "BGM Volume", "RemapKeys", "-", "-"}},
            {"Options", {"Fullscreen", "-", "Back", "RemapKeys", "Master Volume"}},
            {"Options", {"RemapKeys", "Fullscreen", "Back", "Back", "SFX Volume"}},
            {"Options", {"Back", "RemapKeys", "-", "-", "RemapKeys"}},
            {"RemapKeys", {"P1_ActionRight", "P1_ActionLeft", "P2_ActionRight", "P2_Up", "-"}},
            {"RemapKeys", {"P2_Up", "-", "-", "P2_Down", "P1_Up"}},
            {"RemapKeys", {"P1_Up", "-", "P2_Up", "P1_Down", "-"}},
            {"QuitConfirm", {"Yes", "-", "-", "No", "-"}},
            {"QuitConfirm", {"No", "Yes", "-", "-", "-"}},
        };
        for (const auto& [menu, row] : table)
            ExpectLinks(menu, row);
        // These two menus close with the wipe, during which the menus accept nothing; tests that
        // close Options have to wait for its end.
        EXPECT_TRUE(MenuNamed("Options")->closeWithTransition);
        EXPECT_TRUE(MenuNamed("RemapKeys")->closeWithTransition);
        p.Stop();
    });
    ASSERT_TRUE(play.Run());
}

// The menu service shows a button's normal picture unselected and its hover
// picture selected: where the two are one file, the selection cannot be seen.
TEST(Lobby, EveryButtonOfEveryLobbyMenuShowsWhenItIsSelected)
{
    ScreenPlay play;
    InTheLobby(play);
    play.At(2, [](ScriptedPlay& p) {
        // With no menus the loops below would check nothing and the test would pass, so an empty
        // list is a failure.
        ASSERT_FALSE(MenuSystem::GetCreatedMenus().empty());
        // Walks whatever menus exist instead of a list of names, so a menu added later is covered
        // without a change here.
        for (const Menu* menu : MenuSystem::GetCreatedMenus())
            for (const Button* button : menu->buttons)
                EXPECT_NE(button->normalTexture, button->hoverTexture)
                    << menu->owner->name << " / " << button->owner->name << ": one picture for both states";
        p.Stop();
    });
    ASSERT_TRUE(play.Run());
}

TEST(Lobby, QuickplaySelectionBadgesAndOrder)
{
    ScreenPlay play;
    InTheLobby(play);
    const std::string folder = "Data/Assets/Menus/LevelSelect/";
    play.At(2, [](ScriptedPlay&) {
            // Puts a game into the selection by hand, so that the clearing in the next step has
            // something to remove.
            LobbyMenu::quickplaySelection = {2};
            LobbyMenu::OpenPlaythroughSelect();
        })
        .After(1, [&folder](ScriptedPlay& p) {
            // Called while the playthrough menu is open, as its button would do. One frame later
            // Quickplay is the current menu.
            LobbyMenu::ClearQuickplaySelection();
            EXPECT_TRUE(LobbyMenu::quickplaySelection.empty());
            LobbyMenu::ToggleFoodFight();
            LobbyMenu::ToggleTowelTime();
            LobbyMenu::ToggleDiscoDanceoff();
            // The selection holds game numbers in the order they were picked: Food Fight is 3,
            // Towel Time 1 and Disco Danceoff 2. These are not the button numbers, since level1 is
            // Food Fight.
            EXPECT_EQ(LobbyMenu::quickplaySelection, (std::vector<int>{3, 1, 2}));
            // A picked game changes both pictures of its button at once; the markers are only
            // looked at a frame later.
            EXPECT_EQ(ButtonNamed("Quickplay", "level1")->normalTexture, folder + "Food.png");
            EXPECT_EQ(ButtonNamed("Quickplay", "level1")->hoverTexture, folder + "Food_Selected.png");
        })
        .After(1, [](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), "Quickplay");
            EXPECT_EQ(ShownMarkers(Lobby(p)),
                      (std::vector<std::string>{"Level 1 select=1st.png", "Level 2 select=2nd.png",
                                                "Level 3 select=3rd.png"}));
            // A second toggle takes the game out again. {3, 1, 2} becomes {3, 2}, so Disco
            // Danceoff moves up and its badge changes from 3rd to 2nd.
            LobbyMenu::ToggleTowelTime();
        })
        .After(1, [&folder](ScriptedPlay& p) {
            EXPECT_EQ(LobbyMenu::quickplaySelection, (std::vector<int>{3, 2}));
            EXPECT_EQ(ButtonNamed("Quickplay", "level2")->normalTexture, folder + "dim_towel.png");
            EXPECT_EQ(ShownMarkers(Lobby(p)),
                      (std::vector<std::string>{"Level 1 select=1st.png", "Level 3 select=2nd.png"}));
            // Entering the menu through its button empties the selection.
            LobbyMenu::ClearQuickplaySelection();
            EXPECT_TRUE(LobbyMenu::quickplaySelection.empty());
            EXPECT_EQ(ButtonNamed("Quickplay", "level1")->normalTexture, folder + "dim_food.png");
            // Started with nothing selected: a message is printed, the menu stays open and no
            // level is requested.
            LobbyMenu::StartQuickplay();
        })
        .After(1, [](ScriptedPlay& p) {
            // The call was made in the previous frame, so its message is in that frame's record.
            EXPECT_NE(p.RecordOf(p.Frame() - 1)->output.find("No level selected"), std::string::npos);
            EXPECT_EQ(p.CurrentMenu(), "Quickplay");
            EXPECT_EQ(p.PendingLevel(), "");
            // Picks all six games in an order that matches neither their numbers nor their
            // buttons, so a start that sorted them would be noticed.
            LobbyMenu::ToggleBouquet();
            LobbyMenu::ToggleRoomRental();
            LobbyMenu::ToggleTowelTime();
            LobbyMenu::ToggleFoodFight();
            LobbyMenu::ToggleMakeupMayhem();
            LobbyMenu::ToggleDiscoDanceoff();
            LobbyMenu::StartQuickplay();
            // The first game picked decides the comic: Bouquet is game 0 and leads to Comic_BB.
            EXPECT_EQ(p.PendingLevel(), "Comic_BB");
            EXPECT_EQ(PlaythroughLevelCount, 6);
            // The global order is a plain array, copied into a vector here so that it can be
            // compared and printed as a whole.
            EXPECT_EQ((std::vector<int>(PlaythroughOrder, PlaythroughOrder + 6)),
                      (std::vector<int>{0, 4, 1, 3, 5, 2}));
            p.Stop();
        });
    ASSERT_TRUE(play.Run());
}

TEST(Lobby, CampaignAndAOneGameQuickplayStartTheirComics)
{
    struct Case
    {
        // A plain function pointer takes both the static member and the lambda, because the lambda
        // captures nothing.
        void (*start)();
        // All six slots are compared. Slots past the count hold 6, one more than the highest game
        // number, as in {3, 6, 6, 6, 6, 6} for a single game.
        std::vector<int> order;
        int count;
        // Compared with the pending level and later with LevelLabel; the file name would not do,
        // since both comics load Elsewhere.
        const char* comic;
    };
    const Case cases[] = {
        {&LobbyMenu::StartCampaign, {0, 1, 2, 3, 4, 5}, 6, "Comic_BB"},
        {[] {
             LobbyMenu::ToggleFoodFight();
             LobbyMenu::StartQuickplay();
         },
         {3, 6, 6, 6, 6, 6},
         1,
         "Comic_FF"},
    };
    for (const Case& c : cases)
    {
        ScreenPlay play;
        // Clears the selection again for each case, so that no game picked in an earlier case is
        // counted in the next.
        InTheLobby(play);
        play.At(2, [&c](ScriptedPlay& p) {
            c.start();
            EXPECT_EQ(p.PendingLevel(), c.comic);
            EXPECT_EQ(PlaythroughLevelCount, c.count);
            // A new playthrough starts with no results counted.
            EXPECT_EQ(GameResultCount, 0);
            EXPECT_EQ((std::vector<int>(PlaythroughOrder, PlaythroughOrder + 6)), c.order);
        })
            .When([&c](ScriptedPlay& p) { return p.LevelLabel() == c.comic; },
                  [](ScriptedPlay& p) {
                      // The lobby stopped its music itself on the way out.
                      EXPECT_FALSE(AudioSystem::Get()->bgmChannel.IsPlaying());
                      p.Stop();
                  },
                  "the comic loaded");
        ASSERT_TRUE(play.Run());
    }
}

TEST(Lobby, OptionsReusesItsMenuAndTheMarkersFollowTheSelection)
{
    ScreenPlay play;
    InTheLobby(play);
    std::size_t menusBuilt = 0;
    Menu* options = nullptr;
    play.At(2, [&](ScriptedPlay& p) {
            // Remembers the number of menus and the Options pointer before the first opening, to
            // show later that reopening builds nothing new.
            menusBuilt = MenuSystem::GetCreatedMenus().size();
            options = MenuNamed("Options");
            LobbyMenu::OpenOptions();
        })
        .After(1, [](ScriptedPlay& p) {
            EXPECT_EQ(p.SelectedButton(), "Fullscreen");
            // The markers follow the selected button, and Options opens on Fullscreen.
            EXPECT_EQ(ShownMarkers(Lobby(p)), (std::vector<std::string>{"fullscreen"}));
        })
        .After(menuWait, TapKey(KeyCode::LeftArrow))
        .After(1, [](ScriptedPlay& p) {
            EXPECT_EQ(p.SelectedButton(), "Master Volume");
            // The lobby's own markers: the pause menu's share the names.
            EXPECT_EQ(ShownMarkers(Lobby(p)), (std::vector<std::string>{"master"}));
            // The pause menu keeps icons of its own in MenuSystem. The lobby's markers have to be
            // different objects, or the names alone could match the wrong set.
            EXPECT_NE(MenuSystem::optionIcons[0], Lobby(p)->optionMarkers[0]);
            LobbyMenu::CloseMenu();
        })
        // Closing plays the wipe, which holds the menus until it is over.
        .When([](ScriptedPlay& p) { return p.CurrentMenu().empty() && !MenuSystem::transitionRunning; },
              [](ScriptedPlay&) {}, "options closed and the wipe over")
        .After(10, [&](ScriptedPlay& p) {
            LobbyMenu::OpenOptions();
            // Both checks are needed: an equal count could hide one menu replaced by another, and
            // an equal pointer could hide an extra one.
            EXPECT_EQ(MenuSystem::GetCreatedMenus().size(), menusBuilt);
            EXPECT_EQ(MenuNamed("Options"), options);
            // No marker shows while the wipe runs. The wipe starts in the menus'
            // step, after the lobby's: from its second frame on.
            p.AtFrameEnd([wasRunning = false](ScriptedPlay& q) mutable {
                // Tests two frames in a row. In the wipe's first frame wasRunning is still false
                // and nothing is checked; in the second both are true and the markers must be
                // gone.
                if (wasRunning && MenuSystem::transitionRunning)
                {
                    EXPECT_TRUE(ShownMarkers(Lobby(q)).empty()) << "frame " << q.Frame();
                }
                // Updated after the check, so it holds the state of the previous frame. The
                // variable lives in the lambda, which is why that is mutable.
                wasRunning = MenuSystem::transitionRunning;
            });
        })
        .After(menuWait, TapKey(KeyCode::DownArrow))
        .After(1, [](ScriptedPlay& p) {
            // Down reaches RemapKeys only from Fullscreen. Had the reopened menu kept Master
            // Volume selected, the same key would have led to BGM Volume.
            EXPECT_EQ(p.SelectedButton(), "RemapKeys");
            EXPECT_EQ(ShownMarkers(Lobby(p)), (std::vector<std::string>{"remap"}));
        })
        .After(menuWait, TapKey(KeyCode::Return))
        .When([](ScriptedPlay& p) { return p.CurrentMenu() == "RemapKeys"; },
              [](ScriptedPlay& p) { EXPECT_TRUE(ShownMarkers(Lobby(p)).empty()); }, "the remap page")
        .After(5, [](ScriptedPlay& p) {
            // Looks again five frames on, so a marker that came back after the page had opened
            // would be caught.
            EXPECT_TRUE(ShownMarkers(Lobby(p)).empty());
            p.Stop();
        });
    ASSERT_TRUE(play.Run());
}

TEST(Lobby, AStandIsRefusedForAnEighthOfASecondAfterALobbyMenuCloses)
{
    ScreenPlay play;
    InTheLobby(play);
    // Index 1 is the quit question. A step calls the function directly, so no character has to
    // stand anywhere.
    play.At(2, [](ScriptedPlay&) { LobbyMenu::OpenMenuByIndex(1); })
        .After(1, [](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), "QuitConfirm");
            // Starts the eighth of a second, which is 8 frames at 1/64 s. The call two lines down
            // falls into the same frame and is refused.
            LobbyMenu::CloseMenu();
            EXPECT_EQ(p.CurrentMenu(), "");
            LobbyMenu::OpenMenuByIndex(1);
            EXPECT_EQ(p.CurrentMenu(), "");
        })
        .After(7, [](ScriptedPlay& p) {
            // Seven frames after closing, 7/64 = 0.109 s have passed, which is still short of
            // 0.125 s.
            LobbyMenu::OpenMenuByIndex(1);
            EXPECT_EQ(p.CurrentMenu(), "");
        })
        .After(1, [](ScriptedPlay& p) {
            // The eighth frame completes 8/64 = 0.125 s, and the same call is accepted.
            LobbyMenu::OpenMenuByIndex(1);
            EXPECT_EQ(p.CurrentMenu(), "QuitConfirm");
            MenuSystem::FinishCloseMenu();
            // Outside 0 to 4 nothing opens.
            MenuSystem::repeatDelay = 0.0f;
            // With the delay set to zero just before, a refusal can only come from the index. 5
            // and -1 are the nearest values on either side of the range.
            LobbyMenu::OpenMenuByIndex(5);
            LobbyMenu::OpenMenuByIndex(-1);
            EXPECT_EQ(p.CurrentMenu(), "");
            p.Stop();
        });
    ASSERT_TRUE(play.Run());
}

// Player 1 on a pad at the play stand loses the pad: the G that dismisses the
// controller error is the menu's and does not use the stand; a later G does.
TEST(Lobby, TheKeyThatDismissesTheControllerErrorDoesNotAlsoUseTheStand)
{
    ScreenPlay play;
    InTheLobby(play);
    int used = 0;
    // The pad is plugged in two frames before player 1 is switched to it, so the device is there
    // when the profile changes over.
    play.At(2, [](ScriptedPlay& p) { p.Pad(0); })
        .At(4, [](ScriptedPlay& p) {
            // ToggleDevice flips between keyboard and pad, so the result is checked: a profile
            // that had started on the pad would now be on the keys.
            GetPlayerProfile(0)->GetInputProfile()->ToggleDevice();
            EXPECT_TRUE(GetPlayerProfile(0)->GetInputProfile()->IsGamepad());
            PlaceAt(p, "Ponta", {0.0f, -2.0f});
        })
        .At(10, [](ScriptedPlay& p) {
            // Shows that Ponta touches the stand before the pad goes. Without that contact the
            // first G could not open the stand's menu anyway and the test would prove nothing.
            EXPECT_EQ(Animation(p, "Stand Play"), "Highlighted");
            p.Pad(0).Unplug();
        })
        .When([](ScriptedPlay& p) { return p.CurrentMenu() == "InputError"; },
              [](ScriptedPlay& p) { p.Tap(KeyCode::G); }, "the controller error")
        .After(3, [&](ScriptedPlay& p) {
            // Three frames after the first G the error is gone and no stand menu has taken its
            // place.
            EXPECT_EQ(p.CurrentMenu(), "");
            // Stays 0 unless this step runs, so the check after the play confirms that the second
            // G was really pressed.
            used = p.Frame();
            p.Tap(KeyCode::G);
        })
        .After(1, [](ScriptedPlay& p) {
            // The same key at the same place now opens the menu, so the first G was refused as the
            // menu's own key and not because the stand was out of reach.
            EXPECT_EQ(p.CurrentMenu(), "PlaythroughSelect");
            p.Stop();
        });
    ASSERT_TRUE(play.Run());
    EXPECT_GT(used, 0);
}

// The pop-up would read as one more button between the menu's own.
TEST(Lobby, AStandsPopupHidesWhileALobbyMenuIsOpenAndComesBackWhenItCloses)
{
    ScreenPlay play;
    InTheLobby(play);
    play.At(3, [](ScriptedPlay& p) { PlaceAt(p, "Ponta", {0.0f, -2.0f}); })
        .After(4, [](ScriptedPlay& p) {
            // The pop-up has to be visible first, or its absence over the menu would mean nothing.
            ASSERT_TRUE(PopupShown(p, "Stand Play"));
            p.Tap(KeyCode::G);
        })
        .When([](ScriptedPlay& p) { return p.CurrentMenu() == "PlaythroughSelect"; },
              [](ScriptedPlay& p) { EXPECT_FALSE(PopupShown(p, "Stand Play")) << "over the open menu"; },
              "the playthrough menu")
        .After(2, [](ScriptedPlay& p) {
            // Two frames later it must still be hidden: Ponta keeps touching the stand, and that
            // contact may not bring the pop-up back under an open menu.
            EXPECT_FALSE(PopupShown(p, "Stand Play"));
            // Ponta is not moved, so when the pop-up returns it is the closing that shows it and
            // not a new contact.
            p.Tap(KeyCode::Escape);
        })
        .When([](ScriptedPlay& p) { return p.CurrentMenu().empty(); },
              [](ScriptedPlay& p) { EXPECT_TRUE(PopupShown(p, "Stand Play")) << "Ponta still at the stand"; },
              "the menu closed")
        .After(1, [](ScriptedPlay& p) { p.Stop(); });
    ASSERT_TRUE(play.Run());
}

// Placed, not walked: where the characters stand is the point here.
TEST(Lobby, AStandLightsWhileAnyPlayableTouchesItAndTheCameraFollowsWithinItsLimits)
{
    ScreenPlay play;
    InTheLobby(play);
    auto cameraX = [](ScriptedPlay& p) { return p.Find("MainCam")->transform.GetWorldPosition().x; };
    play.At(3, [](ScriptedPlay& p) {
            // The state with nobody near, against which the later highlight is compared.
            EXPECT_EQ(Animation(p, "Stand Play"), "Idle");
            EXPECT_FALSE(PopupShown(p, "Stand Play"));
            // Both characters overlap the stand, and their middle is (0 + 0.3) / 2 = 0.15, where
            // the camera is expected.
            PlaceAt(p, "Ponta", {0.0f, -2.0f});
            PlaceAt(p, "Staff", {0.3f, -2.0f});
        })
        .After(4, [&](ScriptedPlay& p) {
            EXPECT_EQ(Animation(p, "Stand Play"), "Highlighted");
            EXPECT_TRUE(PopupShown(p, "Stand Play"));
            // The stand counts its visitors instead of keeping a flag, so one of two leaving does
            // not switch it off.
            EXPECT_EQ(p.Find("Stand Play")->GetBehaviour<LobbyInteractable>()->touchCount, 2);
            // The camera keeps the point between the two players in the middle.
            EXPECT_NEAR(cameraX(p), 0.15f, 0.05f);
            // Ponta leaves and Staff stays. The stand remains lit with one visitor, and the middle
            // moves to (2.0 + 0.3) / 2 = 1.15.
            PlaceAt(p, "Ponta", {2.0f, -2.0f});
        })
        .After(4, [&](ScriptedPlay& p) {
            EXPECT_EQ(Animation(p, "Stand Play"), "Highlighted");
            EXPECT_TRUE(PopupShown(p, "Stand Play"));
            EXPECT_NEAR(cameraX(p), 1.15f, 0.05f);
            // Now both are away from the stand. Their middle is (-2.0 + 9.5) / 2 = 3.75, chosen to
            // lie beyond the camera's right limit of 3.16.
            PlaceAt(p, "Staff", {-2.0f, -2.0f});
            PlaceAt(p, "Ponta", {9.5f, -2.0f});
        })
        .After(4, [&](ScriptedPlay& p) {
            EXPECT_EQ(Animation(p, "Stand Play"), "Idle");
            EXPECT_FALSE(PopupShown(p, "Stand Play"));
            // Their middle (3.75) past the right limit: the camera stops at it.
            EXPECT_NEAR(cameraX(p), 3.16f, 0.05f);
            // Brings the middle to (-1.0 - 2.0) / 2 = -1.5, inside both limits, to show that the
            // camera leaves the limit again as soon as it may.
            PlaceAt(p, "Ponta", {-1.0f, -2.0f});
        })
        .After(2, [&](ScriptedPlay& p) {
            EXPECT_NEAR(cameraX(p), -1.5f, 0.05f);
            p.Stop();
        });
    ASSERT_TRUE(play.Run());
}

// Parts missing from a stand or the camera rig are skipped where they would
// be used; a stand without an index lights up and opens nothing.
TEST(Lobby, MissingPartsAreSkipped)
{
    ScreenPlay play;
    // The level is reduced to what the test needs: a floor, a rig, one player instead of two, and
    // a stand with neither index, text nor icon. There is no Lobby Menu object either.
    play.Data().WriteLevel(
        "LobbyFixture",
        {ObjectSpec("Floor", {0.0f, -3.2f})
             .Scale({80.0f, 1.0f})
             .Component("SpriteRenderer", {{"Path", "Data/Assets/White.png"}})
             .Component("RigidBody2D", {{"Type", "2"}})
             .Component("Collider2D", {{"IsTrigger", "false"}}),
         ObjectSpec("Rig").Behaviour("MenuCam"),
         playable_test::Character("Ponta", {0.0f, -2.0f}, true),
         ObjectSpec("Bare Stand", {0.0f, -2.2f})
             .Component("SpriteRenderer", {{"Path", "Data/Assets/White.png"}})
             .Component("Collider2D", {{"IsTrigger", "true"}})
             .Behaviour("LobbyInteractable")});
    play.Data().WriteLevelOrder({{"EntryLevel", "LobbyFixture"}});
    play.At(5, [](ScriptedPlay& p) {
            LobbyInteractable* stand = p.Find("Bare Stand")->GetBehaviour<LobbyInteractable>();
            // Reading a behaviour without fields gives the NoMenu mark, not 0, which would be the
            // index of a real menu.
            EXPECT_EQ(stand->MenuIndex, LobbyInteractable::NoMenu);
            EXPECT_TRUE(stand->PopupText.empty());
            EXPECT_EQ(stand->popupIcon, nullptr);
            // The contact is counted even on a bare stand, so the G below does reach a stand in
            // use and is dropped for want of an index.
            EXPECT_EQ(stand->touchCount, 1);
            p.Tap(KeyCode::G);
        })
        .After(3, [](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), "");
            p.Stop();
        });
    ASSERT_TRUE(play.Run());
    // The message names the object, so whoever edits the level can find the stand that lacks its
    // index.
    EXPECT_NE(play.Output().find("no MenuIndex on Bare Stand"), std::string::npos);
}
} // namespace

namespace
{
// The room's stairs, suitcase and plant work for Ponta as in any level.
TEST(Lobby, TheStairsTakePontaUpToTheBalcony)
{
    ScreenPlay play;
    InTheLobby(play);
    // Placed at the foot of the stairs. The four frames that follow let the contact register
    // before the key is pressed.
    play.At(3, [](ScriptedPlay& p) { PlaceAt(p, "Ponta", {-5.5f, -2.0f}); })
        .After(4, TapKey(KeyCode::W))
        .After(3, [](ScriptedPlay& p) {
            // Ponta started at y -2.0, so a height above 0.5 only three frames after the key means
            // that the stairs moved the character, not a walk or a jump.
            EXPECT_GT(p.Find("Ponta")->transform.GetWorldPosition().y, 0.5f);
            p.Stop();
        });
    ASSERT_TRUE(play.Run());
}
}

namespace
{
// One character with its own keys and direction, so that a single routine can walk both players.
struct Walker
{
    const char* name;
    KeyCode right;
    KeyCode left;
    KeyCode use;
    bool leftFirst; // to the left wall first, then the stands from left to right
};

// The object to stand at and the name of the menu it should open; the two differ, as in Stand Quit
// and QuitConfirm.
struct Stand
{
    const char* object;
    const char* menu;
};

// The stands from left to right.
const Stand lobbyStands[] = {{"Stand How to play", "HowToPlay"},
                             {"Stand Play", "PlaythroughSelect"},
                             {"Stand Options", "Options"},
                             {"Stand Quit", "QuitConfirm"},
                             {"Stand Credits", "Credits"}};

// Takes two object names and asks the shared playable helper, which keeps the steps below short.
bool Touching(const ScriptedPlay& play, const char* who, const char* stand)
{
    return playable_test::Touches(play, who, stand);
}

// Signed, negative when running left, so callers that wait for a standstill take the absolute
// value.
float SpeedOf(const ScriptedPlay& play, const char* who) { return playable_test::BodyOf(play, who)->Velocity.x; }

// Runs to one wall for 7 s (the room is 25.6 units wide, run at 4 a second),
// then to each stand in turn, opens its menu and closes it, then runs on into
// the other wall for 7 s.
void WalkTheRoom(ScriptedPlay& play, const Walker& w)
{
    // 448 frames. At 4 units a second that covers 28 units, more than the room's 25.6, so the wall
    // is reached from any starting point.
    constexpr int wallRun = 7 * 64;
    const KeyCode toWall = w.leftFirst ? w.left : w.right;
    const KeyCode onwards = w.leftFirst ? w.right : w.left;
    // The steps are queued relative to the one before, so a second call of this function continues
    // where the first walker ended.
    play.After(1, [toWall](ScriptedPlay& p) { p.KeyDown(toWall); })
        .After(wallRun, [toWall](ScriptedPlay& p) { p.KeyUp(toWall); });
    // A copy, because the walker who starts at the right wall meets the stands in reverse order.
    std::vector<Stand> stands(std::begin(lobbyStands), std::end(lobbyStands));
    if (!w.leftFirst)
        std::reverse(stands.begin(), stands.end());
    // The steps run after this function has returned, so the lambdas copy w and stand. A reference
    // to either would dangle by then.
    for (const Stand& stand : stands)
    {
        const std::string what = std::string(w.name) + " at " + stand.object;
        // The key is held until the first contact and then released. Pressing use has to wait
        // until the character has stopped, so that the check covers the place where it comes to
        // rest.
        play.After(10, [onwards](ScriptedPlay& p) { p.KeyDown(onwards); })
            .When([w, stand](ScriptedPlay& p) { return Touching(p, w.name, stand.object); },
                  [onwards](ScriptedPlay& p) { p.KeyUp(onwards); }, what)
            .When([w](ScriptedPlay& p) { return std::fabs(SpeedOf(p, w.name)) < 0.01f; },
                  [w, stand](ScriptedPlay& p) {
                      // A character that slid on after the key was released could leave the stand
                      // again; this tells that case apart from a menu that failed to open.
                      EXPECT_TRUE(Touching(p, w.name, stand.object)) << w.name << " stopped past " << stand.object;
                      p.Tap(w.use);
                  },
                  what + ", stopped")
            .When([stand](ScriptedPlay& p) { return p.CurrentMenu() == stand.menu; },
                  [](ScriptedPlay&) { LobbyMenu::CloseMenu(); }, what + ": " + stand.menu + " open")
            .When([](ScriptedPlay& p) { return p.CurrentMenu().empty(); }, [](ScriptedPlay&) {},
                  what + ": menu closed")
            .After(20, [](ScriptedPlay&) {}); // past the stands' eighth of a second
    }
    // The last stand is not at the wall, so the run goes on in the same direction to the far end.
    play.After(1, [onwards](ScriptedPlay& p) { p.KeyDown(onwards); })
        .After(wallRun, [onwards](ScriptedPlay& p) { p.KeyUp(onwards); });
}

// Both players, with pushed keys only: each runs into both walls of the room
// and opens every stand's menu on the way, and neither leaves the floor or
// the room that the camera can show.
TEST(Lobby, BothPlayersWalkTheRoomEndToEndAndEveryStandOpensItsMenu)
{
    ScreenPlay play;
    // 12000 frames are 187.5 s. The four wall runs alone take 4 * 448 = 1792 frames, and the way
    // between ten stands comes on top.
    play.Settings().maxFrames = 12000;
    InTheLobby(play);
    // Nothing here is looked at: a small window draws the long walk quickly.
    play.Data().WriteFile("Configurations/Window.xml", "<Window>\n    <Resolution Width=\"320\" Height=\"180\"/>\n"
                                                       "    <Fullscreen>false</Fullscreen>\n</Window>\n");
    // Zero is a fair start for both x values and for lowY, since the walls lie on either side of 0
    // and the floor below it. highY has to start far down: the characters stay below 0, so a start
    // of 0 would remain the maximum and fail the check at the end.
    float lowX = 0.0f;
    float highX = 0.0f;
    float lowY = 0.0f;
    float highY = -100.0f;
    play.AtFrameEnd([&](ScriptedPlay& p) {
        // Leaves out the frames before the script's first step.
        if (p.Frame() < 3)
            return;
        // Both are measured throughout, so the one who is waiting must also stay on the floor
        // while the other walks.
        for (const char* who : {"Ponta", "Staff"})
        {
            const Vector2 at = p.Find(who)->transform.GetWorldPosition();
            lowX = std::min(lowX, at.x);
            highX = std::max(highX, at.x);
            lowY = std::min(lowY, at.y);
            highY = std::max(highY, at.y);
        }
    });
    // An empty step that ties the chain to frame 3; the first walker's After counts from here.
    play.At(3, [](ScriptedPlay&) {});
    // Ponta goes to the left wall first and Staff to the right one, so together they approach each
    // stand from both sides. Staff's steps begin when Ponta's are done.
    WalkTheRoom(play, {"Ponta", KeyCode::D, KeyCode::A, KeyCode::G, true});
    WalkTheRoom(play, {"Staff", KeyCode::RightArrow, KeyCode::LeftArrow, KeyCode::Numpad2, false});
    ASSERT_TRUE(play.Run());
    const std::vector<std::string> opened = [&] {
        std::vector<std::string> lines;
        std::istringstream output(play.Output());
        // Keeps only lines that begin with "Open ": rfind with position 0 can match at the start
        // alone, so the words further along a line do not count.
        for (std::string line; std::getline(output, line);)
            if (line.rfind("Open ", 0) == 0)
                lines.push_back(line);
        return lines;
    }();
    // These are the titles as printed, which differ from the menus' object names:
    // PlaythroughSelect prints as Level Select.
    const std::vector<std::string> pontaOrder = {"Open How to Play", "Open Level Select", "Open Options",
                                                 "Open Quit Confirm", "Open Credits"};
    std::vector<std::string> expected = pontaOrder;
    // Staff comes from the right and meets the stands backwards, so the reversed list follows: ten
    // lines, from How to Play to Credits and back. A menu opened twice or left out would break the
    // equality.
    expected.insert(expected.end(), pontaOrder.rbegin(), pontaOrder.rend());
    EXPECT_EQ(opened, expected);
    // Against the walls, a character's centre stays 0.64 inside the room's ends.
    EXPECT_NEAR(lowX, -12.8f + 0.64f, 0.01f);
    // 12.8 - 0.64 = 12.16. The tight tolerance also fails if a character did not reach the wall at
    // all.
    EXPECT_NEAR(highX, 12.8f - 0.64f, 0.01f);
    // On the floor all the way: never fallen below it, never above a hop.
    EXPECT_GT(lowY, -2.5f);
    // The characters walk at about y -2, so these two bounds leave a band of 0.6 around their
    // path.
    EXPECT_LT(highY, -1.9f);
}
} // namespace

namespace
{
// From a game, the pause menu's way back reaches the lobby.
TEST(Lobby, AGamesPauseMenuLeadsBackToTheLobby)
{
    ScreenPlay play;
    // The play starts in the game itself. The lobby is listed only under LevelMainMenu, the label
    // checked at the end, so it can be reached through the menu alone.
    play.Data().WriteLevelOrder({{"EntryLevel", "FoodFight"}, {"LevelMainMenu", "LobbyMainMenu"}});
    // Menus ignore keys during the repeat delay and the wipe. Waiting for both to end before each
    // key means that no press is lost and no fixed frame count is needed.
    auto navigable = [](ScriptedPlay&) { return MenuSystem::repeatDelay <= 0.0f && !MenuSystem::transitionRunning; };
    play.At(5, [](ScriptedPlay& p) {
            // An object of the game's level, which shows that the pause menu is opened from there
            // and not from the lobby.
            EXPECT_NE(p.Find("Restaurant"), nullptr);
            p.Tap(KeyCode::Escape);
        })
        .When([](ScriptedPlay& p) { return p.CurrentMenu() == "PauseMenu"; }, [](ScriptedPlay&) {}, "paused")
        .When(navigable, TapKey(KeyCode::DownArrow), "the pause menu ready")
        .When(navigable, TapKey(KeyCode::DownArrow), "on HowToPlay")
        .When(navigable, TapKey(KeyCode::DownArrow), "on Options")
        .When(navigable, TapKey(KeyCode::Return), "on ReturnMainMenu")
        .When([](ScriptedPlay& p) { return p.CurrentMenu() == "Pause_MainMenu"; }, [](ScriptedPlay&) {}, "the question")
        .When(navigable, TapKey(KeyCode::Return), "on Yes")
        .When([](ScriptedPlay& p) { return p.LevelLabel() == "LevelMainMenu"; },
              [](ScriptedPlay& p) {
                  // The label was requested by the menu and the file comes from the level order;
                  // checking both covers the whole way from the button to the loaded level.
                  EXPECT_EQ(p.LevelFile(), "LobbyMainMenu");
                  p.Stop();
              },
              "the lobby");
    ASSERT_TRUE(play.Run());
}
}
