// The built-in menus and pausing, in fixture levels with a player whose
// handler reads player 1's keys: where pausing is refused, the time scale
// over the pause and controller-error menus, the options and remap menus'
// links and markers, and the way back to the main menu.
#include "MenuTestSupport.h"

#include "gameplay/PlayerTestSupport.h"

#include "engine/GameHolds.h"
#include "engine/Message.h"
#include "engine/Messaging.h"
#include "engine/TimeSystem.h"
#include "gameplay/Playthrough.h"
#include "graphics/TextRenderer.h"
#include "menus/ButtonInstance.h"
#include "menus/MenuTransition.h"
#include "platform/FileSystem.h"
#include "platform/Gamepad.h"
#include "platform/WindowSystem.h"
#include "scene/LevelManagerSystem.h"

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace menutest;

namespace
{
// Reads the settings files as the program leaves them: its object goes
// with the last services' End, after the input, window and audio services
// wrote theirs.
class ShutdownReader : public ScriptableBehaviour
{
public:
    explicit ShutdownReader(GameObject* owner) : ScriptableBehaviour(owner, "TestShutdownReader") {}
    void OnDestroy() override
    {
        // An unreadable file leaves an empty text under its name, which fails the later search
        // instead of stopping the shutdown.
        for (const char* name : {"Inputs.xml", "Sound.xml", "Window.xml"})
        {
            std::ifstream file(UserFolder + name);
            std::stringstream text;
            text << file.rdbuf();
            files[name] = text.str();
        }
    }
    // Filled as the run ends and read by the test after Run has returned; FooLevel clears it so
    // that one test cannot pass on another's files.
    static inline std::map<std::string, std::string> files;
};

// Holds the game frozen as the victory display does: time scale 0 and the
// players' input off, from the frame its key goes down.
class FreezeScreen : public ScriptableBehaviour
{
public:
    explicit FreezeScreen(GameObject* owner) : ScriptableBehaviour(owner, "TestFreezeScreen") {}
    // Runs while the game is frozen and reads the keyboard directly, so F8 still works although
    // HoldInput has silenced the players' handler. Letting go is tested before freezing: with both
    // keys pressed in one frame the game ends up held.
    void Update() override
    {
        // F8 lets go of the game and the players' input as the curtain does
        // at its end.
        if (Input::IsKeyTriggered(KeyCode::F8))
        {
            // Holds are kept per holder, so this gives up the screen's own hold and leaves one
            // taken by a menu in place. Time runs again when no holder is left.
            GameHolds::Unfreeze(this);
            GameHolds::ReleaseInput(this);
        }
        if (!Input::IsKeyTriggered(KeyCode::F7))
            return;
        GameHolds::Freeze(this);
        GameHolds::HoldInput(this);
    }
};

void Register()
{
    player_test::RegisterBehaviours();
    RegisterTestBehaviour<ShutdownReader>("TestShutdownReader");
    RegisterTestBehaviour<FreezeScreen>("TestFreezeScreen");
}

// A pausable level "FooLevel" with player 1's handler, the freezing screen
// and the reader, and the main menu level the quit question leads to.
void FooLevel(ScriptedPlay& play)
{
    Register();
    ShutdownReader::files.clear();
    play.Data().WriteLevel("FooLevel", {player_test::Player("P1", {{"profile", "0"}}),
                                        ObjectSpec("Screen").Behaviour("TestFreezeScreen"),
                                        ObjectSpec("Reader").Behaviour("TestShutdownReader")});
    play.Data().WriteLevel("LobbyMainMenu", {});
    // Levels are loaded by label, but pausing is decided by file name: the label EntryLevel stands
    // for FooLevel and pauses, while the label LevelMainMenu stands for LobbyMainMenu and refuses.
    play.Data().WriteLevelOrder({{"EntryLevel", "FooLevel"}, {"LevelMainMenu", "LobbyMainMenu"}});
}

// Menus stay in the created list while closed, so this finds them open or not. A name that has not
// been built gives null, as InputError does until an unplug builds it.
Menu* FindMenu(const std::string& name)
{
    for (Menu* menu : MenuSystem::GetCreatedMenus())
        if (menu->menuName == name)
            return menu;
    return nullptr;
}

Button* FindButton(const std::string& menu, const std::string& button)
{
    if (Menu* found = FindMenu(menu))
        for (Button* b : found->buttons)
            if (b->buttonName == button)
                return b;
    return nullptr;
}

// Texts come in child order, which lets tests address the error menu's message as [0] and its key
// line as [1].
std::vector<std::string> TextsOf(const std::string& menu)
{
    std::vector<std::string> texts;
    if (Menu* found = FindMenu(menu))
        for (GameObject* child : found->owner->transform.GetChildren())
            if (child->name == menu + " [Text]")
                texts.push_back(child->GetComponent<TextRenderer>()->GetText());
    return texts;
}

// Sends the message an unplugged pad would cause, without any pad being there. It is delivered at
// once: the error menu is already open when this returns, so callers check it in the same step.
void Unplug(int pad)
{
    ControllerPayload payload;
    payload.event = 0;
    payload.pad = pad;
    Messaging::Send(Message{MessageType::Controller, MakePayload(payload), nullptr});
}
}

