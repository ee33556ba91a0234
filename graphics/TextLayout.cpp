#include "graphics/TextLayout.h"

namespace
{
constexpr char lineFeed = 10;
constexpr char space = ' ';
}

float TextLayout::MeasuredWidth(const Glyph& glyph, float scale)
{
    return static_cast<float>(static_cast<unsigned>(PenAdvance(glyph, scale)));
}

float TextLayout::PenAdvance(const Glyph& glyph, float scale)
{
    return static_cast<float>(glyph.advance >> 6) * scale;
}

float TextLayout::TotalWidth(const GlyphList& glyphs, float scale)
{
    float total = 0.0f;
    for (const Glyph* glyph : glyphs)
        total += MeasuredWidth(*glyph, scale);
    return total;
}

std::vector<TextLayout::Line> TextLayout::BreakLines(const GlyphList& glyphs, float scaleX, float boundingWidth)
{
    std::vector<Line> lines;
    const std::size_t count = glyphs.size();
    const bool wrap = boundingWidth > 0.0f;
    std::size_t i = 0;
    while (i < count)
    {
        Line line;
        line.begin = i;
        bool reachedWidth = false;
        bool tookSpace = false;
        while (i < count && glyphs[i]->code != lineFeed)
        {
            line.width += MeasuredWidth(*glyphs[i], scaleX);
            tookSpace = tookSpace || glyphs[i]->code == space;
            ++i;
            if (wrap && line.width >= boundingWidth)
            {
                reachedWidth = true;
                break;
            }
        }
        line.end = i;
        if (reachedWidth && tookSpace)
        {
            // Give glyphs back up to and including the last space taken.
            std::size_t j = line.end;
            float width = line.width;
            while (j > line.begin)
            {
                --j;
                width -= MeasuredWidth(*glyphs[j], scaleX);
                if (glyphs[j]->code == space)
                    break;
            }
            // The space at the line's own start would leave it empty: keep
            // the line as taken so the next one begins further on.
            if (j > line.begin)
            {
                line.end = j;
                line.width = width;
                i = j;
            }
        }
        // Only a line feed that ended the line is skipped; one that follows a
        // wrap starts the next line, which it ends at once.
        if (!reachedWidth && i < count && glyphs[i]->code == lineFeed)
            ++i;
        line.next = i;
        lines.push_back(line);
    }
    return lines;
}

float TextLayout::AlignedStart(float x, float width, int alignment)
{
    if (alignment == 1)
        return x - width / 2.0f;
    if (alignment == 2)
        return x - width;
    return x;
}
