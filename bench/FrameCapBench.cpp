// The 60 Hz frame cap on the real clock: each iteration is 120 frames whose
// own work takes range(0) microseconds (a busy stretch, as a light screen's
// update and draw would), then the cap. It reports the frame times (median,
// 99th percentile and the slowest, in microseconds; 16,667 is exact), how far
// the slowest frame lies past 1/60 s, and how much of the time the waiting
// thread held a processor (cpu share: 1.0 is a whole core).
#include "engine/TimeSystem.h"

#include "support/BusyWork.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace
{
using BusyWork::ThreadCpuSeconds;
using BusyWork::Work;
}

static void BM_FrameCap60Hz(benchmark::State& state)
{
    constexpr int frames = 120;
    const std::chrono::microseconds work(state.range(0));
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(frames) * 8);
    double cpu = 0.0;
    double wall = 0.0;
    TimeSystem::SetFixedFrameTime(0.0f);
    TimeSystem time;
    for (auto _ : state)
    {
        time.EarlyUpdate(); // starts the measured stretch at a frame's start
        const double cpuStart = ThreadCpuSeconds();
        const auto wallStart = std::chrono::steady_clock::now();
        for (int frame = 0; frame < frames; ++frame)
        {
            Work(work);
            time.EarlyUpdate();
            times.push_back(static_cast<double>(Time::frameTime) * 1e6);
        }
        cpu += ThreadCpuSeconds() - cpuStart;
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    }
    std::sort(times.begin(), times.end());
    const auto at = [&](double share) {
        return times[std::min(times.size() - 1, static_cast<std::size_t>(share * static_cast<double>(times.size())))];
    };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["slowest_us"] = times.back();
    state.counters["late_us"] = times.back() - 1e6 / 60.0;
    state.counters["cpu_share"] = wall > 0.0 ? cpu / wall : 0.0;
}
BENCHMARK(BM_FrameCap60Hz)->Arg(0)->Arg(8000)->Iterations(1)->Unit(benchmark::kMillisecond);
