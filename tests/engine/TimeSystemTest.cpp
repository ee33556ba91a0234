/*
 * Checks frame timing, mostly against a fake clock that moves itself forward at each reading, and
 * then the fixed frame time, the real clock and the timestamp format. EarlyUpdate publishes its
 * results in the static fields of Time, which the tests read back. Clock, fixed frame time and
 * scale outlive a TimeSystem, so the fixture puts them back after each test.
 */
#include "engine/DebugExcept.h"
#include "engine/TimeSystem.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{
std::int64_t fakeNow = 0;
std::int64_t fakeStep = 0;

// Advances by a fixed step at every reading, as a real clock does while the
// frame cap spins on it.
std::int64_t SteppingClock()
{
    // Moves on before returning, so no two readings are equal and a loop that waits on the clock
    // comes to an end.
    fakeNow += fakeStep;
    return fakeNow;
}

class TimeSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        fakeNow = 1'000'000'000;
        Time::timeScale = 1.0f;
        Time::totalScaledTime = 0.0;
    }
    void TearDown() override
    {
        // Null gives the real clock back and 0 switches the fixed frame time off; the real-clock
        // test depends on both.
        TimeSystem::SetClock(nullptr);
        TimeSystem::SetFixedFrameTime(0.0f);
        Time::timeScale = 1.0f;
    }
};
} // namespace

TEST_F(TimeSystemTest, WaitsForASixtiethAndReportsTheMeasuredFrame)
{
    struct Case
    {
        std::int64_t stepNanoseconds;
        float scale;
        float frameTime;
        double framesPerSecond;
    };
    // At 6.25 ms a step, two readings make 12.5 ms, short of 16.67, and the third makes 18.75. The
    // rate is rounded up to a whole number: 1/0.01875 is 53.3 and gives 54, 1/0.017 is 58.8 and
    // gives 59.
    const Case cases[] = {
        {6'250'000, 1.0f, 0.01875f, 54.0},  // three readings: the first at or past 1/60 ends the wait
        {100'000'000, 1.0f, 0.1f, 10.0},    // a long frame passes after one reading
        {1'000'000, 0.0f, 0.017f, 59.0},    // frozen: the raw time still runs
        {31'250'000, 0.5f, 0.03125f, 32.0},
    };
    for (const Case& c : cases)
    {
        fakeStep = c.stepNanoseconds;
        // Set before the TimeSystem is built, so that the first frame is measured from a fake
        // reading and not from a real one.
        TimeSystem::SetClock(SteppingClock);
        Time::totalScaledTime = 0.0;
        TimeSystem time;
        Time::timeScale = c.scale;
        time.EarlyUpdate();
        EXPECT_NEAR(Time::frameTime, c.frameTime, 1e-6f);
        EXPECT_FLOAT_EQ(Time::scaledFrameTime, c.scale * Time::frameTime);
        EXPECT_EQ(Time::framesPerSecond, c.framesPerSecond);
        time.EarlyUpdate();
        // Two equal frames add up in scaled time; with a scale of 0 the total stays at 0.
        EXPECT_NEAR(Time::totalScaledTime, 2.0 * c.scale * c.frameTime, 1e-6);
        // The stored time is the last reading taken; one more reading after the wait would have
        // moved fakeNow past it.
        EXPECT_EQ(Time::currentTime, fakeNow);
    }
}

TEST_F(TimeSystemTest, AFixedFrameTimeReportsWithoutWaiting)
{
    TimeSystem::SetFixedFrameTime(0.25f);
    TimeSystem time;
    Time::timeScale = 0.0f;
    time.EarlyUpdate();
    EXPECT_EQ(Time::frameTime, 0.25f);
    // The scale stops only the scaled time; the raw frame time and the rate of 1/0.25 stay as they
    // are.
    EXPECT_EQ(Time::scaledFrameTime, 0.0f);
    EXPECT_EQ(Time::framesPerSecond, 4.0);
}

TEST_F(TimeSystemTest, TheRealClockNeverEndsAFrameEarly)
{
    TimeSystem time;
    for (int frame = 0; frame < 3; ++frame)
    {
        time.EarlyUpdate();
        // The bound is 1/60 as a double, so the reported float may not fall below it even by
        // rounding.
        EXPECT_GE(static_cast<double>(Time::frameTime), 0.016666666666666666);
        EXPECT_LE(Time::framesPerSecond, 60.0);
    }
}

TEST_F(TimeSystemTest, ASecondInstanceIsFatal)
{
    TimeSystem first;
    try
    {
        TimeSystem second;
        FAIL() << "a second TimeSystem was built";
    }
    catch (const DebugExcept& e)
    {
        const std::string text = "Error: TimeSystem instantiated multiple times";
        EXPECT_EQ(std::string(e.what()), text + std::string(100 - text.size(), ' '));
    }
    // The failed second construction must not unseat or clear the first.
    EXPECT_EQ(TimeSystem::Get(), &first);
}

TEST(TimeSystemTimestamp, EveryFieldButTheYearHasTwoDigits)
{
    struct Case
    {
        int year, month, day, hour, minute, second;
        const char* text;
    };
    const Case cases[] = {
        {2026, 3, 7, 9, 5, 2, "2026-03-07 09-05-02"},
        {1999, 12, 31, 23, 59, 59, "1999-12-31 23-59-59"},
        {2030, 1, 1, 0, 0, 0, "2030-01-01 00-00-00"},
    };
    for (const Case& c : cases)
    {
        std::tm time = {};
        // std::tm counts years from 1900 and months from 0, so March 2026 is stored as 126 and 2.
        time.tm_year = c.year - 1900;
        time.tm_mon = c.month - 1;
        time.tm_mday = c.day;
        time.tm_hour = c.hour;
        time.tm_min = c.minute;
        time.tm_sec = c.second;
        EXPECT_EQ(TimeSystem::FormatTimestamp(time), c.text);
    }
}
