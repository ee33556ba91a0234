// The end of a game in the running program, through scripted play at 1/64 s:
// a fixture game level whose test behaviour ends the game on K, the victory
// screen from the shipped prefab, the players' confirmation, the curtain and
// the request for the elevator scene; the opening curtain of a level; focus
// loss and an unplugged pad while the game is frozen; the screen's picture.
#include "harness/ScriptedPlay.h"

#include "gameplay/PlayerTestSupport.h"

#include "engine/GameHolds.h"
#include "gameplay/InputHandler.h"
#include "gameplay/InterpMovement.h"
#include "gameplay/PlayerProfile.h"
#include "gameplay/Playthrough.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
#include "platform/InputProfile.h"
#include "platform/InputSystem.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"
#include "screens/LevelTransitionObj.h"
#include "screens/VictoryDisplay.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace
{
constexpr float dt = 1.0f / 64.0f;

// How the test game ends when K is pressed; each test sets it.
struct Ending
{
    int winner = VictoryCharacter::Deeva; // -1: a tie, the curtain at once
    // Exact tunables for the step timeline: 0.5 s of growth (32 frames).
    float expandTime = 0.5f;
    float fanInterval = 0.25f;
};
Ending ending;
int endings = 0;

// Ends the game once on K, as every mini-game does: the result, then the
// victory screen with Show, or on a tie the curtain straight away.
class GameEnder : public ScriptableBehaviour
{
public:
    explicit GameEnder(GameObject* owner) : ScriptableBehaviour(owner, "TestGameEnder") {}
    void Update() override
    {
        if (ended || !Input::IsKeyTriggered(KeyCode::K))
            return;
        ended = true;
        ++endings;
        RecordGameResult(MiniGameId::ZaredErazezor, ending.winner < 0 ? 2 : 0);
        ObjectManager* objects = ObjectManager::Get();
        if (ending.winner < 0)
        {
            objects->Instantiate("LevelTransitionObject", {0.0f, 0.0f}, nullptr)
                ->GetBehaviour<LevelTransitionObj>()
                ->Begin("TransitionLevelv2");
            return;
        }
        VictoryDisplay* display =
            objects->Instantiate("VictoryScreen", {0.0f, 0.0f}, nullptr)->GetBehaviour<VictoryDisplay>();
        display->BloomExpandTime = ending.expandTime;
        display->FanInterval = ending.fanInterval;
        display->Show(ending.winner);
    }
    bool ended = false;
};

const bool registered = [] {
    RegisterTestBehaviour<GameEnder>("TestGameEnder");
    return true;
}();

ObjectSpec CameraObject() { return ObjectSpec("Main Camera").Component("Camera", {{"CameraNO", "0"}}); }
ObjectSpec Player(const std::string& name) { return ObjectSpec(name).Behaviour("InputHandler"); }
// Pulses from its first frame in scaled time: it stands still while the game is frozen.
ObjectSpec Walker() { return ObjectSpec("Walker", {2.0f, 0.0f}).Behaviour("Pulsate", {{"PulsateOnStart", "true"}}); }

ObjectSpec CurtainObject()
{
    auto mask = [](const char* name, float x, const char* picture, const char* layer) {
        return ObjectSpec(name, {x, 0.0f}).Component("SpriteRenderer", {{"layer", layer}, {"Path", picture}});
    };
    return ObjectSpec("LevelTransitionObject")
        .Behaviour("LevelTransitionObj")
        .Child(mask("LeftBlackMask", -4.8f, "Data/Assets/Curtain/BlackMask.png", "9600"))
        .Child(mask("RightBlackMask", 4.8f, "Data/Assets/Curtain/BlackMask.png", "9600"))
        .Child(mask("WhiteMask", 0.0f, "Data/Assets/Curtain/WhiteMask.png", "9500"));
}

// A game level and the elevator scene's label on a file of the same shape,
// so a second game can end in the same run.
void WriteGame(ScriptedPlay& play)
{
    const std::vector<ObjectSpec> game = {CameraObject(), Player("Ponta"), Player("Staff"), Walker(),
                                          ObjectSpec("Game").Behaviour("TestGameEnder")};
    play.Data().WriteLevel("Game", game);
    play.Data().WriteLevel("TransitionLevel", game);
    play.Data().WriteLevelOrder({{"EntryLevel", "Game"}, {"TransitionLevelv2", "TransitionLevel"}});
}

ScriptedPlay::Options At64()
{
    ScriptedPlay::Options options;
    options.frameTime = dt;
    return options;
}

int Count(const ScriptedPlay& play, const std::string& name)
{
    int count = 0;
    if (ObjectManager* objects = ObjectManager::Get())
        for (const std::vector<GameObject*>* list : {&objects->GetCreatedObjects(), &objects->GetInitializedObjects()})
            count += static_cast<int>(std::count_if(list->begin(), list->end(),
                                                    [&](const GameObject* o) { return o->name == name; }));
    return count;
}

bool HandlersOff(const ScriptedPlay& play)
{
    for (const char* name : {"Ponta", "Staff"})
        if (GameObject* player = play.Find(name))
            if (player->GetBehaviour<InputHandler>()->controlsEnabled)
                return false;
    return true;
}

int GameEndSounds(const ScriptedPlay& play)
{
    const std::vector<std::string> clips = play.PlayedClips();
    return static_cast<int>(std::count(clips.begin(), clips.end(), "SFX_GameEnd.wav"));
}

// The first frame (from `from`) whose record says the level was requested.
int RequestFrame(const ScriptedPlay& play, int from = 0)
{
    for (const ScriptedPlay::FrameRecord& record : play.Records())
        if (record.frame >= from && record.pendingLevel == "TransitionLevelv2")
            return record.frame;
    return -1;
}

struct Timeline
{
    int confetti = 0;
    std::array<int, 6> fans{};
    int curtain = 0;
    int maxCurtains = 0;
    int firstUnfrozen = 0;
    bool handlersOffThroughout = true;
};

// Watches the screen's parts at every frame end from frame `from` on.
void Watch(ScriptedPlay& play, Timeline& seen, int from)
{
    play.AtFrameEnd([&seen, from](ScriptedPlay& p) {
        if (p.Frame() < from || p.LevelLabel() != "EntryLevel")
            return;
        if (p.TimeScale() != 0.0f && seen.firstUnfrozen == 0)
            seen.firstUnfrozen = p.Frame();
        if (p.PendingLevel() != "")
            return;
        if (GameObject* red = p.Find("RedEmitter"); red && seen.confetti == 0 &&
                                                    red->GetComponent<ParticleEmitter>()->isEmitting_)
            seen.confetti = p.Frame();
        for (std::size_t k = 0; k < 6; ++k)
            if (GameObject* fan = p.Find("Fan" + std::to_string(k));
                fan && seen.fans[k] == 0 && !fan->GetBehaviour<InterpMovement>()->sequence.IsEmpty())
                seen.fans[k] = p.Frame();
        const int curtains = Count(p, "LevelTransitionObject(Clone)");
        seen.maxCurtains = std::max(seen.maxCurtains, curtains);
        if (curtains > 0 && seen.curtain == 0)
            seen.curtain = p.Frame();
        if (!HandlersOff(p))
            seen.handlersOffThroughout = false;
    });
}
} // namespace

