// Text per frame: 20 text components of 100 to 255 characters, wrapped and
// not, in one and four views, on the offscreen context ("draw": BeginFrame +
// Update, a text one draw per view when batched, a glyph one draw otherwise), and the
// line layout of the same 20 texts alone, without GL ("layout").
// Run with SDL_VIDEODRIVER=offscreen from the repository root (Data/).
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

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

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
}