TEST(Pausing, IsRefusedInTheLevelsThatNeverPause)
{
    struct Case
    {
        const char* file;
        bool opens;
    };
    // File names decide. Comic_X is refused while MyComic, which merely contains the word, still
    // pauses; LevelMainMenu is a label in the other tests, and as a file name it is an ordinary
    // level.
    const Case cases[] = {{"Comic_X", false},        {"Instructions_X", false}, {"LobbyMainMenu", false},
                          {"EntryLevel", false},     {"TransitionLevel", false}, {"LevelMainMenu", true},
                          {"FooLevel", true},        {"MyComic", true}};
    MenuPlay play;
    std::vector<TestData::LevelEntry> order;
    for (const Case& c : cases)
    {
        play.Data().WriteLevel(c.file, {});
        // The L_ prefix keeps labels apart from file names, so a rule that compared labels would
        // refuse nothing here and fail the test.
        order.push_back({std::string("L_") + c.file, c.file});
    }
    play.Data().WriteLevelOrder(order);
    // Steps are added in the order of the table, and each waits until its own level is in and no
    // other is pending. The lambdas copy the label and the case because they run later, inside
    // Run, when this loop's variables are gone.
    for (const Case& c : cases)
    {
        const std::string label = std::string("L_") + c.file;
        play.After(1, [label](ScriptedPlay&) { LevelManagerSystem::Get()->LoadLevel(label); })
            .When([label](ScriptedPlay& p) { return p.LevelLabel() == label && p.PendingLevel().empty(); },
                  [c](ScriptedPlay& p) {
                      SCOPED_TRACE(c.file);
                      MenuSystem::OpenPauseMenu();
                      EXPECT_EQ(p.CurrentMenu(), c.opens ? "PauseMenu" : "");
                      EXPECT_EQ(p.TimeScale(), c.opens ? 0.0f : 1.0f);
                  },
                  label);
    }
    ASSERT_TRUE(play.Run());
}

TEST(Pausing, EscapeOpensAndClosesThePauseMenuButNotBothInOneFrame)
{
    MenuPlay play;
    FooLevel(play);
    play.At(3, [](ScriptedPlay& p) { p.Tap(KeyCode::Escape); }) // player 1's "Pause"
        .At(4, [](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), "PauseMenu");
            EXPECT_EQ(p.SelectedButton(), "Resume Game");
            EXPECT_EQ(p.TimeScale(), 0.0f);
        })
        .At(6, [](ScriptedPlay& p) { p.Tap(KeyCode::Escape); }) // Back, and "Pause" for the handler
        .At(7, [](ScriptedPlay& p) {
            // That press had two readers: the menu took it as Back and the player's handler as
            // Pause. Had both acted, the menu would have closed and opened again, and PauseMenu
            // would stand here.
            EXPECT_EQ(p.CurrentMenu(), "");
            EXPECT_EQ(p.TimeScale(), 1.0f);
        })
        .At(9, [](ScriptedPlay& p) { p.Tap(KeyCode::Escape); })
        .At(10, [](ScriptedPlay& p) { EXPECT_EQ(p.CurrentMenu(), "PauseMenu"); })
        // "Resume Game" resumes too.
        .At(11, [](ScriptedPlay& p) { p.Tap(KeyCode::Return); })
        .At(12, [](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), "");
            EXPECT_EQ(p.TimeScale(), 1.0f);
        });
    ASSERT_TRUE(play.Run());
    // One value for each change: 1 when the menu freezes the game, 0 when it lets go, for two
    // openings and two closings. A menu reopened by its closing press would add a further 1.
    EXPECT_EQ(play.LogicValues(), (std::vector<int>{1, 0, 1, 0}));
}