// Frames, for K tapped in frame 5: Show in 5, fanfare in 6, pop-in 7,
// confetti 39, fans every 16 from 40, the confirm armed at 136 and, without a
// key, the curtain 3.5 s later at 360.
TEST(EndOfGamePlay, AKeyAfterTheConfirmIsArmedClosesOneCurtainTowardsTheElevator)
{
    ending = {};
    endings = 0;
    ScriptedPlay play(At64());
    WriteGame(play);
    Timeline seen;
    Watch(play, seen, 5);
    play.At(5, [](ScriptedPlay& p) { p.Tap(KeyCode::K); })
        .AtFrameEnd([](ScriptedPlay& p) {
            if (p.Frame() != 5)
                return;
            EXPECT_EQ(p.TimeScale(), 0.0f) << "the first copy of the prefab wakes at once";
            EXPECT_EQ(p.LogicValues(), std::vector<int>{1});
            EXPECT_EQ(VictoryDisplay::lastShownCharacter, VictoryCharacter::Deeva);
            EXPECT_TRUE(VictoryDisplay::HoldsTimeScale());
            EXPECT_EQ(GameEndSounds(p), 0) << "the fanfare is the first step, next frame";
        })
        // Keys and a pad button during the pop-in and the fans do nothing.
        .At(20, [](ScriptedPlay& p) { p.Tap(KeyCode::Space); })
        .At(100, [](ScriptedPlay& p) { p.PadTap(0, PadButton::A); })
        .At(135, [](ScriptedPlay& p) { p.Tap(KeyCode::Return); })
        .At(150, [](ScriptedPlay& p) { p.Tap(KeyCode::Space); })
        .When([](ScriptedPlay& p) { return p.LevelLabel() == "TransitionLevelv2"; },
              [](ScriptedPlay& p) { p.Stop(); }, "the elevator scene");
    ASSERT_TRUE(play.Run());

    EXPECT_EQ(GameEndSounds(play), 1);
    const ScriptedPlay::FrameRecord* fanfare = play.RecordOf(6);
    ASSERT_NE(fanfare, nullptr);
    EXPECT_NE(std::find(fanfare->audio.begin(), fanfare->audio.end(),
                        AudioSystem::CallRecord{"PlaySound", "SFX_GameEnd.wav"}),
              fanfare->audio.end());
    EXPECT_EQ(seen.confetti, 39);
    EXPECT_EQ(seen.fans, (std::array<int, 6>{40, 56, 72, 88, 104, 120}));
    EXPECT_EQ(seen.curtain, 150) << "the key after arming, not the ones before";
    EXPECT_EQ(seen.maxCurtains, 1);
    EXPECT_TRUE(seen.handlersOffThroughout);
    // 2.5 s of raw time from the curtain's Begin to the request.
    EXPECT_EQ(RequestFrame(play), 150 + 160);
    EXPECT_EQ(seen.firstUnfrozen, 310) << "frozen until the request";
    EXPECT_EQ(play.RecordOf(311)->level, "TransitionLevelv2");
    EXPECT_EQ(play.LevelFile(), "TransitionLevel");
    EXPECT_EQ(play.TimeScale(), 1.0f);
    EXPECT_EQ(LevelTransitionObj::lastBegunLevel, "TransitionLevelv2");
    EXPECT_EQ(GameResultCount, 1);
    const std::vector<int> switches = play.LogicValues();
    ASSERT_GE(switches.size(), 3u);
    EXPECT_EQ(std::vector<int>(switches.begin(), switches.begin() + 3), (std::vector<int>{1, 1, 1}));
    // The display and the curtain hold the players' input until their level
    // goes, and nothing holds it in the elevator scene.
    EXPECT_EQ(std::count(switches.begin(), switches.end(), 0), 0);
    EXPECT_FALSE(GameHolds::IsInputHeld());
}

