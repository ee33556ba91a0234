/*
 * Times runs of the real program and measures the memory of the process they run in. The timing
 * code hangs callbacks on a ScriptedPlay before its Run; these read the steady clock at chosen
 * frames and stop the play, and the difference of two readings becomes the result. A time point
 * still at its default value means that the moment was never reached. The memory code reads the
 * kernel's text files under /proc/self and glibc's own counters, and reports megabytes of 1024 *
 * 1024 bytes.
 */
#include "support/GameBench.h"

#include "harness/PlayProbes.h"

#include "graphics/GraphicsSystem.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <malloc.h>
#include <set>
#include <sstream>

namespace GameBench
{
namespace
{
// malloc's blocks in use, mapped ones too.
double InUseMegabytes(const struct mallinfo2& heap)
{
    return static_cast<double>(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
}
} // namespace

double Seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

double Milliseconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

void StartUpToFirstFrame(benchmark::State& state, const char* levelFile, const char* what)
{
    for (auto _ : state)
    {
        // A new play for each iteration, so no callback or frame count carries over from the last
        // one.
        ScriptedPlay play;
        PlayProbes::PlayShippedLevel(play, levelFile);
        const double seconds = SecondsToFirstFrame(play);
        if (seconds < 0.0)
        {
            state.SkipWithError((std::string("the run did not reach ") + what + "'s first frame").c_str());
            return;
        }
        state.SetIterationTime(seconds);
    }
}

double SecondsToFirstFrame(ScriptedPlay& play)
{
    QuietExit();
    Clock::time_point done{};
    play.AtFrameEnd([&done](ScriptedPlay& p) {
        if (p.Frame() == 1)
        {
            done = Clock::now();
            p.Stop();
        }
    });
    // Read after the callback is in place, so that only Run itself is timed. The callback writes
    // to the local done by reference, which holds because Run returns before this function does.
    const Clock::time_point start = Clock::now();
    if (!play.Run() || done == Clock::time_point{})
        return -1.0;
    return Seconds(start, done);
}

bool Quietly(ScriptedPlay& play)
{
    return Quietly([&play] { return play.Run(); });
}

bool Quietly(const std::function<bool()>& run)
{
    std::ostringstream sink;
    // The old buffer must be back before sink is destroyed, or std::cout would write to a dead
    // object.
    std::streambuf* saved = std::cout.rdbuf(sink.rdbuf());
    const bool passed = run();
    std::cout.rdbuf(saved);
    QuietExit();
    return passed;
}

void QuietExit()
{
    // The pool is made before main, so an exit handler registered now runs
    // before its destructor.
    static const bool registered = [] {
        return std::atexit([] {
            // Flushing first keeps the report printed so far; with no buffer, later writes to
            // std::cout fail and print nothing.
            std::cout.flush();
            std::cout.rdbuf(nullptr);
        }) == 0;
    }();
    (void)registered;
}

FrameSpan::FrameSpan(ScriptedPlay& play, int frames, int first) : frames(frames)
{
    if (first > 0)
        play.AtFrameEnd([this, first](ScriptedPlay& p) {
            if (!Begun() && p.Frame() == first - 1)
                Begin(p);
        });
    // With first = 10 and frames = 100, Begin runs at the end of frame 9 and this fires at frame
    // 110, so frames 10 to 109 are timed. The callbacks hold this, so the span must outlive the
    // run.
    play.When([this](ScriptedPlay& p) { return Begun() && p.Frame() >= beginFrame + this->frames + 1; },
              [this](ScriptedPlay& p) {
                  done = Clock::now();
                  p.Stop();
              },
              "the timed frames");
}

void FrameSpan::Begin(ScriptedPlay& play)
{
    beginFrame = play.Frame();
    start = Clock::now();
}

// Means something only once Done() is true.
double FrameSpan::SecondsPerFrame() const { return Seconds(start, done) / frames; }

Memory MeasureMemory()
{
    Memory memory;
    {
        std::ifstream status("/proc/self/status");
        std::string key;
        while (status >> key)
        {
            double kilobytes = 0.0;
            if (key == "VmRSS:" && status >> kilobytes)
                memory.residentMegabytes = kilobytes / 1024.0;
            else if (key == "VmHWM:" && status >> kilobytes)
                memory.peakResidentMegabytes = kilobytes / 1024.0;
            status.ignore(4096, '\n');
        }
    }
    {
        std::ifstream maps("/proc/self/smaps");
        std::string line;
        std::string name;
        while (std::getline(maps, line))
        {
            // A mapping's header starts with an address range of at most 16 hex digits before the
            // dash. Field lines such as "AnonHugePages:" also start with a hex digit but have no
            // dash that early.
            if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) && line.find('-') < 17)
            {
                std::istringstream fields(line);
                std::string range, perms, offset, device, inode;
                // A mapping without a path leaves the last read empty-handed, so the previous
                // mapping's kind would otherwise stay in name.
                name.clear();
                fields >> range >> perms >> offset >> device >> inode >> name;
                if (name.find("LLVM") != std::string::npos || name.find("gallium") != std::string::npos ||
                    name.find("dri") != std::string::npos || name.find("libGL") != std::string::npos)
                    name = "driver_libs";
                else if (name.empty() || name[0] == '[')
                    name = name == "[heap]" ? "heap" : "anonymous";
                else
                    name = "other_files";
                continue;
            }
            // Belongs to the header read last; stod skips the padding and stops at the unit.
            if (line.rfind("Rss:", 0) == 0)
                memory.residentByKind[name] += std::stod(line.substr(4)) / 1024.0;
        }
    }
    // Taken after both blocks have closed, so their streams and strings are already freed.
    const struct mallinfo2 heap = mallinfo2();
    memory.heapInUseMegabytes = InUseMegabytes(heap);
    memory.heapFreeMegabytes = static_cast<double>(heap.fordblks) / (1024.0 * 1024.0);
    return memory;
}

double HeapInUseMegabytes() { return InUseMegabytes(mallinfo2()); }

void TrimHeap() { malloc_trim(0); }

void ReportTextures(benchmark::State& state)
{
    GraphicsSystem* graphics = GraphicsSystem::Get();
    if (graphics == nullptr)
        return;
    // Counted by upload: the two wrap variants of a picture share one texture
    // name; a picture uploaded again (with and without alpha) counts as again.
    double textureMegabytes = 0.0;
    double duplicateMegabytes = 0.0;
    std::map<std::string, int> uploads;
    std::set<unsigned> names;
    for (const auto& [key, texture] : graphics->textureManager.CachedTextures())
    {
        // Two keys with one texture name count once, under the key met first.
        if (!names.insert(texture->name).second)
            continue;
        // A picture of one colour goes to the driver as a single texel.
        const double texels =
            texture->uniform ? 1.0 : static_cast<double>(texture->width) * static_cast<double>(texture->height);
        const double megabytes = texels * 4.0 / (1024.0 * 1024.0);
        textureMegabytes += megabytes;
        if (std::getenv("HV_LIST_TEXTURES") != nullptr)
            std::cerr << key << " " << texture->width << "x" << texture->height << "\n";
        // Keys that differ only in their last two characters count as one picture. Its first
        // upload adds nothing here and each later one adds its full size: three of 4 MB give 8.
        if (++uploads[key.substr(0, key.size() - 2)] > 1)
            duplicateMegabytes += megabytes;
    }
    state.counters["textures"] = static_cast<double>(names.size());
    state.counters["textures_MB"] = textureMegabytes;
    state.counters["textures_again_MB"] = duplicateMegabytes;
}
} // namespace GameBench
