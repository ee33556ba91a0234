#pragma once
#include "engine/System.h"

#include <cstdint>
#include <ctime>
#include <string>

// Program-wide time values, written by TimeSystem::EarlyUpdate and read
// directly by the rest of the program. They live in one struct, so
// TimeSystem::ResetState puts every one back at once; the names below are
// the program's way to them.
namespace Time
{
struct State
{
    float frameTime = 0.0f;       // raw seconds of the last frame
    float scaledFrameTime = 0.0f; // timeScale * frameTime
    float timeScale = 1.0f;       // 0 while paused
    double totalScaledTime = 0.0;
    double framesPerSecond = 0.0; // ceil(1 / frameTime)
    std::int64_t currentTime = 0; // nanoseconds of the monotonic clock, last reading
    std::tm localTime = {};       // wall clock of the current frame, local zone
};
inline State state;

inline float& frameTime = state.frameTime;
inline float& scaledFrameTime = state.scaledFrameTime;
inline float& timeScale = state.timeScale;
inline double& totalScaledTime = state.totalScaledTime;
inline double& framesPerSecond = state.framesPerSecond;
inline std::int64_t& currentTime = state.currentTime;
inline std::tm& localTime = state.localTime;
}

// The third engine service: caps the frame rate at 60 (sleeping in short
// pieces for most of the wait, spinning on the clock for its last half
// millisecond) and publishes the raw and scaled frame times.
class TimeSystem : public System
{
public:
    // A second instance is a fatal error.
    TimeSystem();
    ~TimeSystem() override;

    // Waits until at least 1/60 s has passed since the previous frame, then
    // publishes the frame's times. The first frame measures from construction.
    void EarlyUpdate() override;
    std::string GetName() override;

    static TimeSystem* Get();
    // The time values as a fresh process has them (Time::state = {}).
    static void ResetState();

    // The local time of the current frame as "YYYY-MM-DD HH-MM-SS". Without a
    // TimeSystem it reads the wall clock at the call.
    static std::string GetTimestamp();
    static std::string FormatTimestamp(const std::tm& time);

    // ---- Seams for tests and headless runs ----
    // Seconds every frame reports instead of measuring, with no wait; 0 turns
    // measuring back on.
    static void SetFixedFrameTime(float seconds);
    // The seconds set above; 0 while frames are measured.
    static float FixedFrameTime();
    // The monotonic clock in nanoseconds; null restores steady_clock.
    using Clock = std::int64_t (*)();
    static void SetClock(Clock clock);
    static std::int64_t ReadClock();

private:
    std::int64_t lastFrameTime = 0;
};
