// The dance-off's controller on the level's tree built in code: its script,
// the match, duel and finale rules, the lock-outs and the conclusion, with a
// seeded phase generator at 1/64 s. The whole game with pushed keys plays in
// DiscoPlayTest.
#include "DiscoSceneSupport.h"

#include <array>
#include <cmath>
#include <numeric>
#include <vector>

using namespace disco_scene;

namespace
{
namespace T = DancePhaseType;
namespace M = DanceInputMode;
namespace S = DanceSide;

// Adds nothing to the shared fixture; it gives these tests their own suite name.
class DiscoDanceoffTest : public DiscoTest
{
};

TEST_F(DiscoDanceoffTest, TheScriptIsTwentyEightPhasesOfNinetyNineSeconds)
{
    const std::vector<DancePhase> phases = DiscoDanceoff::BuildPhases();
    ASSERT_EQ(phases.size(), 28u);
    // The sum starts from 0.0f so that it is carried in float, and the check below allows a
    // millisecond of rounding.
    const float total = std::accumulate(phases.begin(), phases.end(), 0.0f,
                                        [](float sum, const DancePhase& p) { return sum + p.seconds; });
    EXPECT_NEAR(total, 99.35f, 1e-3f);
    struct Row
    {
        int index, type, mode, who;
        std::size_t moves;
    };
    // A sample of the script's 28 entries. The respond phases 11 and 17 start with no moves,
    // because the duel fill before each one supplies them while the game runs.
    for (const Row& row : {Row{0, T::Pause, M::None, S::Nobody, 0}, Row{1, T::Intro, M::None, S::Nobody, 0},
                           Row{3, T::Generated, M::Match, S::Both, 3}, Row{5, T::Generated, M::Match, S::Both, 4},
                           Row{7, T::DuelFill, M::Record, S::Left, 5}, Row{10, T::DuelHide, M::None, S::Right, 0},
                           Row{11, T::DuelRespond, M::Match, S::Right, 0},
                           Row{13, T::DuelFill, M::Record, S::Right, 5},
                           Row{17, T::DuelRespond, M::Match, S::Left, 0}, Row{19, T::Generated, M::Match, S::Both, 5},
                           Row{21, T::Generated, M::Match, S::Both, 5}, Row{23, T::TallyScore, M::None, S::Nobody, 0},
                           Row{25, T::Finale, M::Finale, S::Both, 0}, Row{27, T::Conclude, M::None, S::Nobody, 0}})
    {
        SCOPED_TRACE(row.index);
        const DancePhase& phase = phases[static_cast<std::size_t>(row.index)];
        EXPECT_EQ(phase.type, row.type);
        EXPECT_EQ(phase.mode, row.mode);
        EXPECT_EQ(phase.who, row.who);
        EXPECT_EQ(phase.moves.size(), row.moves);
        // A fill phase holds five placeholders until the dancer enters moves, while generated
        // phases already hold real directions from 0 to 3. Phases without moves pass this loop
        // trivially.
        for (int move : phase.moves)
            EXPECT_TRUE(phase.type == T::DuelFill ? move == DancePhase::EmptySlot : move >= 0 && move <= 3);
    }
    // A number without a phase type gives an empty string, not null, which EXPECT_STREQ tells
    // apart.
    EXPECT_STREQ(DancePhase::TypeName(10), "");
    EXPECT_STREQ(DancePhase::TypeName(T::FinaleBuildup), "FINALE_BUILDUP");
}

TEST_F(DiscoDanceoffTest, TheGeneratorSeamKeepsTheDrawUniformAndRepeatable)
{
    // The generator is handed over by address, so it has to outlive the draws made from it. Two
    // engines with the same seed must give the same 50 moves.
    std::mt19937 first(99);
    DancePhase::UseGenerator(&first);
    const DancePhase a(T::Generated, M::Match, S::Both, 50, 1.0f);
    std::mt19937 second(99);
    DancePhase::UseGenerator(&second);
    const DancePhase b(T::Generated, M::Match, S::Both, 50, 1.0f);
    EXPECT_EQ(a.moves, b.moves);
    std::array<int, 4> counts{};
    for (int i = 0; i < 8000; ++i)
        ++counts[static_cast<std::size_t>(DancePhase::RandomMove())];
    // 8000 draws over four directions average 2000 each. The tolerance of 200 is about five
    // standard deviations, and the fixed seed makes the counts the same on every run.
    for (int count : counts)
        EXPECT_NEAR(count, 2000, 200);
    // The shipped source: fresh and system-seeded, still 0..3.
    DancePhase::UseGenerator(nullptr);
    for (int i = 0; i < 64; ++i)
    {
        const int move = DancePhase::RandomMove();
        EXPECT_TRUE(move >= 0 && move <= 3) << move;
    }
}

TEST_F(DiscoDanceoffTest, ACompletedSequenceScoresOnceAndBlocksTheDancer)
{
    DiscoDanceoff* game = Game();
    // Phase 3 is a three-move match for both dancers, so both slots must hold the same sequence.
    EnterPhase(game, 3);
    ASSERT_EQ(game->leftSlot.moves.size(), 3u);
    EXPECT_EQ(game->leftSlot.moves, game->rightSlot.moves);
    // The moves are copied first, so the loop does not depend on what a press does to the slot's
    // deque.
    for (int move : std::vector<int>(game->leftSlot.moves.begin(), game->leftSlot.moves.end()))
        Press(game, 0, Bit(move));
    EXPECT_EQ(game->scores[0], 1);
    EXPECT_EQ(game->scores[1], 0);
    EXPECT_TRUE(game->leftSlot.blocked);
    EXPECT_EQ(game->leftSlot.state, DancePhase::Completed);
    // Blocked with a zero timer marks a finished sequence. A wrong press also blocks but sets a
    // running timer, and only that block wears off within the phase.
    EXPECT_FLOAT_EQ(game->leftSlot.lockTimer, 0.0f);
    EXPECT_STREQ(game->scoreTexts[0]->GetText(), "1");
    EXPECT_EQ(game->dancers[0]->sprite->GetCurrentAnimationName(), "Win");
    // Blocked for the rest of the phase: no second point.
    Press(game, 0, Bit(game->leftSlot.moves[0]));
    // 64 frames are one second, twice the match lock-out, so a block that was only a timed lock
    // would have ended by now.
    Tick(64);
    EXPECT_TRUE(game->leftSlot.blocked);
    EXPECT_EQ(game->scores[0], 1);
}

TEST_F(DiscoDanceoffTest, AWrongOrDoublePressLocksHalfASecondAndKeepsTheCursor)
{
    DiscoDanceoff* game = Game();
    EnterPhase(game, 5);
    const int first = game->rightSlot.moves[0];
    Press(game, 1, Bit(first));
    ASSERT_EQ(game->rightSlot.cursor, 1);
    const int expected = game->rightSlot.moves[1];
    // Two directions in one frame, one of them the expected one, are wrong.
    Press(game, 1, static_cast<std::uint8_t>(Bit(expected) | Bit((expected + 1) % 4)));
    EXPECT_TRUE(game->rightSlot.blocked);
    EXPECT_FLOAT_EQ(game->rightSlot.lockTimer, 0.5f);
    EXPECT_EQ(game->rightSlot.cursor, 1);
    EXPECT_EQ(game->dancers[1]->sprite->GetCurrentAnimationName(), "DanceIdle");
    Press(game, 1, Bit(expected)); // ignored while locked
    EXPECT_EQ(game->rightSlot.cursor, 1);
    // Half a second is exactly 32 frames of 1/64 s. After 31 of them 0.015625 s is left, so the
    // slot must still be blocked.
    Tick(31);
    EXPECT_TRUE(game->rightSlot.blocked);
    Tick(1); // 32 frames of 1/64 s
    EXPECT_FALSE(game->rightSlot.blocked);
    Press(game, 1, Bit(expected));
    EXPECT_EQ(game->rightSlot.cursor, 2);
    // The cursor stands at two of four moves; points come from a whole sequence, not from single
    // presses.
    EXPECT_EQ(game->scores[1], 0);
}

TEST_F(DiscoDanceoffTest, PressesReachOnlyTheDancersThePhaseAddresses)
{
    DiscoDanceoff* game = Game();
    EnterPhase(game, 7); // the left dancer fills
    Press(game, 1, Bit(0));
    EXPECT_EQ(game->rightSlot.cursor, 0);
    // 0x30 sets bits 4 and 5 only, while the four directions use bits 0 to 3.
    Press(game, 0, 0x30); // action buttons only: no direction
    EXPECT_EQ(game->leftSlot.cursor, 0);
    // The payload loses its action bits before the mode sees it.
    std::uint8_t payload = 0x34;
    Message message;
    message.type = MessageType::Input;
    message.payload = &payload;
    game->OnPlayer1Input(message);
    // The handler masks the caller's byte in place: 0x34 without 0x30 is 0x04. That is bit 2, so
    // direction 2 is recorded in the first slot.
    EXPECT_EQ(payload, 0x04);
    EXPECT_EQ(game->leftSlot.moves[0], 2);
    EnterPhase(game, 0); // nobody
    Press(game, 0, Bit(1));
    EXPECT_EQ(game->leftSlot.cursor, 0);
}

TEST_F(DiscoDanceoffTest, ADuelFillGivesTheMovesEnteredOrFiveRandomOnes)
{
    DiscoDanceoff* game = Game();
    // The left dancer enters two, the second as a double press: the lowest
    // bit (Up before Down before Left before Right) is recorded.
    EnterPhase(game, 7);
    // Right is move 3. The double press sets bits 1 and 2, and the lower one wins, so the recorded
    // sequence is 3, 1. Unlike in a match, two directions at once are not an error here.
    Press(game, 0, Bit(3));
    Press(game, 0, static_cast<std::uint8_t>(Bit(1) | Bit(2)));
    EXPECT_EQ(game->scores[0], 0);
    // Half a frame is left, so the next tick ends the phase by the normal route, which is where
    // the entered moves are passed on.
    game->phaseTimer = dt / 2.0f;
    Tick();
    ASSERT_EQ(game->phaseIndex, 8);
    // The phases up to the response at 11 all receive the sequence. The three unused placeholders
    // are dropped, so the other dancer has two moves to answer, not five.
    for (int next = 8; next <= 11; ++next)
        EXPECT_EQ(game->phases[static_cast<std::size_t>(next)].moves, (std::deque<int>{3, 1})) << next;
    EXPECT_EQ(game->leftSlot.moves, (std::deque<int>{3, 1}));
    // The right dancer enters nothing: five random moves.
    EnterPhase(game, 13);
    game->phaseTimer = dt / 2.0f;
    Tick();
    ASSERT_EQ(game->phaseIndex, 14);
    // Phase 17 is the left dancer's response to this fill. The random moves are drawn once and
    // shared, so phase 14 must hold the same five.
    const std::deque<int>& moves = game->phases[17].moves;
    ASSERT_EQ(moves.size(), 5u);
    for (int move : moves)
        EXPECT_TRUE(move >= 0 && move <= 3);
    EXPECT_EQ(game->phases[14].moves, moves);
    // The respond phase scores for the other dancer.
    EnterPhase(game, 17);
    for (int move : std::vector<int>(moves.begin(), moves.end()))
        Press(game, 0, Bit(move));
    EXPECT_EQ(game->scores[0], 1);
}

TEST_F(DiscoDanceoffTest, TheFinaleSpeedsUpFromPointEightAndWantsTheOldestArrow)
{
    DiscoDanceoff* game = Game();
    // The interval is static and shrinks during the finale. The second run shows that entering the
    // phase sets it back to 0.8.
    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE(run);
        EnterPhase(game, 25);
        EXPECT_FLOAT_EQ(DiscoDanceoff::finaleInterval, 0.8f);
        std::vector<int> arrivals;
        // The fourth move is due at about frame 192, so 200 frames are enough, and the limit keeps
        // a finale that adds no moves from looping forever.
        for (int frame = 1; frame <= 200 && arrivals.size() < 4; ++frame)
        {
            const std::size_t before = game->leftSlot.moves.size();
            Tick();
            if (game->leftSlot.moves.size() > before)
                arrivals.push_back(frame);
        }
        ASSERT_EQ(arrivals.size(), 4u);
        // Each move comes the first frame past the interval: 0.8, 0.76, 0.722.
        EXPECT_EQ(arrivals[0], 52);
        // Each interval is 0.95 of the one before: 0.76 s is 48.64 frames, giving 49, and 0.722 s
        // is 46.2, giving 47. The time past an interval is not carried over; otherwise the second
        // move would come on frame 100, a gap of 48.
        EXPECT_EQ(arrivals[1] - arrivals[0], 49);
        EXPECT_EQ(arrivals[2] - arrivals[1], 47);
        EXPECT_EQ(game->leftSlot.moves.size(), 4u);
        EXPECT_EQ(game->rightSlot.moves.size(), 4u);
        // At most one arrow on a bar, and it is the oldest move.
        InputBar* bar = game->display->bars[0];
        ASSERT_EQ(bar->active.size(), 1u);
        EXPECT_EQ(bar->active[0]->direction, game->leftSlot.moves[0]);
        // Scores are compared with the value before the press, so the check holds whatever the
        // earlier run scored.
        const int scoreBefore = game->scores[0];
        const int oldest = game->leftSlot.moves[0];
        const int second = game->leftSlot.moves[1];
        // A right press scores at once and removes the front of the queue, so the second oldest
        // move becomes the one wanted. In a match the cursor advances instead.
        Press(game, 0, Bit(oldest));
        EXPECT_EQ(game->scores[0], scoreBefore + 1);
        EXPECT_EQ(game->leftSlot.moves.size(), 3u);
        EXPECT_EQ(game->leftSlot.moves[0], second);
        // A wrong arrow locks out for 0.3 s.
        Press(game, 0, static_cast<std::uint8_t>(Bit((second + 1) % 4)));
        EXPECT_TRUE(game->leftSlot.blocked);
        EXPECT_FLOAT_EQ(game->leftSlot.lockTimer, 0.3f);
        EXPECT_EQ(game->leftSlot.moves.size(), 3u);
        // The left queue still holds three moves and a lock, and the right one four moves. The
        // phase is ended and both slots emptied so that the second run starts clean.
        game->EndPhase();
        game->leftSlot.Reset();
        game->rightSlot.Reset();
    }
}

