#pragma once
#include "engine/System.h"

#include <cstdint>

// Program-wide time values, written by TimeSystem::EarlyUpdate and read
// directly by the rest of the program.
namespace Time
{
inline float frameTime = 0.0f;       // raw seconds of the last frame
inline float scaledFrameTime = 0.0f; // timeScale * frameTime
inline float timeScale = 1.0f;       // 0 while paused
inline double totalScaledTime = 0.0;
inline double framesPerSecond = 0.0;
}

class TimeSystem : public System
{
public:
    TimeSystem();
    ~TimeSystem() override;

    void EarlyUpdate() override;
    std::string GetName() override;
};
