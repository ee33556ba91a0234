// The whole leg of Dovuve Zaride by pushed input only, from start-up: the
// splash, the lobby's play stand, a quick play of the game, its comic played
// through (ten props put on the demo face by both players, then the
// two-panel reveal), its instruction pages, the salon left alone to a tie
// and the curtain, the elevator and back to the lobby.
#include "MakeupDemoBot.h"

#include "gameplay/Playthrough.h"
#include "harness/FrontEndSteps.h"
#include "harness/PlayProbes.h"
#include "screens/LevelTransitionObj.h"
#include "screens/VictoryDisplay.h"

#include <gtest/gtest.h>

using namespace FrontEndSteps;
using namespace makeupbot;
using namespace PlayProbes;

namespace
{
Instructions_MakeupMayhem_GameLogic* Demo(const ScriptedPlay& play)
{
    return play.LevelFile() == "Comic_MM" ? BehaviourOf<Instructions_MakeupMayhem_GameLogic>(play, "Comic")
                                          : nullptr;
}
} // namespace

TEST(MakeupMayhemLeg, FromTheLobbyThroughTheComicsDemoAndTheSalonBackToTheLobby)
{
    FreshFrontEnd();
    VictoryDisplay::lastShownCharacter = -1;
    LevelTransitionObj::lastBegunLevel.clear();
    ScriptedPlay play(At64(12000));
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
    ThroughTheSplash(play, {KeyCode::S, KeyCode::Return}, {KeyCode::DownArrow, KeyCode::Return});
    ToQuickPlay(play);
    PickQuickPlayGame(play, 3);
    play.When(InLevel("Comic_MM"), [](ScriptedPlay&) { EXPECT_EQ(PlaythroughOrder[0], MiniGameId::DovuveZaride); },
              "the comic")
        .When(InLevel("Instructions_MM"), [](ScriptedPlay&) {}, "the instruction pages");
    TurnTheInstructionPages(play, "MM");
    play.When([](ScriptedPlay& p) { return p.LevelLabel() == "MakeUpMayhem"; }, [](ScriptedPlay&) {}, "the salon");
    BackToTheLobby(play);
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