TEST_F(DiscoDanceoffTest, TheRockBarIsEvenBeforeAnyPointAndNeverCollapses)
{
    DiscoDanceoff* game = Game();
    EnterPhase(game, 25);
    DiscoDisplay* display = game->display;
    GameObject* overlay = display->rockOverlay;
    ASSERT_NE(overlay, nullptr);
    // With no points on either side the share has no meaningful value, so the bar stands at one
    // half. The particle range follows as 25 * 0.5 + 20 = 32.5.
    EXPECT_FLOAT_EQ(overlay->transform.GetLocalScale().x, 0.5f);
    EXPECT_FLOAT_EQ(display->rockParticles[0]->emissionDirectionRange_, 32.5f);
    // The two ends and NaN, which is what 0 / 0 gives, must all leave a finite width above zero.
    for (float r : {0.0f, 1.0f, std::nanf("")})
    {
        display->SetRockBarRatio(r);
        const float x = overlay->transform.GetLocalScale().x;
        EXPECT_TRUE(std::isfinite(x) && x > 0.0f) << r;
        EXPECT_TRUE(std::isfinite(display->rockParticles[1]->emissionDirectionRange_)) << r;
    }
    display->SetRockBarRatio(0.25f);
    // For an overlay as wide as the bar, a quarter-width piece centred at -0.75 half widths starts
    // exactly at the bar's left end. The particle range below comes to 26.25.
    EXPECT_FLOAT_EQ(overlay->transform.GetLocalPosition().x, -0.75f * display->rockBar->halfWidth);
    EXPECT_FLOAT_EQ(display->rockParticles[0]->emissionDirectionRange_, 25.0f * 0.25f + 20.0f);
}

