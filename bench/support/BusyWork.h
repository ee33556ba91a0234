#pragma once
// What the frame-cap benchmarks share: the processor time of the calling
// thread, and a stretch of a frame's work done as a spin on the clock.
#include <chrono>
#include <ctime>

namespace BusyWork
{
inline double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

inline void Work(std::chrono::microseconds length)
{
    const auto until = std::chrono::steady_clock::now() + length;
    while (std::chrono::steady_clock::now() < until)
    {
    }
}
} // namespace BusyWork
