// The make-up game's controller, faces, hands and props on small scenes built
// in code and driven by the object manager at 1/64 s. Contacts are handed to
// the hands and faces directly, as the physics would in a frame of contact;
// the whole game with its input plays in the scripted-play tests.
#include "gameplay/BehaviourTestSupport.h"

#include "audio/AudioEmitter.h"
#include "engine/Random.h"
#include "gameplay/Playthrough.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "minigames/DovuveZaride/Instructions_MakeupMayhem_PlayerLogic.h"
#include "minigames/DovuveZaride/MakeupMayhem_Face.h"
#include "minigames/DovuveZaride/MakeupMayhem_GameLogic.h"
#include "minigames/DovuveZaride/MakeupMayhem_PlayerLogic.h"
#include "minigames/DovuveZaride/MakeupMayhem_Prop.h"
#include "minigames/DovuveZaride/MakeupMayhem_Score.h"
#include "physics/Collider2D.h"
#include "physics/RigidBody2D.h"
#include "screens/LevelTransitionObj.h"
#include "screens/VictoryDisplay.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace behaviourtest;

namespace
{
using Judgement = MakeupMayhem_GameLogic::PropJudgement;

void ClearTunables()
{
    MakeupMayhem_Face::duration = 0.0f;
    MakeupMayhem_Face::centerPosition = {0.0f, 0.0f};
    MakeupMayhem_PlayerLogic::Speed = 0.0f;
    MakeupMayhem_PlayerLogic::SmackForce = 0.0f;
}

// A layout's samples: (name, place in the layout).
using Samples = std::vector<std::pair<const char*, Vector2>>;

class MakeupMayhemTest : public BehaviourTest
{
protected:
    void SetUp() override
    {
        BehaviourTest::SetUp();
        SeedRand(1);
        ClearTunables();
        ResetPlaythrough();
        VictoryDisplay::lastShownCharacter = -1;
        LevelTransitionObj::lastBegunLevel.clear();
    }

    void TearDown() override
    {
        BehaviourTest::TearDown();
        ResetPlaythrough();
        ClearTunables();
    }

    MakeupMayhem_GameLogic* Game(int faces)
    {
        MakeupMayhem_GameLogic* logic = Object("Game")->AddBehaviour<MakeupMayhem_GameLogic>();
        logic->numberOfFaces = faces;
        logic->judgeInterval = 0.25f;
        logic->timeAfterJudging = 0.5f;
        logic->distanceMin = 0.5f;
        logic->distanceMin2 = 1.0f;
        GameObject* ui = Object("UI");
        for (const char* name : {"Timer", "P1Score", "P2Score"})
            Object(name, {}, ui)->AddComponent<TextRenderer>();
        Object("AngryMin", {-2.0f, 4.0f}, ui);
        Object("AngryMax", {2.0f, 4.0f}, ui);
        Object("AngryMeterBar", {}, ui);
        Object("AngryMid", {}, ui);
        Object("P1FaceSample", {-6.0f, 0.0f}, ui);
        Object("P2FaceSample", {6.0f, 0.0f}, ui);
        GameObject* poof = Object("Poof", {}, Object("SFX"));
        AddAnimations(poof->AddComponent<SpriteRenderer>(), {"Poof"});
        Object("MainCam");
        GameObject* walls = Object("Boundaries");
        for (const char* name : {"Top", "Bot", "Lft", "Rgt"})
            Object(name, {}, walls)->AddComponent<Collider2D>();
        Object("PropEmitter")->AddComponent<ParticleEmitter>();
        facesRow = Object("Faces", {0.0f, 30.0f});
        layoutsGroup = Object("Layouts");
        return logic;
    }

    MakeupMayhem_Face* Face(const std::string& name, float angerMax = 10.0f)
    {
        GameObject* object = Object(name, {}, facesRow);
        AddAnimations(object->AddComponent<SpriteRenderer>(), {"Happy", "Angry"});
        object->AddComponent<Collider2D>()->IsTrigger = true;
        object->AddComponent<ParticleEmitter>();
        MakeupMayhem_Face* face = object->AddBehaviour<MakeupMayhem_Face>();
        face->angerMeterMin = 0.0f;
        face->angerMeterMax = angerMax;
        face->angryValue = 4.0f;
        face->angerRate = 1.0f;
        face->angerTime = 0.5f;
        return face;
    }

    GameObject* Layout(const std::string& name, const Samples& samples)
    {
        GameObject* layout = Object(name, {}, layoutsGroup);
        for (const auto& [sample, at] : samples)
            Object(sample, at, layout);
        return layout;
    }

    MakeupMayhem_Prop* Prop(const std::string& name, Vector2 at)
    {
        GameObject* object = Object(name, at);
        object->AddComponent<SpriteRenderer>();
        object->AddComponent<RigidBody2D>();
        object->AddComponent<Collider2D>()->IsTrigger = true;
        MakeupMayhem_Prop* prop = object->AddBehaviour<MakeupMayhem_Prop>();
        std::strncpy(prop->PropName, name.c_str(), sizeof(prop->PropName) - 1);
        return prop;
    }

    MakeupMayhem_PlayerLogic* Hand(const std::string& name, bool ponta, Vector2 at, bool withBody = true)
    {
        GameObject* object = Object(name, at);
        if (withBody)
            object->AddComponent<RigidBody2D>();
        object->AddComponent<Collider2D>()->IsTrigger = true;
        object->AddComponent<ParticleEmitter>();
        AddAnimations(Object("Hand", {}, object)->AddComponent<SpriteRenderer>(),
                      {"P1Idle", "P1Select", "P2Idle", "P2Select"});
        Object("ColliderBox", {}, object)->AddComponent<Collider2D>()->IsTrigger = true;
        MakeupMayhem_PlayerLogic* hand = object->AddBehaviour<MakeupMayhem_PlayerLogic>();
        hand->IsPonta = ponta;
        return hand;
    }

