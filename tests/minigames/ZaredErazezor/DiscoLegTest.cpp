// The dance-off's comic and the whole leg of a quick play of Zared Erazezor
// on the shipped levels, with pushed input only: both practice turns of the
// comic danced by bots, the instruction pages, the dance-off danced to
// Ponta's win, the victory screen, the elevator and back to the main menu.
#include "DiscoProbes.h"

#include "harness/FrontEndSteps.h"

#include "gameplay/Playthrough.h"
#include "screens/InstructionPage.h"
#include "screens/VictoryDisplay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace disco_probes;
using namespace FrontEndSteps;
using namespace PlayProbes;

namespace
{
// Both practice bots, and the turns each saw.
struct Practice
{
    PracticeBot deeva{false, PlayerTwoKeys};
    PracticeBot ponta{true, PlayerOneKeys};
    std::vector<std::string> turns;

    void Watch(ScriptedPlay& play)
    {
        play.EveryFrame([this](ScriptedPlay& p) {
            deeva.Frame(p);
            ponta.Frame(p);
        });
        play.AtFrameEnd([this](ScriptedPlay& p) {
            DiscoTutorial* demo = p.LevelFile() == "Comic_DD" ? Tutorial(p) : nullptr;
            if (demo == nullptr || demo->activeDancer == nullptr)
                return;
            const std::string name = demo->activeDancer->owner->name;
            if (turns.empty() || turns.back() != name)
                turns.push_back(name);
        });
    }
};
} // namespace

TEST(DiscoLeg, TheComicsTwoPracticeTurnsAreDancedAndTheComicGoesOn)
{
    SeededMoves moves(21);
    ScriptedPlay play(At64(4000));
    Practice practice;
    practice.Watch(play);
    PlayComicOf(play, MiniGameId::ZaredErazezor, "Comic_DD")
        .When(InLevel("Instructions_DD"), [](ScriptedPlay& p) { p.Stop(); }, "the instruction pages");
    ASSERT_TRUE(play.Run());
    EXPECT_EQ(practice.turns, (std::vector<std::string>{"Deeva", "Ponta"}));
    EXPECT_EQ(practice.deeva.presses, 3);
    EXPECT_EQ(practice.ponta.presses, 3);
    // The practice music starts once and fades as the comic goes.
    int tutorialMusic = 0;
    bool fadedAfter = false;
    for (const AudioSystem::CallRecord& call : play.AudioCalls())
    {
        if (call.call == "SetAndPlayBGM" && call.clip == "BGM_Disco_Tutorial.wav")
            ++tutorialMusic;
        fadedAfter = fadedAfter || (tutorialMusic > 0 && call.call == "FadeOutBGM");
    }
    EXPECT_EQ(tutorialMusic, 1);
    EXPECT_TRUE(fadedAfter);
}

// Under Xvfb and offscreen: each practice turn on screen, the camera on the
// demo's quarter of the page.
TEST(DiscoLeg, TheComicsPracticeOnScreen)
{
    SeededMoves moves(21);
    ScriptedPlay play(At64(4000));
    play.Settings().drawFrames = true;
    Practice practice;
    practice.deeva.waitFrames = 40;
    practice.ponta.waitFrames = 40;
    std::vector<std::string> looked;
    play.AtFrameEnd([&](ScriptedPlay& p) {
        DiscoTutorial* demo = p.LevelFile() == "Comic_DD" ? Tutorial(p) : nullptr;
        if (demo == nullptr || demo->activeDancer == nullptr)
            return;
        const PracticeBot& bot = demo->activeDancer->IsPonta ? practice.ponta : practice.deeva;
        if (bot.turnFrames != 30)
            return;
        const std::string name = "DiscoComic" + demo->activeDancer->owner->name + "Turn";
        LookAtDrawnFrame(name);
        looked.push_back(name);
    });
    practice.Watch(play);
    PlayComicOf(play, MiniGameId::ZaredErazezor, "Comic_DD")
        .When(InLevel("Instructions_DD"), [](ScriptedPlay& p) { p.Stop(); }, "the instruction pages");
    ASSERT_TRUE(play.Run());
    EXPECT_EQ(looked, (std::vector<std::string>{"DiscoComicDeevaTurn", "DiscoComicPontaTurn"}));
}

// From start-up through the lobby's play stand and a quick play of Zared
// Erazezor: its comic with both turns, its pages, the dance-off danced for
// Ponta, his victory screen, the elevator, and the main menu again.
TEST(DiscoLeg, AQuickPlayOfZaredErazezorFromTheLobbyBackToTheMainMenu)
{
    FreshFrontEnd();
    SeededMoves moves(8);
    ScriptedPlay play(At64(16000));
    Practice practice;
    practice.Watch(play);
    DancerBot dancer(0, PlayerOneKeys);
    play.EveryFrame([&dancer](ScriptedPlay& p) {
        if (p.LevelFile() == "DiscoDanceoff")
            dancer.Frame(p);
        // The pages are turned with Return, which in the game would pause it.
        if (p.LevelFile() == "Instructions_DD" && p.PendingLevel().empty() && p.Frame() % 16 == 0)
            p.Tap(KeyCode::Return);
        // Whoever is at the keys confirms the victory screen now and then.
        if (p.LevelFile() == "DiscoDanceoff" && GameResultCount > 0 && p.Frame() % 40 == 0)
            p.Tap(KeyCode::Space);
    });
    ThroughTheSplash(play, {KeyCode::Return}, {KeyCode::Return});
    ToQuickPlay(play);
    PickQuickPlayGame(play, 2);
    play.When(InLevel("Comic_DD"), [](ScriptedPlay&) {}, "the comic")
        .When(InLevel("Instructions_DD"), [](ScriptedPlay&) {}, "the instruction pages")
        .When(InLevel("DiscoDanceoff"), [](ScriptedPlay&) {}, "the dance-off");
    BackToTheLobby(play);
    std::vector<std::string> levels;
    WatchLabels(play, levels);
    const bool ran = play.Run();
    ASSERT_TRUE(ran);
    EXPECT_EQ(PlaythroughOrder[0], MiniGameId::ZaredErazezor);
    EXPECT_EQ(practice.turns, (std::vector<std::string>{"Deeva", "Ponta"}));
    EXPECT_GT(dancer.presses, 20);
    EXPECT_EQ(VictoryDisplay::lastShownCharacter, VictoryCharacter::Ponta);
    EXPECT_EQ(levels, (std::vector<std::string>{"EntryLevel", "LevelMainMenu", "Comic_DD", "Instructions_DD",
                                                 "DiscoDanceoff", "TransitionLevelv2", "LevelMainMenu"}));
}
