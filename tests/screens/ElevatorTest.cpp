// The elevator scene played with preset results: its timeline (the ride, the
// bar's slide, the arrival, the badge's growth, the buttons), the choice
// with keys of either player and the pointer, the last game's Main Menu
// only, a tie, confirms that cut the intro and the exit short, a frame too
// long to count, the clouds' wrap, Ctrl+F2 and a scene with nothing recorded;
// the music level it puts back and the user's music volume it keeps.
#include "screens/ElevatorTestSupport.h"
#include "screens/LevelTransition.h"

#include "audio/AudioSystem.h"
#include "engine/TimeSystem.h"
#include "gameplay/Playthrough.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/UIRenderer.h"
#include "platform/FileSystem.h"
#include "scene/GameObject.h"
#include "scene/LevelManagerSystem.h"
#include "scene/ScriptableBehaviour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>

namespace
{
ScriptedPlay::Options Exact()
{
    ScriptedPlay::Options options;
    options.frameTime = 1.0f / 64.0f;
    options.maxFrames = 3000;
    return options;
}

// The elevator as "TransitionLevel" under its label, reached from an empty
// first level once setUp has recorded the playthrough so far.
void WriteElevator(ScriptedPlay& play, std::function<void()> setUp)
{
    play.Data().WriteLevel("TransitionLevel", {ElevatorSceneObject()});
    play.Data().WriteLevel("Start", {ObjectSpec("Nothing")});
    play.Data().WriteLevel("After", {ObjectSpec("Nothing")});
    play.Data().WriteLevelOrder({{"EntryLevel", "Start"},
                                 {"TransitionLevelv2", "TransitionLevel"},
                                 {"LevelMainMenu", "After"},
                                 {"Comic_TT", "After"},
                                 {"Comic_BB", "After"},
                                 {"Comic_DD", "After"}});
    play.At(2, [setUp](ScriptedPlay&) {
        setUp();
        LevelManagerSystem::Get()->LoadLevel("TransitionLevelv2");
    });
}

LevelTransition* Elevator(const ScriptedPlay& play)
{
    GameObject* scene = play.Find("Elevator Scene");
    return scene != nullptr ? scene->GetBehaviour<LevelTransition>() : nullptr;
}

struct Sample
{
    float clock = 0.0f;
    LevelTransition::Phase phase = LevelTransition::Phase::Intro;
    float elevatorY = 0.0f;
    Vector2 bar;
    Vector2 badgeScale;
    bool badgeShown = false;
    float fade = 0.0f;
    float buttons = 0.0f;
};

void Record(ScriptedPlay& play, std::vector<Sample>& samples, const char* bar, const char* badge)
{
    play.AtFrameEnd([&samples, bar, badge](ScriptedPlay& p) {
        LevelTransition* t = Elevator(p);
        if (t == nullptr || !t->awoken || p.LevelFile() != "TransitionLevel")
            return;
        Sample s;
        s.clock = t->sceneClock;
        s.phase = t->phase;
        s.elevatorY = p.Find("ElevatorController")->transform.GetLocalPosition().y;
        GameObject* barObject = p.Find(bar);
        s.bar = barObject->transform.GetWorldPosition();
        GameObject* badgeObject = barObject->transform.GetChildByName(badge);
        s.badgeScale = badgeObject->transform.GetWorldScale();
        s.badgeShown = badgeObject->active;
        s.fade = t->blackFade->sprite.colour[3];
        s.buttons = t->mainMenuButton->sprite.colour[3];
        samples.push_back(s);
    });
}

const Sample* At(const std::vector<Sample>& samples, LevelTransition::Phase phase, float clock)
{
    for (const Sample& s : samples)
        if (s.phase == phase && s.clock == clock)
            return &s;
    return nullptr;
}

bool Visible(const ScriptedPlay& p, const char* name)
{
    GameObject* object = p.Find(name);
    SpriteRenderer* sprite = object != nullptr ? object->GetComponent<SpriteRenderer>() : nullptr;
    return sprite != nullptr && sprite->active && object->IsActiveInHierarchy();
}

std::string TextureOf(const ScriptedPlay& p, const char* name)
{
    return p.Find(name)->GetComponent<SpriteRenderer>()->sprite.texturePath;
}

int Count(const std::vector<std::string>& clips, const std::string& clip)
{
    return static_cast<int>(std::count(clips.begin(), clips.end(), clip));
}

// The two buttons of the fixture, at world (-1, -4) and (3, -4), on screen.
const Vector2 nextLevelOnScreen{960.0f - 100.0f, 540.0f - 400.0f};
const Vector2 mainMenuOnScreen{960.0f + 300.0f, 540.0f - 400.0f};

bool InChoice(ScriptedPlay& p) { return Elevator(p) != nullptr && Elevator(p)->phase == LevelTransition::Phase::Choice; }

// The user's Sound.xml as the program leaves it, read as the last level's
// object goes (after the audio service has written it).
class SoundSettingsReader : public ScriptableBehaviour
{
public:
    explicit SoundSettingsReader(GameObject* owner) : ScriptableBehaviour(owner, "TestSoundSettingsReader") {}
    void OnDestroy() override
    {
        std::ifstream file(UserFolder + "Sound.xml");
        std::stringstream text;
        text << file.rdbuf();
        saved = text.str();
    }
    static inline std::string saved;
};
}