TEST_F(DiscoDanceoffTest, TheConclusionRecordsTheResultOnceAfterTwoSeconds)
{
    struct Case
    {
        int left, right, result;
        const char* line;
    };
    for (const Case& c : {Case{3, 1, 0, "The boy on the left is our new diva!"},
                          Case{1, 3, 1, "The man on the right remains our champion!"},
                          Case{2, 2, 2, "Looks like we're all winners today!"}})
    {
        SCOPED_TRACE(c.result);
        // Results are counted across scenes, so each case has to start from zero for the counts
        // below to hold.
        ResetPlaythrough();
        DiscoDanceoff* game = Game();
        // Set before the phase is entered, so the conclusion sees this case's scores. Results are
        // coded 0 for left, 1 for right and 2 for a draw.
        game->scores = {c.left, c.right};
        EnterPhase(game, 27);
        // 127 frames are 1.984 s, just short of the two seconds. Two more frames reach 2.016 s, so
        // the check does not depend on whether the result comes at the limit or just past it.
        Tick(64 * 2 - 1);
        EXPECT_EQ(GameResultCount, 0);
        Tick(2);
        ASSERT_EQ(GameResultCount, 1);
        EXPECT_EQ(GameResults[0].MiniGameId, MiniGameId::ZaredErazezor);
        EXPECT_EQ(GameResults[0].result, c.result);
        EXPECT_TRUE(game->concluded);
        EXPECT_STREQ(game->display->announcerText->GetText(), c.line);
        Tick(32);
        EXPECT_EQ(GameResultCount, 1);
        // The next case needs an unconcluded game, so it gets a new scene and fetches its own
        // pointer at the top of the loop.
        NewScene();
    }
}

