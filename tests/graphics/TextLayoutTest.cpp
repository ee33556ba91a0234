// Text layout without GL: widths, alignment and the line breaks of a text
// component, over a made-up font of fixed advances, and the real face's
// metrics read with FreeType alone.
#include "engine/DebugExcept.h"
#include "graphics/FontSystem.h"
#include "graphics/TextLayout.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
// 'a'-'z' advance 20 px, ' ' 10 px, the line feed 5 px (so it shows in a
// total), 'w' 21 px for truncation.
class FixedFont
{
public:
    FixedFont()
    {
        for (char c = 'a'; c <= 'z'; ++c)
            Add(c, 20 * 64);
        Add('w', 21 * 64);
        Add(' ', 10 * 64);
        Add('\n', 5 * 64);
    }

    GlyphList Glyphs(const std::string& text) const
    {
        GlyphList list;
        for (char c : text)
            list.push_back(&glyphs.at(c));
        return list;
    }

private:
    void Add(char c, unsigned advance)
    {
        Glyph& g = glyphs[c];
        g.code = c;
        g.advance = advance;
    }
    std::map<char, Glyph> glyphs;
};

std::vector<std::string> LineTexts(const std::string& text, const std::vector<TextLayout::Line>& lines)
{
    std::vector<std::string> out;
    for (const auto& line : lines)
        out.push_back(text.substr(line.begin, line.end - line.begin));
    return out;
}
}

TEST(TextLayout, WidthsTruncateEachGlyphButThePenDoesNot)
{
    FixedFont font;
    const GlyphList ww = font.Glyphs("ww");
    // 21 px at half scale: each glyph measures 10, the pen moves 10.5.
    EXPECT_FLOAT_EQ(TextLayout::MeasuredWidth(*ww[0], 0.5f), 10.0f);
    EXPECT_FLOAT_EQ(TextLayout::PenAdvance(*ww[0], 0.5f), 10.5f);
    EXPECT_FLOAT_EQ(TextLayout::TotalWidth(ww, 0.5f), 20.0f);
    // A printed text is aligned on everything, line feeds included.
    EXPECT_FLOAT_EQ(TextLayout::TotalWidth(font.Glyphs("ab\nc"), 1.0f), 65.0f);
}

TEST(TextLayout, AlignmentMovesTheStartByTheWidth)
{
    struct Case
    {
        int alignment;
        float start;
    };
    for (const Case c : {Case{0, 100.0f}, Case{1, 70.0f}, Case{2, 40.0f}, Case{7, 100.0f}})
        EXPECT_FLOAT_EQ(TextLayout::AlignedStart(100.0f, 60.0f, c.alignment), c.start) << c.alignment;
}

TEST(TextLayout, LinesBreakAtLineFeedsAndAtTheWrapWidth)
{
    FixedFont font;
    struct Case
    {
        const char* name;
        std::string text;
        float width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"no wrap", "abc def", 0.0f, {"abc def"}},
        {"line feeds end lines and are skipped", "ab\ncd\n", 0.0f, {"ab", "cd"}},
        {"an empty line between two feeds", "a\n\nb", 0.0f, {"a", "", "b"}},
        // aaaa (80) + space (90) + b reaches 100: the line ends before the
        // space, which starts the next line.
        {"wrap before the last space", "aaaa bbbb cccc", 100.0f, {"aaaa", " bbbb", " cccc"}},
        {"the glyph that reaches the width is taken", "aaaa b", 90.0f, {"aaaa", " b"}},
        {"no space: break after the glyph reaching the width", "aaaaaaa", 50.0f, {"aaa", "aaa", "a"}},
        // The only space is the line's first glyph: giving back would empty
        // the line, so it keeps what it took.
        {"only space first still advances", " aaaaaa", 50.0f, {" aa", "aaa", "a"}},
        {"a negative width does not wrap", "aaaa bbbb", -5.0f, {"aaaa bbbb"}},
        // A feed right after a wrap did not end that line: it ends the next,
        // empty one.
        {"feed after a wrap", "aaa\nb", 60.0f, {"aaa", "", "b"}},
        {"feed before the width", "ab\ncdefg", 60.0f, {"ab", "cde", "fg"}},
    };
    for (const Case& c : cases)
    {
        const GlyphList glyphs = font.Glyphs(c.text);
        const auto lines = TextLayout::BreakLines(glyphs, 1.0f, c.width);
        EXPECT_EQ(LineTexts(c.text, lines), c.lines) << c.name;
        for (const auto& line : lines)
        {
            float width = 0.0f;
            for (std::size_t k = line.begin; k < line.end; ++k)
                width += TextLayout::MeasuredWidth(*glyphs[k], 1.0f);
            EXPECT_FLOAT_EQ(line.width, width) << c.name << ": a line's width is its own glyphs'";
        }
    }
}

