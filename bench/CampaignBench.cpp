// The whole run as the campaign test plays it (campaign/CampaignRun.h): the
// splash, the lobby, the six games of a campaign with their comics,
// instruction pages, victory screens and elevator, "Main Menu", a quick play
// of two games and the quit, with pushed input only at a fixed 1/64 s and no
// frame wait, on the shipped Data/. Run from the repository root, with
// LP_NUM_THREADS=4 for the software rasteriser's four threads.
// - Campaign/every_frame_drawn:0 draws as the run does: the first frames of
//   every level (and the elevator's choice) are rasterised and read back,
//   the rest is not. It plays two campaigns in the process, for the memory.
// - Campaign/every_frame_drawn:1 rasterises every frame (a player's frame
//   rate); one campaign.
// Counters, from the first campaign: frames, fps (frames over the wall time
// of the frame loop; run_s is the whole run with start-up and shutdown),
// startup_ms (the run's start until its first frame starts), for each level
// label <label>_slowest_ms (its slowest frame that is not a switch, over
// every visit), and switch_<label>_ms (the frame on which the run switched to
// the level: the loading picture, the load and the level's first frame; the
// slowest of its visits). A frame is timed from the run's hook at its start
// (after the bots have chosen their keys) to the one at its end (after every
// service's late phase, with the rasteriser finished); its swap is outside.
// Memory after each campaign: resident_MB_1 and _2 as the run left the
// process, resident_trimmed_MB_1 and _2 once malloc has given its free pages
// back (what it keeps of a campaign's freed memory is most of the resident
// size), heap_MB_1 and _2 (malloc's blocks in use), and the differences,
// *_growth_MB; peak_resident_MB is the high-water mark. Tables of every
// level, every switch (with the heap in use after it) and the memory go to
// standard output.
#include "campaign/CampaignRun.h"
#include "harness/ScriptedPlay.h"
#include "support/GameBench.h"

#include "graphics/GraphicsSystem.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using GameBench::Clock;
using GameBench::Milliseconds;

namespace
{
struct Switch
{
    int frame = 0;
    std::string label;
    double ms = 0.0;
    double heapMegabytes = 0.0; // in use at the switch's end
};

// Every frame of one campaign, timed through the run's own hooks.
struct CampaignTimes
{
    bool everyFrameDrawn = false;

    Clock::time_point runStart{};
    Clock::time_point loopStart{};
    Clock::time_point loopEnd{};
    Clock::time_point runEnd{};
    int lastFrame = 0;
    std::vector<std::string> labels; // in the order the run met them
    std::map<std::string, double> slowest;
    std::map<std::string, int> framesIn;
    std::vector<Switch> switches;
    Clock::time_point frameStart{};
    std::string previous; // the level the frame before ended in

    campaign::RunHooks Hooks()
    {
        campaign::RunHooks hooks;
        hooks.frameStart = [this](ScriptedPlay&) {
            frameStart = Clock::now();
            if (loopStart == Clock::time_point{})
                loopStart = frameStart;
            if (everyFrameDrawn)
                GraphicsSystem::SetRasterising(true);
        };
        hooks.frameEnd = [this](ScriptedPlay& p) {
            // The offscreen window's swap returns before the rasteriser has
            // finished the frame; the frame waits for it here.
            glFinish();
            loopEnd = Clock::now();
            End(p, Milliseconds(frameStart, loopEnd));
        };
        return hooks;
    }

    // A frame, by the level it ended in.
    void End(ScriptedPlay& p, double ms)
    {
        const std::string label = p.LevelLabel();
        lastFrame = p.Frame();
        if (std::find(labels.begin(), labels.end(), label) == labels.end())
            labels.push_back(label);
        if (!previous.empty() && label != previous)
            switches.push_back({lastFrame, label, ms, GameBench::HeapInUseMegabytes()});
        else
        {
            slowest[label] = std::max(slowest[label], ms);
            ++framesIn[label];
        }
        previous = label;
    }

    double LoopSeconds() const { return GameBench::Seconds(loopStart, loopEnd); }

    void Report(benchmark::State& state) const
    {
        state.counters["frames"] = lastFrame;
        state.counters["fps"] = lastFrame / LoopSeconds();
        state.counters["run_s"] = GameBench::Seconds(runStart, runEnd);
        state.counters["startup_ms"] = Milliseconds(runStart, loopStart);
        for (const auto& [level, ms] : slowest)
            state.counters[level + "_slowest_ms"] = ms;
        std::map<std::string, double> slowestSwitch;
        for (const Switch& s : switches)
            slowestSwitch[s.label] = std::max(slowestSwitch[s.label], s.ms);
        for (const auto& [level, ms] : slowestSwitch)
            state.counters["switch_" + level + "_ms"] = ms;
    }

