// The shipped dance-off played through the whole program at 1/64 s with
// pushed keys only: left alone both dancers score nothing and the tie goes
// straight to the curtain; a bot dancing for one player reads the moves it is
// shown at every phase and wins for that player. Each run records exactly
// one result and asks for the elevator scene at the end.
#include "DiscoProbes.h"

#include "gameplay/PercentageBar.h"
#include "gameplay/Playthrough.h"
#include "graphics/Camera.h"
#include "minigames/ZaredErazezor/DiscoDisplay.h"
#include "minigames/ZaredErazezor/InputBar.h"
#include "minigames/ZaredErazezor/InputButton.h"
#include "screens/LevelTransitionObj.h"
#include "screens/VictoryDisplay.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

using namespace disco_probes;

namespace
{
// The 28 phases' lengths.
constexpr float Seconds[DiscoDanceoff::PhaseCount] = {2.0f, 10.0f, 2.75f, 4.0f, 3.65f, 4.0f, 3.65f, 3.0f, 2.0f, 1.0f,
                                                      2.0f, 4.0f,  2.0f,  3.0f, 2.0f,  1.0f, 2.0f,  4.0f, 3.65f, 3.0f,
                                                      3.65f, 3.0f, 2.0f,  4.0f, 2.0f,  15.0f, 2.0f, 5.0f};

// 98.35 s of dancing, then the victory screen or the curtain.
ScriptedPlay::Options At64() { return PlayProbes::At64(7400); }

void PlayShippedLevel(ScriptedPlay& play) { PlayProbes::PlayShippedLevel(play, "DiscoDanceoff"); }

// The frames whose output entered a phase, with the phase's name.
std::vector<std::pair<int, std::string>> PhaseEntries(const ScriptedPlay& play)
{
    std::vector<std::pair<int, std::string>> entries;
    const std::string prefix = "Entering Phase ";
    for (const ScriptedPlay::FrameRecord& record : play.Records())
    {
        std::istringstream lines(record.output);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind(prefix, 0) == 0)
                entries.emplace_back(record.frame, line.substr(prefix.size()));
    }
    return entries;
}

// A bot dancing for one player to the end, the other player idle.
struct BotRun
{
    explicit BotRun(int dancer) : bot(dancer, dancer == 0 ? PlayerOneKeys : PlayerTwoKeys) {}

    void Run()
    {
        PlayShippedLevel(play);
        StopAtTheElevator(play);
        play.EveryFrame([this](ScriptedPlay& p) { bot.Frame(p); });
        play.AtFrameEnd([this](ScriptedPlay& p) {
            if (DiscoDanceoff* game = Game(p))
            {
                scores = game->scores;
                if (firstPoint == 0 && (scores[0] + scores[1]) > 0)
                {
                    firstPoint = p.Frame();
                    firstPointText = TextOf(p, bot.dancer == 0 ? "Player1ScoreText" : "Player2ScoreText");
                }
            }
            results = std::max(results, GameResultCount);
        });
        ASSERT_TRUE(play.Run());
    }

    SeededMoves moves{7};
    ScriptedPlay play{At64()};
    DancerBot bot;
    std::array<int, 2> scores{};
    int firstPoint = 0;
    std::string firstPointText;
    int results = 0;
};
} // namespace

TEST(DiscoPlay, TheGamesLabelLeadsToTheDanceFloor)
{
    EXPECT_EQ(FilesOfLabel("DiscoDanceoff"), std::vector<std::string>{"DiscoDanceoff"});
}