TEST(Elevator, TheLastGameOfAQuickPlay)
{
    ScriptedPlay play(Exact());
    // The user turned the music down; the game just played left its music
    // at a level of its own.
    WriteElevator(play, [] {
        SetLevelOrder(MiniGameId::ZoduDarir, 6, 6, 6, 6, 6);
        RecordGameResult(MiniGameId::ZoduDarir, 0);
        AudioSystem::Get()->SetUserBGMVolume(0.3f);
        AudioSystem::Get()->SetBGMVolume(0.5f);
    });
    RegisterTestBehaviour<SoundSettingsReader>("TestSoundSettingsReader");
    SoundSettingsReader::saved.clear();
    play.Data().WriteLevel("After", {ObjectSpec("Nothing").Behaviour("TestSoundSettingsReader")});
    std::vector<Sample> samples;
    Record(play, samples, "LevelBar1", "ScoreBadgePonta");
    play.When(InChoice, [](ScriptedPlay& p) {
            EXPECT_FALSE(Visible(p, "PlayGameBtn"));
            EXPECT_EQ(TextureOf(p, "MainMenu"), "Data/Assets/ElevatorScene/MainMenuYes.png");
            EXPECT_FALSE(Elevator(p)->nextLevelChosen);
            p.Tap(KeyCode::W);
            p.PointerTo(nextLevelOnScreen);
        }, "the choice")
        .After(20, [](ScriptedPlay& p) {
            EXPECT_FALSE(Elevator(p)->nextLevelChosen) << "Up and the pointer cannot bring Next Level back";
            p.Click(nextLevelOnScreen);
        })
        .After(3, [](ScriptedPlay& p) {
            EXPECT_EQ(Elevator(p)->phase, LevelTransition::Phase::Choice) << "a hidden button cannot be clicked";
            p.Click(mainMenuOnScreen);
        })
        .After(1, [](ScriptedPlay& p) { EXPECT_EQ(Elevator(p)->phase, LevelTransition::Phase::ToMainMenu); })
        .When([](ScriptedPlay& p) { return p.LevelLabel() == "LevelMainMenu"; },
              [](ScriptedPlay&) {
                  EXPECT_EQ(GameResultCount, 0);
                  EXPECT_EQ(AudioSystem::Get()->bgmTrackLevel, 1.0f);
                  EXPECT_EQ(AudioSystem::Get()->bgmVolume, 0.3f);
              }, "back to the main menu");
    ASSERT_TRUE(play.Run());
    EXPECT_NE(SoundSettingsReader::saved.find("<BGM>0.3</BGM>"), std::string::npos) << SoundSettingsReader::saved;

    // The ride: halfway at 2 s, stopped at 4 s.
    ASSERT_NE(At(samples, LevelTransition::Phase::Intro, 2.0f), nullptr);
    EXPECT_NEAR(At(samples, LevelTransition::Phase::Intro, 2.0f)->elevatorY, -10.0f + 10.0212f * 0.5f, 1e-4f);
    EXPECT_NEAR(At(samples, LevelTransition::Phase::Intro, 4.0f)->elevatorY, 0.0212f, 1e-5f);
    // The bar slides from x 30 to 3.8 in 3 s, at the first bar's height.
    EXPECT_NEAR(At(samples, LevelTransition::Phase::Intro, 5.5f)->bar.x, 30.0f - 26.2f * 0.5f, 1e-3f);
    EXPECT_NEAR(At(samples, LevelTransition::Phase::Intro, 5.5f)->bar.y, -3.6f, 1e-4f);
    EXPECT_FALSE(At(samples, LevelTransition::Phase::Intro, 5.5f)->badgeShown);
    // It arrives in the first frame with the clock at 7 s: frame 448.
    const auto arrival = std::find_if(samples.begin(), samples.end(), [](const Sample& s) { return s.badgeShown; });
    ASSERT_NE(arrival, samples.end());
    EXPECT_EQ(arrival->clock, 7.0f);
    EXPECT_EQ(arrival - samples.begin() + 1, 448);
    EXPECT_NEAR(arrival->bar.x, 3.8f, 1e-4f);
    // The badge grows to its size in 1 s.
    EXPECT_NEAR(At(samples, LevelTransition::Phase::Intro, 7.5f)->badgeScale.x, 0.5f, 1e-4f);
    EXPECT_NEAR(At(samples, LevelTransition::Phase::Intro, 9.0f)->badgeScale.x, 1.0f, 1e-4f);
    // The buttons fade in from 8 s, the black is gone at 10 s and the choice begins.
    EXPECT_NEAR(At(samples, LevelTransition::Phase::Intro, 9.0f)->buttons, 0.5f, 1e-4f);
    EXPECT_NEAR(At(samples, LevelTransition::Phase::Intro, 6.0f)->fade, 0.5f, 1e-4f);
    const auto choice = std::find_if(samples.begin(), samples.end(), [](const Sample& s) { return s.phase == LevelTransition::Phase::Choice; });
    ASSERT_NE(choice, samples.end());
    EXPECT_EQ(choice - samples.begin() + 1, 640);
    EXPECT_EQ(choice->fade, 0.0f);
    EXPECT_EQ(Count(play.PlayedClips(), "SFX_Firework.wav"), 1);
    EXPECT_EQ(Count(play.PlayedClips(), "SFX_Elevator.wav"), 1);
    EXPECT_GE(Count(play.PlayedClips(), "BGM_TransitionLevel.wav"), 1);
    // Back at the start position when the main menu loads.
    EXPECT_NEAR(samples.back().elevatorY, -10.0f, 1e-4f);
}

