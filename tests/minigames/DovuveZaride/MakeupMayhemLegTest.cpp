// The whole leg of Dovuve Zaride by pushed input only, from start-up: the
// splash, the lobby's play stand, a quick play of the game, its comic played
// through (ten props put on the demo face by both players, then the
// two-panel reveal), its instruction pages, the salon left alone to a tie
// and the curtain, the elevator and back to the lobby.
#include "MakeupDemoBot.h"

#include "gameplay/Playthrough.h"
#include "harness/FrontEndSteps.h"
#include "screens/LevelTransition.h"
#include "screens/LevelTransitionObj.h"
#include "screens/VictoryDisplay.h"

#include <gtest/gtest.h>

using namespace FrontEndSteps;
using namespace makeupbot;

namespace
{
ScriptedPlay::Condition InLevel(const char* file)
{
    return [file](ScriptedPlay& p) { return p.LevelFile() == file && p.PendingLevel().empty(); };
}

Instructions_MakeupMayhem_GameLogic* Demo(const ScriptedPlay& play)
{
    GameObject* comic = play.LevelFile() == "Comic_MM" ? play.Find("Comic") : nullptr;
    return comic != nullptr ? comic->GetBehaviour<Instructions_MakeupMayhem_GameLogic>() : nullptr;
}
} // namespace

TEST(MakeupMayhemLeg, FromTheLobbyThroughTheComicsDemoAndTheSalonBackToTheLobby)
{
    FreshFrontEnd();
    VictoryDisplay::lastShownCharacter = -1;
    LevelTransitionObj::lastBegunLevel.clear();
    ScriptedPlay::Options options;
    options.frameTime = 1.0f / 64.0f;
    options.maxFrames = 12000;
    ScriptedPlay play(options);
    DemoBot pontaBot(true, PontaKeys);
    DemoBot girlBot(false, GirlKeys);
    int propsAtRelease = 0;
    int releases = 0;
    bool fadeOnThePageAfter = false;
    GameResult result{};
    int results = 0;
    play.EveryFrame([&](ScriptedPlay& p) {
        pontaBot.Frame(p);
        girlBot.Frame(p);
    });
    play.AtFrameEnd([&](ScriptedPlay& p) {
        if (Instructions_MakeupMayhem_GameLogic* demo = Demo(p))
        {
            if (demo->releases > releases && propsAtRelease == 0)
                propsAtRelease = demo->propCount;
            releases = demo->releases;
            if (InstructionPage::current != nullptr && InstructionPage::current->currentPage == 1)
                fadeOnThePageAfter = true;
        }
        if (GameResultCount > results)
        {
            results = GameResultCount;
            result = GameResults[GameResultCount - 1];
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
        .When(MenusReady, Press(KeyCode::RightArrow), "to the second game")
        .When(MenusReady, Press(KeyCode::RightArrow), "to the third game")
        .When(MenusReady, Press(KeyCode::RightArrow), "to the make-up game")
        .When(MenusReady, [](ScriptedPlay& p) {
            EXPECT_EQ(p.SelectedButton(), "level4");
            p.Tap(KeyCode::Return);
        }, "on the make-up game")
        .When(MenusReady, Press(KeyCode::DownArrow), "ticked")
        .When(MenusReady, Press(KeyCode::Return), "on play")
        .When(InLevel("Comic_MM"), [](ScriptedPlay&) { EXPECT_EQ(PlaythroughOrder[0], MiniGameId::DovuveZaride); },
              "the comic")
        .When(InLevel("Instructions_MM"), [](ScriptedPlay&) {}, "the instruction pages")
        .After(10, [](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), "MM_Page01");
            p.Tap(KeyCode::Return);
        })
        .After(14, [](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), "MM_Page02");
            p.Tap(KeyCode::Return);
        })
        .When([](ScriptedPlay& p) { return p.LevelLabel() == "MakeUpMayhem"; }, [](ScriptedPlay&) {},
              "the salon")
        .When(
            [](ScriptedPlay& p) {
                GameObject* scene = p.LevelFile() == "TransitionLevel" ? p.Find("Elevator Scene") : nullptr;
                return scene != nullptr &&
                       scene->GetBehaviour<LevelTransition>()->phase == LevelTransition::Phase::Choice;
            },
            [](ScriptedPlay& p) { p.Tap(KeyCode::Return); }, "the elevator's choice")
        .When([](ScriptedPlay& p) { return p.LevelLabel() == "LevelMainMenu"; }, [](ScriptedPlay& p) { p.Stop(); },
              "back in the lobby");
    ASSERT_TRUE(play.Run());
    EXPECT_EQ(propsAtRelease, Instructions_MakeupMayhem_GameLogic::PropsToRelease)
        << pontaBot.presses << " + " << girlBot.presses << " presses";
    EXPECT_GE(releases, 1);
    EXPECT_TRUE(fadeOnThePageAfter);
    EXPECT_NE(play.Output().find("Second fade completed"), std::string::npos) << "the two-panel reveal";
    EXPECT_EQ(results, 1);
    EXPECT_EQ(result.MiniGameId, MiniGameId::DovuveZaride);
    EXPECT_EQ(result.result, 2) << "left alone every face is a tie";
    EXPECT_EQ(LevelTransitionObj::lastBegunLevel, "TransitionLevelv2");
}