TEST_F(DiscoDanceoffTest, TheIntroSaysEachLineOnceAndWakesTheCrowdAtSevenSeconds)
{
    DiscoDanceoff* game = Game();
    EXPECT_FALSE(game->crowd->IsActive());
    EnterPhase(game, 1);
    Tick();
    EXPECT_STREQ(game->display->announcerText->GetText(), "Ladies and gentlemen, welcome to the show!");
    // Together with the first tick this makes 193 frames, 3.016 s. The 256 frames that follow
    // bring it to 7.016 s, just past the last cue.
    Tick(64 * 3);
    EXPECT_STREQ(game->display->announcerText->GetText(), "Boy, do we have a treat for you tonight.");
    Tick(64 * 4);
    EXPECT_STREQ(game->display->announcerText->GetText(), "Are you ready? Here we go...");
    EXPECT_TRUE(game->crowd->IsActive());
    // The clock stops at 7 s; the line is not said again.
    const float timer = game->display->announcerTimer;
    Tick(16);
    EXPECT_FLOAT_EQ(game->phaseClock, 7.0f);
    EXPECT_LT(game->display->announcerTimer, timer);
}

TEST_F(DiscoDanceoffTest, RunningPastTheLastPhaseStopsTheController)
{
    DiscoDanceoff* game = Game();
    // 27 is the last index of the 28 phases. The fields are set directly and the operation is
    // cleared, so the tick only runs out the timer and does no conclusion work.
    game->phaseIndex = 27;
    game->phaseOperation = nullptr;
    game->phaseTimer = dt / 2.0f;
    // Capturing starts before the tick that prints the message, and has to be closed by
    // GetCapturedStdout before the text can be checked.
    testing::internal::CaptureStdout();
    Tick();
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("Disco has run out of phases"), std::string::npos);
    EXPECT_FALSE(game->IsActive());
}
} // namespace
