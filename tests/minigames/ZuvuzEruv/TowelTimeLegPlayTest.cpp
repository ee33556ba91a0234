// The whole leg of a quick play of Zuvuz Eruv on the shipped levels, by
// pushed keys alone: the splash with both players on the keyboard, the
// lobby's play stand, the quick play menu, the comic played through with its
// demo, the instruction pages, the game played by the Janitor's bot to his
// win, the victory screen, the curtain and the elevator back to the lobby.
#include "harness/FrontEndSteps.h"
#include "harness/ScriptedPlay.h"

#include "gameplay/Playthrough.h"
#include "scene/GameObject.h"
#include "screens/LevelTransition.h"
#include "screens/VictoryDisplay.h"
#include "TowelTimeBots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace FrontEndSteps;
using namespace towelbot;

namespace
{
ScriptedPlay::Condition InLevel(const char* file)
{
    return [file](ScriptedPlay& p) { return p.LevelFile() == file && p.PendingLevel().empty(); };
}

bool ElevatorChoosing(ScriptedPlay& p)
{
    GameObject* scene = p.LevelFile() == "TransitionLevel" ? p.Find("Elevator Scene") : nullptr;
    return scene != nullptr && scene->GetBehaviour<LevelTransition>()->phase == LevelTransition::Phase::Choice;
}
} // namespace

TEST(TowelTimeLegPlay, FromTheLobbyThroughTheComicAndTheGameBackToTheLobby)
{
    FreshFrontEnd();
    ScriptedPlay::Options options;
    options.frameTime = 1.0f / 64.0f;
    options.maxFrames = 14000;
    ScriptedPlay play(options);
    DemoBot demo;
    JanitorBot janitor;
    std::vector<std::string> levels;
    play.EveryFrame([&](ScriptedPlay& p) {
        if (levels.empty() || levels.back() != p.LevelFile())
            levels.push_back(p.LevelFile());
        if (p.LevelFile() == "Comic_TT")
            demo.Frame(p);
        else if (p.LevelFile() == "TowelTime" && GameResultCount == 0)
            janitor.Frame(p);
        else if (p.LevelFile() == "TowelTime")
        {
            janitor.keys.Hold(p, 0);
            // Whoever is at the keys confirms the victory screen now and then.
            if (p.Frame() % 40 == 0)
                p.Tap(KeyCode::Space);
        }
    });
    play.At(192, Press(KeyCode::Space))
        .When(MenuOpen("Player1_Init"), [](ScriptedPlay&) {}, "player 1's device")
        .When(MenusReady, Press(KeyCode::S), "player 1's menu ready")
        .When(MenusReady, Press(KeyCode::Return), "player 1 on the keyboard")
        .When(MenuOpen("Player2_Init"), [](ScriptedPlay&) {}, "player 2's device")
        .When(MenusReady, Press(KeyCode::DownArrow), "player 2's menu ready")
        .When(MenusReady, Press(KeyCode::Return), "player 2 on the keyboard")
        .When(InLevel("LobbyMainMenu"), [](ScriptedPlay&) {}, "the lobby")
        .After(2, [](ScriptedPlay& p) { p.KeyDown(KeyCode::D); })
        .When(PlayStandLit, [](ScriptedPlay& p) { p.KeyUp(KeyCode::D); }, "Ponta at the play stand")
        .After(4, Press(KeyCode::G))
        .When(MenuOpen("PlaythroughSelect"), [](ScriptedPlay&) {}, "the playthrough menu")
        .When(MenusReady, Press(KeyCode::RightArrow), "the menu ready")
        .When(MenusReady, Press(KeyCode::Return), "on Quickplay")
        .When(MenuOpen("Quickplay"), [](ScriptedPlay&) {}, "quick play")
        .When(MenusReady, Press(KeyCode::RightArrow), "on the first game")
        .When(MenusReady, Press(KeyCode::Return), "on the towel game")
        .When(MenusReady, Press(KeyCode::DownArrow), "ticked")
        .When(MenusReady, Press(KeyCode::Return), "on play")
        .When(InLevel("Comic_TT"),
              [](ScriptedPlay&) {
                  EXPECT_EQ(PlaythroughLevelCount, 1);
                  EXPECT_EQ(PlaythroughOrder[0], MiniGameId::ZuvuzEruv);
              },
              "the comic")
        .When(InLevel("Instructions_TT"), [](ScriptedPlay&) {}, "the instruction pages")
        .When(MenuOpen("TT_Page01"), [](ScriptedPlay&) {}, "the first page")
        .When(MenusReady, Press(KeyCode::Return), "the first page ready")
        .When(MenuOpen("TT_Page02"), [](ScriptedPlay&) {}, "the second page")
        .When(MenusReady, Press(KeyCode::Return), "the second page ready")
        .When(InLevel("TowelTime"), [](ScriptedPlay&) {}, "the game")
        .When(ElevatorChoosing,
              [](ScriptedPlay& p) {
                  ASSERT_EQ(GameResultCount, 1);
                  EXPECT_EQ(GameResults[0].MiniGameId, MiniGameId::ZuvuzEruv);
                  EXPECT_EQ(GameResults[0].result, 1);
                  EXPECT_EQ(VictoryDisplay::lastShownCharacter, VictoryCharacter::LaundryLady);
                  p.Tap(KeyCode::Return);
              },
              "the elevator")
        .When([](ScriptedPlay& p) { return p.LevelLabel() == "LevelMainMenu" && p.PendingLevel().empty(); },
              [](ScriptedPlay& p) { p.Stop(); }, "back in the lobby");
    ASSERT_TRUE(play.Run());
    EXPECT_EQ(Distinct(demo.pages), (std::vector<int>{0, 1, 2, 3, 5})) << "every demo page played";
    EXPECT_EQ(levels, (std::vector<std::string>{"EntryLevel", "LobbyMainMenu", "Comic_TT", "Instructions_TT",
                                                 "TowelTime", "TransitionLevel", "LobbyMainMenu"}));
}
