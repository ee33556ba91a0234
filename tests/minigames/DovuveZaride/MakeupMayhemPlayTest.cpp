// The shipped salon level played through the whole program at 1/64 s with
// pushed keys only: left alone every face is a tie and the game ends on the
// curtain; a bot making up the faces with Ponta's hand (WASD, G) or with the
// Girl's (arrows, Numpad2) wins every face and the game. Each run records
// one result and asks for the elevator scene afterwards.
#include "MakeupBot.h"

#include "gameplay/Playthrough.h"
#include "graphics/TextRenderer.h"
#include "harness/LevelChecks.h"
#include "screens/LevelTransitionObj.h"
#include "screens/VictoryDisplay.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <string>
#include <vector>

using namespace makeupbot;

namespace
{
constexpr float dt = 1.0f / 64.0f;

ScriptedPlay::Options At64()
{
    ScriptedPlay::Options options;
    options.frameTime = dt;
    options.maxFrames = 6000; // three faces of 15 s, their judging, the end screens
    return options;
}

void PlayShippedLevel(ScriptedPlay& play)
{
    play.Data().WriteLevelOrder({{"EntryLevel", "MakeUpMayhem"}, {"TransitionLevelv2", "TransitionLevel"}});
    VictoryDisplay::lastShownCharacter = -1;
    LevelTransitionObj::lastBegunLevel.clear();
}

int ElevatorRequest(const ScriptedPlay& play)
{
    for (const ScriptedPlay::FrameRecord& record : play.Records())
        if (record.pendingLevel == "TransitionLevelv2")
            return record.frame;
    return -1;
}

void StopAtTheElevator(ScriptedPlay& play)
{
    play.When([](ScriptedPlay& p) { return p.PendingLevel() == "TransitionLevelv2"; },
              [](ScriptedPlay& p) { p.Stop(); }, "the elevator scene asked for");
}

// Each face's result as the score texts show it after its judging.
struct FaceScores
{
    std::vector<std::pair<int, int>> afterEachFace;

    void Look(ScriptedPlay& play)
    {
        MakeupMayhem_GameLogic* game = Game(play);
        if (game == nullptr)
            return;
        const std::pair<int, int> now{game->pontaScore, game->girlScore};
        if (now != std::pair<int, int>{0, 0} && (afterEachFace.empty() || afterEachFace.back() != now))
            afterEachFace.push_back(now);
    }
};

std::string Text(const ScriptedPlay& play, const char* name)
{
    GameObject* object = play.Find(name);
    TextRenderer* text = object != nullptr ? object->GetComponent<TextRenderer>() : nullptr;
    return text != nullptr ? text->GetText() : "";
}
} // namespace

TEST(MakeupMayhemPlay, TheGamesLabelLeadsToTheSalon)
{
    tinyxml2::XMLDocument order;
    ASSERT_EQ(order.LoadFile("Data/Levels/LevelOrder.xml"), tinyxml2::XML_SUCCESS);
    std::vector<std::string> files;
    for (auto* level = order.RootElement()->FirstChildElement("Level"); level; level = level->NextSiblingElement())
        if (std::string(level->Attribute("label")) == "MakeUpMayhem")
            files.emplace_back(level->Attribute("filename"));
    EXPECT_EQ(files, std::vector<std::string>{"MakeUpMayhem"});
    LevelCheckRules rules;
    rules.zones = {"MakeupMayhem_Face", "MakeupMayhem_Prop", "Instructions_MakeupMayhem_Face"};
    rules.detectors = {"MakeupMayhem_PlayerLogic", "MakeupMayhem_Prop", "Instructions_MakeupMayhem_PlayerLogic"};
    EXPECT_EQ(CheckLevelPhysics("Data/Levels/MakeUpMayhem.xml", rules), std::vector<std::string>{});
    EXPECT_EQ(CheckLevelPhysics("Data/Levels/Comic_MM.xml", rules), std::vector<std::string>{});
}

