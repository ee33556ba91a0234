// The front end from start-up, by pushed input alone: the splash and the
// device choice, the lobby, a walk to a stand, the playthrough menus, the
// options and the quit question; then the files the program leaves.
#include "screens/ScreenTestSupport.h"
#include "harness/LeftBehind.h"

#include "audio/AudioSystem.h"
#include "gameplay/Playthrough.h"
#include "physics/RigidBody2D.h"
#include "platform/InputProfile.h"
#include "graphics/SpriteRenderer.h"
#include "scene/GameObject.h"
#include "screens/LobbyMenu.h"
#include "screens/SplashScreen.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace screentest;

namespace
{

// Menu keys wait until the repeat delay has run out and no transition is running, so that each one
// meets a menu at rest. The unused parameter lets the function serve as a script condition.
bool Navigable(ScriptedPlay&) { return MenuSystem::repeatDelay <= 0.0f && !MenuSystem::transitionRunning; }

auto MenuIs(const char* name)
{
    // The name is kept as a pointer, so it must last as long as the script, as string literals do.
    return [name](ScriptedPlay& p) { return p.CurrentMenu() == name; };
}

std::string Animation(const ScriptedPlay& play, const std::string& object)
{
    GameObject* found = play.Find(object);
    SpriteRenderer* sprite = found != nullptr ? found->GetComponent<SpriteRenderer>() : nullptr;
    // An empty name stands for a missing object or one without a sprite, so a wait for
    // "Highlighted" stays false while a level is loading.
    return sprite != nullptr ? sprite->GetCurrentAnimationName() : "";
}

// A fresh run on the shipped levels, with the reader put into the lobby.
class FrontEndPlay : public ScreenPlay
{
public:
    FrontEndPlay()
    {
        // These values are static and outlive a play. Without the reset, an earlier test in the
        // same process would leave its device step, its logo or its ticked games to this one.
        SplashScreen::deviceStep = 0;
        SplashScreen::logoSwapped = false;
        LobbyMenu::quickplaySelection.clear();
        Settings().maxFrames = 4000;
        // The shipped lobby with one more object: the reader.
        left_behind::PutAReaderInTheLobby(*this);
    }

    // Skips the timeline at 3 s, then each player takes the keyboard
    // (player 2 the pad, when asked: then one is plugged in from the start,
    // and the choices start on "Controller").
    FrontEndPlay& ThroughTheSplash(bool player2OnPad)
    {
        At(192, [](ScriptedPlay& p) { p.Tap(KeyCode::Space); })
            .When(MenuIs("Player1_Init"),
                  [player2OnPad](ScriptedPlay& p) {
                      EXPECT_EQ(p.SelectedButton(), player2OnPad ? "Controller" : "Keyboard");
                  },
                  "player 1's menu");
        // With a pad plugged in, both device menus start on "Controller". Player 1 therefore needs
        // S to get to Keyboard, while player 2 takes the pad by confirming what is already
        // selected.
        if (player2OnPad)
            When(Navigable, TapKey(KeyCode::S), "player 1's menu ready");
        When(Navigable, TapKey(KeyCode::Return), "on Keyboard")
            .When(MenuIs("Player2_Init"),
                  [player2OnPad](ScriptedPlay& p) {
                      EXPECT_EQ(p.SelectedButton(), player2OnPad ? "Controller" : "Keyboard");
                  },
                  "player 2's menu");
        When(Navigable, TapKey(KeyCode::Return), "player 2's choice")
            .When([](ScriptedPlay& p) { return p.LevelLabel() == "LevelMainMenu"; },
                  [player2OnPad](ScriptedPlay& p) {
                      EXPECT_EQ(p.LevelFile(), "LobbyMainMenu");
                      // Handle 0 is player 1, on the keyboard either way; handle 1 is player 2,
                      // whose device follows the argument.
                      EXPECT_FALSE(Input::GetProfileHandle(0).IsGamepad());
                      EXPECT_EQ(Input::GetProfileHandle(1).IsGamepad(), player2OnPad);
                  },
                  "the lobby");
        return *this;
    }

