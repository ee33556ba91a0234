#pragma once
// What the benchmarks that play the real program through the scripted-play
// harness share: the start-up until a shipped level's first frame, a span of
// frames timed as a whole, a run with the pools' dumps kept off the report,
// and the process's memory.
#include "harness/ScriptedPlay.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <map>
#include <string>

namespace GameBench
{
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from, Clock::time_point to);
double Milliseconds(Clock::time_point from, Clock::time_point to);

// One iteration a run of the program with the shipped level file `levelFile`
// as its entry level (PlayProbes::PlayShippedLevel), timed from the start of
// the run until its first frame is done (the level's load and its first
// frame). Use with UseManualTime().
void StartUpToFirstFrame(benchmark::State& state, const char* levelFile, const char* what);

// Runs the play until its first frame is done and stops it there: the
// seconds from the start of the run, or a negative number when the run did
// not reach its first frame. The pools' page dumps stay off the report
// (QuietExit).
double SecondsToFirstFrame(ScriptedPlay& play);

// Plays the run with its standard output kept off the benchmark's report,
// and the pools' page dumps as the process ends too (QuietExit).
bool Quietly(ScriptedPlay& play);
// The same for any run: `run` says whether it played to its plan.
bool Quietly(const std::function<bool()>& run);
// The object pool prints every page as the process ends, after the
// benchmark's report; this drops standard output at exit.
void QuietExit();

// Times `frames` whole frames in a row and stops the run after them: from
// the end of the frame before the first (Begin) to the start of the frame
// after the last, so each frame's swap is counted once. Its step waits for
// the last frame: make it after the script's other steps.
class FrameSpan
{
public:
    // The frames from `first` on; first = 0 leaves the start to Begin.
    FrameSpan(ScriptedPlay& play, int frames, int first = 0);
    FrameSpan(const FrameSpan&) = delete;
    FrameSpan& operator=(const FrameSpan&) = delete;

    // At a frame's end: the frames after this one are timed.
    void Begin(ScriptedPlay& play);
    bool Begun() const { return beginFrame > 0; }
    bool Done() const { return done != Clock::time_point{}; }
    double SecondsPerFrame() const;

private:
    int frames;
    int beginFrame = 0;
    Clock::time_point start{};
    Clock::time_point done{};
};

// The process's memory as the kernel and the allocator see it.
struct Memory
{
    double residentMegabytes = 0.0;     // VmRSS
    double peakResidentMegabytes = 0.0; // VmHWM
    double heapInUseMegabytes = 0.0;    // malloc's blocks in use, mapped ones too
    double heapFreeMegabytes = 0.0;     // freed blocks malloc keeps
    // The mappings' resident pages by kind: "heap", "anonymous",
    // "driver_libs" (the GL driver's code and data), "other_files".
    std::map<std::string, double> residentByKind;
};
Memory MeasureMemory();
// malloc's blocks in use alone, cheap enough for a frame now and then.
double HeapInUseMegabytes();
// Gives the pages of malloc's free blocks back to the system (malloc_trim),
// so the resident size shows what is in use.
void TrimHeap();

// The textures uploaded as the driver holds them (four bytes a pixel, one
// level), with the pictures uploaded under more than one key (with and
// without alpha) counted apart, as counters "textures", "textures_MB" and
// "textures_again_MB"; HV_LIST_TEXTURES lists every upload on standard error.
void ReportTextures(benchmark::State& state);
} // namespace GameBench