TEST(Elevator, ATieInACampaignAndEitherPlayerChoosing)
{
    ScriptedPlay play(Exact());
    WriteElevator(play, [] {
        SetLevelOrder(0, 1, 2, 3, 4, 5);
        RecordGameResult(MiniGameId::Bouquet, 1);
        RecordGameResult(MiniGameId::ZuvuzEruv, 2);
    });
    std::vector<Sample> samples;
    Record(play, samples, "LevelBar2", "ScoreBadgeManager");
    play.When(InChoice, [](ScriptedPlay& p) {
            // The earlier bar stands with the staff's badge and icon.
            EXPECT_NEAR(p.Find("LevelBar1")->transform.GetWorldPosition().y, -3.6f, 1e-4f);
            EXPECT_EQ(TextureOf(p, "LevelBar1"), "Data/Assets/ElevatorScene/BouquetBlitz.png");
            EXPECT_TRUE(Visible(p, "LevelBar1"));
            GameObject* first = p.Find("LevelBar1");
            EXPECT_TRUE(first->transform.GetChildByName("ScoreBadgeManager")->active);
            EXPECT_FALSE(first->transform.GetChildByName("ScoreBadgePonta")->active);
            EXPECT_EQ(first->transform.GetChildByName("ScoreBadgeManager")->GetComponent<SpriteRenderer>()
                          ->sprite.texturePath,
                      "Data/Assets/Bighead/Bighead_Bridesmaid.png");
            // A tie shows both badges of the new bar.
            GameObject* second = p.Find("LevelBar2");
            EXPECT_TRUE(second->transform.GetChildByName("ScoreBadgePonta")->active);
            EXPECT_TRUE(second->transform.GetChildByName("ScoreBadgeManager")->active);
            EXPECT_TRUE(Elevator(p)->nextLevelChosen);
            EXPECT_EQ(TextureOf(p, "PlayGameBtn"), "Data/Assets/ElevatorScene/NextLevelYes.png");
            p.Tap(KeyCode::DownArrow); // player 2's Down
        }, "the choice")
        .After(3, [](ScriptedPlay& p) {
            EXPECT_FALSE(Elevator(p)->nextLevelChosen);
            EXPECT_EQ(TextureOf(p, "MainMenu"), "Data/Assets/ElevatorScene/MainMenuYes.png");
            p.Tap(KeyCode::W); // player 1's Up
        })
        .After(3, [](ScriptedPlay& p) {
            EXPECT_TRUE(Elevator(p)->nextLevelChosen);
            p.Tap(KeyCode::Numpad2); // player 2's ActionDown
        })
        .After(1, [](ScriptedPlay& p) { EXPECT_EQ(Elevator(p)->phase, LevelTransition::Phase::ToNextLevel); })
        .When([](ScriptedPlay& p) { return p.LevelLabel() == "Comic_DD"; }, [](ScriptedPlay&) {},
              "the next game's comic");
    ASSERT_TRUE(play.Run());
    EXPECT_EQ(Count(play.PlayedClips(), "SFX_Firework.wav"), 0) << "no fireworks on a tie";
    EXPECT_NEAR(samples.front().bar.y, -2.0f, 1e-4f);
    EXPECT_NEAR(At(samples, LevelTransition::Phase::Intro, 7.5f)->badgeScale.x, 0.5f, 1e-4f);
    EXPECT_NEAR(samples.back().elevatorY, 10.0f, 1e-4f);
}