    // A prop put on a face at a place of the face's frame, as a hand would.
    static void PutOn(MakeupMayhem_Face* face, MakeupMayhem_Prop* prop, Vector2 local)
    {
        face->props.push_back(prop);
        face->owner->transform.AddChild(prop->owner);
        prop->owner->transform.SetLocalPosition(local);
        prop->face = face;
    }

    static Collider2D* ColliderOf(ScriptableBehaviour* behaviour)
    {
        return behaviour->owner->GetComponent<Collider2D>();
    }

    // The pop-ups made since the last call, oldest first.
    std::vector<GameObject*> NewPopUps()
    {
        std::vector<GameObject*> found;
        for (const std::vector<GameObject*>* list : {&manager->GetInitializedObjects(), &manager->GetCreatedObjects()})
            for (GameObject* object : *list)
                if (object->name == "ScoreText(Clone)" && seenPopUps.insert(object).second)
                    found.push_back(object);
        return found;
    }

    GameObject* facesRow = nullptr;
    GameObject* layoutsGroup = nullptr;
    std::set<GameObject*> seenPopUps;
};

std::string PictureOf(GameObject* popUp) { return popUp->GetComponent<SpriteRenderer>()->sprite.texturePath; }
} // namespace

// ---- Judging ----

TEST_F(MakeupMayhemTest, APropIsGradedAgainstBothLayoutsByItsNearestSampleOfItsName)
{
    MakeupMayhem_GameLogic* game = Game(1);
    GameObject* face = Face("Face")->owner;
    GameObject* pontas = Layout("Ponta's", {{"Lipstick", {0.0f, 0.0f}}, {"Bow", {2.0f, 0.0f}}, {"Bow", {0.0f, 1.0f}},
                                            {"Star", {0.0f, 0.0f}}});
    GameObject* girls = Layout("Girl's", {{"Lipstick", {3.0f, 0.0f}}, {"Blush", {0.0f, 0.0f}}, {"Star", {0.0f, 0.0f}}});
    game->pontaLayout = pontas;
    game->girlLayout = girls;
    struct Case
    {
        const char* name;
        Vector2 at; // on the face
        std::vector<int> ponta;
        std::vector<int> girl;
    };
    const Case cases[] = {
        {"Lipstick", {0.5f, 0.0f}, {3}, {0}},            // exactly distanceMin from Ponta's sample
        {"Lipstick", {0.0f, 1.0f}, {1}, {0}},            // exactly distanceMin2
        {"Lipstick", {2.0f, 0.0f}, {0}, {1}},            // the Girl's sample is 1 away
        {"Lipstick", {0.0f, 1.25f}, {0}, {0}},           // too far for both
        {"Bow", {0.0f, 0.75f}, {3}, {-1}},               // the nearer of two Bows; the Girl has none
        {"Blush", {0.0f, 0.0f}, {-1}, {3}},              // only in the Girl's layout
        {"Star", {0.25f, 0.0f}, {3}, {3}},               // both place it there
        {"Mole", {0.0f, 0.0f}, {}, {}},                  // in neither: graded for nobody
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.at.x) + ", " + std::to_string(c.at.y));
        MakeupMayhem_Prop* prop = Prop(c.name, {});
        face->transform.AddChild(prop->owner);
        prop->owner->transform.SetLocalPosition(c.at);
        game->pontaJudgements.clear();
        game->girlJudgements.clear();
        game->JudgeProp(prop);
        std::vector<int> ponta;
        std::vector<int> girl;
        for (const Judgement& j : game->pontaJudgements)
            ponta.push_back(j.grade);
        for (const Judgement& j : game->girlJudgements)
            girl.push_back(j.grade);
        EXPECT_EQ(ponta, c.ponta);
        EXPECT_EQ(girl, c.girl);
    }
}