TEST(EndOfGamePlay, WithoutAKeyTheCurtainComesThreeAndAHalfSecondsAfterArming)
{
    ending = {};
    ending.winner = VictoryCharacter::Chef;
    ScriptedPlay play(At64());
    WriteGame(play);
    Timeline seen;
    Watch(play, seen, 5);
    play.At(5, [](ScriptedPlay& p) { p.Tap(KeyCode::K); })
        // A key in the very frame of the last step still gives one curtain.
        .At(360, [](ScriptedPlay& p) { p.Tap(KeyCode::Space); })
        .When([](ScriptedPlay& p) { return p.LevelLabel() == "TransitionLevelv2"; },
              [](ScriptedPlay& p) { p.Stop(); }, "the elevator scene");
    ASSERT_TRUE(play.Run());
    EXPECT_EQ(seen.curtain, 360);
    EXPECT_EQ(seen.maxCurtains, 1);
    EXPECT_EQ(RequestFrame(play), 360 + 160);
    EXPECT_EQ(GameEndSounds(play), 1);
}

TEST(EndOfGamePlay, FansStartOnConsecutiveFramesWithoutAnInterval)
{
    ending = {};
    ending.fanInterval = 0.0f;
    ScriptedPlay play(At64());
    WriteGame(play);
    Timeline seen;
    Watch(play, seen, 5);
    play.At(5, [](ScriptedPlay& p) { p.Tap(KeyCode::K); }).At(60, [](ScriptedPlay& p) { p.Stop(); });
    ASSERT_TRUE(play.Run());
    EXPECT_EQ(seen.fans, (std::array<int, 6>{40, 41, 42, 43, 44, 45}));
}