TEST(Pausing, TheOptionsAndRemapMenusAreLinkedAsTheirTablesSay)
{
    struct Move
    {
        const char* menu;
        const char* from;
        char move; // U D L R
        const char* to;
        // Matters for sliders alone: a slider being edited takes Left and Right as volume steps,
        // so the selection does not move.
        bool editing = false;
    };
    // A row that ends on the button it starts from says there is no neighbour that way, except for
    // the editing row, where Right is spent on the volume. In the remap menu, Down from the last
    // of player 1's keys goes on to the top of player 2's.
    const Move moves[] = {
        {"Pause_Options", "Master Volume", 'R', "Fullscreen"},
        {"Pause_Options", "Master Volume", 'R', "Master Volume", true},
        {"Pause_Options", "Master Volume", 'D', "BGM Volume"},
        {"Pause_Options", "Master Volume", 'U', "Master Volume"},
        {"Pause_Options", "BGM Volume", 'R', "Fullscreen"},
        {"Pause_Options", "BGM Volume", 'U', "Master Volume"},
        {"Pause_Options", "SFX Volume", 'R', "RemapKeys"},
        {"Pause_Options", "SFX Volume", 'D', "SFX Volume"},
        {"Pause_Options", "Fullscreen", 'D', "RemapKeys"},
        {"Pause_Options", "Fullscreen", 'L', "Master Volume"},
        {"Pause_Options", "Fullscreen", 'R', "Back"},
        {"Pause_Options", "Fullscreen", 'U', "Fullscreen"},
        {"Pause_Options", "RemapKeys", 'R', "Back"},
        {"Pause_Options", "RemapKeys", 'D', "Back"},
        {"Pause_Options", "RemapKeys", 'L', "SFX Volume"},
        {"Pause_Options", "RemapKeys", 'U', "Fullscreen"},
        {"Pause_Options", "Back", 'U', "RemapKeys"},
        {"Pause_Options", "Back", 'L', "RemapKeys"},
        {"Pause_Options", "Back", 'R', "Back"},
        {"Pause_Remap", "P1_Left", 'R', "P2_Left"},
        {"Pause_Remap", "P2_Left", 'L', "P1_Left"},
        {"Pause_Remap", "P2_Up", 'U', "P2_Up"},
        {"Pause_Remap", "P1_ActionRight", 'D', "P2_Up"},
        {"Pause_Remap", "P1_Down", 'U', "P1_Up"},
        {"Pause_Remap", "P2_ActionRight", 'D', "P2_ActionRight"},
        {"Pause_Remap", "P1_Up", 'L', "P1_Up"},
    };
    MenuPlay play;
    FooLevel(play);
    // The whole table is walked in one frame with direct calls, so no key, pointer or repeat delay
    // comes between two rows.
    play.At(3, [&](ScriptedPlay& p) {
        MenuSystem::OpenPauseMenu();
        MenuSystem::OpenPauseOptions();
        EXPECT_EQ(p.SelectedButton(), "Fullscreen") << "the first button is selected on open";
        MenuSystem::OpenPauseRemap();
        EXPECT_EQ(p.SelectedButton(), "P1_Up");
        for (const Move& m : moves)
        {
            SCOPED_TRACE(std::string(m.menu) + " " + m.from + " " + m.move);
            Button* from = FindButton(m.menu, m.from);
            ASSERT_NE(from, nullptr);
            // Each menu's buttons are live while it is open.
            MenuSystem::CloseAllMenus();
            MenuSystem::OpenMenu(true, m.menu);
            // Selected after the menu is opened, because opening picks a button itself and would
            // undo an earlier choice.
            MenuSystem::SelectButton(from);
            // The cast gives null for buttons without a float value, which are left alone. The
            // flag is written for every slider row, true or false, so the editing row does not
            // leak into the next: Master Volume Down right after it must still move to BGM Volume.
            if (auto* slider = dynamic_cast<ButtonInstance<float>*>(from->instance))
                slider->editing = m.editing;
            switch (m.move)
            {
            case 'U': from->instance->MoveUp(); break;
            case 'D': from->instance->MoveDown(); break;
            case 'L': from->instance->MoveLeft(); break;
            case 'R': from->instance->MoveRight(); break;
            }
            EXPECT_EQ(p.SelectedButton(), m.to);
        }
        MenuSystem::CloseAllMenus();
    });
    ASSERT_TRUE(play.Run());
}