// Nobody dances: 0 : 0 is a tie, recorded once as (2, 2) with no victory
// screen, and the curtain closes towards the elevator. Left Ctrl + F2 after
// the result was recorded ends nothing more.
TEST(DiscoPlay, LeftAloneItIsATieAndALateDebugEndAddsNothing)
{
    SeededMoves moves(3);
    ScriptedPlay play(At64());
    PlayShippedLevel(play);
    LevelTransitionObj::lastBegunLevel.clear();
    VictoryDisplay::lastShownCharacter = -1;
    int resultFrame = 0;
    play.AtFrameEnd([&resultFrame](ScriptedPlay& p) {
        if (resultFrame == 0 && GameResultCount > 0)
            resultFrame = p.Frame();
    });
    play.When([](ScriptedPlay&) { return GameResultCount > 0; }, [](ScriptedPlay&) {}, "the result recorded")
        .After(64, [](ScriptedPlay& p) {
            p.KeyDown(KeyCode::LeftControl);
            p.Tap(KeyCode::F2);
        })
        .After(2, [](ScriptedPlay& p) { p.KeyUp(KeyCode::LeftControl); });
    StopAtTheElevator(play);
    ASSERT_TRUE(play.Run());

    ASSERT_EQ(GameResultCount, 1);
    EXPECT_EQ(GameResults[0].MiniGameId, MiniGameId::ZaredErazezor);
    EXPECT_EQ(GameResults[0].result, 2);
    EXPECT_EQ(VictoryDisplay::lastShownCharacter, -1);
    EXPECT_EQ(LevelTransitionObj::lastBegunLevel, "TransitionLevelv2");
    // The result 2 s into CONCLUDE, which starts 94.35 s in.
    EXPECT_NEAR(resultFrame, static_cast<int>(96.35f * 64.0f), 3);

    // Every phase entered once, in order, within a frame of the table's time.
    const std::vector<std::pair<int, std::string>> entries = PhaseEntries(play);
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(DiscoDanceoff::PhaseCount));
    const std::vector<DancePhase> script = DiscoDanceoff::BuildPhases();
    float start = 0.0f;
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i].second, DancePhase::TypeName(script[i].type));
        // Phase 0 is entered at the level's start (frame 0 or 1).
        EXPECT_NEAR(entries[i].first, start * 64.0f + 1.0f, 1.5f);
        start += Seconds[i];
    }
    EXPECT_EQ(play.Output().find("Disco has run out of phases"), std::string::npos);
    // The music started once, 7 s into the intro, and faded at the end.
    int started = 0;
    int faded = 0;
    for (const AudioSystem::CallRecord& call : play.AudioCalls())
    {
        if (call.clip == "BGM_Disco.wav" && call.call == "SetAndPlayBGM")
            ++started;
        if (call.call == "FadeOutBGM")
            ++faded;
    }
    EXPECT_EQ(started, 1);
    EXPECT_GE(faded, 1);
}

TEST(DiscoPlay, PontaDancingEveryMoveWinsForPlayerOne)
{
    ResetPlaythrough();
    BotRun run(0);
    run.Run();
    EXPECT_GT(run.bot.presses, 20);
    // The first point: phase 3's sequence of three, danced within its 4 s.
    EXPECT_GT(run.firstPoint, static_cast<int>(14.75f * 64.0f));
    EXPECT_LT(run.firstPoint, static_cast<int>(18.75f * 64.0f));
    EXPECT_EQ(run.firstPointText, "1");
    EXPECT_EQ(run.scores[1], 0);
    // Four matches, one answered duel and the finale's arrows.
    EXPECT_GT(run.scores[0], 10);
    EXPECT_EQ(run.results, 1);
    ASSERT_EQ(GameResultCount, 1);
    EXPECT_EQ(GameResults[0].MiniGameId, MiniGameId::ZaredErazezor);
    EXPECT_EQ(GameResults[0].result, 0);
    EXPECT_EQ(VictoryDisplay::lastShownCharacter, VictoryCharacter::Ponta);
    // Every press sounds on the bar; the crowd cheers with its three sounds.
    int successes = 0;
    int cheers = 0;
    for (const std::string& clip : run.play.PlayedClips())
    {
        successes += clip == "SFX_Disco_Success.wav";
        cheers += clip == "SFX_Cheer1.wav" || clip == "SFX_Cheer2.wav" || clip == "SFX_Cheer3.wav";
    }
    EXPECT_GT(successes, 10);
    EXPECT_GT(cheers, 0);
}

