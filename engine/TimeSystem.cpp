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
// A sleeping thread wakes a little late (the scheduler's slack, more on a
// busy machine), so the cap sleeps only until this much and the lateness its
// recent sleeps woke with is left, and spins on the clock for the rest: the
// frame still ends within a clock reading of 1/60 s. The spin never grows past
// the largest share, so most of the wait is still slept on a loaded machine.
constexpr std::int64_t spinNanoseconds = 1'000'000;
constexpr std::int64_t largestSpinNanoseconds = 4'000'000;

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
            const std::int64_t spin = std::min(spinNanoseconds + wakeLateness, largestSpinNanoseconds);
            if (clockOverride == nullptr && left > spin)
                Sleep(left - spin);
        }
    }
    Time::localTime = ReadLocalTime();
    Time::totalScaledTime += static_cast<double>(Time::scaledFrameTime);
    Time::framesPerSecond = std::ceil(1.0 / static_cast<double>(Time::frameTime));
    lastFrameTime = Time::currentTime;
}

void TimeSystem::Sleep(std::int64_t nanoseconds)
{
    const std::int64_t before = ReadClock();
    std::this_thread::sleep_for(std::chrono::nanoseconds(nanoseconds));
    const std::int64_t late = std::max<std::int64_t>(ReadClock() - before - nanoseconds, 0);
    // A late wake counts at once; the estimate comes back down slowly, so one
    // quiet frame on a busy machine does not cut the spin short.
    wakeLateness = late > wakeLateness ? late : wakeLateness - (wakeLateness - late) / 16;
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