TEST(EndOfGamePlay, ATieGoesToTheCurtainDirectly)
{
    ending = {};
    ending.winner = -1;
    ScriptedPlay play(At64());
    WriteGame(play);
    Timeline seen;
    Watch(play, seen, 5);
    play.At(5, [](ScriptedPlay& p) { p.Tap(KeyCode::K); })
        .AtFrameEnd([](ScriptedPlay& p) {
            if (p.Frame() == 6)
            {
                EXPECT_EQ(p.TimeScale(), 0.0f) << "frozen from the curtain's Start, a frame after Begin";
            }
        })
        .When([](ScriptedPlay& p) { return p.LevelLabel() == "TransitionLevelv2"; },
              [](ScriptedPlay& p) { p.Stop(); }, "the elevator scene");
    ASSERT_TRUE(play.Run());
    EXPECT_EQ(play.Find("VictoryScreen(Clone)"), nullptr);
    EXPECT_EQ(seen.curtain, 5);
    EXPECT_EQ(RequestFrame(play), 5 + 160);
    EXPECT_EQ(GameEndSounds(play), 0);
    EXPECT_EQ(GameResults[0].result, 2);
}

TEST(EndOfGamePlay, ALaterVictoryScreenInTheSameRunWakesAfterShowAndLooksTheSame)
{
    ending = {};
    ending.winner = VictoryCharacter::LaundryLady;
    endings = 0;
    ScriptedPlay play(At64());
    WriteGame(play);
    int secondShow = 0;
    play.At(5, [](ScriptedPlay& p) { p.Tap(KeyCode::K); })
        .At(150, [](ScriptedPlay& p) { p.Tap(KeyCode::Space); })
        .When([](ScriptedPlay& p) { return p.LevelLabel() == "TransitionLevelv2"; },
              [](ScriptedPlay& p) {
                  ending.winner = VictoryCharacter::Bridesmaid;
                  p.Tap(KeyCode::K);
              },
              "the elevator scene")
        .AtFrameEnd([&secondShow](ScriptedPlay& p) {
            if (endings == 2 && secondShow == 0)
            {
                secondShow = p.Frame();
                EXPECT_EQ(p.TimeScale(), 1.0f) << "a later copy wakes at its first pass";
            }
            else if (secondShow != 0 && p.Frame() == secondShow + 1)
            {
                EXPECT_EQ(p.TimeScale(), 0.0f);
                GameObject* icon = p.Find("HeadIcon");
                ASSERT_NE(icon, nullptr);
                EXPECT_EQ(icon->GetComponent<SpriteRenderer>()->sprite.texturePath,
                          "Data/Assets/Bighead/Bighead_Bridesmaid.png");
                EXPECT_EQ(p.Find("VictoryScreen(Clone)")->transform.GetWorldPosition().y, -1.5f);
                p.Stop();
            }
        });
    ASSERT_TRUE(play.Run());
    ASSERT_NE(secondShow, 0);
    EXPECT_EQ(GameEndSounds(play), 2) << "one fanfare each";
    const std::vector<int> switches = play.LogicValues();
    EXPECT_EQ(switches.back(), 1) << "the second screen turned input off again";
}

// ---- Freezing ----