TEST(MakeupMayhemPlay, LeftAloneEveryFaceIsATieAndTheCurtainFalls)
{
    ScriptedPlay play(At64());
    PlayShippedLevel(play);
    StopAtTheElevator(play);
    FaceScores scores;
    play.AtFrameEnd([&scores](ScriptedPlay& p) { scores.Look(p); });
    ASSERT_TRUE(play.Run());
    EXPECT_EQ(scores.afterEachFace, (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 3}}));
    ASSERT_EQ(GameResultCount, 1);
    EXPECT_EQ(GameResults[0].MiniGameId, MiniGameId::DovuveZaride);
    EXPECT_EQ(GameResults[0].result, 2);
    EXPECT_EQ(VictoryDisplay::lastShownCharacter, -1) << "a tie shows no victory screen";
    EXPECT_EQ(LevelTransitionObj::lastBegunLevel, "TransitionLevelv2");
    EXPECT_EQ(play.Output().find(" v.s "), std::string::npos);
}

TEST(MakeupMayhemPlay, PontasHandMakingUpEveryFaceWins)
{
    ScriptedPlay play(At64());
    PlayShippedLevel(play);
    StopAtTheElevator(play);
    HandBot bot(true, PontaKeys);
    FaceScores scores;
    std::string shownScore;
    play.EveryFrame([&bot](ScriptedPlay& p) { bot.Frame(p); });
    play.AtFrameEnd([&](ScriptedPlay& p) {
        scores.Look(p);
        if (GameResultCount == 1 && shownScore.empty())
            shownScore = Text(p, "P1Score") + ":" + Text(p, "P2Score");
    });
    ASSERT_TRUE(play.Run());
    EXPECT_EQ(scores.afterEachFace, (std::vector<std::pair<int, int>>{{1, 0}, {2, 0}, {3, 0}}))
        << bot.presses << " presses";
    ASSERT_EQ(GameResultCount, 1);
    EXPECT_EQ(GameResults[0].MiniGameId, MiniGameId::DovuveZaride);
    EXPECT_EQ(GameResults[0].result, 0);
    EXPECT_EQ(VictoryDisplay::lastShownCharacter, VictoryCharacter::Ponta);
    EXPECT_NE(play.Output().find("1 | 3 v.s 0\n"), std::string::npos) << play.Output();
    EXPECT_EQ(shownScore, "3:0");
}

TEST(MakeupMayhemPlay, TheGirlsHandMakingUpEveryFaceWins)
{
    ScriptedPlay play(At64());
    PlayShippedLevel(play);
    StopAtTheElevator(play);
    HandBot bot(false, GirlKeys);
    FaceScores scores;
    play.EveryFrame([&bot](ScriptedPlay& p) { bot.Frame(p); });
    play.AtFrameEnd([&scores](ScriptedPlay& p) { scores.Look(p); });
    ASSERT_TRUE(play.Run());
    EXPECT_EQ(scores.afterEachFace, (std::vector<std::pair<int, int>>{{0, 1}, {0, 2}, {0, 3}}))
        << bot.presses << " presses";
    ASSERT_EQ(GameResultCount, 1);
    EXPECT_EQ(GameResults[0].result, 1);
    EXPECT_EQ(VictoryDisplay::lastShownCharacter, VictoryCharacter::Girl);
    EXPECT_NE(play.Output().find("0 | 0 v.s 3\n"), std::string::npos) << play.Output();
}

TEST(MakeupMayhemPlay, CtrlF2MidFaceEndsTheGameOnce)
{
    ScriptedPlay play(At64());
    PlayShippedLevel(play);
    HandBot bot(true, PontaKeys);
    play.EveryFrame([&bot](ScriptedPlay& p) { bot.Frame(p); });
    int endFrame = 0;
    play.AtFrameEnd([&endFrame](ScriptedPlay& p) {
        if (endFrame == 0 && GameResultCount > 0)
            endFrame = p.Frame();
    });
    // Mid-way through the first face, a prop on it or in the hand.
    play.At(400, [&bot](ScriptedPlay& p) {
            bot.enabled = false;
            p.KeyDown(KeyCode::LeftControl);
        })
        .After(1, [](ScriptedPlay& p) { p.Tap(KeyCode::F2); })
        .After(3, [](ScriptedPlay& p) {
            p.KeyUp(KeyCode::LeftControl);
            MakeupMayhem_GameLogic* game = Game(p);
            EXPECT_TRUE(game->ended);
            EXPECT_FALSE(game->playing);
        });
    StopAtTheElevator(play);
    ASSERT_TRUE(play.Run());
    ASSERT_EQ(GameResultCount, 1);
    EXPECT_EQ(GameResults[0].result, 2) << "no face was judged: 0 : 0";
    EXPECT_LT(endFrame, 410);
    EXPECT_GT(ElevatorRequest(play), endFrame);
}