TEST(TextLayout, WrapWidthIsInScaledPixels)
{
    FixedFont font;
    // At scale 2 each letter is 40 px: "ab cd" breaks at 100 before " cd".
    const std::string text = "ab cd";
    const auto lines = TextLayout::BreakLines(font.Glyphs(text), 2.0f, 100.0f);
    EXPECT_EQ(LineTexts(text, lines), (std::vector<std::string>{"ab", " cd"}));
    EXPECT_FLOAT_EQ(lines[0].width, 80.0f);
}

// The shipped face, read with FreeType alone.
TEST(FontMetrics, ShippedFaceGivesEveryCodeOfTheTable)
{
    FontSystem::LoadGlyphs(DataFolder + "Fonts/BerlinSans.ttf", false);
    const auto& table = FontSystem::GlyphTable();
    ASSERT_EQ(table.size(), 128u);
    for (const auto& [code, glyph] : table)
        EXPECT_EQ(glyph.code, static_cast<char>(code));
    const Glyph* i = FontSystem::FindGlyph('i');
    const Glyph* w = FontSystem::FindGlyph('W');
    const Glyph* space = FontSystem::FindGlyph(' ');
    ASSERT_TRUE(i && w && space);
    // A proportional face at 48 px: a W is far wider than an i, a space
    // advances but has no bitmap, a capital stands about 35 px tall.
    EXPECT_GT(w->advance >> 6, 2 * (i->advance >> 6));
    EXPECT_GT(space->advance >> 6, 0u);
    EXPECT_EQ(space->width * space->rows, 0);
    const Glyph* h = FontSystem::FindGlyph('H');
    EXPECT_NEAR(h->bearingTop, 35, 3);
    EXPECT_EQ(h->rows, h->bearingTop);
    // The advance of a known string: each glyph's whole pixels added up.
    GlyphList hello;
    EXPECT_EQ(FontSystem::BuildGlyphList("Hello", hello), 0u);
    unsigned sum = 0;
    for (char c : std::string("Hello"))
        sum += FontSystem::FindGlyph(c)->advance >> 6;
    EXPECT_FLOAT_EQ(TextLayout::TotalWidth(hello, 1.0f), static_cast<float>(sum));

    // With the box reached inside "world", the real face breaks before its space.
    const std::string sentence = "Hello world";
    GlyphList glyphs;
    FontSystem::BuildGlyphList(sentence, glyphs);
    GlyphList upToW;
    FontSystem::BuildGlyphList("Hello w", upToW);
    const float box = TextLayout::TotalWidth(upToW, 0.5f);
    EXPECT_EQ(LineTexts(sentence, TextLayout::BreakLines(glyphs, 0.5f, box)),
              (std::vector<std::string>{"Hello", " world"}));
}

TEST(FontMetrics, CharactersOutsideTheFontBecomeQuestionMarks)
{
    FontSystem::LoadGlyphs(DataFolder + "Fonts/BerlinSans.ttf", false);
    GlyphList glyphs;
    // "é" in UTF-8 is two bytes, both beyond 127.
    EXPECT_EQ(FontSystem::BuildGlyphList("caf\xc3\xa9!", glyphs), 2u);
    ASSERT_EQ(glyphs.size(), 6u);
    EXPECT_EQ(glyphs[3]->code, '?');
    EXPECT_EQ(glyphs[4]->code, '?');
    EXPECT_EQ(glyphs[5]->code, '!');
}

TEST(FontMetrics, MissingFaceIsFatalAndNamesThePath)
{
    try
    {
        FontSystem::LoadGlyphs("/nonexistent/Fonts/Nothing.ttf", false);
        FAIL() << "no error";
    }
    catch (const DebugExcept& error)
    {
        const std::string message = error.what();
        EXPECT_EQ(message.rfind("Error: Could not initialize font face.", 0), 0u) << message;
        EXPECT_NE(message.find("/nonexistent/Fonts/Nothing.ttf"), std::string::npos) << message;
    }
}
