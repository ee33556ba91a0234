// The shipped wedding hall played through the whole program at 1/64 s with
// pushed keys only. Bots steer the players as people would: Ponta with
// WASD, G (jump) and H (plunge), the Bridesmaid with the arrows, Numpad2
// (jump) and Numpad3 (plunge). The tosses are the same every run, so each
// play reaches its planned result: a catch Ponta keeps to the end of its
// hold, a Bridesmaid who knocks the holding Ponta and keeps the bouquet
// herself, and Ctrl+F2 before any catch. Each run records one result and
// asks for the elevator scene after the victory screen.
#include "harness/DrawnFrame.h"
#include "harness/FrontEndSteps.h"
#include "harness/KeyAxis.h"
#include "harness/PlayProbes.h"
#include "harness/ScriptedPlay.h"

#include "gameplay/Playthrough.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "minigames/Bouquet/BouquetPlayable.h"
#include "minigames/Bouquet/MG_Bouquet.h"
#include "physics/RigidBody2D.h"
#include "platform/InputProfile.h"
#include "scene/GameObject.h"
#include "screens/InstructionPage.h"
#include "screens/VictoryDisplay.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <array>

#include <cmath>
#include <string>
#include <vector>

using namespace PlayProbes;

namespace
{
constexpr float dt = 1.0f / 64.0f;

// A few holds, the victory screen and the curtain.
ScriptedPlay::Options At64() { return PlayProbes::At64(3000); }

void PlayShippedLevel(ScriptedPlay& play) { PlayProbes::PlayShippedLevel(play, "Bouquet"); }

// ---- Probes for bots ----

BouquetPlayable* PlayerOf(const ScriptedPlay& play, const char* name)
{
    return BehaviourOf<BouquetPlayable>(play, name);
}

MG_Bouquet* TheBouquet(const ScriptedPlay& play) { return BehaviourOf<MG_Bouquet>(play, "Bouquet"); }

Vector2 PositionOf(const ScriptedPlay& play, const char* name)
{
    GameObject* object = play.Find(name);
    return object != nullptr ? object->transform.GetWorldPosition() : Vector2();
}

Vector2 VelocityOf(const ScriptedPlay& play, const char* name)
{
    GameObject* object = play.Find(name);
    RigidBody2D* body = object != nullptr ? object->GetComponent<RigidBody2D>() : nullptr;
    return body != nullptr ? body->Velocity : Vector2();
}

// Ponta (true), the Bridesmaid (false) or nobody holds the bouquet.
enum class Holder
{
    Nobody,
    Ponta,
    Bridesmaid,
};

Holder HolderOf(const ScriptedPlay& play)
{
    const MG_Bouquet* bouquet = TheBouquet(play);
    if (bouquet == nullptr || !bouquet->held)
        return Holder::Nobody;
    return bouquet->heldByPonta ? Holder::Ponta : Holder::Bridesmaid;
}

struct Keys
{
    KeyCode left;
    KeyCode right;
    KeyCode down;
    KeyCode jump;
    KeyCode plunge;
};
const Keys pontaKeys{KeyCode::A, KeyCode::D, KeyCode::S, KeyCode::G, KeyCode::H};
const Keys bridesmaidKeys{KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::DownArrow, KeyCode::Numpad2,
                          KeyCode::Numpad3};

// Steers one player with its keys toward a goal: the bouquet, a place, or
// beside the other player to plunge into it.
class PlayerBot
{
public:
    enum class Goal
    {
        Idle,
        Bouquet, // under it, jumping up to it when it is within reach
        Place,
        PlungeInto,
    };

    PlayerBot(const char* name, const char* otherName, Keys keys)
        : name(name), otherName(otherName), keys(keys), walk(keys.left, keys.right)
    {
    }