    void Print(const char* title) const
    {
        std::printf("\n%s: %d frames in %.2f s of frame loop, %.1f frames a second\n", title, lastFrame,
                    LoopSeconds(), lastFrame / LoopSeconds());
        std::printf("%-20s %8s %12s\n", "level", "frames", "slowest ms");
        for (const std::string& level : labels)
            std::printf("%-20s %8d %12.2f\n", level.c_str(), framesIn.count(level) ? framesIn.at(level) : 0,
                        slowest.count(level) ? slowest.at(level) : 0.0);
        std::printf("%-8s %-20s %12s %12s\n", "frame", "switch to", "ms", "heap MB");
        for (const Switch& s : switches)
            std::printf("%-8d %-20s %12.2f %12.2f\n", s.frame, s.label.c_str(), s.ms, s.heapMegabytes);
        std::fflush(stdout);
    }
};

// One campaign; false when it did not play to its plan (the campaign's own
// checks failed and said why).
bool PlayOneCampaign(CampaignTimes& times)
{
    campaign::CampaignRecord record;
    campaign::CampaignOutcome outcome;
    const bool failedBefore = ::testing::Test::HasFailure();
    return GameBench::Quietly([&] {
        times.runStart = Clock::now();
        campaign::PlayTheCampaign(record, outcome, times.Hooks());
        times.runEnd = Clock::now();
        return !failedBefore && !::testing::Test::HasFailure() && times.lastFrame > 0;
    });
}

// The memory a campaign left: as it left it, and with malloc's free pages
// given back.
struct AfterCampaign
{
    GameBench::Memory left;
    GameBench::Memory trimmed;
};

AfterCampaign MeasureAfterCampaign()
{
    AfterCampaign after;
    after.left = GameBench::MeasureMemory();
    GameBench::TrimHeap();
    after.trimmed = GameBench::MeasureMemory();
    return after;
}

void PrintMemory(const AfterCampaign& first, const AfterCampaign& second)
{
    std::printf("\n%-26s %12s %12s\n", "after each campaign, MB", "first", "second");
    const auto row = [](const char* what, double a, double b) { std::printf("%-26s %12.2f %12.2f\n", what, a, b); };
    row("resident", first.left.residentMegabytes, second.left.residentMegabytes);
    row("resident, heap trimmed", first.trimmed.residentMegabytes, second.trimmed.residentMegabytes);
    row("heap in use", first.left.heapInUseMegabytes, second.left.heapInUseMegabytes);
    row("heap free, kept", first.left.heapFreeMegabytes, second.left.heapFreeMegabytes);
    for (const auto& [kind, megabytes] : second.left.residentByKind)
    {
        const auto before = first.left.residentByKind.find(kind);
        row(("resident " + kind).c_str(), before != first.left.residentByKind.end() ? before->second : 0.0,
            megabytes);
    }
    std::fflush(stdout);
}
} // namespace

static void BM_Campaign(benchmark::State& state)
{
    const bool everyFrameDrawn = state.range(0) != 0;
    for (auto _ : state)
    {
        CampaignTimes first;
        first.everyFrameDrawn = everyFrameDrawn;
        if (!PlayOneCampaign(first))
        {
            state.SkipWithError("the campaign did not play to its plan");
            return;
        }
        const AfterCampaign afterFirst = MeasureAfterCampaign();
        first.Print(everyFrameDrawn ? "The campaign, every frame drawn" : "The campaign, drawn as the run draws");
        first.Report(state);
        state.counters["resident_MB_1"] = afterFirst.left.residentMegabytes;
        state.counters["resident_trimmed_MB_1"] = afterFirst.trimmed.residentMegabytes;
        state.counters["heap_MB_1"] = afterFirst.left.heapInUseMegabytes;
        state.counters["peak_resident_MB"] = afterFirst.left.peakResidentMegabytes;
        if (everyFrameDrawn)
            continue;
        // A second campaign in the same process: memory that grew with every
        // campaign would show here.
        CampaignTimes second;
        if (!PlayOneCampaign(second))
        {
            state.SkipWithError("the second campaign did not play to its plan");
            return;
        }
        const AfterCampaign afterSecond = MeasureAfterCampaign();
        PrintMemory(afterFirst, afterSecond);
        state.counters["fps_2"] = second.lastFrame / second.LoopSeconds();
        state.counters["resident_MB_2"] = afterSecond.left.residentMegabytes;
        state.counters["resident_trimmed_MB_2"] = afterSecond.trimmed.residentMegabytes;
        state.counters["heap_MB_2"] = afterSecond.left.heapInUseMegabytes;
        state.counters["resident_growth_MB"] = afterSecond.left.residentMegabytes - afterFirst.left.residentMegabytes;
        state.counters["resident_trimmed_growth_MB"] =
            afterSecond.trimmed.residentMegabytes - afterFirst.trimmed.residentMegabytes;
        state.counters["heap_growth_MB"] = afterSecond.left.heapInUseMegabytes - afterFirst.left.heapInUseMegabytes;
        state.counters["peak_resident_MB"] = afterSecond.left.peakResidentMegabytes;
    }
}
BENCHMARK(BM_Campaign)->ArgName("every_frame_drawn")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);