TEST_F(MakeupMayhemTest, PopUpsComePontasFromTheLastPropBackThenTheGirlsAtTheirTimes)
{
    MakeupMayhem_Face::duration = 5.0f;
    MakeupMayhem_GameLogic* game = Game(2);
    MakeupMayhem_Face* face = Face("Face");
    Layout("A", {{"Lipstick", {0.0f, 0.0f}}, {"Bow", {1.0f, 1.0f}}});
    Layout("B", {{"Lipstick", {-1.0f, -1.0f}}});
    MakeupMayhem_Prop* lipstick = Prop("Lipstick", {-5.0f, -4.0f});
    MakeupMayhem_Prop* bow = Prop("Bow", {-4.0f, -4.0f});
    Frame(); // awake, start, the first face
    ASSERT_EQ(game->currentFace, face);
    const bool pontaHasA = game->pontaLayout->name == "A";
    PutOn(face, lipstick, {0.0f, 0.0f});
    PutOn(face, bow, {1.0f, 1.0f});
    face->timer = 0.0f;
    Frame(); // the face asks to be judged
    ASSERT_TRUE(game->judging);
    EXPECT_EQ(face->owner->transform.GetLocalPosition(), MakeupMayhem_Face::centerPosition);
    EXPECT_VEC_NEAR(game->mainCamera->transform.GetWorldScale(), (Vector2{0.75f, 0.75f}));
    EXPECT_VEC_NEAR(game->mainCamera->transform.GetWorldPosition(), (Vector2{0.0f, -1.35f}));
    // A's player: Lipstick 3, Bow 3; B's player: Lipstick 0 (1.41 away), Bow -1.
    struct Shown
    {
        int frame;
        std::string picture;
        Vector2 at;
    };
    std::vector<Shown> shown;
    int scoredAt = 0;
    for (int frame = 1; frame <= 200 && scoredAt == 0; ++frame)
    {
        Frame();
        for (GameObject* popUp : NewPopUps())
            shown.push_back({frame, PictureOf(popUp), popUp->transform.GetWorldPosition()});
        if (!game->judging)
            scoredAt = frame;
    }
    const std::string dir = "Data/Assets/Environment/MakeupMayhem/";
    // Ponta's entries wear "p2_", the Girl's "p1_".
    const std::string ponta = pontaHasA ? "perfect" : "toofar";
    const std::string pontaBow = pontaHasA ? "perfect" : "bad";
    const std::string girl = pontaHasA ? "toofar" : "perfect";
    const std::string girlBow = pontaHasA ? "bad" : "perfect";
    ASSERT_EQ(shown.size(), 4u);
    // Ponta's list from the back: his Bow, his Lipstick; then the Girl's.
    const std::vector<std::string> pictures = {dir + "p2_" + pontaBow + ".png", dir + "p2_" + ponta + ".png",
                                               dir + "p1_" + girlBow + ".png", dir + "p1_" + girl + ".png"};
    // The Girl's Bow entry (-1) comes before her Lipstick one only when she
    // lacks Bow: her list then reads Lipstick, Bow, shown from the back.
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i].picture, pictures[i]) << i;
    // Over the props where they sat on the face (it plays at the row's origin).
    const Vector2 faceAt = face->owner->transform.GetWorldPosition();
    EXPECT_VEC_NEAR(shown[0].at, (faceAt + Vector2{1.0f, 1.0f}));
    EXPECT_VEC_NEAR(shown[1].at, faceAt);
    // 0.1 s, then 0.25 s between pop-ups and 0.5 s after the last; each
    // step's own frame comes on top of its wait.
    EXPECT_EQ(shown[0].frame, 8);
    EXPECT_EQ(shown[1].frame - shown[0].frame, 17);
    EXPECT_EQ(shown[2].frame - shown[1].frame, 17);
    EXPECT_EQ(shown[3].frame - shown[2].frame, 17);
    EXPECT_EQ(scoredAt - shown[3].frame, 17 + 33);
    EXPECT_EQ(game->pontaScore, pontaHasA ? 1 : 0);
    EXPECT_EQ(game->girlScore, pontaHasA ? 0 : 1);
    EXPECT_STREQ(game->pontaScoreText->GetText(), pontaHasA ? "1" : "0");
    EXPECT_VEC_NEAR(game->mainCamera->transform.GetWorldScale(), (Vector2{1.0f, 1.0f}));
    // The next face: the props are home, off the face, and a new face plays.
    EXPECT_TRUE(face->props.empty());
    EXPECT_EQ(lipstick->face, nullptr);
    EXPECT_VEC_NEAR(lipstick->owner->transform.GetWorldPosition(), (Vector2{-5.0f, -4.0f}));
    EXPECT_TRUE(face->inPlay);
    EXPECT_EQ(face->timer, 5.0f - dt) << "it has played the frame it started in";
}

TEST_F(MakeupMayhemTest, AFaceWithoutGradedPropsGivesBothAPointAndTheLastFaceEndsInATie)
{
    MakeupMayhem_Face::duration = 0.0f; // judged at once
    MakeupMayhem_GameLogic* game = Game(1);
    MakeupMayhem_Face* face = Face("Face");
    Layout("A", {{"Lipstick", {0.0f, 0.0f}}});
    Layout("B", {{"Bow", {0.0f, 0.0f}}});
    Frame();
    MakeupMayhem_Prop* mole = Prop("Mole", {});
    Frame();
    PutOn(face, mole, {});
    Frames(120);
    EXPECT_EQ(game->pontaScore, 1);
    EXPECT_EQ(game->girlScore, 1);
    EXPECT_TRUE(game->ended);
    ASSERT_EQ(GameResultCount, 1);
    EXPECT_EQ(GameResults[0].MiniGameId, MiniGameId::DovuveZaride);
    EXPECT_EQ(GameResults[0].result, 2);
    EXPECT_EQ(LevelTransitionObj::lastBegunLevel, "TransitionLevelv2");
    EXPECT_EQ(VictoryDisplay::lastShownCharacter, -1);
}

