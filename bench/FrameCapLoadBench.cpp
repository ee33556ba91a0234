// The 60 Hz frame cap on a busy machine, beside the busy loop it replaced:
// 300 frames of 2 ms of work each (a light screen), then the cap, with
// range(1) threads a processor of the benchmark's own spinning at the same
// time (0: only whatever else the machine runs). range(0) picks the cap:
// 0 the program's, which sleeps for most of the wait; 1 the busy loop, which
// reads the clock until 1/60 s has passed (the cap as it runs with a clock put
// in, which never sleeps). It reports how far frames run past 1/60 s (median,
// 90th and 99th percentile and the slowest, in microseconds; a frame is never
// shorter), and the share of a processor the waiting thread held (1.0 is a
// whole core). Run both caps in one process, one after the other, so they
// meet the same load:
//     ./build/bench/bench_FrameCapLoadBench --benchmark_repetitions=3
#include "engine/TimeSystem.h"

#include "support/BusyWork.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

namespace
{
using BusyWork::ThreadCpuSeconds;
using BusyWork::Work;

std::int64_t SteadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Threads that keep every processor busy until the object goes.
class Load
{
public:
    explicit Load(int threads)
    {
        for (int i = 0; i < threads; ++i)
            workers.emplace_back([this] {
                while (!stop.load(std::memory_order_relaxed))
                    Work(std::chrono::microseconds(100));
            });
    }
    ~Load()
    {
        stop = true;
        for (std::thread& worker : workers)
            worker.join();
    }

private:
    std::atomic<bool> stop{false};
    std::vector<std::thread> workers;
};
}

static void BM_FrameCapUnderLoad(benchmark::State& state)
{
    constexpr int frames = 300;
    const bool busyLoop = state.range(0) == 1;
    const Load load(static_cast<int>(state.range(1)) * static_cast<int>(std::thread::hardware_concurrency()));
    std::vector<double> late;
    late.reserve(frames);
    double cpu = 0.0;
    double wall = 0.0;
    TimeSystem::SetFixedFrameTime(0.0f);
    TimeSystem::SetClock(busyLoop ? &SteadyNanoseconds : nullptr);
    {
        TimeSystem time;
        for (auto _ : state)
        {
            time.EarlyUpdate(); // starts the measured stretch at a frame's start
            const auto wallStart = std::chrono::steady_clock::now();
            for (int frame = 0; frame < frames; ++frame)
            {
                Work(std::chrono::microseconds(2000));
                const double workCpu = ThreadCpuSeconds();
                time.EarlyUpdate();
                cpu += ThreadCpuSeconds() - workCpu;
                late.push_back(static_cast<double>(Time::frameTime) * 1e6 - 1e6 / 60.0);
            }
            wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count() -
                    static_cast<double>(frames) * 0.002;
        }
    }
    TimeSystem::SetClock(nullptr);
    std::sort(late.begin(), late.end());
    const auto at = [&](double share) {
        return late[std::min(late.size() - 1, static_cast<std::size_t>(share * static_cast<double>(late.size())))];
    };
    state.counters["late_median_us"] = at(0.5);
    state.counters["late_p90_us"] = at(0.9);
    state.counters["late_p99_us"] = at(0.99);
    state.counters["late_slowest_us"] = late.back();
    state.counters["wait_cpu_share"] = wall > 0.0 ? cpu / wall : 0.0;
}
BENCHMARK(BM_FrameCapUnderLoad)
    ->ArgNames({"busy_loop", "load_per_cpu"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 2})
    ->Args({1, 2})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