TEST(DiscoPlay, DeevaDancingEveryMoveWinsForPlayerTwo)
{
    ResetPlaythrough();
    BotRun run(1);
    run.Run();
    EXPECT_EQ(run.firstPointText, "1");
    EXPECT_EQ(run.scores[0], 0);
    EXPECT_GT(run.scores[1], 10);
    EXPECT_EQ(run.results, 1);
    ASSERT_EQ(GameResultCount, 1);
    EXPECT_EQ(GameResults[0].result, 1);
    EXPECT_EQ(VictoryDisplay::lastShownCharacter, VictoryCharacter::Deeva);
}

TEST(DiscoPlay, LeftControlAndF2EndTheDanceAsDeevasWin)
{
    SeededMoves moves(5);
    ScriptedPlay play(At64());
    PlayShippedLevel(play);
    play.At(64, [](ScriptedPlay& p) {
        p.KeyDown(KeyCode::LeftControl);
        p.Tap(KeyCode::F2);
    });
    play.At(66, [](ScriptedPlay& p) { p.KeyUp(KeyCode::LeftControl); });
    StopAtTheElevator(play);
    ASSERT_TRUE(play.Run());
    ASSERT_EQ(GameResultCount, 1);
    EXPECT_EQ(GameResults[0].MiniGameId, MiniGameId::ZaredErazezor);
    EXPECT_EQ(GameResults[0].result, 1);
    EXPECT_EQ(VictoryDisplay::lastShownCharacter, VictoryCharacter::Deeva);
    EXPECT_EQ(PhaseEntries(play).size(), 1u); // still the opening pause
}

// Under Xvfb (the xvfb test runs it in a real X window) and offscreen: a
// match with the spotlights, a duel's arrows shown, and the finale zoomed in
// with the rock bar, an arrow on each bar and the crowd.
TEST(DiscoPlay, TheDanceOnScreen)
{
    SeededMoves moves(11);
    ScriptedPlay play(At64());
    play.Settings().drawFrames = true;
    PlayShippedLevel(play);
    DancerBot ponta(0, PlayerOneKeys);
    play.EveryFrame([&ponta](ScriptedPlay& p) { ponta.Frame(p); });
    bool looked = false;
    int phaseFrames = 0;
    int lastPhase = -1;
    play.AtFrameEnd([&](ScriptedPlay& p) {
        DiscoDanceoff* game = Game(p);
        if (game == nullptr)
            return;
        if (game->phaseIndex != lastPhase)
        {
            lastPhase = game->phaseIndex;
            phaseFrames = 0;
        }
        ++phaseFrames;
        if (game->phaseIndex == 3 && phaseFrames == 24)
            LookAtDrawnFrame("DiscoMatch");
        if (game->phaseIndex == 8 && phaseFrames == 60)
            LookAtDrawnFrame("DiscoDuelShown");
        if (game->CurrentPhase().type != DancePhaseType::Finale || phaseFrames != 64 * 5)
            return;
        looked = true;
        DiscoDisplay* display = game->display;
        ASSERT_NE(display, nullptr);
        EXPECT_TRUE(display->rockBar->owner->IsActiveInHierarchy());
        EXPECT_NEAR(display->camera->owner->transform.GetLocalScale().x, display->zoomScale, 1e-4f);
        for (InputBar* bar : display->bars)
            EXPECT_LE(bar->active.size(), 1u);
        LookAtDrawnFrame("DiscoFinale");
    });
    play.When([&looked](ScriptedPlay&) { return looked; }, [](ScriptedPlay& p) { p.Stop(); },
              "five seconds into the finale");
    ASSERT_TRUE(play.Run());
    EXPECT_TRUE(looked);
}