TEST(Pausing, TheBuiltInMenusAreBuiltAsTheirTablesSayWithPicturesThatExist)
{
    MenuPlay play;
    FooLevel(play);
    play.At(2, [](ScriptedPlay& p) {
        std::vector<std::string> names;
        for (const Menu* menu : MenuSystem::GetCreatedMenus())
            names.push_back(menu->menuName);
        // The list is in order of creation. InputError is not among them at this point, since an
        // unplug is what brings it in.
        EXPECT_EQ(names, (std::vector<std::string>{"PauseMenu", "Pause_HTP", "Pause_Options", "Pause_Remap",
                                                    "Pause_MainMenu"}));
        std::vector<std::string> pictures;
        for (const Menu* menu : MenuSystem::GetCreatedMenus())
        {
            EXPECT_TRUE(menu->closable) << menu->menuName;
            EXPECT_TRUE(menu->owner->notSaved) << menu->menuName;
            for (const UIRenderer* image : {menu->backgroundRenderer, menu->titleRenderer})
                if (image->active)
                    pictures.push_back(image->sprite.texturePath);
            for (const Button* b : menu->buttons)
                for (const std::string* path : {&b->normalTexture, &b->hoverTexture, &b->selectedTexture})
                    pictures.push_back(*path);
        }
        for (const UIRenderer* marker : MenuSystem::optionIcons)
        {
            ASSERT_NE(marker, nullptr);
            pictures.push_back(marker->sprite.texturePath);
            EXPECT_FALSE(marker->owner->active);
            EXPECT_EQ(marker->GetLayer(), 100001);
        }
        // Three volume levels in three states make nine slider pictures. Their names are put
        // together here, so a level the sliders do not show at this moment is checked too.
        for (const char* level : {"vlow", "vmid", "vhigh"})
            for (const char* state : {".png", "_selected.png", "_active.png"})
                pictures.push_back(std::string("Data/Assets/Menus/OptionsMenu/") + level + state);
        pictures.push_back(MenuTransition::BlockTexture);
        // A missing picture would be replaced by a placeholder and the menu would still open, so
        // the files are looked for on disk, relative to the folder the tests run in.
        for (const std::string& picture : pictures)
            EXPECT_TRUE(std::filesystem::is_regular_file(picture)) << picture;

        EXPECT_TRUE(FindMenu("Pause_HTP")->closeWithTransition);
        EXPECT_TRUE(FindMenu("Pause_Options")->closeWithTransition);
        EXPECT_TRUE(FindMenu("Pause_Remap")->closeWithTransition);
        EXPECT_FALSE(FindMenu("Pause_MainMenu")->closeWithTransition);
        EXPECT_FALSE(FindMenu("PauseMenu")->closeWithTransition);
        MenuTransition* clap = MenuSystem::GetTransition("Clap");
        for (const char* button : {"HowToPlay", "Options"})
            EXPECT_EQ(FindButton("PauseMenu", button)->transition, clap) << button;
        EXPECT_EQ(FindButton("Pause_Options", "RemapKeys")->transition, clap);
        EXPECT_EQ(FindButton("PauseMenu", "Resume Game")->transition, nullptr);
        EXPECT_EQ(FindMenu("Pause_Remap")->buttons.size(), 16u);
        const Button* entry = FindButton("Pause_Remap", "P2_ActionDown");
        EXPECT_EQ(entry->owner->transform.GetWorldPosition().x, 3.5f);
        EXPECT_FLOAT_EQ(entry->owner->transform.GetWorldPosition().y, -1.5f);
        (void)p;
    });
    ASSERT_TRUE(play.Run());
}

TEST(Pausing, TheOptionMarkerFollowsTheSelectionInTheOptionsMenuOnly)
{
    // This order is that of the markers, not of the menu: marker 1 belongs to SFX Volume and 2 to
    // BGM Volume, although Down from Master Volume leads to BGM Volume first.
    const char* const buttons[6] = {"Master Volume", "SFX Volume", "BGM Volume", "Fullscreen", "RemapKeys", "Back"};
    MenuPlay play;
    FooLevel(play);
    play.At(3, [](ScriptedPlay&) {
        MenuSystem::OpenPauseMenu();
        MenuSystem::OpenPauseOptions();
    });
    // The selection is made in one frame and the markers are read in the next, once the menu
    // system has had an update to move them. Testing all six against each selection shows that the
    // old marker goes out as the new one lights.
    for (int i = 0; i < 6; ++i)
        play.After(1, [&buttons, i](ScriptedPlay&) { MenuSystem::SelectButton(FindButton("Pause_Options", buttons[i])); })
            .After(1, [i](ScriptedPlay&) {
                for (int j = 0; j < 6; ++j)
                    EXPECT_EQ(MenuSystem::optionIcons[static_cast<std::size_t>(j)]->owner->active, i == j)
                        << "marker " << j << " with button " << i;
            });
    // Closes the options at once; leaving them with Back would start a wipe and take half a second
    // to reach the pause menu.
    play.After(0, [](ScriptedPlay&) { MenuSystem::FinishCloseMenu(); })
        .After(1, [](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), "PauseMenu");
            for (const UIRenderer* marker : MenuSystem::optionIcons)
                EXPECT_FALSE(marker->owner->active);
        });
    ASSERT_TRUE(play.Run());
}

