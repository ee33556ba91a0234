// The whole leg of a quick play of Zuvuz Eruv on the shipped levels, by
// pushed keys alone: the splash with both players on the keyboard, the
// lobby's play stand, the quick play menu, the comic played through with its
// demo, the instruction pages, the game played by the Janitor's bot to his
// win, the victory screen, the curtain and the elevator back to the lobby.
#include "harness/FrontEndSteps.h"
#include "harness/PlayProbes.h"
#include "harness/ScriptedPlay.h"

#include "gameplay/Playthrough.h"
#include "scene/GameObject.h"
#include "screens/VictoryDisplay.h"
#include "TowelTimeBots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace FrontEndSteps;
using namespace towelbot;
using namespace PlayProbes;

TEST(TowelTimeLegPlay, FromTheLobbyThroughTheComicAndTheGameBackToTheLobby)
{
    FreshFrontEnd();
    ScriptedPlay play(At64(14000));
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
    ThroughTheSplash(play, {KeyCode::S, KeyCode::Return}, {KeyCode::DownArrow, KeyCode::Return});
    ToQuickPlay(play);
    PickQuickPlayGame(play, 1);
    play.When(InLevel("Comic_TT"),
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
        .When(InLevel("TowelTime"), [](ScriptedPlay&) {}, "the game");
    BackToTheLobby(play, [](ScriptedPlay&) {
        ASSERT_EQ(GameResultCount, 1);
        EXPECT_EQ(GameResults[0].MiniGameId, MiniGameId::ZuvuzEruv);
        EXPECT_EQ(GameResults[0].result, 1);
        EXPECT_EQ(VictoryDisplay::lastShownCharacter, VictoryCharacter::LaundryLady);
    });
    ASSERT_TRUE(play.Run());
    EXPECT_EQ(Distinct(demo.pages), (std::vector<int>{0, 1, 2, 3, 5})) << "every demo page played";
    EXPECT_EQ(levels, (std::vector<std::string>{"EntryLevel", "LobbyMainMenu", "Comic_TT", "Instructions_TT",
                                                 "TowelTime", "TransitionLevel", "LobbyMainMenu"}));
}