TEST(Elevator, ConfirmsCutTheIntroAndTheExitShort)
{
    ScriptedPlay play(Exact());
    WriteElevator(play, [] {
        SetLevelOrder(0, 1, 2, 3, 4, 5);
        RecordGameResult(MiniGameId::Bouquet, 0);
    });
    play.When([](ScriptedPlay& p) { return Elevator(p) != nullptr && Elevator(p)->sceneClock > 1.0f; },
              [](ScriptedPlay& p) {
                  // A frame of 4 s does not move the intro on.
                  LevelTransition* t = Elevator(p);
                  const float clock = t->sceneClock;
                  const float saved = Time::scaledFrameTime;
                  Time::scaledFrameTime = 4.0f;
                  t->UpdateIntro();
                  EXPECT_EQ(t->sceneClock, clock);
                  Time::scaledFrameTime = saved;
                  // The clouds wrap 57.6 to the right below -19.2, whichever.
                  GameObject* cloud = p.Find("Clouds2");
                  cloud->transform.SetLocalPosition({-19.199f, 3.0f});
                  p.Tap(KeyCode::G); // player 1's ActionDown
              },
              "the intro running")
        .After(1, [](ScriptedPlay& p) {
            LevelTransition* t = Elevator(p);
            EXPECT_EQ(t->phase, LevelTransition::Phase::Choice) << "the intro completes at once";
            EXPECT_EQ(t->blackFade->sprite.colour[3], 0.0f);
            EXPECT_NEAR(p.Find("LevelBar1")->transform.GetWorldPosition().x, 3.8f, 1e-4f);
            EXPECT_TRUE(t->badgeGrown);
            EXPECT_EQ(t->mainMenuButton->sprite.colour[3], 1.0f);
            EXPECT_NEAR(p.Find("Clouds2")->transform.GetLocalPosition().x, -19.199f - 0.25f / 64.0f + 57.6f, 1e-3f);
            // The pointer over a button highlights it.
            p.PointerTo(mainMenuOnScreen);
        })
        .After(2, [](ScriptedPlay& p) {
            EXPECT_FALSE(Elevator(p)->nextLevelChosen);
            EXPECT_EQ(TextureOf(p, "MainMenu"), "Data/Assets/ElevatorScene/MainMenuYes.png");
            p.PointerTo(nextLevelOnScreen);
        })
        .After(2, [](ScriptedPlay& p) {
            EXPECT_TRUE(Elevator(p)->nextLevelChosen);
            p.Tap(KeyCode::Return);
        })
        .After(5, [](ScriptedPlay& p) {
            EXPECT_EQ(Elevator(p)->phase, LevelTransition::Phase::ToNextLevel);
            EXPECT_EQ(p.PendingLevel(), "");
            p.Tap(KeyCode::Space);
        })
        .After(1, [](ScriptedPlay& p) { EXPECT_EQ(p.PendingLevel(), "Comic_TT") << "the exit completes at once"; });
    ASSERT_TRUE(play.Run());
    EXPECT_EQ(Count(play.PlayedClips(), "SFX_Firework.wav"), 1);
}