TEST(Pausing, ReturnToMainMenuThenYesClearsTheResultsAndAsksForTheMainMenu)
{
    MenuPlay play;
    FooLevel(play);
    play.At(3, [](ScriptedPlay& p) {
            // A count other than 0, so that the reset behind Yes can be seen.
            GameResultCount = 3;
            p.Tap(KeyCode::Escape);
        })
        .At(5, [](ScriptedPlay& p) { p.Tap(KeyCode::UpArrow); }) // nothing above: stays, 1/6 s
        .At(17, [](ScriptedPlay& p) {
            // The move that leads nowhere still starts the repeat delay of 1/6 s, about 10.7
            // frames; frame 17 is 12 frames after the press. The same gap separates S at frame 18
            // from Return at frame 30.
            EXPECT_EQ(p.SelectedButton(), "Resume Game");
            MenuSystem::SelectButton(FindButton("PauseMenu", "ReturnMainMenu"));
            p.Tap(KeyCode::Space);
        })
        .At(18, [](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), "Pause_MainMenu") << "opened without a wipe";
            EXPECT_EQ(p.SelectedButton(), "Yes");
            // The question replaces the pause menu on the screen, unlike the controller error,
            // which leaves it drawn underneath.
            EXPECT_FALSE(FindMenu("PauseMenu")->owner->active);
            p.Tap(KeyCode::S);
        })
        .At(19, [](ScriptedPlay& p) { EXPECT_EQ(p.SelectedButton(), "No"); })
        .At(30, [](ScriptedPlay& p) { p.Tap(KeyCode::Return); }) // "No" leads back to the pause menu
        .At(31, [](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), "PauseMenu");
            EXPECT_EQ(p.SelectedButton(), "ReturnMainMenu");
            // Opened afresh, the question starts on Yes again although No was chosen last, so the
            // Space in the next step means Yes.
            MenuSystem::OpenPauseQuitConfirm();
        })
        .At(32, [](ScriptedPlay& p) { p.Tap(KeyCode::Space); })
        .At(33, [](ScriptedPlay& p) {
            EXPECT_EQ(GameResultCount, 0);
            EXPECT_EQ(p.PendingLevel(), "LevelMainMenu");
            EXPECT_EQ(p.CurrentMenu(), "") << "the request closed every menu";
            EXPECT_EQ(p.TimeScale(), 1.0f);
        })
        .When([](ScriptedPlay& p) { return p.LevelLabel() == "LevelMainMenu"; },
              [](ScriptedPlay& p) {
                  EXPECT_EQ(p.LevelFile(), "LobbyMainMenu");
                  // No pausing in the main menu.
                  MenuSystem::OpenPauseMenu();
                  EXPECT_EQ(p.CurrentMenu(), "");
              },
              "the main menu");
    ASSERT_TRUE(play.Run());
}

TEST(Pausing, TheControllerErrorMenuNamesThePlayerAndKeyAndRestoresTheTimeScale)
{
    MenuPlay play;
    FooLevel(play);
    play.At(3, [](ScriptedPlay& p) {
            Unplug(0); // no player holds pad 0: player 1, as the message says
            EXPECT_EQ(p.CurrentMenu(), "InputError");
            EXPECT_EQ(p.TimeScale(), 0.0f);
            EXPECT_EQ(TextsOf("InputError"),
                      (std::vector<std::string>{
                          "Player 1's controller was unplugged.\nDefaulted back to keyboard controls.",
                          "Press \"G\" to continue."}));
            const Button* close = FindButton("InputError", "CloseMenu");
            // The button is there for its key alone: its picture's alpha is 0 and the text names
            // the key. Both must follow the player the error is about, G for player 1 and Numpad2
            // for player 2.
            EXPECT_EQ(close->activationKey, KeyCode::G);
            EXPECT_EQ(close->uiRenderer->sprite.colour[3], 0.0f);
            p.Tap(KeyCode::Space); // not its key
        })
        .At(4, [](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), "InputError");
            p.Tap(KeyCode::G);
        })
        .At(5, [](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), "");
            EXPECT_EQ(p.TimeScale(), 1.0f);
            // Over the pause menu: both freeze, and only the last close resumes.
            p.Tap(KeyCode::Escape);
        })
        .At(6, [](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), "PauseMenu");
            Unplug(1); // refreshed for player 2 and their key
            // The two texts are replaced, not added to: with the old ones kept in front, [0] would
            // still begin with "Player 1'". The nine characters reach just past the number.
            EXPECT_EQ(TextsOf("InputError")[0].substr(0, 9), "Player 2'");
            EXPECT_EQ(TextsOf("InputError")[1], "Press \"Numpad2\" to continue.");
            EXPECT_TRUE(FindMenu("PauseMenu")->owner->active) << "drawn under it";
            p.Tap(KeyCode::Numpad2);
        })
        .At(7, [](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), "PauseMenu");
            EXPECT_EQ(p.TimeScale(), 0.0f) << "the pause menu still holds the game";
            p.Tap(KeyCode::Escape);
        })
        .At(8, [](ScriptedPlay& p) {
            EXPECT_EQ(p.TimeScale(), 1.0f);
            Unplug(0);
            p.Tap(KeyCode::H); // player 1's "ActionRight" is Back: it closes it too, and play resumes
        })
        .At(9, [](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), "");
            EXPECT_EQ(p.TimeScale(), 1.0f);
        });
    ASSERT_TRUE(play.Run());
    // In order: unplug 1, G 0, Escape 1, unplug over the pause 1, Numpad2 nothing since the pause
    // menu still holds, Escape 0, unplug 1, H 0.
    EXPECT_EQ(play.LogicValues(), (std::vector<int>{1, 0, 1, 1, 0, 1, 0}));
}