    void Frame(ScriptedPlay& play)
    {
        BouquetPlayable* self = PlayerOf(play, name);
        const MG_Bouquet* bouquet = TheBouquet(play);
        if (self == nullptr || bouquet == nullptr)
            return;
        if (pressedLastFrame)
        {
            pressedLastFrame = false; // a press needs a frame up before the next one counts
            return;
        }
        const Vector2 at = PositionOf(play, name);
        switch (goal)
        {
        case Goal::Idle:
            Hold(play, 0);
            break;
        case Goal::Bouquet:
        {
            const Vector2 target = bouquet->rising ? bouquet->riseTarget : bouquet->owner->transform.GetWorldPosition();
            Steer(play, target.x - at.x, 0.4f);
            const float above = target.y - at.y;
            if (!bouquet->rising && std::fabs(target.x - at.x) < 0.8f && above > 1.0f && above < 3.0f &&
                self->grounded && !self->Busy())
                Press(play, keys.jump);
            break;
        }
        case Goal::Place:
            // Down to the floor first: a table is no place to wait on.
            if (self->groundObject != nullptr && self->groundObject->name == "PlatformCollider")
            {
                Hold(play, 0);
                Press(play, keys.down);
                break;
            }
            Steer(play, place - at.x, 0.3f);
            break;
        case Goal::PlungeInto:
        {
            const Vector2 other = PositionOf(play, otherName);
            const float side = other.x > at.x ? 1.0f : -1.0f;
            const float dx = other.x - side * 1.3f - at.x;
            if (std::fabs(dx) > 0.3f)
            {
                Steer(play, dx, 0.3f);
                break;
            }
            Hold(play, 0);
            const bool facingOther = self->sprite->sprite.facingRight == (side > 0.0f);
            if (!facingOther)
            {
                // One frame's push toward the other turns the sprite.
                Hold(play, side > 0.0f ? 1 : -1);
                break;
            }
            if (self->grounded && !self->Busy() && self->plungeCooldownTimer <= 0.0f && self->stunTimer <= 0.0f)
            {
                Press(play, keys.plunge);
                ++plunges;
            }
            break;
        }
        }
    }

    Goal goal = Goal::Idle;
    float place = 0.0f;
    int plunges = 0;

private:
    void Steer(ScriptedPlay& play, float dx, float deadband)
    {
        Hold(play, std::fabs(dx) < deadband ? 0 : dx > 0.0f ? 1 : -1);
    }

    // -1 left, 1 right, 0 neither held.
    void Hold(ScriptedPlay& play, int direction) { walk.Hold(play, direction); }

    void Press(ScriptedPlay& play, KeyCode key)
    {
        play.Tap(key);
        pressedLastFrame = true;
    }

    const char* name;
    const char* otherName;
    Keys keys;
    KeyAxis walk;
    bool pressedLastFrame = false;
};
} // namespace

TEST(BouquetPlay, TheGamesLabelLeadsToTheWeddingHall)
{
    EXPECT_EQ(FilesOfLabel("BouquetBlitz"), std::vector<std::string>{"Bouquet"});
}

namespace
{
const tinyxml2::XMLElement* FindObject(const tinyxml2::XMLElement* parent, const std::string& name)
{
    for (const tinyxml2::XMLElement* object = parent->FirstChildElement("GameObject"); object != nullptr;
         object = object->NextSiblingElement("GameObject"))
    {
        const tinyxml2::XMLElement* objectName = object->FirstChildElement("Name");
        if (objectName != nullptr && objectName->GetText() != nullptr && name == objectName->GetText())
            return object;
        const tinyxml2::XMLElement* children = object->FirstChildElement("Transform")->FirstChildElement("Children");
        if (const tinyxml2::XMLElement* found = children != nullptr ? FindObject(children, name) : nullptr)
            return found;
    }
    return nullptr;
}

// The entry of a component or behaviour on an object; null when it has none.
const tinyxml2::XMLElement* PartOf(const tinyxml2::XMLElement* object, const std::string& part)
{
    for (const char* list : {"Components", "Behaviors"})
        for (const tinyxml2::XMLElement* entry = object->FirstChildElement(list)->FirstChildElement(); entry != nullptr;
             entry = entry->NextSiblingElement())
            if (part == entry->FirstChildElement("Name")->GetText())
                return entry;
    return nullptr;
}

std::string ValueOf(const tinyxml2::XMLElement* part, const char* key)
{
    const tinyxml2::XMLElement* value = part != nullptr ? part->FirstChildElement(key) : nullptr;
    return value != nullptr && value->GetText() != nullptr ? value->GetText() : "";
}
} // namespace