// Confirms of one frame, from either player or the keys, are one decision:
// the exit then plays in full (2 s of wait and 8 s of fade: 640 frames, the
// confirm's own included).
TEST(Elevator, ConfirmsInOneFrameAreOneDecisionAndTheExitPlaysInFull)
{
    struct Case
    {
        const char* what;
        std::vector<KeyCode> keys;
    };
    const Case cases[] = {
        {"G alone", {KeyCode::G}},
        {"G and player 2's keypad 2", {KeyCode::G, KeyCode::Numpad2}},
        {"Return, G and keypad 2", {KeyCode::Return, KeyCode::G, KeyCode::Numpad2}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ScriptedPlay play(Exact());
        WriteElevator(play, [] {
            SetLevelOrder(0, 1, 2, 3, 4, 5);
            RecordGameResult(MiniGameId::Bouquet, 0);
        });
        int confirmed = 0;
        int requested = 0;
        play.AtFrameEnd([&](ScriptedPlay& p) {
            if (requested == 0 && p.PendingLevel() == "Comic_TT")
                requested = p.Frame();
        });
        play.When([](ScriptedPlay& p) { return Elevator(p) != nullptr && Elevator(p)->sceneClock > 1.0f; },
                  [](ScriptedPlay& p) { p.Tap(KeyCode::G); }, "the intro running") // completes it
            .After(3, [&](ScriptedPlay& p) {
                EXPECT_EQ(Elevator(p)->phase, LevelTransition::Phase::Choice);
                confirmed = p.Frame();
                for (KeyCode key : c.keys)
                    p.Tap(key);
            })
            .When([&](ScriptedPlay&) { return requested != 0; }, [](ScriptedPlay& p) { p.Stop(); }, "the request");
        ASSERT_TRUE(play.Run());
        EXPECT_EQ(requested - confirmed, 639);
    }
}

TEST(Elevator, NothingRecordedOffersMainMenuOnlyAndCtrlF2MovesOn)
{
    ScriptedPlay play(Exact());
    WriteElevator(play, [] { ResetPlaythrough(); });
    play.When(InChoice, [](ScriptedPlay& p) {
            for (int i = 1; i <= 6; ++i)
                EXPECT_FALSE(Visible(p, ("LevelBar" + std::to_string(i)).c_str()));
            EXPECT_FALSE(Visible(p, "PlayGameBtn"));
            EXPECT_FALSE(Elevator(p)->nextLevelChosen);
            p.KeyDown(KeyCode::LeftControl);
            p.Tap(KeyCode::F2);
        }, "the choice")
        .After(1, [](ScriptedPlay& p) {
            EXPECT_EQ(Elevator(p)->phase, LevelTransition::Phase::ToNextLevel);
            p.KeyUp(KeyCode::LeftControl);
        })
        .When([](ScriptedPlay& p) { return p.LevelFile() == "After"; }, [](ScriptedPlay&) {}, "moved on");
    ASSERT_TRUE(play.Run());
    EXPECT_EQ(Count(play.PlayedClips(), "SFX_Firework.wav"), 0);
}