// The press that closes a freezing menu is a menu choice only: the players'
// actions do not see it, and the same key pressed again in play does act.
TEST(Pausing, ThePressThatClosesAFreezingMenuDoesNotReachThePlayers)
{
    struct Case
    {
        const char* what;
        bool unplug; // the controller error (player 2's pad) in place of the pause menu
        KeyCode key;
        const char* line;
    };
    const Case cases[] = {
        {"G on Resume Game", false, KeyCode::G, "P1 ActionDown"},
        {"keypad 2 on Resume Game", false, KeyCode::Numpad2, "P2 ActionDown"},
        {"keypad 2 closing the controller error", true, KeyCode::Numpad2, "P2 ActionDown"},
        {"H, player 1's ActionRight, as Back", false, KeyCode::H, "P1 ActionRight"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        MenuPlay play;
        // Player 2 asks for a pad in the controller case alone; once it is unplugged they are back
        // on the keyboard, where Numpad2 is their ActionDown.
        player_test::PlayOn(play, {player_test::Player("P1", {{"profile", "0"}}),
                                   player_test::Player("P2", {{"profile", "1"}, {"pad", c.unplug ? "true" : "false"}})});
        const std::string menu = c.unplug ? "InputError" : "PauseMenu";
        // Written by a step and read after the run, both inside this turn of the loop, so the
        // references the lambdas hold stay valid.
        int closedIn = 0;
        if (c.unplug)
            play.At(2, [](ScriptedPlay& p) { p.Pad(0); })
                .When([](ScriptedPlay&) { return GetPlayerProfile(1)->GetInputProfile()->IsGamepad(); },
                      [](ScriptedPlay& p) { p.Pad(0).Unplug(); }, "player 2 on the pad");
        else
            play.At(3, [](ScriptedPlay& p) { p.Tap(KeyCode::Escape); }); // player 1's "Pause"
        play.When([menu](ScriptedPlay& p) { return p.CurrentMenu() == menu; },
                  [&](ScriptedPlay& p) {
                      closedIn = p.Frame();
                      p.Tap(c.key);
                  },
                  "the menu")
            .After(1, [](ScriptedPlay& p) {
                EXPECT_EQ(p.CurrentMenu(), "");
                EXPECT_EQ(p.TimeScale(), 1.0f);
            })
            .After(4, [&](ScriptedPlay& p) { p.Tap(c.key); });
        ASSERT_TRUE(play.Run());
        // With the menu closed by a press in frame 10, the second press comes at 10 + 1 + 4 = 15
        // and the list must be {15}. A closing press that reached the player would make it {10,
        // 15}; a key that stayed swallowed would leave it empty.
        EXPECT_EQ(player_test::FramesOf(play, c.line), std::vector<int>{closedIn + 5});
    }
}

// A slider left with Back while being edited is not still being edited when
// its menu comes back: Right moves on and leaves the volume alone.
TEST(Pausing, AVolumeSliderLeftWhileEditingIsNotEditedWhenItsMenuComesBack)
{
    MenuPlay play;
    player_test::PlayOn(play, {player_test::Player("P1", {{"profile", "0"}})});
    auto menuIs = [](const char* name) { return [name](ScriptedPlay& p) { return p.CurrentMenu() == name; }; };
    auto navigable = [](ScriptedPlay&) { return MenuSystem::repeatDelay <= 0.0f; };
    // Adds a wait for the repeat delay and then one tap, so a row of calls reads as the order of
    // the keys. The text names the state waited for. The key is copied because the step runs long
    // after this call has returned.
    auto tapWhenNavigable = [&](KeyCode key, const char* what) {
        play.When(navigable, [key](ScriptedPlay& p) { p.Tap(key); }, what);
    };
    play.At(2, [](ScriptedPlay& p) {
            p.PointerTo(offButtons);
            // From full volume one step left gives 0.5, and a stray step right afterwards would
            // show.
            AudioSystem::Get()->SetMasterVolume(1.0f);
            p.Tap(KeyCode::Escape);
        })
        .When(menuIs("PauseMenu"), [](ScriptedPlay& p) { p.Tap(KeyCode::S); }, "the pause menu");
    tapWhenNavigable(KeyCode::S, "on HowToPlay");
    tapWhenNavigable(KeyCode::Return, "on Options");
    // The menu changes halfway through the wipe and navigation is held off until its end, so the
    // script waits for the name first and for the delay after.
    play.When(menuIs("Pause_Options"), [](ScriptedPlay&) {}, "the options");
    tapWhenNavigable(KeyCode::A, "the wipe over");       // to "Master Volume"
    tapWhenNavigable(KeyCode::Space, "on Master Volume"); // editing
    tapWhenNavigable(KeyCode::LeftArrow, "editing");
    // Back leaves the menu straight from editing, and the step already made is kept.
    tapWhenNavigable(KeyCode::Escape, "at 0.5");          // out of the options
    play.When(menuIs("PauseMenu"), [](ScriptedPlay& p) {
        EXPECT_FLOAT_EQ(AudioSystem::Get()->masterVolume, 0.5f);
        EXPECT_EQ(p.SelectedButton(), "Options");
    }, "the pause menu again");
    tapWhenNavigable(KeyCode::Return, "the wipe over");
    play.When(menuIs("Pause_Options"), [](ScriptedPlay&) {}, "the options again");
    tapWhenNavigable(KeyCode::A, "the wipe over");
    play.After(1, [](ScriptedPlay& p) { EXPECT_EQ(p.SelectedButton(), "Master Volume"); });
    tapWhenNavigable(KeyCode::D, "on Master Volume again");
    play.After(1, [](ScriptedPlay& p) {
        // If the slider were still being edited, Right would keep the selection on Master Volume
        // and step the volume away from 0.5; the two checks catch either sign.
        EXPECT_EQ(p.SelectedButton(), "Fullscreen");
        EXPECT_FLOAT_EQ(AudioSystem::Get()->masterVolume, 0.5f);
    });
    ASSERT_TRUE(play.Run());
}

// A pad unplugged and plugged back in goes back to the player who lost it,
// who steers with it again; the controller error stays until that player's
// key closes it; a further pad nobody held is free to claim.
TEST(Pausing, APadPluggedBackInReturnsToThePlayerWhoLostIt)
{
    MenuPlay play;
    player_test::PlayOn(play, {player_test::Player("P1", {{"profile", "0"}, {"pad", "true"}}),
                               player_test::Player("P2", {{"profile", "1"}})});
    auto profile = [] { return GetPlayerProfile(0)->GetInputProfile(); };
    int pressed = 0;
    play.At(2, [](ScriptedPlay& p) { p.Pad(0); })
        .When([&](ScriptedPlay&) { return profile()->IsGamepad(); }, [](ScriptedPlay& p) { p.Pad(0).Unplug(); },
              "player 1 on the pad")
        // The harness's second pad stands for the first plugged back in: it
        // takes the slot the first left.
        .When([](ScriptedPlay& p) { return p.CurrentMenu() == "InputError"; },
              [](ScriptedPlay& p) { p.Pad(1); }, "the controller error")
        .After(2, [&](ScriptedPlay& p) {
            ASSERT_TRUE(profile()->IsGamepad());
            EXPECT_EQ(profile()->GetGamepad()->userIndex, 0);
            EXPECT_EQ(profile()->GetGamepad()->owner, profile());
            EXPECT_EQ(InputSystem::CountFreeGamepads(), 0);
            EXPECT_EQ(p.CurrentMenu(), "InputError") << "until player 1's key";
            p.Tap(KeyCode::G);
        })
        .After(1, [](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), "");
            EXPECT_EQ(p.TimeScale(), 1.0f);
        })
        .After(2, [&](ScriptedPlay& p) {
            pressed = p.Frame();
            p.PadTap(1, PadButton::A);
            // This pad has no one to go back to, and player 2 was set up without asking for one,
            // so it stays in the free count.
            p.Pad(2);
        })
        .After(2, [](ScriptedPlay&) { EXPECT_EQ(InputSystem::CountFreeGamepads(), 1); });
    ASSERT_TRUE(play.Run());
    // The one entry comes from the pad's A. G, tapped to close the error, is ActionDown on player
    // 1's keys and must not appear here.
    EXPECT_EQ(player_test::FramesOf(play, "P1 ActionDown"), std::vector<int>{pressed});
    EXPECT_EQ(player_test::FramesOf(play, "P1 claimed a pad").size(), 1u) << "claimed once, given back after";
}

