#include "engine/TimeSystem.h"

#include "engine/DebugSystem.h"

#include <chrono>
#include <cmath>

namespace
{
TimeSystem* instance = nullptr;
float fixedFrameTime = 0.0f;
TimeSystem::Clock clockOverride = nullptr;

constexpr double minimumFrameTime = 0.016666666666666666;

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
        // A busy loop on purpose: the cap is the engine's own and never sleeps.
        // The time scale is read at every pass, so a change made during the
        // previous frame applies to the whole of this one.
        do
        {
            Time::currentTime = ReadClock();
            Time::frameTime = static_cast<float>(Time::currentTime - lastFrameTime) / 1000000.0f / 1000.0f;
            Time::scaledFrameTime = Time::timeScale * Time::frameTime;
        } while (static_cast<double>(Time::frameTime) < minimumFrameTime);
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

void TimeSystem::SetClock(Clock clock) { clockOverride = clock; }

std::int64_t TimeSystem::ReadClock()
{
    if (clockOverride != nullptr)
        return clockOverride();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
