/*
 * Drives a TimedSequence by hand, frame by frame, and checks when its queued steps run. Stage owns
 * the sequence and supplies the steps, which record themselves in log, and the conditions that
 * gate them. Frame writes both global clocks and then updates the sequence once, so a test
 * controls time through the dt it passes. A step's delay is counted after the step has run and
 * holds back the one behind it, so a sequence is not empty until its last delay is over.
 */
#include "engine/TimedSequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct Stage
{
    Stage() : sequence(this) {}
    void One() { log.push_back("one"); }
    void Two() { log.push_back("two"); }
    void Three() { log.push_back("three"); }
    void AppendFour()
    {
        log.push_back("append");
        sequence.AddStep(&Stage::Four, 0.0f);
    }
    void Four() { log.push_back("four"); }
    // A condition that ends the sequence it gates, optionally starting anew.
    bool ClearAndPass()
    {
        sequence.Clear();
        if (restartWith != nullptr)
            sequence.AddStep(restartWith, 0.0f);
        return true;
    }
    bool Ready()
    {
        ++asked;
        return ready;
    }

    TimedSequence<Stage> sequence;
    std::vector<std::string> log;
    bool ready = false;
    int asked = 0;
    void (Stage::*restartWith)() = nullptr;
};

// One frame of dt seconds in both clocks, the scaled one times scale.
void Frame(Stage& stage, float dt, float scale = 1.0f)
{
    Time::frameTime = dt;
    Time::scaledFrameTime = dt * scale;
    stage.sequence.Update();
}

using Log = std::vector<std::string>;
} // namespace

TEST(TimedSequence, EachStepRunsWhenThePreviousDelayHasRunOut)
{
    Stage stage;
    stage.sequence.AddStep(&Stage::One, 0.5f);
    stage.sequence.AddStep(&Stage::Two, 0.25f);
    stage.sequence.AddStep(&Stage::Three, 0.25f);
    Frame(stage, 0.1f);
    EXPECT_EQ(stage.log, Log{"one"});
    for (int i = 0; i < 4; ++i)
        Frame(stage, 0.1f);
    EXPECT_EQ(stage.log, Log{"one"}); // 0.4 of 0.5 counted
    // 0.4 + 0.125 is clearly past 0.5; another 0.1 would land right on the limit and leave the
    // result to rounding.
    Frame(stage, 0.125f);
    EXPECT_EQ(stage.log, (Log{"one", "two"}));
    Frame(stage, 0.25f);
    EXPECT_EQ(stage.log, (Log{"one", "two", "three"}));
    // Every step has run, but Three's own 0.25 has yet to pass.
    EXPECT_FALSE(stage.sequence.IsEmpty());
    Frame(stage, 0.25f);
    EXPECT_TRUE(stage.sequence.IsEmpty());
}

TEST(TimedSequence, FrozenTimeStopsOnlyStepsBehindAPositiveDelay)
{
    struct Case
    {
        bool raw;
        Log expected;
    };
    // Two only waits behind a delay of 0. Three waits behind 0.1, which never shrinks at scale 0,
    // while raw time covers it in two frames of 0.05.
    const Case cases[] = {{false, {"one", "two"}}, {true, {"one", "two", "three"}}};
    for (const Case& c : cases)
    {
        Stage stage;
        stage.sequence.useRawTime = c.raw;
        stage.sequence.AddStep(&Stage::One, 0.0f);
        stage.sequence.AddStep(&Stage::Two, 0.1f);
        stage.sequence.AddStep(&Stage::Three, 0.0f);
        for (int i = 0; i < 5; ++i)
            Frame(stage, 0.05f, 0.0f);
        EXPECT_EQ(stage.log, c.expected);
    }
}

TEST(TimedSequence, AFalseConditionHoldsTheStepWithoutRerunningIt)
{
    Stage stage;
    stage.sequence.AddConditionalStep(&Stage::One, &Stage::Ready, 0.1f);
    stage.sequence.AddStep(&Stage::Two, 0.0f);
    for (int i = 0; i < 6; ++i)
        Frame(stage, 0.1f);
    EXPECT_EQ(stage.log, Log{"one"});
    // The first frame runs One; the other five each find its 0.1 over and ask again.
    EXPECT_EQ(stage.asked, 5);
    stage.ready = true;
    Frame(stage, 0.1f);
    EXPECT_EQ(stage.log, (Log{"one", "two"}));
}

TEST(TimedSequence, NullStepsClearAndStepsAddedByAStep)
{
    Stage stage;
    // A null step is dropped together with its delay.
    stage.sequence.AddStep(nullptr, 1.0f);
    EXPECT_TRUE(stage.sequence.IsEmpty());

    stage.sequence.AddStep(&Stage::One, 5.0f);
    Frame(stage, 0.1f);
    // This also discards One's 5 seconds, so Two runs even in a frame of no length.
    stage.sequence.Clear();
    stage.sequence.AddStep(&Stage::Two, 0.0f);
    Frame(stage, 0.0f);
    EXPECT_EQ(stage.log, (Log{"one", "two"}));

    stage.sequence.AddStep(&Stage::AppendFour, 0.0f);
    // Queued before AppendFour runs, so Four lands behind Three.
    stage.sequence.AddStep(&Stage::Three, 0.0f);
    for (int i = 0; i < 4; ++i)
        Frame(stage, 0.0f);
    EXPECT_EQ(stage.log, (Log{"one", "two", "append", "three", "four"}));
}

TEST(TimedSequence, AConditionThatClearsItsSequenceEndsItCleanly)
{
    // Cleared alone, and cleared with a new sequence started: the new first
    // step runs at the next update, as after any other Clear.
    for (void (Stage::*restart)() : {static_cast<void (Stage::*)()>(nullptr), &Stage::Three})
    {
        Stage stage;
        stage.restartWith = restart;
        stage.sequence.AddConditionalStep(&Stage::One, &Stage::ClearAndPass, 0.0f);
        stage.sequence.AddStep(&Stage::Two, 0.0f);
        // The first frame runs One. The second asks the condition, which empties the queue in the
        // middle of Update, and Two goes with it.
        Frame(stage, 0.1f);
        Frame(stage, 0.1f);
        EXPECT_EQ(stage.log, Log{"one"});
        EXPECT_EQ(stage.sequence.IsEmpty(), restart == nullptr);
        Frame(stage, 0.1f);
        Frame(stage, 0.1f);
        EXPECT_EQ(stage.log, restart == nullptr ? Log{"one"} : (Log{"one", "three"}));
        EXPECT_TRUE(stage.sequence.IsEmpty());
    }
}
