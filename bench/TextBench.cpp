// Text per frame: 20 text components of 100 to 255 characters, wrapped and
// not, in one and four views, on the offscreen context ("draw": BeginFrame +
// Update, a text one draw per view when batched, a glyph one draw otherwise), and the
// line layout of the same 20 texts alone, without GL ("layout").
// Run with SDL_VIDEODRIVER=offscreen from the repository root (Data/).
//
// "apart": 20 texts of 100 characters at 24 px in one and four views of a
// 1920 x 1080 window against SFML's sf::Text, each side alone in its own
// process (bench_TextSide, built beside this program when SFML is there), so
// that neither shares rasteriser threads or a window's buffers with the
// other; sfml_depth 0 gives SFML its own default window (no depth or stencil
// buffer), 1 a depth and stencil buffer. Needs an X server: run under
// xvfb-run (see the README). "ratio" is our median frame over SFML's.
#include "BenchContext.h"
#include "graphics/FontSystem.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/TextRenderer.h"
#include "platform/FileSystem.h"
#include "platform/GLContext.h"
#include "platform/PlatformWindow.h"
#include "scene/GameObject.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
constexpr int textCount = 20;

bool EnsureContext() { return EnsureBenchContext("text bench", 640, 360); }

// Text i has 100 + i * 155 / 19 characters: words of 3 to 9 letters.
std::string SampleText(int i)
{
    const std::size_t length = 100 + static_cast<std::size_t>(i) * 155 / (textCount - 1);
    std::string text;
    unsigned seed = 77u + static_cast<unsigned>(i);
    while (text.size() < length)
    {
        seed = seed * 1103515245u + 12345u;
        const std::size_t word = 3 + (seed >> 16) % 7;
        for (std::size_t k = 0; k < word && text.size() < length; ++k)
            text.push_back(static_cast<char>('a' + (seed >> (k % 16)) % 26));
        if (text.size() < length)
            text.push_back(' ');
    }
    return text;
}

void BM_TextFrame(benchmark::State& state)
{
    const bool wrapped = state.range(0) != 0;
    const int views = static_cast<int>(state.range(1));
    const bool batched = state.range(2) != 0;
    if (!EnsureContext())
    {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    auto graphics = std::make_unique<GraphicsSystem>();
    graphics->Initialize();
    auto fonts = std::make_unique<FontSystem>();
    fonts->Initialize();
    graphics->views.SetSplitScreen(views);
    graphics->batched = batched;

    std::vector<std::unique_ptr<GameObject>> objects;
    std::size_t glyphs = 0;
    for (int i = 0; i < textCount; ++i)
    {
        objects.push_back(std::make_unique<GameObject>("text"));
        GameObject* object = objects.back().get();
        object->transform.SetLocalPosition({-8.0f, 4.0f - 0.4f * static_cast<float>(i)});
        auto* text = object->AddComponent<TextRenderer>();
        text->fontSize = 24.0f;
        text->fontColour[0] = 1.0f;
        text->boundingBox = {wrapped ? 600.0f : 0.0f, 0.0f};
        text->SetText(SampleText(i));
        glyphs += text->glyphs.size();
    }
    for (auto _ : state)
    {
        graphics->BeginFrame();
        graphics->Update();
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
    state.counters["glyphs"] = static_cast<double>(glyphs);
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(glyphs));
    objects.clear();
    fonts.reset();
    graphics.reset();
}
BENCHMARK(BM_TextFrame)
    ->ArgNames({"wrapped", "views", "batched"})
    ->ArgsProduct({{0, 1}, {1, 4}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// Setting the 20 texts and breaking their lines, as one frame of changing
// counters would.
void BM_TextLayout(benchmark::State& state)
{
    FontSystem::LoadGlyphs(DataFolder + "Fonts/BerlinSans.ttf", false);
    std::vector<std::string> texts;
    for (int i = 0; i < textCount; ++i)
        texts.push_back(SampleText(i));
    GameObject owner("layout");
    TextRenderer text(&owner);
    const float scale = 24.0f / 48.0f;
    for (auto _ : state)
    {
        std::size_t lines = 0;
        for (const std::string& sample : texts)
        {
            text.SetText(sample);
            lines += TextLayout::BreakLines(text.glyphs, scale, 600.0f).size();
        }
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_TextLayout)->Unit(benchmark::kMicrosecond);

// The side program sits beside this one.
std::string SideProgram()
{
    std::vector<char> path(4096);
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (length <= 0)
        return "bench_TextSide";
    std::string self(path.data(), static_cast<std::size_t>(length));
    return self.substr(0, self.find_last_of('/') + 1) + "bench_TextSide";
}

struct SideResult
{
    double frame = 0.0;
    double drawn = 0.0;
};

// One run of one side in a process of its own: false when it could not draw.
bool RunSide(const std::string& side, int views, int sfmlDepth, SideResult& result)
{
    constexpr int frames = 40;
    // Appended in place: GCC 12 at -O3 takes a literal put in front of a
    // temporary string for an overlapping copy (-Wrestrict).
    std::string command(1, '\'');
    command.append(SideProgram()).append("' ").append(side).append(" ").append(std::to_string(views));
    command.append(" ").append(std::to_string(sfmlDepth)).append(" ").append(std::to_string(frames));
    command.append(" 2>/dev/null");
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return false;
    bool found = false;
    char line[256];
    // The side's own line comes first; whatever the engine prints at exit follows.
    while (std::fgets(line, sizeof(line), pipe) != nullptr)
        if (!found && std::sscanf(line, "text-side %lf %lf", &result.frame, &result.drawn) == 2)
            found = true;
    return pclose(pipe) == 0 && found;
}

void BM_TextApart(benchmark::State& state)
{
    const int views = static_cast<int>(state.range(0));
    const int sfmlDepth = static_cast<int>(state.range(1));
    if (std::getenv("DISPLAY") == nullptr || access(SideProgram().c_str(), X_OK) != 0)
    {
        state.SkipWithError("needs bench_TextSide (SFML) and an X display (run under xvfb-run)");
        return;
    }
    SideResult ours;
    SideResult theirs;
    bool oursFirst = true;
    for (auto _ : state)
    {
        // The sides take turns at going first.
        const bool ran = oursFirst ? RunSide("ours", views, 0, ours) && RunSide("sfml", views, sfmlDepth, theirs)
                                   : RunSide("sfml", views, sfmlDepth, theirs) && RunSide("ours", views, 0, ours);
        if (!ran)
        {
            state.SkipWithError("a side could not draw (needs an X display and Data/)");
            return;
        }
        oursFirst = !oursFirst;
        state.SetIterationTime(ours.frame / 1000.0);
    }
    state.counters["ours_ms"] = ours.frame;
    state.counters["ours_draw_ms"] = ours.drawn;
    state.counters["sfml_ms"] = theirs.frame;
    state.counters["sfml_draw_ms"] = theirs.drawn;
    state.counters["ratio"] = theirs.frame > 0.0 ? ours.frame / theirs.frame : 0.0;
    state.counters["draw_ratio"] = theirs.drawn > 0.0 ? ours.drawn / theirs.drawn : 0.0;
}
BENCHMARK(BM_TextApart)
    ->ArgNames({"views", "sfml_depth"})
    ->ArgsProduct({{1, 4}, {0, 1}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
}