// Under a screen that holds the game frozen (the victory display), an unplug
// leaves it frozen with input off, and a focus loss does not pause.
TEST(Pausing, AFreezingScreenStaysFrozenUnderTheControllerErrorAndFocusLoss)
{
    MenuPlay play;
    FooLevel(play);
    play.At(3, [](ScriptedPlay& p) { p.Tap(KeyCode::F7); })
        .At(5, [](ScriptedPlay& p) {
            EXPECT_EQ(p.TimeScale(), 0.0f);
            // FooLevel has no second player and no pad, yet the menu words pad 1 as player 2, so
            // Numpad2 is the key that closes it.
            Unplug(1);
            EXPECT_EQ(p.CurrentMenu(), "InputError");
        })
        .At(6, [](ScriptedPlay& p) { p.Tap(KeyCode::Numpad2); })
        .At(7, [](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), "");
            EXPECT_EQ(p.TimeScale(), 0.0f);
            p.LoseFocus(); // read by the window from the next frame
        })
        .At(9, [](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), "") << "no pause menu to resume play under the screen";
            EXPECT_EQ(p.TimeScale(), 0.0f);
            p.GainFocus();
        })
        .At(11, [](ScriptedPlay& p) { p.Tap(KeyCode::Escape); }) // player 1's "Pause": the handler is off
        .At(13, [](ScriptedPlay& p) {
            // Escape opened nothing since HoldInput keeps the handler from acting on Pause; had
            // the error menu's close released the input as well, the pause menu would be up.
            EXPECT_EQ(p.CurrentMenu(), "");
            EXPECT_EQ(p.TimeScale(), 0.0f);
        });
    ASSERT_TRUE(play.Run());
    // The screen's {1, 1}, the error menu's {1, 1}, and no {1, 0} after it.
    EXPECT_EQ(play.LogicValues(), (std::vector<int>{1, 1}));
}

