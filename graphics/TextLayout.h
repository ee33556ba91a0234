#pragma once
#include <cstddef>
#include <vector>

// One character of the game's one font, rendered once for the run at a
// pixel height of 48.
struct Glyph
{
    char code = 0;
    unsigned texture = 0; // the face's glyph texture, this code's bitmap in layer code; 0 without a context
    int width = 0;
    int rows = 0;
    int bearingLeft = 0; // bitmap left edge from the pen, pixels
    int bearingTop = 0;  // bitmap top edge above the baseline, pixels
    unsigned advance = 0; // pen advance in 1/64 pixel
};

using GlyphList = std::vector<const Glyph*>;

// The layout rules of the font system, without GL: widths are whole pixels
// per glyph ((advance >> 6) x scale, truncated), the pen itself moves by the
// untruncated amount.
class TextLayout
{
public:
    // One line of a text component: glyphs [begin, end) are drawn, width is
    // what alignment uses. next is where the following line starts (a line
    // feed that ended the line is skipped; a space that wrapped it is not).
    struct Line
    {
        std::size_t begin = 0;
        std::size_t end = 0;
        std::size_t next = 0;
        float width = 0.0f;
    };

    // The measured width of one glyph at a scale.
    static float MeasuredWidth(const Glyph& glyph, float scale);
    // The pen step of one glyph at a scale.
    static float PenAdvance(const Glyph& glyph, float scale);
    // The width of every glyph summed, line feeds included: the width a
    // printed text is aligned on, whatever its lines.
    static float TotalWidth(const GlyphList& glyphs, float scale);

    // The lines of a text component. boundingWidth > 0 wraps: a line takes
    // glyphs until one brings it to that width, then ends before the last
    // space it took, which starts the next line. A line that would be left
    // empty that way (its only space is its first glyph) keeps every glyph it
    // took, so the layout always moves on. A width of 0 or below does not wrap.
    static std::vector<Line> BreakLines(const GlyphList& glyphs, float scaleX, float boundingWidth);

    // Where a line of the given width starts for an alignment (1 centre,
    // 2 right, anything else left).
    static float AlignedStart(float x, float width, int alignment);
};
