// The shipped salon level played through the whole program at 1/64 s with
// pushed keys only: left alone every face is a tie and the game ends on the
// curtain; a bot making up the faces with Ponta's hand (WASD, G) or with the
// Girl's (arrows, Numpad2) wins every face and the game. Each run records
// one result and asks for the elevator scene afterwards.
#include "MakeupBot.h"

#include "gameplay/Playthrough.h"
#include "graphics/SpriteRenderer.h"
#include "harness/LevelChecks.h"
#include "harness/PlayProbes.h"
#include "screens/LevelTransitionObj.h"
#include "screens/VictoryDisplay.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace makeupbot;
using namespace PlayProbes;

namespace
{
// Three faces of 15 s, their judging, the end screens.
ScriptedPlay::Options At64() { return PlayProbes::At64(6000); }

void PlayShippedLevel(ScriptedPlay& play)
{
    PlayProbes::PlayShippedLevel(play, "MakeUpMayhem");
    VictoryDisplay::lastShownCharacter = -1;
    LevelTransitionObj::lastBegunLevel.clear();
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

// ---- The shipped files, read as they are stored ----

using Element = const tinyxml2::XMLElement;

Element* ObjectNamed(Element* parent, const std::string& name)
{
    for (Element* object = parent->FirstChildElement("GameObject"); object;
         object = object->NextSiblingElement("GameObject"))
    {
        if (object->FirstChildElement("Name") && name == object->FirstChildElement("Name")->GetText())
            return object;
        if (Element* children = object->FirstChildElement("Transform")->FirstChildElement("Children"))
            if (Element* found = ObjectNamed(children, name))
                return found;
    }
    return nullptr;
}

std::vector<Element*> ChildrenOf(Element* object)
{
    std::vector<Element*> children;
    Element* list = object->FirstChildElement("Transform")->FirstChildElement("Children");
    for (Element* child = list->FirstChildElement("GameObject"); child; child = child->NextSiblingElement("GameObject"))
        children.push_back(child);
    return children;
}

std::string NameOf(Element* object) { return object->FirstChildElement("Name")->GetText(); }

Element* BehaviourOf(Element* object, const std::string& name)
{
    for (Element* b = object->FirstChildElement("Behaviors")->FirstChildElement("Behavior"); b;
         b = b->NextSiblingElement("Behavior"))
        if (name == b->FirstChildElement("Name")->GetText())
            return b;
    return nullptr;
}

float Number(Element* behaviour, const char* key)
{
    Element* value = behaviour != nullptr ? behaviour->FirstChildElement(key) : nullptr;
    return value != nullptr ? value->FloatText(0.0f) : 0.0f;
}

Vector2 LocalOf(Element* object)
{
    Element* at = object->FirstChildElement("Transform")->FirstChildElement("LocalPosition");
    return {at->FloatAttribute("X"), at->FloatAttribute("Y")};
}
} // namespace

TEST(MakeupMayhemPlay, TheGamesLabelLeadsToTheSalon)
{
    EXPECT_EQ(FilesOfLabel("MakeUpMayhem"), std::vector<std::string>{"MakeUpMayhem"});
    EXPECT_EQ(CheckLevelPhysics("Data/Levels/MakeUpMayhem.xml"), std::vector<std::string>{});
    EXPECT_EQ(CheckLevelPhysics("Data/Levels/Comic_MM.xml"), std::vector<std::string>{});
}

// Every tunable a new behaviour leaves at 0 where 0 stops the game is set,
// in the order the game needs, and the layouts tell the players apart: for
// each prop name no two layouts put their samples within distanceMin2 of
// each other, so a prop on one player's target never counts as much for the
// other (the bots would tie faces otherwise).
TEST(MakeupMayhemPlay, TheShippedTunablesPlayAndTheLayoutsTellThePlayersApart)
{
    tinyxml2::XMLDocument level;
    ASSERT_EQ(level.LoadFile("Data/Levels/MakeUpMayhem.xml"), tinyxml2::XML_SUCCESS);
    Element* root = level.RootElement();
    Element* game = BehaviourOf(ObjectNamed(root, "Game"), "MakeupMayhem_GameLogic");
    ASSERT_NE(game, nullptr);
    for (const char* key : {"numberOfFaces", "judgeInterval", "timeAfterJudging", "distanceMin", "distanceMin2"})
        EXPECT_GT(Number(game, key), 0.0f) << key;
    const float nice = Number(game, "distanceMin2");
    EXPECT_LT(Number(game, "distanceMin"), nice);
    Element* faces = ObjectNamed(root, "Faces");
    ASSERT_NE(faces, nullptr);
    EXPECT_GE(ChildrenOf(faces).size(), 3u);
    for (Element* face : ChildrenOf(faces))
    {
        SCOPED_TRACE(NameOf(face));
        Element* logic = BehaviourOf(face, "MakeupMayhem_Face");
        ASSERT_NE(logic, nullptr);
        EXPECT_GT(Number(logic, "duration"), 0.0f);
        EXPECT_GT(Number(logic, "angerRate"), 0.0f);
        EXPECT_GT(Number(logic, "angerTime"), 0.0f);
        EXPECT_LT(Number(logic, "angerMeterMin"), Number(logic, "angryValue"));
        EXPECT_LT(Number(logic, "angryValue"), Number(logic, "angerMeterMax"));
    }
    for (const char* hand : {"Player1", "Player2"})
    {
        Element* logic = BehaviourOf(ObjectNamed(root, hand), "MakeupMayhem_PlayerLogic");
        ASSERT_NE(logic, nullptr) << hand;
        EXPECT_GT(Number(logic, "Speed"), 0.0f) << hand;
    }
    Element* layouts = ObjectNamed(root, "Layouts");
    ASSERT_NE(layouts, nullptr);
    const std::vector<Element*> all = ChildrenOf(layouts);
    ASSERT_GE(all.size(), 2u);
    for (std::size_t a = 0; a < all.size(); ++a)
        for (std::size_t b = a + 1; b < all.size(); ++b)
            for (Element* sa : ChildrenOf(all[a]))
                for (Element* sb : ChildrenOf(all[b]))
                {
                    if (NameOf(sa) == NameOf(sb))
                    {
                        EXPECT_GT((LocalOf(sa) - LocalOf(sb)).Length(), nice)
                            << NameOf(sa) << " in " << NameOf(all[a]) << " and " << NameOf(all[b]);
                    }
                }

    tinyxml2::XMLDocument prefab;
    ASSERT_EQ(prefab.LoadFile("Data/Prefabs/ScoreText.xml"), tinyxml2::XML_SUCCESS);
    Element* popUp = ObjectNamed(prefab.RootElement(), "ScoreText");
    ASSERT_NE(popUp, nullptr);
    EXPECT_GT(Number(BehaviourOf(popUp, "ScoreStar"), "BloomRetractTime"), 0.0f)
        << "the score's bloom divides by it";
    EXPECT_NE(BehaviourOf(popUp, "Bloom"), nullptr);
}

TEST(MakeupMayhemPlay, LeftAloneEveryFaceIsATieAndTheCurtainFalls)
{
    ScriptedPlay play(At64());
    PlayShippedLevel(play);
    StopAtTheElevator(play);
    FaceScores scores;
    int poofShown = 0;
    bool poofHiddenAgain = false;
    play.AtFrameEnd([&](ScriptedPlay& p) {
        scores.Look(p);
        MakeupMayhem_GameLogic* game = Game(p);
        if (game == nullptr || game->poof == nullptr)
            return;
        if (game->poof->active)
            ++poofShown;
        else if (poofShown > 0)
            poofHiddenAgain = true;
    });
    ASSERT_TRUE(play.Run());
    EXPECT_EQ(scores.afterEachFace, (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 3}}));
    EXPECT_GT(poofShown, 1) << "the puff between faces plays";
    EXPECT_TRUE(poofHiddenAgain);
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
            shownScore = TextOf(p, "P1Score") + ":" + TextOf(p, "P2Score");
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
    // The clips in their places: a face coming in, a prop taken off the
    // shelf and put on, a judgement shown; the game's music, faded at the end.
    for (const char* clip : {"SFX_Whoosh.wav", "SFX_Click.wav", "SFX_Magic.wav", "SFX_Zip.wav"})
        EXPECT_TRUE(Played(play, clip)) << clip;
    EXPECT_TRUE(Called(play, "SetBGM", "BGM_MakeupMayhem.wav"));
    const std::vector<AudioSystem::CallRecord> calls = play.AudioCalls();
    EXPECT_NE(std::find_if(calls.begin(), calls.end(),
                           [](const AudioSystem::CallRecord& c) { return c.call == "FadeOutBGM"; }),
              calls.end());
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