// What the shipped hall and comic must hold for the game to be playable:
// both players jump on ActionDown and plunge on ActionRight with a jump that
// leaves the floor, each with a ground check that meets static platforms;
// the comic names both players, runs the game's root and names the keys of
// those same actions; every player animation is in the catalogue, the
// once-only ones with a second frame to end on.
TEST(BouquetPlay, TheShippedHallAndComicAreWiredForPlay)
{
    tinyxml2::XMLDocument hall;
    ASSERT_EQ(hall.LoadFile("Data/Levels/Bouquet.xml"), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* root = FindObject(hall.RootElement(), "BouquetGame");
    ASSERT_NE(root, nullptr);
    EXPECT_NE(PartOf(root, "BouquetMain"), nullptr);
    EXPECT_NE(PartOf(root, "AudioEmitter"), nullptr);
    for (const char* name : {"Ponta", "BrideMaid"})
    {
        SCOPED_TRACE(name);
        const tinyxml2::XMLElement* player = FindObject(hall.RootElement(), name);
        ASSERT_NE(player, nullptr);
        const tinyxml2::XMLElement* playable = PartOf(player, "BouquetPlayable");
        ASSERT_NE(playable, nullptr);
        EXPECT_EQ(ValueOf(playable, "aDown"), "2");
        EXPECT_EQ(ValueOf(playable, "aRight"), "1");
        EXPECT_GE(std::stof(ValueOf(playable, "jumpStrength")), 4.0f);
        EXPECT_GT(std::stof(ValueOf(playable, "Max_Hori_Velo")), 0.0f);
        EXPECT_GT(std::stof(ValueOf(playable, "Base_Hori_Spd")), 0.0f);
        EXPECT_GT(std::stof(ValueOf(playable, "PlungeStrength0")), 0.0f);
        for (const char* part : {"InputHandler", "WalkPuffRB2D", "Footsteps", "ParticleEmitter"})
            EXPECT_NE(PartOf(player, part), nullptr) << part;
        const tinyxml2::XMLElement* check = FindObject(player->FirstChildElement("Transform")->FirstChildElement("Children"), "GroundCheck");
        ASSERT_NE(check, nullptr);
        EXPECT_EQ(ValueOf(PartOf(check, "Collider2D"), "IsTrigger"), "true");
        EXPECT_EQ(ValueOf(PartOf(check, "RigidBody2D"), "Type"), "1");
        EXPECT_NE(PartOf(check, "BouquetGroundCheck"), nullptr);
        EXPECT_NE(PartOf(check, "AudioEmitter"), nullptr);
    }

    tinyxml2::XMLDocument comic;
    ASSERT_EQ(comic.LoadFile("Data/Levels/Comic_BB.xml"), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* comicRoot = FindObject(comic.RootElement(), "Comic");
    ASSERT_NE(comicRoot, nullptr);
    const tinyxml2::XMLElement* page = PartOf(comicRoot, "InstructionPage");
    EXPECT_EQ(ValueOf(page, "pontaName"), "Ponta");
    EXPECT_EQ(ValueOf(page, "notPontaName"), "BrideMaid");
    EXPECT_EQ(ValueOf(page, "loadLevelName"), "BouquetBlitz");
    EXPECT_NE(PartOf(comicRoot, "BouquetMain"), nullptr);
    // The comic's players act as the hall's: a key text names the action
    // whose style it describes.
    const tinyxml2::XMLElement* comicPonta = FindObject(comic.RootElement(), "Ponta");
    ASSERT_NE(comicPonta, nullptr);
    const tinyxml2::XMLElement* comicPlayable = PartOf(comicPonta, "BouquetPlayable");
    for (const char* key : {"Ponta Jumps Key", "Bridesmaid Jumps Key", "Ponta Plunges Key", "Bridesmaid Plunges Key"})
    {
        SCOPED_TRACE(key);
        const tinyxml2::XMLElement* text = FindObject(comic.RootElement(), key);
        ASSERT_NE(text, nullptr);
        const bool plunge = ValueOf(PartOf(text, "BouquetComicText"), "playerKey") == "1";
        EXPECT_EQ(plunge, std::string(key).find("Plunges") != std::string::npos);
        EXPECT_EQ(ValueOf(comicPlayable, plunge ? "aRight" : "aDown"), plunge ? "1" : "2");
    }

    tinyxml2::XMLDocument catalogue;
    ASSERT_EQ(catalogue.LoadFile("Data/Assets/Animator.xml"), tinyxml2::XML_SUCCESS);
    const std::vector<std::string> once = {"Walk", "ShortWalk", "Jump", "Plunge", "PlungeJump", "Knock",
                                           "FlowerWalk", "ShortFlowerWalk", "FlowerJump"};
    for (const char* sheet : {"BQ_Ponta.png", "BQ_Bridesmaid.png"})
    {
        SCOPED_TRACE(sheet);
        std::vector<std::string> names;
        std::string animationTag; // "AnimationData<n>frame" of the sheet's entry n
        for (const tinyxml2::XMLElement* entry = catalogue.RootElement()->FirstChildElement(); entry != nullptr;
             entry = entry->NextSiblingElement())
        {
            const std::string tag = entry->Name();
            if (tag.rfind("TextureData", 0) == 0 && tag != "TextureLibraryData")
            {
                const std::string index = tag.substr(std::string("TextureData").size());
                animationTag.clear();
                if (std::string(entry->Attribute(("ImageName" + index).c_str())) != sheet)
                    continue;
                animationTag = "AnimationData" + index + "frame";
                EXPECT_STREQ(entry->Attribute(("AnimSize" + index).c_str()), "16");
                continue;
            }
            if (animationTag.empty() || tag.rfind(animationTag, 0) != 0)
                continue;
            const std::string frame = tag.substr(animationTag.size());
            const std::string name = entry->Attribute(("FrameName" + frame).c_str());
            names.push_back(name);
            const int frames =
                entry->IntAttribute(("EndX" + frame).c_str()) - entry->IntAttribute(("startX" + frame).c_str()) + 1;
            if (std::find(once.begin(), once.end(), name) != once.end())
            {
                EXPECT_GE(frames, 2) << name;
            }
        }
        EXPECT_EQ(names.size(), 16u);
    }
}

TEST(BouquetPlay, PontaCatchesTheBouquetAndKeepsItToTheEndOfTheHold)
{
    ScriptedPlay play(At64());
    PlayShippedLevel(play);
    StopAtTheElevator(play);
    PlayerBot ponta("Ponta", "BrideMaid", pontaKeys);
    ponta.goal = PlayerBot::Goal::Bouquet;
    int caught = 0;
    int ended = 0;
    std::vector<std::string> countdown;
    play.EveryFrame([&](ScriptedPlay& p) {
        if (HolderOf(p) == Holder::Ponta)
            ponta.goal = PlayerBot::Goal::Idle;
        ponta.Frame(p);
    });
    play.AtFrameEnd([&](ScriptedPlay& p) {
        if (caught == 0 && HolderOf(p) != Holder::Nobody)
        {
            caught = p.Frame();
            EXPECT_EQ(HolderOf(p), Holder::Ponta);
            EXPECT_FLOAT_EQ(TheBouquet(p)->nextHoldTime, 4.8f);
        }
        if (p.Find("GameTimer") != nullptr && caught != 0 && ended == 0)
        {
            const std::string shown = TextOf(p, "GameTimer");
            if (countdown.empty() || countdown.back() != shown)
                countdown.push_back(shown);
        }
        if (ended == 0 && GameResultCount > 0)
            ended = p.Frame();
    });
    ASSERT_TRUE(play.Run());
    ASSERT_GT(caught, 0);
    ASSERT_EQ(GameResultCount, 1);
    EXPECT_EQ(GameResults[0].MiniGameId, MiniGameId::Bouquet);
    EXPECT_EQ(GameResults[0].result, 0);
    EXPECT_EQ(VictoryDisplay::lastShownCharacter, VictoryCharacter::Ponta);
    // A 5 s hold is 320 frames; the end comes in the frame the time goes below 0.
    EXPECT_NEAR(ended - caught, 321, 2);
    EXPECT_EQ(countdown, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
    EXPECT_GT(ElevatorRequest(play), ended);
    std::vector<std::string> beeps;
    for (const AudioSystem::CallRecord& call : play.AudioCalls())
        if (call.call == "PlaySound" && (call.clip.rfind("SFX_Beep", 0) == 0 || call.clip == "SFX_Cheer4.wav"))
            beeps.push_back(call.clip);
    EXPECT_EQ(beeps, (std::vector<std::string>{"SFX_BeepD.wav", "SFX_BeepF.wav", "SFX_BeepG.wav", "SFX_Cheer4.wav"}));
    // The music starts with the hall, fades at the end and stops as the hall goes.
    std::vector<std::string> music;
    for (const AudioSystem::CallRecord& call : play.AudioCalls())
        if (call.clip == "BGM_BouquetBlitz.wav" && call.call != "SetBGMVolume")
            music.push_back(call.call);
    // (The curtain and the elevator stop the music as well.)
    ASSERT_GE(music.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(music.begin(), music.begin() + 3),
              (std::vector<std::string>{"SetAndPlayBGM", "FadeOutBGM", "StopBGM"}));
}

TEST(BouquetPlay, TheBridesmaidKnocksTheHoldingPontaAndKeepsTheBouquetHerself)
{
    ScriptedPlay play(At64());
    PlayShippedLevel(play);
    StopAtTheElevator(play);
    PlayerBot ponta("Ponta", "BrideMaid", pontaKeys);
    PlayerBot bridesmaid("BrideMaid", "Ponta", bridesmaidKeys);
    ponta.goal = PlayerBot::Goal::Bouquet;
    int pontaCaught = 0;
    int knocked = 0;
    int bridesmaidCaught = 0;
    int ended = 0;
    play.EveryFrame([&](ScriptedPlay& p) {
        const Holder holder = HolderOf(p);
        if (holder == Holder::Ponta && ponta.goal == PlayerBot::Goal::Bouquet)
        {
            // Away from the middle, where the bouquet comes down after a knock.
            ponta.goal = PlayerBot::Goal::Place;
            ponta.place = 4.0f;
        }
        const BouquetPlayable* pontaPlayer = PlayerOf(p, "Ponta");
        const bool onTheFloor = pontaPlayer != nullptr && pontaPlayer->groundObject != nullptr &&
                                pontaPlayer->groundObject->name == "Ground";
        if (ponta.goal == PlayerBot::Goal::Place && onTheFloor &&
            std::fabs(PositionOf(p, "Ponta").x - ponta.place) < 0.3f)
            ponta.goal = PlayerBot::Goal::Idle;
        if (holder == Holder::Ponta && ponta.goal == PlayerBot::Goal::Idle &&
            std::fabs(VelocityOf(p, "Ponta").x) < 0.5f)
            bridesmaid.goal = PlayerBot::Goal::PlungeInto;
        if (TheBouquet(p) != nullptr && TheBouquet(p)->rising)
            bridesmaid.goal = PlayerBot::Goal::Bouquet;
        if (holder == Holder::Bridesmaid)
            bridesmaid.goal = PlayerBot::Goal::Idle;
        ponta.Frame(p);
        bridesmaid.Frame(p);
    });
    play.AtFrameEnd([&](ScriptedPlay& p) {
        if (PlayerOf(p, "Ponta") == nullptr)
            return;
        const Holder holder = HolderOf(p);
        if (pontaCaught == 0 && holder == Holder::Ponta)
            pontaCaught = p.Frame();
        if (pontaCaught != 0 && knocked == 0 && PlayerOf(p, "Ponta")->knocked)
        {
            knocked = p.Frame();
            EXPECT_EQ(PlayerOf(p, "Ponta")->state, BouquetPlayable::Knocked);
            EXPECT_TRUE(PlayerOf(p, "BrideMaid")->hit);
            EXPECT_TRUE(TheBouquet(p)->rising);
        }
        if (knocked != 0 && bridesmaidCaught == 0 && holder == Holder::Bridesmaid)
        {
            bridesmaidCaught = p.Frame();
            EXPECT_FLOAT_EQ(TheBouquet(p)->holdTimer + dt, 4.8f);
        }
        if (ended == 0 && GameResultCount > 0)
            ended = p.Frame();
    });
    ASSERT_TRUE(play.Run());
    ASSERT_GT(pontaCaught, 0);
    ASSERT_GT(knocked, pontaCaught) << bridesmaid.plunges << " plunges";
    // The rise takes 0.75 s (48 frames) and nothing catches meanwhile.
    ASSERT_GT(bridesmaidCaught, knocked + 48);
    ASSERT_EQ(GameResultCount, 1);
    EXPECT_EQ(GameResults[0].MiniGameId, MiniGameId::Bouquet);
    EXPECT_EQ(GameResults[0].result, 1);
    EXPECT_EQ(VictoryDisplay::lastShownCharacter, VictoryCharacter::Bridesmaid);
    EXPECT_NEAR(ended - bridesmaidCaught, 308, 2); // 4.8 s
    EXPECT_GT(ElevatorRequest(play), ended);
}

TEST(BouquetPlay, CtrlF2BeforeAnyCatchGivesTheBridesmaidTheGame)
{
    ScriptedPlay play(At64());
    PlayShippedLevel(play);
    play.At(5, [](ScriptedPlay& p) { p.KeyDown(KeyCode::LeftControl); })
        .After(1, [](ScriptedPlay& p) { p.Tap(KeyCode::F2); })
        .After(2, [](ScriptedPlay& p) {
            EXPECT_EQ(GameResultCount, 1);
            EXPECT_EQ(HolderOf(p), Holder::Bridesmaid);
            p.KeyUp(KeyCode::LeftControl);
        })
        .After(2, [](ScriptedPlay& p) { p.Tap(KeyCode::F2); }); // no second result
    StopAtTheElevator(play);
    ASSERT_TRUE(play.Run());
    ASSERT_EQ(GameResultCount, 1);
    EXPECT_EQ(GameResults[0].MiniGameId, MiniGameId::Bouquet);
    EXPECT_EQ(GameResults[0].result, 1);
    EXPECT_EQ(VictoryDisplay::lastShownCharacter, VictoryCharacter::Bridesmaid);
}

// The comic with the hall inside it: the story page, then a page that holds
// until a player catches the bouquet and one that holds until the other
// knocks it loose, played by the bots; then the game itself, with nothing
// recorded on the way and the comic's texts naming each player's keys.
TEST(BouquetPlay, TheComicsGameplayPagesEndWithACatchAndAKnockThenTheGameStarts)
{
    ScriptedPlay play(At64());
    play.Settings().maxFrames = 4000;
    play.Data().WriteLevelOrder({{"EntryLevel", "Comic_BB"}, {"BouquetBlitz", "Bouquet"},
                                 {"TransitionLevelv2", "TransitionLevel"}});
    PlayerBot ponta("Ponta", "BrideMaid", pontaKeys);
    PlayerBot bridesmaid("BrideMaid", "Ponta", bridesmaidKeys);
    int caughtOnPage = -1;
    int knockedOnPage = -1;
    std::vector<std::string> keyTexts;
    play.EveryFrame([&](ScriptedPlay& p) {
        if (p.LevelFile() != "Comic_BB")
            return;
        BouquetPlayable* pontaPlayer = PlayerOf(p, "Ponta");
        BouquetPlayable* bridesmaidPlayer = PlayerOf(p, "BrideMaid");
        GameObject* comic = p.Find("Comic");
        if (pontaPlayer == nullptr || bridesmaidPlayer == nullptr || comic == nullptr)
            return;
        const int page = comic->GetBehaviour<InstructionPage>()->currentPage;
        // Read once the page's texts have started, by the catch.
        if (keyTexts.empty() && page == 1 && HolderOf(p) == Holder::Ponta)
            for (const char* name : {"Ponta Jumps Key", "Bridesmaid Jumps Key"})
                if (GameObject* key = p.Find(name))
                    keyTexts.emplace_back(key->GetComponent<TextRenderer>()->GetText());
        ponta.goal = page == 1 && pontaPlayer->pageMode == BouquetPlayable::ComicPlay ? PlayerBot::Goal::Bouquet
                                                                                      : PlayerBot::Goal::Idle;
        bridesmaid.goal = page == 2 && bridesmaidPlayer->pageMode == BouquetPlayable::ComicPlay
                              ? PlayerBot::Goal::PlungeInto
                              : PlayerBot::Goal::Idle;
        if (caughtOnPage < 0 && HolderOf(p) == Holder::Ponta)
            caughtOnPage = page;
        if (knockedOnPage < 0 && pontaPlayer->knocked)
            knockedOnPage = page;
        ponta.Frame(p);
        bridesmaid.Frame(p);
    });
    play.When([](ScriptedPlay& p) { return p.LevelLabel() == "BouquetBlitz"; },
              [](ScriptedPlay& p) {
                  EXPECT_EQ(p.LevelFile(), "Bouquet");
                  EXPECT_EQ(GameResultCount, 0);
              },
              "the game after the comic")
        .After(30, [](ScriptedPlay& p) {
            EXPECT_FALSE(TheBouquet(p)->tutorialMode);
            p.Stop();
        });
    ASSERT_TRUE(play.Run());
    EXPECT_EQ(caughtOnPage, 1);
    EXPECT_EQ(knockedOnPage, 2) << bridesmaid.plunges << " plunges";
    EXPECT_EQ(keyTexts, (std::vector<std::string>{Input::GetBoundKeyName(0, "ActionDown"),
                                                  Input::GetBoundKeyName(1, "ActionDown")}));
}

// Under Xvfb (the xvfb test runs it in a real X window) and offscreen: Ponta
// holding the bouquet, its white and pink flowers in Ponta's hand, the
// countdown over the hall. The picture is kept where HV_SCREENSHOTS says.
TEST(BouquetPlay, TheHallOnScreenWithTheBouquetHeld)
{
    ScriptedPlay play(At64());
    play.Settings().drawFrames = true; // reads pixels
    PlayShippedLevel(play);
    PlayerBot ponta("Ponta", "BrideMaid", pontaKeys);
    ponta.goal = PlayerBot::Goal::Bouquet;
    // The view is 1920 x 1080 world pixels around (0, 0).
    std::array<int, 3> petals{};
    std::array<int, 3> heart{};
    int heldFrames = 0;
    bool looked = false;
    play.EveryFrame([&](ScriptedPlay& p) {
        if (HolderOf(p) == Holder::Ponta)
            ponta.goal = PlayerBot::Goal::Idle;
        ponta.Frame(p);
    });
    play.AtFrameEnd([&](ScriptedPlay& p) {
        BouquetPlayable* holder = PlayerOf(p, "Ponta");
        if (looked || HolderOf(p) != Holder::Ponta || holder == nullptr || !holder->grounded)
            return;
        // A few frames standing, so the holding picture is up.
        if (++heldFrames != 12)
            return;
        looked = true;
        const Vector2 at = holder->owner->transform.GetWorldPosition();
        const float side = holder->sprite->sprite.facingRight ? 1.0f : -1.0f;
        petals = PixelAt({at.x + side * 0.21f, at.y + 0.24f});
        heart = PixelAt({at.x + side * 0.31f, at.y + 0.31f});
        KeepPicture("bouquet_held");
    });
    play.When([&looked](ScriptedPlay&) { return looked; }, [](ScriptedPlay& p) { p.Stop(); },
              "Ponta holding the bouquet on screen");
    ASSERT_TRUE(play.Run());
    ASSERT_TRUE(looked);
    const std::array<int, 3> white{0xff, 0xff, 0xff};
    const std::array<int, 3> pink{0xf0, 0x60, 0x90};
    for (std::size_t c = 0; c < 3; ++c)
    {
        EXPECT_NEAR(petals[c], white[c], 24) << c;
        EXPECT_NEAR(heart[c], pink[c], 24) << c;
    }
}

using namespace FrontEndSteps;

// The whole leg with pushed input only: start-up, the splash with both
// players on the keyboard, the lobby's play stand, a quick play of Bouquet,
// its comic with both gameplay pages played, the hall straight after (the
// game has no instruction pages), Ponta's win on the victory screen, the
// curtain, the elevator and back to the lobby.
TEST(BouquetPlay, TheWholeLegFromTheLobbyThroughTheComicAndTheHallBackToTheLobby)
{
    FreshFrontEnd();
    ScriptedPlay::Options options = At64();
    options.maxFrames = 9000;
    ScriptedPlay play(options);
    PlayerBot comicPonta("Ponta", "BrideMaid", pontaKeys);
    PlayerBot comicBridesmaid("BrideMaid", "Ponta", bridesmaidKeys);
    PlayerBot gamePonta("Ponta", "BrideMaid", pontaKeys);
    std::vector<std::string> levels;
    play.EveryFrame([&](ScriptedPlay& p) {
        if (levels.empty() || levels.back() != p.LevelFile())
            levels.push_back(p.LevelFile());
        if (p.LevelFile() == "Comic_BB")
        {
            GameObject* comic = p.Find("Comic");
            BouquetPlayable* ponta = PlayerOf(p, "Ponta");
            BouquetPlayable* bridesmaid = PlayerOf(p, "BrideMaid");
            if (comic == nullptr || ponta == nullptr || bridesmaid == nullptr)
                return;
            const int page = comic->GetBehaviour<InstructionPage>()->currentPage;
            comicPonta.goal = page == 1 && ponta->pageMode == BouquetPlayable::ComicPlay ? PlayerBot::Goal::Bouquet
                                                                                         : PlayerBot::Goal::Idle;
            comicBridesmaid.goal = page == 2 && bridesmaid->pageMode == BouquetPlayable::ComicPlay
                                       ? PlayerBot::Goal::PlungeInto
                                       : PlayerBot::Goal::Idle;
            comicPonta.Frame(p);
            comicBridesmaid.Frame(p);
        }
        else if (p.LevelFile() == "Bouquet")
        {
            if (GameResultCount > 0)
            {
                // Whoever is at the keys confirms the victory screen now and then.
                if (p.Frame() % 40 == 0)
                    p.Tap(KeyCode::Space);
                return;
            }
            gamePonta.goal = HolderOf(p) == Holder::Ponta ? PlayerBot::Goal::Idle : PlayerBot::Goal::Bouquet;
            gamePonta.Frame(p);
        }
    });
    ThroughTheSplash(play, {KeyCode::S, KeyCode::Return}, {KeyCode::DownArrow, KeyCode::Return});
    ToQuickPlay(play);
    PickQuickPlayGame(play, 5);
    play.When([](ScriptedPlay& p) { return p.LevelFile() == "Comic_BB"; },
              [](ScriptedPlay&) {
                  EXPECT_EQ(PlaythroughLevelCount, 1);
                  EXPECT_EQ(PlaythroughOrder[0], MiniGameId::Bouquet);
              },
              "the comic")
        .When([](ScriptedPlay& p) { return p.LevelLabel() == "BouquetBlitz"; },
              [](ScriptedPlay&) { EXPECT_EQ(GameResultCount, 0) << "the comic records nothing"; }, "the hall")
        .When([](ScriptedPlay&) { return GameResultCount > 0; },
              [](ScriptedPlay&) {
                  EXPECT_EQ(GameResults[0].MiniGameId, MiniGameId::Bouquet);
                  EXPECT_EQ(GameResults[0].result, 0);
                  EXPECT_EQ(VictoryDisplay::lastShownCharacter, VictoryCharacter::Ponta);
              },
              "Ponta's win");
    BackToTheLobby(play);
    ASSERT_TRUE(play.Run());
    EXPECT_EQ(GameResultCount, 0) << "the lobby starts a fresh playthrough";
    const std::vector<std::string> expected = {"Comic_BB", "Bouquet", "TransitionLevel", "LobbyMainMenu"};
    const auto from = std::find(levels.begin(), levels.end(), "Comic_BB");
    EXPECT_EQ(std::vector<std::string>(from, levels.end()), expected);
}
