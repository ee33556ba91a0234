#include "engine/TimeSystem.h"

#include "engine/DebugSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

namespace
{
TimeSystem* instance = nullptr;
float fixedFrameTime = 0.0f;
TimeSystem::Clock clockOverride = nullptr;

constexpr double minimumFrameTime = 0.016666666666666666;
// The first nanosecond count at which the frame time reaches 1/60 s.
constexpr std::int64_t minimumFrameNanoseconds = 16'666'667;
// A sleeping thread wakes a little late: tens of microseconds on a quiet
// machine, but on a busy one the woken thread may wait for a processor for
// up to a scheduler tick (4 ms at 250 Hz), about one wake in a hundred, and a
// longer spin after the wake does not help: the spinning thread is as likely
// to be put aside. So the cap sleeps in short pieces until the last half
// millisecond is left and spins on the clock only for that: the frame ends
// within a clock reading of 1/60 s whenever the last wake comes on time, and
// the waiting thread holds a processor for about half a millisecond a frame
// (the busy loop this replaced held it for the whole wait; on a machine whose
// every processor is busy that loop was put aside more often than a thread
// that sleeps).
constexpr std::int64_t sleepPieceNanoseconds = 1'000'000;
constexpr std::int64_t spinNanoseconds = 500'000;

std::tm ReadLocalTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm broken = {};
    localtime_r(&now, &broken);
    return broken;
}
}

TimeSystem::TimeSystem()
{
    if (instance != nullptr)
        DebugSystem::ThrowError("TimeSystem instantiated multiple times");
    instance = this;
    Time::localTime = ReadLocalTime();
    lastFrameTime = ReadClock();
    Time::currentTime = lastFrameTime;
}

TimeSystem::~TimeSystem()
{
    if (instance == this)
        instance = nullptr;
}

void TimeSystem::ResetState() { Time::state = {}; }

TimeSystem* TimeSystem::Get() { return instance; }

std::string TimeSystem::GetName() { return ClassNameFromFunction("TimeSystem::GetName"); }

void TimeSystem::EarlyUpdate()
{
    if (fixedFrameTime > 0.0f)
    {
        Time::currentTime = ReadClock();
        Time::frameTime = fixedFrameTime;
        Time::scaledFrameTime = Time::timeScale * Time::frameTime;
    }
    else
    {
        // The time scale is read at every pass, so a change made during the
        // previous frame applies to the whole of this one. A clock put in by
        // a test does not move while the thread sleeps: with it the cap only
        // spins, as many readings as before.
        for (;;)
        {
            Time::currentTime = ReadClock();
            Time::frameTime = static_cast<float>(Time::currentTime - lastFrameTime) / 1000000.0f / 1000.0f;
            Time::scaledFrameTime = Time::timeScale * Time::frameTime;
            if (static_cast<double>(Time::frameTime) >= minimumFrameTime)
                break;
            const std::int64_t left = lastFrameTime + minimumFrameNanoseconds - Time::currentTime;
            if (clockOverride == nullptr && left > spinNanoseconds)
                // The scheduler wakes the thread a little late: the last
                // stretch is spun.
                std::this_thread::sleep_for(
                    std::chrono::nanoseconds(std::min(left - spinNanoseconds, sleepPieceNanoseconds)));
        }
    }
    Time::localTime = ReadLocalTime();
    Time::totalScaledTime += static_cast<double>(Time::scaledFrameTime);
    Time::framesPerSecond = std::ceil(1.0 / static_cast<double>(Time::frameTime));
    lastFrameTime = Time::currentTime;
}

std::string TimeSystem::GetTimestamp()
{
    return FormatTimestamp(instance != nullptr ? Time::localTime : ReadLocalTime());
}

std::string TimeSystem::FormatTimestamp(const std::tm& time)
{
    return std::to_string(time.tm_year + 1900) + "-" + PadToTwoDigits(std::to_string(time.tm_mon + 1)) + "-" +
           PadToTwoDigits(std::to_string(time.tm_mday)) + " " + PadToTwoDigits(std::to_string(time.tm_hour)) + "-" +
           PadToTwoDigits(std::to_string(time.tm_min)) + "-" + PadToTwoDigits(std::to_string(time.tm_sec));
}

void TimeSystem::SetFixedFrameTime(float seconds) { fixedFrameTime = seconds > 0.0f ? seconds : 0.0f; }

float TimeSystem::FixedFrameTime() { return fixedFrameTime; }

void TimeSystem::SetClock(Clock clock) { clockOverride = clock; }

std::int64_t TimeSystem::ReadClock()
{
    if (clockOverride != nullptr)
        return clockOverride();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