TEST_F(MakeupMayhemTest, WhatEndsPlayAtTheFirstFaceEndsTheGameAtOnceAsATie)
{
    struct Case
    {
        const char* what;
        int faces;
        int faceCount;
        int layoutCount;
    };
    const Case cases[] = {{"no face to play", 0, 2, 2}, {"no face in the row", 3, 0, 2}, {"no layout", 3, 2, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        MakeupMayhem_GameLogic* game = Game(c.faces);
        for (int i = 0; i < c.faceCount; ++i)
            Face("Face" + std::to_string(i));
        for (int i = 0; i < c.layoutCount; ++i)
            Layout("L" + std::to_string(i), {{"Lipstick", {}}});
        Frame(); // the first face finds nothing to play, and the game ends in its update
        EXPECT_FALSE(game->playing);
        ASSERT_EQ(GameResultCount, 1);
        EXPECT_EQ(GameResults[0].result, 2);
        EXPECT_EQ(LevelTransitionObj::lastBegunLevel, "TransitionLevelv2");
        EXPECT_EQ(VictoryDisplay::lastShownCharacter, -1);
        Frames(10);
        EXPECT_EQ(GameResultCount, 1) << "a game ends once";
    }
}

TEST_F(MakeupMayhemTest, WithOneLayoutBothPlayersFollowIt)
{
    MakeupMayhem_GameLogic* game = Game(2);
    Face("Face");
    GameObject* only = Layout("Only", {{"Lipstick", {}}});
    Frame();
    EXPECT_TRUE(game->playing);
    EXPECT_EQ(game->pontaLayout, only);
    EXPECT_EQ(game->girlLayout, only);
    EXPECT_TRUE(only->active);
}

TEST_F(MakeupMayhemTest, TheMeterStepsByTheFacesRangeAndAZeroRangeLeavesItStill)
{
    for (float range : {8.0f, 0.0f})
    {
        SCOPED_TRACE(range);
        TearDown();
        SetUp();
        MakeupMayhem_Face::duration = 10.0f;
        MakeupMayhem_GameLogic* game = Game(1);
        MakeupMayhem_Face* face = Face("Face", range);
        Layout("A", {});
        Layout("B", {});
        Frame();
        const Vector2 step = range > 0.0f ? Vector2{0.5f, 0.0f} : Vector2{0.0f, 0.0f};
        EXPECT_VEC_NEAR(game->meterStep, step);
        EXPECT_VEC_NEAR(game->angryMark->transform.GetWorldPosition(), (Vector2{-2.0f, 4.0f} + step * 4.0f));
        face->anger = 2.0f;
        Frame();
        EXPECT_TRUE(Finite(game->meterBar->transform.GetWorldPosition()));
        EXPECT_VEC_NEAR(game->meterBar->transform.GetWorldPosition(), (Vector2{-2.0f, 4.0f} + step * 2.0f));
    }
}

TEST_F(MakeupMayhemTest, TheTimerShowsWholeSecondsLeft)
{
    MakeupMayhem_Face::duration = 2.5f;
    MakeupMayhem_GameLogic* game = Game(1);
    Face("Face");
    Layout("A", {});
    Layout("B", {});
    Frame();
    Frame();
    EXPECT_STREQ(game->timerText->GetText(), "2");
    Frames(32);
    EXPECT_STREQ(game->timerText->GetText(), "1");
}

TEST_F(MakeupMayhemTest, OnceEndedNoFaceIsJudgedOrStarted)
{
    MakeupMayhem_Face::duration = 10.0f;
    MakeupMayhem_GameLogic* game = Game(3);
    MakeupMayhem_Face* face = Face("Face");
    Layout("A", {{"Lipstick", {}}});
    Layout("B", {{"Bow", {}}});
    Frame();
    face->timer = 0.0f;
    Frame(); // judging
    ASSERT_TRUE(game->judging);
    game->playing = false; // as Left Ctrl + F2 does
    Frame(); // the end
    ASSERT_TRUE(game->ended);
    Frames(200);
    EXPECT_EQ(game->numberOfFaces, 2) << "no further face was drawn";
    EXPECT_EQ(game->pontaScore + game->girlScore, 0) << "the face being judged scores nothing after the end";
    game->JudgeFace();
    game->NextFace();
    EXPECT_EQ(game->numberOfFaces, 2);
    EXPECT_EQ(GameResultCount, 1);
    EXPECT_EQ(GameResults[0].result, 2);
}

TEST_F(MakeupMayhemTest, TheLeaderWinsOnTheVictoryScreenWithItsLineOnStandardOutput)
{
    struct Case
    {
        int ponta;
        int girl;
        int result;
        int character;
        const char* line;
    };
    const Case cases[] = {{2, 1, 0, VictoryCharacter::Ponta, "1 | 2 v.s 1\n"},
                          {0, 3, 1, VictoryCharacter::Girl, "0 | 0 v.s 3\n"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        TearDown();
        SetUp();
        MakeupMayhem_Face::duration = 10.0f;
        MakeupMayhem_GameLogic* game = Game(1);
        Face("Face");
        Layout("A", {});
        Layout("B", {});
        Frame();
        game->pontaScore = c.ponta;
        game->girlScore = c.girl;
        game->playing = false;
        testing::internal::CaptureStdout();
        Frame();
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_NE(output.find(c.line), std::string::npos) << output;
        ASSERT_EQ(GameResultCount, 1);
        EXPECT_EQ(GameResults[0].result, c.result);
        EXPECT_EQ(VictoryDisplay::lastShownCharacter, c.character);
    }
}

// ---- Faces ----

TEST_F(MakeupMayhemTest, AngerFollowsTheHoldingHandsOverTheFace)
{
    struct Case
    {
        const char* what;
        int holding; // hands over the face with a prop
        int empty;   // hands over the face without one
        float start;
        int frames;
        float anger;
        bool emitting;
    };
    // angerRate 1, angryValue 4, range 0..10.
    const Case cases[] = {
        {"no hands at the bottom", 0, 0, 0.0f, 64, 0.0f, false},
        {"hands without props calm it", 0, 2, 3.0f, 64, 2.0f, false},
        {"one holding hand", 1, 0, 0.0f, 64, 1.0f, false},
        {"two holding hands, twice as fast, sparkling", 2, 0, 0.0f, 64, 2.0f, true},
        {"two holding hands and an empty one", 2, 1, 0.0f, 32, 1.0f, true},
        {"above angry it falls twice as fast, then at the rate", 0, 0, 4.5f, 64, 3.25f, false},
        {"at the top it stays there", 2, 0, 10.0f, 16, 10.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        MakeupMayhem_Face* face = Face("Face");
        std::vector<MakeupMayhem_PlayerLogic*> hands;
        for (int i = 0; i < c.holding + c.empty; ++i)
            hands.push_back(Hand("Hand" + std::to_string(i), i % 2 == 0, {}));
        MakeupMayhem_Prop* prop = Prop("Lipstick", {5.0f, 5.0f});
        Frame();
        for (int i = 0; i < c.holding; ++i)
            hands[static_cast<std::size_t>(i)]->heldProp = prop;
        face->hands = hands;
        face->inPlay = true;
        face->timer = 100.0f;
        face->anger = c.start;
        Frames(c.frames);
        EXPECT_NEAR(face->anger, c.anger, 1e-4f);
        EXPECT_EQ(face->ownEmitter->isEmitting_, c.emitting);
    }
}

TEST_F(MakeupMayhemTest, AnAngryFaceLosesTimeFasterAndShakesItselfAndItsPropsWithinATenth)
{
    MakeupMayhem_Face::centerPosition = {0.0f, -30.0f};
    MakeupMayhem_Face* face = Face("Face");
    MakeupMayhem_Prop* prop = Prop("Lipstick", {});
    Frame();
    PutOn(face, prop, {0.5f, 0.5f});
    face->inPlay = true;
    face->timer = 100.0f;
    face->anger = 8.0f;
    face->angerRate = 0.0f; // stays angry without hands
    face->angryValue = 7.0f;
    Vector2 previous = prop->owner->transform.GetLocalPosition();
    float widest = 0.0f;
    for (int i = 0; i < 64; ++i)
    {
        Frame();
        const Vector2 offset = face->owner->transform.GetLocalPosition() - MakeupMayhem_Face::centerPosition;
        widest = std::max({widest, std::fabs(offset.x), std::fabs(offset.y)});
        const Vector2 moved = prop->owner->transform.GetLocalPosition() - previous;
        EXPECT_LE(std::fabs(moved.x), 0.1f);
        EXPECT_LE(std::fabs(moved.y), 0.1f);
        previous = prop->owner->transform.GetLocalPosition();
    }
    EXPECT_LE(widest, 0.1f);
    EXPECT_GT(widest, 0.0f);
    EXPECT_EQ(face->sprite->GetCurrentAnimationName(), "Angry");
    EXPECT_NEAR(face->timer, 100.0f - 1.5f, 1e-3f) << "1 + angerTime times as fast";
    face->anger = 0.0f;
    Frame();
    EXPECT_EQ(face->sprite->GetCurrentAnimationName(), "Happy");
    EXPECT_EQ(face->owner->transform.GetLocalPosition(), MakeupMayhem_Face::centerPosition);
}

TEST_F(MakeupMayhemTest, APropBreakingAwayGoesHomeWithItsClipAndAClearedFaceHoldsNone)
{
    MakeupMayhem_Face* face = Face("Face");
    MakeupMayhem_Prop* lipstick = Prop("Lipstick", {-3.0f, -4.0f});
    MakeupMayhem_Prop* bow = Prop("Bow", {-2.0f, -4.0f});
    Frame();
    PutOn(face, lipstick, {0.2f, 0.0f});
    PutOn(face, bow, {0.0f, 0.3f});
    Frame();
    EXPECT_EQ(lipstick->sprite->sprite.colour[0], 1.0f) << "a prop on a face is lit";
    face->OnCollisionExit(ColliderOf(lipstick));
    EXPECT_EQ(face->audio->AudioClip, "SFX_GlassBottle.wav");
    EXPECT_EQ(face->props, std::vector<MakeupMayhem_Prop*>{bow});
    EXPECT_EQ(lipstick->face, nullptr);
    EXPECT_EQ(lipstick->owner->transform.GetParent(), nullptr);
    EXPECT_VEC_NEAR(lipstick->owner->transform.GetWorldPosition(), (Vector2{-3.0f, -4.0f}));
    EXPECT_NEAR(lipstick->sprite->sprite.colour[0], 0.392f, 1e-6f);
    face->ClearProps();
    EXPECT_TRUE(face->props.empty());
    EXPECT_EQ(bow->face, nullptr);
    EXPECT_VEC_NEAR(bow->owner->transform.GetWorldPosition(), (Vector2{-2.0f, -4.0f}));
    face->RemovePlayer(nullptr); // nothing
    face->RemoveProp(bow);       // not on it: left alone
    EXPECT_VEC_NEAR(bow->owner->transform.GetWorldPosition(), (Vector2{-2.0f, -4.0f}));
}

// ---- Hands ----

TEST_F(MakeupMayhemTest, HandsTakePropsOffTheShelfTheFaceAndEachOtherAndPutThemOnWithTheirClips)
{
    MakeupMayhem_Face* face = Face("Face");
    MakeupMayhem_Prop* prop = Prop("Lipstick", {-3.0f, -4.0f});
    MakeupMayhem_PlayerLogic* ponta = Hand("Player1", true, {-3.0f, -4.0f});
    MakeupMayhem_PlayerLogic* girl = Hand("Player2", false, {-3.0f, -4.0f});
    Frame();
    EXPECT_EQ(ponta->otherHandCollider,
              girl->owner->transform.GetChildByName("ColliderBox")->GetComponent<Collider2D>());
    EXPECT_EQ(ponta->otherHandCollider->owner->tag, "PLAYER");

    ponta->UseProp(); // nothing lit: nothing
    EXPECT_EQ(ponta->heldProp, nullptr);
    ponta->OnCollisionEnter(ColliderOf(prop));
    EXPECT_EQ(ponta->highlightedProp, prop);
    EXPECT_EQ(prop->sprite->sprite.colour[0], 1.0f);
    ponta->UseProp();
    EXPECT_EQ(ponta->audio->AudioClip, "SFX_Click.wav");
    EXPECT_EQ(ponta->handSprite->GetCurrentAnimationName(), "P1Select");
    EXPECT_EQ(ponta->heldProp, prop);
    EXPECT_EQ(prop->holder, ponta);
    EXPECT_EQ(prop->owner->transform.GetParent(), ponta->owner);

    // The Girl takes it out of Ponta's hand.
    girl->OnCollisionEnter(ColliderOf(prop));
    girl->UseProp();
    EXPECT_EQ(girl->audio->AudioClip, "SFX_Click.wav");
    EXPECT_EQ(girl->handSprite->GetCurrentAnimationName(), "P2Select");
    EXPECT_EQ(ponta->heldProp, nullptr);
    EXPECT_EQ(girl->heldProp, prop);
    EXPECT_EQ(prop->holder, girl);
    EXPECT_EQ(prop->owner->transform.GetParent(), girl->owner);

    // Over the face she puts it on.
    girl->owner->transform.SetWorldPosition({0.5f, 0.0f});
    girl->OnCollisionEnter(ColliderOf(face));
    EXPECT_EQ(girl->face, face);
    EXPECT_EQ(face->hands, std::vector<MakeupMayhem_PlayerLogic*>{girl});
    girl->UseProp();
    EXPECT_EQ(girl->audio->AudioClip, "SFX_Magic.wav");
    EXPECT_EQ(girl->handSprite->GetCurrentAnimationName(), "P2Idle");
    EXPECT_EQ(girl->heldProp, nullptr);
    EXPECT_EQ(face->props, std::vector<MakeupMayhem_Prop*>{prop});
    EXPECT_EQ(prop->face, face);
    EXPECT_EQ(prop->holder, nullptr);
    EXPECT_EQ(prop->owner->transform.GetParent(), face->owner);
    EXPECT_VEC_NEAR(prop->owner->transform.GetWorldPosition(), (Vector2{0.5f, 0.0f}));

    // Taken off the face again, then let go away from it: home.
    girl->UseProp();
    EXPECT_EQ(girl->audio->AudioClip, "SFX_Pop.wav");
    EXPECT_TRUE(face->props.empty());
    EXPECT_EQ(prop->face, nullptr);
    EXPECT_EQ(girl->heldProp, prop);
    girl->OnCollisionExit(ColliderOf(face));
    EXPECT_EQ(girl->face, nullptr);
    EXPECT_TRUE(face->hands.empty());
    girl->UseProp();
    EXPECT_EQ(girl->heldProp, nullptr);
    EXPECT_EQ(prop->owner->transform.GetParent(), nullptr);
    EXPECT_VEC_NEAR(prop->owner->transform.GetWorldPosition(), (Vector2{-3.0f, -4.0f}));
    EXPECT_EQ(prop->sprite->sprite.colour[0], 1.0f) << "both hands still light it";
    girl->OnCollisionExit(ColliderOf(prop));
    ponta->OnCollisionExit(ColliderOf(prop));
    EXPECT_EQ(prop->highlightCount, 0);
    EXPECT_NEAR(prop->sprite->sprite.colour[0], 0.392f, 1e-6f);
}

TEST_F(MakeupMayhemTest, WhileAFaceIsJudgedHandsDropWhatTheyHoldAndTakeNothing)
{
    MakeupMayhem_Face::duration = 10.0f;
    MakeupMayhem_GameLogic* game = Game(1);
    Face("Face");
    Layout("A", {});
    Layout("B", {});
    MakeupMayhem_Prop* prop = Prop("Lipstick", {-3.0f, -4.0f});
    MakeupMayhem_PlayerLogic* ponta = Hand("Player1", true, {-3.0f, -4.0f});
    Frame();
    ponta->OnCollisionEnter(ColliderOf(prop));
    ponta->UseProp();
    ASSERT_EQ(ponta->heldProp, prop);
    ponta->owner->transform.SetWorldPosition({1.0f, 1.0f});
    game->judging = true;
    Frame();
    EXPECT_EQ(ponta->heldProp, nullptr);
    EXPECT_EQ(prop->holder, nullptr);
    EXPECT_EQ(prop->owner->transform.GetParent(), nullptr);
    EXPECT_VEC_NEAR(prop->owner->transform.GetWorldPosition(), (Vector2{-3.0f, -4.0f}));
    ponta->highlightedProp = prop;
    ponta->UseProp();
    EXPECT_EQ(ponta->heldProp, nullptr);
}

TEST_F(MakeupMayhemTest, AWallStopsItsDirectionUntilTheHandLeavesIt)
{
    MakeupMayhem_PlayerLogic::Speed = 4.0f;
    MakeupMayhem_GameLogic* game = Game(1);
    (void)game;
    MakeupMayhem_PlayerLogic* hand = Hand("Player1", true, {});
    MakeupMayhem_PlayerLogic* bodiless = Hand("Player2", false, {}, false);
    Frame();
    GameObject* top = manager->FindObject("Top");
    ASSERT_EQ(top->tag, "BOUNDARY");
    RigidBody2D* body = hand->owner->GetComponent<RigidBody2D>();
    body->AffectedByGravity = false;
    body->AddForce({3.0f, 0.0f}, 5.0f);
    hand->OnCollisionEnter(top->GetComponent<Collider2D>());
    bodiless->OnCollisionEnter(top->GetComponent<Collider2D>()); // nothing to reset
    EXPECT_VEC_NEAR(body->GetNetForce(), (Vector2{0.0f, 0.0f}));
    Time::scaledFrameTime = 0.25f;
    hand->MoveHandUp();
    EXPECT_VEC_NEAR(hand->owner->transform.GetWorldPosition(), (Vector2{0.0f, 0.0f}));
    hand->MoveHandLeft();
    hand->MoveHandDown();
    EXPECT_VEC_NEAR(hand->owner->transform.GetWorldPosition(), (Vector2{-1.0f, -1.0f}));
    hand->MoveHandRight();
    hand->OnCollisionExit(top->GetComponent<Collider2D>());
    hand->MoveHandUp();
    EXPECT_VEC_NEAR(hand->owner->transform.GetWorldPosition(), (Vector2{0.0f, 0.0f}));
}

TEST_F(MakeupMayhemTest, TheLightSettlesOnTheFartherOfTwoTouchedProps)
{
    MakeupMayhem_PlayerLogic* hand = Hand("Player1", true, {});
    MakeupMayhem_Prop* near = Prop("Near", {0.2f, 0.0f});
    MakeupMayhem_Prop* far = Prop("Far", {0.0f, 0.4f});
    Frame();
    hand->OnCollisionEnter(ColliderOf(near));
    EXPECT_EQ(hand->highlightedProp, near);
    hand->OnCollisionStay(ColliderOf(near));
    hand->OnCollisionStay(ColliderOf(far));
    EXPECT_EQ(hand->highlightedProp, far);
    EXPECT_EQ(far->highlightCount, 1);
    EXPECT_EQ(near->highlightCount, 0);
    hand->OnCollisionStay(ColliderOf(near));
    EXPECT_EQ(hand->highlightedProp, far) << "only a strictly farther prop takes the light";
    hand->OnCollisionExit(ColliderOf(near));
    EXPECT_EQ(hand->highlightedProp, far);
    hand->OnCollisionExit(ColliderOf(far));
    EXPECT_EQ(hand->highlightedProp, nullptr);
    EXPECT_EQ(far->highlightCount, 0);
}

// ---- Stored forms ----

TEST_F(MakeupMayhemTest, APropNameKeepsAllItsBytesAndTheReaderClampsAndTerminates)
{
    MakeupMayhem_Prop* prop = Prop("Lipstick", {});
    // Bytes after the terminator, signed ones among them; byte 254 is 0.
    for (int i = 9; i < MakeupMayhem_Prop::NameSize - 1; ++i)
        prop->PropName[i] = static_cast<char>((i * 37) % 256 - 128);
    prop->PropName[MakeupMayhem_Prop::NameSize - 1] = '\0';
    tinyxml2::XMLDocument stored;
    tinyxml2::XMLElement* root = stored.NewElement("Behavior");
    stored.InsertEndChild(root);
    prop->Serialize(stored, root);
    const tinyxml2::XMLElement* name = root->FirstChildElement("PropName");
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name->Attribute("Size"), "255");
    EXPECT_STREQ(name->Attribute("elem0"), "76");
    EXPECT_NE(name->Attribute("elem254"), nullptr);
    EXPECT_EQ(name->Attribute("elem255"), nullptr);
    MakeupMayhem_Prop* copy = Prop("Copy", {});
    copy->Deserialize(root);
    EXPECT_EQ(std::memcmp(copy->PropName, prop->PropName, MakeupMayhem_Prop::NameSize), 0);

    struct Case
    {
        const char* what;
        std::string element;
        std::string name;
    };
    std::string full = "<PropName Size=\"300\"";
    for (int i = 0; i < 300; ++i)
        full += " elem" + std::to_string(i) + "=\"65\"";
    full += "/>";
    const Case cases[] = {
        {"a missing element leaves the name", "", "NamelessProp"},
        {"a negative size reads nothing", "<PropName Size=\"-4\" elem0=\"66\"/>", "NamelessProp"},
        {"no size reads nothing", "<PropName elem0=\"66\"/>", "NamelessProp"},
        {"reading stops at a missing byte", "<PropName Size=\"5\" elem0=\"66\" elem1=\"79\" elem3=\"0\"/>",
         "BOmelessProp"},
        {"a size past the buffer is clamped and terminated", full, std::string(254, 'A')},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        MakeupMayhem_Prop* read = Prop("Read", {});
        std::strcpy(read->PropName, "NamelessProp");
        read->Deserialize(Element(c.element));
        EXPECT_EQ(std::string(read->PropName), c.name);
        EXPECT_EQ(read->PropName[MakeupMayhem_Prop::NameSize - 1], '\0');
    }
}

TEST_F(MakeupMayhemTest, StoredKeysInOrder)
{
    struct Case
    {
        ScriptableBehaviour* behaviour;
        std::vector<std::string> keys;
    };
    GameObject* object = Object("Keys");
    const Case cases[] = {
        {object->AddBehaviour<MakeupMayhem_GameLogic>(),
         {"numberOfFaces", "judgeInterval", "distanceMin", "distanceMin2", "timeAfterJudging"}},
        {object->AddBehaviour<MakeupMayhem_Face>(),
         {"angerMeterMin", "angerMeterMax", "angryValue", "angerRate", "angerTime", "centerPosX", "centerPosY",
          "duration"}},
        {object->AddBehaviour<MakeupMayhem_PlayerLogic>(), {"IsPonta", "Speed", "SmackForce"}},
        {object->AddBehaviour<MakeupMayhem_Score>(), {"upSpeed", "timer"}},
    };
    for (const Case& c : cases)
    {
        tinyxml2::XMLDocument stored;
        tinyxml2::XMLElement* root = stored.NewElement("Behavior");
        stored.InsertEndChild(root);
        c.behaviour->Serialize(stored, root);
        std::vector<std::string> keys;
        for (const tinyxml2::XMLElement* e = root->FirstChildElement(); e != nullptr; e = e->NextSiblingElement())
            keys.emplace_back(e->Name());
        EXPECT_EQ(keys, c.keys);
    }
    // The shared face values: the last face read sets them.
    MakeupMayhem_Face* face = object->AddBehaviour<MakeupMayhem_Face>();
    face->Deserialize(Element("<centerPosX>1.5</centerPosX><centerPosY>-2</centerPosY><duration>20</duration>"));
    EXPECT_EQ(MakeupMayhem_Face::centerPosition, (Vector2{1.5f, -2.0f}));
    EXPECT_EQ(MakeupMayhem_Face::duration, 20.0f);
}

TEST_F(MakeupMayhemTest, AScoreTextRisesFadesAndGoes)
{
    GameObject* object = Object("Score", {0.0f, 1.0f});
    TextRenderer* text = object->AddComponent<TextRenderer>();
    MakeupMayhem_Score* score = object->AddBehaviour<MakeupMayhem_Score>();
    score->upSpeed = 2.0f;
    score->timer = 0.5f;
    Frame();
    Frames(15);
    EXPECT_NEAR(object->transform.GetWorldPosition().y, 1.0f + 2.0f * 16.0f * dt, 1e-4f);
    EXPECT_NEAR(text->fontColour[3], (0.5f - 16.0f * dt) / 0.5f, 1e-4f);
    Frames(20);
    EXPECT_EQ(manager->FindObject("Score"), nullptr);
}

TEST_F(MakeupMayhemTest, AnArmedSmackMakesTheOtherHandLetGoAndPushesItAway)
{
    // Nothing in the game arms it; what it does once armed is kept ready.
    MakeupMayhem_PlayerLogic::SmackForce = 2.0f;
    MakeupMayhem_PlayerLogic* ponta = Hand("Player1", true, {0.0f, 0.0f});
    MakeupMayhem_PlayerLogic* girl = Hand("Player2", false, {1.0f, 0.0f});
    MakeupMayhem_Prop* prop = Prop("Lipstick", {1.0f, 0.0f});
    Frame();
    girl->OnCollisionEnter(ColliderOf(prop));
    girl->UseProp();
    ASSERT_EQ(girl->heldProp, prop);
    RigidBody2D* body = girl->owner->GetComponent<RigidBody2D>();
    body->AffectedByGravity = false;
    ponta->OnCollisionStay(ponta->otherHandCollider);
    EXPECT_EQ(girl->heldProp, prop) << "unarmed, touching changes nothing";
    ponta->smackArmed = true;
    ponta->smackTime = 0.5f;
    ponta->OnCollisionStay(ponta->otherHandCollider);
    EXPECT_FALSE(ponta->smackArmed);
    EXPECT_EQ(girl->heldProp, nullptr);
    EXPECT_EQ(prop->holder, nullptr);
    EXPECT_VEC_NEAR(body->GetNetForce(), (Vector2{2.0f, 0.0f}));
    // An armed smack that meets nobody runs out with its time.
    ponta->smackArmed = true;
    ponta->smackTime = 2.0f * dt;
    Frames(2);
    EXPECT_FALSE(ponta->smackArmed);
}

TEST_F(MakeupMayhemTest, ThePanelsDrawInAGuiFrameAndThePropNameTakesTypedText)
{
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1280.0f, 720.0f);
    io.DeltaTime = 1.0f / 60.0f;
    io.Fonts->Build();
    GameObject* object = Object("Panels");
    std::vector<ScriptableBehaviour*> panels = {
        object->AddBehaviour<MakeupMayhem_GameLogic>(),   object->AddBehaviour<MakeupMayhem_Face>(),
        object->AddBehaviour<MakeupMayhem_PlayerLogic>(), object->AddBehaviour<MakeupMayhem_Score>(),
        object->AddBehaviour<Instructions_MakeupMayhem_PlayerLogic>()};
    MakeupMayhem_Prop* prop = object->AddBehaviour<MakeupMayhem_Prop>();
    prop->PropName[0] = '\0';
    auto frame = [&](auto draw) {
        ImGui::NewFrame();
        ImGui::Begin("Inspector");
        draw();
        ImGui::End();
        ImGui::Render();
    };
    frame([&] {
        for (ScriptableBehaviour* panel : panels)
            panel->Inspect();
        ImGui::SetKeyboardFocusHere();
        prop->Inspect();
    });
    frame([&] { prop->Inspect(); });
    frame([&] {
        io.AddInputCharactersUTF8("Rouge");
        prop->Inspect();
    });
    frame([&] { prop->Inspect(); });
    ImGui::DestroyContext();
    EXPECT_STREQ(prop->PropName, "Rouge");
}
