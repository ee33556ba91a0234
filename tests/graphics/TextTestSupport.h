#pragma once
// The graphics fixture with the font service on top, and a read-back of
// the whole window: where text put its pixels, and in what colour.
#include "GraphicsTestSupport.h"

#include "graphics/FontSystem.h"
#include "graphics/TextRenderer.h"

#include <algorithm>
#include <climits>

namespace texttest
{
// Pixels brighter than this on any channel count as text.
constexpr int litThreshold = 60;

struct Coverage
{
    int count = 0;
    // Window pixels, x from the left, y from the top; valid when count > 0.
    int left = INT_MAX;
    int right = INT_MIN;
    int top = INT_MAX;
    int bottom = INT_MIN;
    gfxtest::Rgba brightest{0, 0, 0, 0};
    gfxtest::Rgba darkest{255, 255, 255, 255};
};

// dark: count pixels darker than a white background instead.
inline Coverage ReadCoverage(bool dark = false)
{
    int w = 0;
    int h = 0;
    GraphicsSystem::GetClientSize(w, h);
    const std::vector<unsigned char> pixels = gfxtest::ReadWholeBuffer();
    Coverage c;
    int best = 0;
    int worst = 3 * 255 + 1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const unsigned char* p = &pixels[static_cast<std::size_t>((y * w + x) * 4)];
            const int sum = p[0] + p[1] + p[2];
            if (dark ? std::min({p[0], p[1], p[2]}) >= 255 - litThreshold : std::max({p[0], p[1], p[2]}) <= litThreshold)
                continue;
            const int top = h - 1 - y;
            ++c.count;
            c.left = std::min(c.left, x);
            c.right = std::max(c.right, x);
            c.top = std::min(c.top, top);
            c.bottom = std::max(c.bottom, top);
            if (sum > best)
            {
                best = sum;
                c.brightest = {p[0], p[1], p[2], p[3]};
            }
            if (sum < worst)
            {
                worst = sum;
                c.darkest = {p[0], p[1], p[2], p[3]};
            }
        }
    return c;
}

// The box a glyph run covers, in window pixels from the top, for the pen
// starting at penX on the baseline baseY (both from the bottom, as GL has it).
struct Box
{
    float left, right, top, bottom;
};

inline Box RunBox(const std::string& text, float penX, float baseY, float sx, float sy, int windowHeight)
{
    float pen = penX;
    Box box{1e9f, -1e9f, 1e9f, -1e9f};
    for (char c : text)
    {
        const Glyph* g = FontSystem::FindGlyph(c);
        if (g->width > 0 && g->rows > 0)
        {
            const float x0 = pen + static_cast<float>(g->bearingLeft) * sx;
            const float y0 = baseY - static_cast<float>(g->rows - g->bearingTop) * sy;
            box.left = std::min(box.left, x0);
            box.right = std::max(box.right, x0 + static_cast<float>(g->width) * sx);
            box.top = std::min(box.top, static_cast<float>(windowHeight) - (y0 + static_cast<float>(g->rows) * sy));
            box.bottom = std::max(box.bottom, static_cast<float>(windowHeight) - y0);
        }
        pen += TextLayout::PenAdvance(*g, sx);
    }
    return box;
}

// The covered pixels lie inside the box (with a pixel of filtering slack)
// and reach close to each of its edges.
#define EXPECT_COVERS(coverage, box)                                                                                \
    do                                                                                                              \
    {                                                                                                               \
        const texttest::Coverage& c_ = (coverage);                                                                  \
        const texttest::Box& b_ = (box);                                                                            \
        ASSERT_GT(c_.count, 0) << "nothing drawn";                                                                  \
        EXPECT_GE(c_.left, b_.left - 1.5f);                                                                         \
        EXPECT_LE(c_.right, b_.right + 1.5f);                                                                       \
        EXPECT_GE(c_.top, b_.top - 1.5f);                                                                           \
        EXPECT_LE(c_.bottom, b_.bottom + 1.5f);                                                                     \
        EXPECT_LE(c_.left, b_.left + 4.0f);                                                                         \
        EXPECT_GE(c_.right, b_.right - 4.0f);                                                                       \
        EXPECT_LE(c_.top, b_.top + 4.0f);                                                                           \
        EXPECT_GE(c_.bottom, b_.bottom - 4.0f);                                                                     \
    } while (0)

// The graphics fixture with a font service initialized on its context.
class TextTest : public gfxtest::GraphicsTest
{
protected:
    void SetUp() override
    {
        gfxtest::GraphicsTest::SetUp();
        if (HasFatalFailure())
            return;
        fonts = std::make_unique<FontSystem>();
        fonts->Initialize();
        GraphicsSystem::drawCalls = 0;
    }

    void TearDown() override
    {
        objects.clear();
        fonts.reset();
        gfxtest::GraphicsTest::TearDown();
    }

    // A text component in screen space on an object of its own.
    TextRenderer* MakeText(const std::string& text, float fontSize, Vector2 offset = {0.0f, 0.0f})
    {
        auto* t = MakeObject("text")->AddComponent<TextRenderer>();
        t->drawMode = TextRenderer::ScreenPosition;
        t->fontSize = fontSize;
        t->offset = offset;
        t->fontColour[0] = t->fontColour[1] = t->fontColour[2] = 1.0f;
        t->SetText(text);
        return t;
    }

    std::unique_ptr<FontSystem> fonts;
};
}