    // Holds D until Ponta reaches the stand, then lets go.
    FrontEndPlay& WalkRightTo(const std::string& stand)
    {
        // D stays down until the stand lights up, so the walk needs no distance or frame count. It
        // goes right from wherever Ponta is, so a second walk needs a stand farther right, as from
        // Options to Quit.
        After(2, [](ScriptedPlay& p) { p.KeyDown(KeyCode::D); })
            .When([stand](ScriptedPlay& p) { return Animation(p, stand) == "Highlighted"; },
                  [](ScriptedPlay& p) { p.KeyUp(KeyCode::D); }, "Ponta at " + stand);
        return *this;
    }
};

float PontaSpeed(const ScriptedPlay& play)
{
    GameObject* ponta = play.Find("Ponta");
    RigidBody2D* body = ponta != nullptr ? ponta->GetComponent<RigidBody2D>() : nullptr;
    // The -1 for a missing Ponta or body keeps a wait for a speed of exactly 0 from passing with
    // nothing to measure.
    return body != nullptr ? body->Velocity.x : -1.0f;
}

TEST(FrontEndEndToEnd, SplashLobbyAndAQuickPlayOfZoduDarir)
{
    FrontEndPlay play;
    play.ThroughTheSplash(false);
    play.After(2, [](ScriptedPlay& p) {
            EXPECT_EQ(AudioSystem::Get()->bgmName, "BGM_LobbyMain.wav");
            EXPECT_EQ(p.CurrentMenu(), "");
            p.Tap(KeyCode::Escape);
        })
        .After(3, [](ScriptedPlay& p) { EXPECT_EQ(p.CurrentMenu(), "") << "the lobby never pauses"; });
    play.WalkRightTo("Stand Play");
    play.After(4, [](ScriptedPlay& p) {
            // Four frames after D is let go the stand must still be lit: Ponta hasn't slid past
            // it, and G has something to act on.
            EXPECT_EQ(Animation(p, "Stand Play"), "Highlighted");
            p.Tap(KeyCode::G);
        })
        .When(MenuIs("PlaythroughSelect"), [](ScriptedPlay& p) {
            EXPECT_EQ(p.LogicValues().back(), 1);
            // Campaign is selected first, so one RightArrow reaches Quickplay. The Campaign test
            // relies on the same default and presses Return at once.
            EXPECT_EQ(p.SelectedButton(), "Campaign");
        }, "the playthrough menu")
        .When([](ScriptedPlay& p) { return PontaSpeed(p) == 0.0f; }, [](ScriptedPlay&) {}, "Ponta at rest")
        .When(Navigable, TapKey(KeyCode::RightArrow), "the menu ready")
        .When(Navigable, TapKey(KeyCode::Return), "on Quickplay")
        .When(MenuIs("Quickplay"), [](ScriptedPlay& p) { EXPECT_EQ(p.SelectedButton(), "level1"); }, "quick play")
        .When(Navigable, TapKey(KeyCode::Return), "on level1")
        .After(2, [](ScriptedPlay&) {
            EXPECT_EQ(LobbyMenu::quickplaySelection, std::vector<int>{MiniGameId::ZoduDarir});
        })
        .When(Navigable, TapKey(KeyCode::DownArrow), "ticked")
        .When(Navigable, TapKey(KeyCode::Return), "on play")
        .After(1, [](ScriptedPlay& p) {
            EXPECT_EQ(p.PendingLevel(), "Comic_FF");
            EXPECT_EQ(PlaythroughLevelCount, 1);
            EXPECT_EQ(PlaythroughOrder[0], MiniGameId::ZoduDarir);
            // The end marker right after the single game closes the order, in line with the count
            // of 1. All this is checked one frame after Return, while Comic_FF is still pending.
            EXPECT_EQ(PlaythroughOrder[1], MiniGameId::EndMarker);
        })
        .When([](ScriptedPlay& p) { return p.LevelLabel() == "Comic_FF"; }, [](ScriptedPlay& p) { p.Stop(); },
              "the comic");
    ASSERT_TRUE(play.Run());
    const std::string output = play.Output();
    // Of these eight menus the run opened PlaythroughSelect and Quickplay; the output has to name
    // the other six as well.
    for (const char* menu : {"PlaythroughSelect", "Quickplay", "Options", "HowToPlay", "Credits", "RemapKeys",
                             "QuitConfirm", "PauseMenu"})
        EXPECT_NE(output.find(menu), std::string::npos) << menu;
    EXPECT_NE(output.find("Open Level Select"), std::string::npos);
}

TEST(FrontEndEndToEnd, Player2OnAPadAndTheCampaign)
{
    FrontEndPlay play;
    // Plugged in at frame 1, long before the splash is cut short at frame 192, the pad is there
    // when the device menus open.
    play.At(1, [](ScriptedPlay& p) { p.Pad(0); });
    play.ThroughTheSplash(true);
    play.WalkRightTo("Stand Play");
    play.After(4, TapKey(KeyCode::G))
        .When(MenuIs("PlaythroughSelect"), [](ScriptedPlay&) {}, "the playthrough menu")
        .When(Navigable, TapKey(KeyCode::Return), "on Campaign")
        .After(1, [](ScriptedPlay& p) {
            EXPECT_EQ(p.PendingLevel(), "Comic_BB");
            EXPECT_EQ(PlaythroughLevelCount, 6);
        })
        .When([](ScriptedPlay& p) { return p.LevelLabel() == "Comic_BB"; }, [](ScriptedPlay& p) { p.Stop(); },
              "the comic");
    ASSERT_TRUE(play.Run());
}

TEST(FrontEndEndToEnd, OptionsChangeTheMusicVolumeAndYesEndsTheProgram)
{
    FrontEndPlay play;
    // If the sample in the lobby were never taken, -1 would make the later check for a lower
    // volume fail and not pass by luck.
    float volumeBefore = -1.0f;
    play.ThroughTheSplash(false);
    play.After(1, [&volumeBefore](ScriptedPlay&) { volumeBefore = AudioSystem::Get()->bgmVolume; });
    play.WalkRightTo("Stand Options");
    // LeftArrow goes from Fullscreen to Master Volume and DownArrow to BGM Volume. There Space
    // starts editing, LeftArrow lowers the value, a second Space ends editing and Escape closes
    // the menu. LeftArrow moves the selection before that first Space and changes the volume after
    // it, so the order of the keys matters.
    play.After(4, TapKey(KeyCode::G))
        .When(MenuIs("Options"), [](ScriptedPlay& p) { EXPECT_EQ(p.SelectedButton(), "Fullscreen"); }, "options")
        .When(Navigable, TapKey(KeyCode::LeftArrow), "options ready")
        .When(Navigable, TapKey(KeyCode::DownArrow), "on Master Volume")
        .After(1, [](ScriptedPlay& p) { EXPECT_EQ(p.SelectedButton(), "BGM Volume"); })
        .When(Navigable, TapKey(KeyCode::Space), "on BGM Volume")
        .When(Navigable, TapKey(KeyCode::LeftArrow), "editing")
        .After(1, [&volumeBefore](ScriptedPlay&) { EXPECT_LT(AudioSystem::Get()->bgmVolume, volumeBefore); })
        .When(Navigable, TapKey(KeyCode::Space), "the step over")
        .When(Navigable, TapKey(KeyCode::Escape), "done editing")
        .When([](ScriptedPlay& p) { return p.CurrentMenu().empty() && Navigable(p); }, [](ScriptedPlay&) {},
              "options closed");
    play.WalkRightTo("Stand Quit");
    play.After(4, TapKey(KeyCode::G))
        .When(MenuIs("QuitConfirm"), [](ScriptedPlay& p) { EXPECT_EQ(p.SelectedButton(), "Yes"); }, "the question")
        .When(Navigable, TapKey(KeyCode::Return), "on Yes");
    // The script is over once Yes is pressed, and 30 more frames are allowed for the program to
    // end. The last recorded frame must lie below maxFrames, which shows that the limit didn't cut
    // the run off.
    play.Settings().framesAfterScript = 30;
    ASSERT_TRUE(play.Run());
    EXPECT_LT(play.Records().back().frame, play.Settings().maxFrames);
    std::map<std::string, std::string> left = left_behind::Files();
    const std::string sound = left["Sound.xml"];
    // The volume changed in the menu must have reached the file: 0.5 is the value expected after
    // the one step to the left.
    EXPECT_NE(sound.find("<BGM>0.5</BGM>"), std::string::npos) << sound;
    EXPECT_NE(left["Inputs.xml"].find("Keycode"), std::string::npos);
    EXPECT_NE(left["Window.xml"], "(missing)");
    EXPECT_NE(left_behind::Log().find("END OF ENGINE"), std::string::npos) << left_behind::Log();
}
}