TEST(EndOfGamePlay, FocusLossAndAnUnpluggedPadLeaveTheVictoryScreenFrozen)
{
    ending = {};
    ScriptedPlay play(At64());
    WriteGame(play);
    Timeline seen;
    Watch(play, seen, 5);
    std::vector<float> walkerScales;
    // Player 1 plays on a pad, which is pulled out while the screen shows.
    play.At(2, [](ScriptedPlay& p) { p.Pad(0).Press(PadButton::B); })
        .At(3, [](ScriptedPlay& p) {
            p.Pad(0).Release(PadButton::B);
            GetPlayerProfile(0)->GetInputProfile()->ToggleDevice();
        })
        .At(5, [](ScriptedPlay& p) { p.Tap(KeyCode::K); })
        .At(30, [](ScriptedPlay& p) { p.LoseFocus(); })
        .At(40, [](ScriptedPlay& p) { p.GainFocus(); })
        .At(60, [](ScriptedPlay& p) { p.Pad(0).Unplug(); })
        // Player 1's "ActionDown" key closes the controller-error menu; the
        // screen under it keeps the game frozen.
        .When([](ScriptedPlay& p) { return p.CurrentMenu() == "InputError"; },
              [](ScriptedPlay& p) { p.Tap(KeyCode::G); }, "the controller error")
        .After(2, [](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), "");
            EXPECT_EQ(p.TimeScale(), 0.0f);
        })
        .AtFrameEnd([&walkerScales](ScriptedPlay& p) {
            if (p.Frame() >= 6 && p.Frame() <= 140)
                if (GameObject* walker = p.Find("Walker"))
                    walkerScales.push_back(walker->transform.localScale.x);
        })
        .At(140, [](ScriptedPlay& p) { p.Stop(); });
    ASSERT_TRUE(play.Run());
    EXPECT_EQ(seen.firstUnfrozen, 0) << "never unfrozen underneath";
    EXPECT_TRUE(seen.handlersOffThroughout);
    EXPECT_EQ(play.CurrentMenu(), "");
    // The screen's, then the controller-error menu's over it; nothing turns
    // input back on.
    EXPECT_EQ(play.LogicValues(), (std::vector<int>{1, 1}));
    bool padLost = false;
    for (const ScriptedPlay::SentMessage& message : play.Messages(MessageType::Controller))
        padLost = padLost || message.first == 0;
    EXPECT_TRUE(padLost) << "the unplugged pad was a player's";
    ASSERT_FALSE(walkerScales.empty());
    EXPECT_TRUE(std::all_of(walkerScales.begin(), walkerScales.end(),
                            [&](float s) { return s == walkerScales.front(); }))
        << "scaled time stands still";
}

// A level that holds the curtain: whichever order the file lists the curtain
// and the players in, 2 s of raw time pass with the game still and input off,
// a focus loss on the way included.
TEST(EndOfGamePlay, AnOpeningCurtainHoldsTheLevelStillForTwoSeconds)
{
    for (bool curtainFirst : {true, false})
    {
        SCOPED_TRACE(curtainFirst ? "curtain listed first" : "players listed first");
        ScriptedPlay play(At64());
        std::vector<ObjectSpec> objects = {CameraObject(), Player("Ponta"), Player("Staff"), Walker()};
        objects.insert(curtainFirst ? objects.begin() : objects.end(), CurtainObject());
        play.Data().WriteLevel("Opening", objects);
        play.Data().WriteLevelOrder({{"EntryLevel", "Opening"}});
        int frozenUntil = 0;
        int inputBack = 0;
        bool stillWhileFrozen = true;
        play.AtFrameEnd([&](ScriptedPlay& p) {
            if (p.Frame() < 1)
                return;
            const bool curtain = p.Find("LevelTransitionObject") != nullptr;
            if (p.TimeScale() == 0.0f)
            {
                frozenUntil = p.Frame();
                if (!HandlersOff(p))
                    stillWhileFrozen = false;
                if (p.Find("Walker")->transform.localScale != Vector2(1.0f, 1.0f))
                    stillWhileFrozen = false;
            }
            if (!curtain && inputBack == 0 && !HandlersOff(p))
                inputBack = p.Frame();
        })
            // Losing the focus under the curtain changes nothing of it.
            .At(20, [](ScriptedPlay& p) { p.LoseFocus(); })
            .At(30, [](ScriptedPlay& p) { p.GainFocus(); })
            .At(140, [](ScriptedPlay& p) { p.Stop(); });
        ASSERT_TRUE(play.Run());
        EXPECT_EQ(frozenUntil, 127) << "1.5 s opening and 0.5 s of white fade";
        EXPECT_EQ(inputBack, 128);
        EXPECT_TRUE(stillWhileFrozen);
        EXPECT_EQ(play.LogicValues(), (std::vector<int>{1, 1, 0}));
        EXPECT_EQ(play.TimeScale(), 1.0f);
    }
}