// A screen that lets go of the game while the controller-error menu is over
// it leaves the game frozen under the menu; closing the menu lets play run.
TEST(Pausing, AScreenLettingGoUnderTheControllerErrorLeavesPlayFrozenUntilItCloses)
{
    MenuPlay play;
    FooLevel(play);
    play.At(3, [](ScriptedPlay& p) { p.Tap(KeyCode::F7); })
        .At(5, [](ScriptedPlay& p) {
            Unplug(1);
            EXPECT_EQ(p.CurrentMenu(), "InputError");
        })
        .At(6, [](ScriptedPlay& p) { p.Tap(KeyCode::F8); })
        .At(7, [](ScriptedPlay& p) {
            EXPECT_EQ(p.TimeScale(), 0.0f) << "no play under the menu";
            // The scale is the setting and this is the step objects move by; both must be 0 for
            // nothing to move.
            EXPECT_EQ(Time::scaledFrameTime, 0.0f);
            p.Tap(KeyCode::Numpad2);
        })
        .At(9, [](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), "");
            EXPECT_EQ(p.TimeScale(), 1.0f) << "nothing holds the game any more";
        });
    ASSERT_TRUE(play.Run());
    // The freeze gives 1 and the menu 1; F8 gives nothing, because the menu still holds, and the 0
    // comes with the menu's closing.
    EXPECT_EQ(play.LogicValues(), (std::vector<int>{1, 1, 0}));
}

TEST(Pausing, LosingFocusPausesTheGameAndTheMusicAndGettingItBackResumesTheMusic)
{
    MenuPlay play;
    FooLevel(play);
    // Music has to be playing first, so that the pause and the resume can be told by its clip
    // name.
    play.At(2, [](ScriptedPlay&) { AudioSystem::Get()->SetAndPlayBGM("BGM_MainMenu.wav"); })
        .At(3, [](ScriptedPlay& p) { p.LoseFocus(); }) // read by the window from the next frame
        .At(5, [](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), "PauseMenu");
            EXPECT_EQ(p.TimeScale(), 0.0f);
            EXPECT_FALSE(windowInputEnabled);
            p.GainFocus();
        })
        .At(7, [](ScriptedPlay& p) {
            EXPECT_TRUE(windowInputEnabled);
            EXPECT_EQ(p.CurrentMenu(), "PauseMenu") << "the pause menu waits for the players";
        });
    ASSERT_TRUE(play.Run());
    // Other audio calls, such as the one that started the music, are left out, so the list shows
    // one pause followed by one resume.
    std::vector<std::string> music;
    for (const AudioSystem::CallRecord& call : play.AudioCalls())
        if (call.call == "PauseBGM" || call.call == "ResumeBGM")
            music.push_back(call.call + " " + call.clip);
    EXPECT_EQ(music, (std::vector<std::string>{"PauseBGM BGM_MainMenu.wav", "ResumeBGM BGM_MainMenu.wav"}));
    EXPECT_EQ(play.RecordOf(4)->messages.size(), 2u) << "Logic {1, 1} and Controller event 1";
}

TEST(Pausing, TheFullScreenToggleFlipsTheFlagAndTheSavedSetting)
{
    MenuPlay play;
    FooLevel(play);
    play.At(3, [](ScriptedPlay& p) {
            // The toggle flips the flag it finds, so the start in a window is checked first;
            // without it the later true would prove nothing.
            EXPECT_FALSE(fullscreen);
            MenuSystem::OpenPauseMenu();
            MenuSystem::OpenPauseOptions();
            EXPECT_EQ(p.SelectedButton(), "Fullscreen");
            p.Tap(KeyCode::Space);
        })
        .At(4, [](ScriptedPlay&) { EXPECT_TRUE(fullscreen); });
    ASSERT_TRUE(play.Run());
    EXPECT_NE(ShutdownReader::files["Window.xml"].find("<Fullscreen>true</Fullscreen>"), std::string::npos)
        << ShutdownReader::files["Window.xml"];
}