// The opening curtain ending under the controller error lets go of its own
// holds only: the game and the players' input stay off until the menu
// closes, and then both come back.
TEST(EndOfGamePlay, AnOpeningCurtainEndingUnderTheControllerErrorLeavesInputOffUntilTheMenuCloses)
{
    ScriptedPlay play(At64());
    player_test::PlayOn(play, {CameraObject(), CurtainObject(),
                               player_test::Player("P1", {{"profile", "0"}, {"pad", "true"}})});
    int backOn = 0;
    play.At(2, [](ScriptedPlay& p) { p.Pad(0); })
        .At(10, [](ScriptedPlay& p) {
            EXPECT_TRUE(GetPlayerProfile(0)->GetInputProfile()->IsGamepad());
            p.Pad(0).Unplug();
        })
        .When([](ScriptedPlay& p) { return p.Find("LevelTransitionObject") == nullptr; },
              [](ScriptedPlay& p) {
                  EXPECT_EQ(p.CurrentMenu(), "InputError");
                  p.Tap(KeyCode::T); // player 1's "ActionUp", on the keyboard since the unplug
              },
              "the curtain's end")
        .After(1, [](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), "InputError");
            EXPECT_EQ(p.TimeScale(), 0.0f) << "still frozen under the menu";
            p.Tap(KeyCode::G);
        })
        .After(1, [](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), "");
            EXPECT_EQ(p.TimeScale(), 1.0f);
        })
        .After(2, [&](ScriptedPlay& p) {
            backOn = p.Frame();
            p.Tap(KeyCode::T);
        });
    ASSERT_TRUE(play.Run());
    EXPECT_EQ(player_test::FramesOf(play, "P1 ActionUp"), std::vector<int>{backOn});
    EXPECT_EQ(player_test::FramesOf(play, "P1 ActionDown"), std::vector<int>{}) << "the G was the menu's";
}

// ---- The picture ----

// Under Xvfb (the smoke script runs it in a real X window) and offscreen.
TEST(EndOfGamePlay, TheVictoryScreenShowsTheWinnersPortrait)
{
    ending = {};
    ending.winner = VictoryCharacter::Deeva;
    ScriptedPlay play(At64());
    play.Settings().drawFrames = true; // reads pixels
    WriteGame(play);
    std::array<unsigned char, 4> rim{};
    std::array<unsigned char, 4> face{};
    play.At(5, [](ScriptedPlay& p) { p.Tap(KeyCode::K); })
        .AtFrameEnd([&](ScriptedPlay& p) {
            if (p.Frame() != 100)
                return;
            int width = 0;
            int height = 0;
            GraphicsSystem::GetClientSize(width, height);
            // The view is 1920 x 1080 world pixels; the portrait is centred at
            // world (0, 0.3), 540 pixels square: its purple rim 2.3 units to
            // the left of that centre, its face half a unit above it.
            auto read = [&](float worldX, float worldY, std::array<unsigned char, 4>& pixel) {
                const int x = static_cast<int>(width * (0.5f + worldX * 100.0f / 1920.0f));
                const int y = static_cast<int>(height * (0.5f + worldY * 100.0f / 1080.0f));
                glFinish();
                glReadBuffer(GL_BACK);
                glPixelStorei(GL_PACK_ALIGNMENT, 1);
                glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
            };
            read(-2.3f, 0.3f, rim);
            read(0.0f, 0.8f, face);
        })
        .At(100, [](ScriptedPlay& p) { p.Stop(); });
    ASSERT_TRUE(play.Run());
    // #8e44ad behind, #f3d1b5 face: about, through the pulse and the filter's edge.
    EXPECT_NEAR(rim[0], 0x8e, 24);
    EXPECT_NEAR(rim[1], 0x44, 24);
    EXPECT_NEAR(rim[2], 0xad, 24);
    EXPECT_NEAR(face[0], 0xf3, 24);
    EXPECT_NEAR(face[1], 0xd1, 24);
    EXPECT_NEAR(face[2], 0xb5, 24);
}
