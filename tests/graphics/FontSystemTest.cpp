// The font service on an offscreen context: where printed text lands for
// each alignment, camera and view, what draws nothing, and the FPS readout.
#include "TextTestSupport.h"

#include "engine/TimeSystem.h"
#include "platform/InputSystem.h"

#include <ft2build.h>
#include FT_FREETYPE_H

using namespace gfxtest;
using namespace texttest;

namespace
{
constexpr float W = static_cast<float>(testWindowWidth);
constexpr float H = static_cast<float>(testWindowHeight);

std::string Thrown(const std::function<void()>& f)
{
    try
    {
        f();
    }
    catch (const DebugExcept& e)
    {
        return e.what();
    }
    return {};
}
}

TEST_F(TextTest, SecondInstanceIsFatal)
{
    const std::string message = Thrown([] { FontSystem again; });
    EXPECT_EQ(message.rfind("Error: Font System instantiated multiple times.", 0), 0u) << message;
    EXPECT_EQ(message.size(), 100u);
    EXPECT_EQ(fonts->GetName(), "FontSystem");
    EXPECT_EQ(FontSystem::Get(), fonts.get());
}

// x = -300 of the 1920-wide frame is 50 window pixels left of the centre of
// a 320-wide window; the glyphs keep their 48 px size.
TEST_F(TextTest, PixelPrintLandsWhereItsAlignmentSays)
{
    GlyphList glyphs;
    FontSystem::BuildGlyphList("HIH", glyphs);
    const float total = TextLayout::TotalWidth(glyphs, 1.0f);
    const float X = W / 2.0f + W * -300.0f / 1920.0f;
    for (std::uint8_t alignment : {0, 1, 2})
    {
        SCOPED_TRACE("alignment " + std::to_string(alignment));
        graphics->BeginFrame();
        fonts->PixelPrint("HIH", alignment, -300.0f, 0.0f, 48.0f, 1, 1, 1, 1, -1);
        EXPECT_COVERS(ReadCoverage(), RunBox("HIH", TextLayout::AlignedStart(X, total, alignment), H / 2.0f, 1, 1,
                                             testWindowHeight));
    }
}

// Every line of a centred print starts where the whole text's width puts
// it; the next line is one size lower.
TEST_F(TextTest, PixelPrintCentresEveryLineOnTheWholeText)
{
    GlyphList glyphs;
    FontSystem::BuildGlyphList("HH\nI", glyphs);
    const float start = W / 2.0f - TextLayout::TotalWidth(glyphs, 1.0f) / 2.0f;
    graphics->BeginFrame();
    fonts->PixelPrint("HH\nI", 1, 0.0f, 0.0f, 48.0f, 1, 1, 1, 1, -1);
    const Box first = RunBox("HH", start, H / 2.0f, 1, 1, testWindowHeight);
    const Box second = RunBox("I", start, H / 2.0f - 48.0f, 1, 1, testWindowHeight);
    EXPECT_COVERS(ReadCoverage(), (Box{std::min(first.left, second.left), first.right, first.top, second.bottom}));
}

// Camera 0 of two side-by-side views: the text sits at its view's centre
// and is clipped to that view; camera 1 is the other half.
TEST_F(TextTest, PixelPrintInOneViewIsPlacedAndClippedThere)
{
    graphics->views.SetSplitScreen(2);
    for (int camera : {0, 1})
    {
        SCOPED_TRACE("camera " + std::to_string(camera));
        graphics->BeginFrame();
        fonts->PixelPrint("HHHHHHHHHH", 1, 0.0f, 0.0f, 48.0f, 1, 1, 1, 1, camera);
        const Coverage c = ReadCoverage();
        ASSERT_GT(c.count, 0);
        const CameraView& v = graphics->views.views[camera];
        const float centreX = W / 2.0f + v.centre.x * W / 2.0f;
        EXPECT_NEAR((c.left + c.right) / 2.0f, centreX, 40.0f);
        ScissorRect clip = SplitScreenViews::ScissorFor(camera, 2, testWindowWidth, testWindowHeight);
        EXPECT_GE(c.left, clip.x);
        EXPECT_LT(c.right, clip.x + clip.width);
    }
}

TEST_F(TextTest, PrintsThatDrawNothing)
{
    struct Case
    {
        const char* name;
        std::string text;
        int camera;
    };
    for (const Case& c : {Case{"empty text", "", -1}, Case{"camera 2 with one view", "HI", 2}})
    {
        graphics->BeginFrame();
        GraphicsSystem::drawCalls = 0;
        fonts->PixelPrint(c.text, 0, 0.0f, 0.0f, 48.0f, 1, 1, 1, 1, c.camera);
        EXPECT_EQ(GraphicsSystem::drawCalls, 0u) << c.name;
        EXPECT_EQ(ReadCoverage().count, 0) << c.name;
    }
}

// At full size, with the pen on whole pixels, every pixel centre samples a
// texel centre, so white on black gives back each glyph's bitmap value for
// value: the glyph texture holds every code's own bitmap, whichever layer and
// channel it shares. The codes run over all four channels and a few layers.
TEST_F(TextTest, EveryGlyphDrawsItsOwnBitmapAtFullSize)
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    ASSERT_EQ(FT_New_Face(library, (DataFolder + "Fonts/BerlinSans.ttf").c_str(), 0, &face), 0);
    FT_Set_Pixel_Sizes(face, 0, 48);
    const int penX = testWindowWidth / 2 - 50; // x = -300 of the 1920-wide frame
    const int baseY = testWindowHeight / 2;
    for (const char code : std::string("@ABCDEFGgjMW|~{}0123"))
    {
        SCOPED_TRACE(std::string("code '") + code + "'");
        ASSERT_EQ(FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER), 0);
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        graphics->BeginFrame();
        fonts->PixelPrint(std::string(1, code), 0, -300.0f, 0.0f, 48.0f, 1, 1, 1, 1, -1);
        const std::vector<unsigned char> pixels = gfxtest::ReadWholeBuffer();
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(testWindowWidth * testWindowHeight * 4));
        // Rows from the bottom, as GL has them: the bitmap's top row is highest.
        const int left = penX + face->glyph->bitmap_left;
        const int top = baseY + face->glyph->bitmap_top - 1;
        int wrong = 0;
        for (int r = 0; r < static_cast<int>(bitmap.rows); ++r)
            for (int x = 0; x < static_cast<int>(bitmap.width); ++x)
            {
                const int expected = bitmap.buffer[r * bitmap.pitch + x];
                const int got = pixels[static_cast<std::size_t>(((top - r) * testWindowWidth + left + x) * 4)];
                wrong += std::abs(got - expected) > 1 ? 1 : 0;
            }
        EXPECT_GT(bitmap.width * bitmap.rows, 0u);
        EXPECT_EQ(wrong, 0) << "of " << bitmap.width * bitmap.rows << " pixels";
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

// The unit tester's print: world units from the screen centre, view 0.
TEST_F(TextTest, PrintPlacesWorldUnits)
{
    graphics->BeginFrame();
    fonts->Print("HI", -2.0f, 1.0f, 48.0f, 0, 1, 1, 1, 1);
    const float X = W / 2.0f + W * -200.0f / 1920.0f;
    const float Y = H / 2.0f + H * 100.0f / 1080.0f;
    EXPECT_COVERS(ReadCoverage(), RunBox("HI", X, Y, 1, 1, testWindowHeight));
    graphics->views.editorViewport = true;
    graphics->BeginFrame();
    fonts->Print("HI", 0.0f, 0.0f, 48.0f, 0, 1, 1, 1, 1);
    EXPECT_EQ(ReadCoverage().count, 0) << "nothing while the editor viewport is on";
}

TEST_F(TextTest, PrintingCharactersOutsideTheFontDrawsQuestionMarksAndLogsOnce)
{
    testing::internal::CaptureStdout();
    for (int frame = 0; frame < 3; ++frame)
    {
        graphics->BeginFrame();
        fonts->PixelPrint("\xe9", 0, 0.0f, 0.0f, 48.0f, 1, 1, 1, 1, -1);
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_COVERS(ReadCoverage(), RunBox("?", W / 2.0f, H / 2.0f, 1, 1, testWindowHeight));
    std::size_t lines = 0;
    for (std::size_t at = out.find("outside the font"); at != std::string::npos; at = out.find("outside the font", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << out;
}

// The readout: black, 22 px, 10 px in from the left and its baseline 22 px
// below the top of the window; F12 shows it from the next frame.
TEST_F(TextTest, FpsReadoutTogglesWithF12AndSitsInTheCorner)
{
    Time::framesPerSecond = 60.0;
    const bool enabledBefore = windowInputEnabled;
    windowInputEnabled = true;
    auto frame = [&] {
        graphics->BeginFrame();
        glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        graphics->Update();
        const Coverage c = ReadCoverage(true);
        InputSystem::AdvanceKeyStates();
        return c;
    };
    ASSERT_FALSE(GraphicsSystem::showFps);
    keyStates[static_cast<int>(KeyCode::F12)] = KeyState::Pressed;
    EXPECT_EQ(frame().count, 0) << "the press shows from the next frame";
    EXPECT_TRUE(GraphicsSystem::showFps);
    const Coverage shown = frame();
    const float s = 22.0f / 48.0f;
    EXPECT_COVERS(shown, RunBox("FPS : 60", 10.0f, H - 22.0f, s, s, testWindowHeight));
    EXPECT_TRUE(Near(shown.darkest, black, 8)) << "black text, darkest " << Describe(shown.darkest);
    keyStates[static_cast<int>(KeyCode::F12)] = KeyState::Pressed;
    frame();
    EXPECT_FALSE(GraphicsSystem::showFps);
    EXPECT_EQ(frame().count, 0);
    keyStates[static_cast<int>(KeyCode::F12)] = KeyState::Up;
    windowInputEnabled = enabledBefore;
}

// At twice the window size a text component lands twice as far from the
// centre and is drawn twice as large; a printed text lands twice as far
// but keeps its pixel size. Each size gets a window and context of its own.
TEST(TextWindowSize, ComponentTextScalesWithTheWindowPrintedTextDoesNot)
{
    ASSERT_TRUE(EnsureContext());
    auto remake = [](int w, int h) {
        GLContext::Destroy();
        PlatformWindow::Destroy();
        std::string error;
        return PlatformWindow::Create("text tests", w, h, false, true) && GLContext::Create(error);
    };
    struct Measured
    {
        float componentHeight, componentCentre, printHeight, printCentre;
    };
    auto measure = [](int w) {
        Measured m{};
        GraphicsSystem graphics;
        graphics.Initialize();
        FontSystem fonts;
        fonts.Initialize();
        {
            GameObject object("text");
            auto* text = object.AddComponent<TextRenderer>();
            text->drawMode = TextRenderer::ScreenPosition;
            text->fontSize = 96.0f;
            text->offset = {3.0f, 0.0f};
            text->fontColour[0] = 1.0f;
            text->SetText("H");
            graphics.BeginFrame();
            graphics.Update();
            const Coverage c = ReadCoverage();
            EXPECT_GT(c.count, 0) << "component text at width " << w;
            if (c.count == 0)
                return m;
            m.componentHeight = static_cast<float>(c.bottom - c.top + 1);
            m.componentCentre = (c.left + c.right) / 2.0f - w / 2.0f;
        }
        graphics.BeginFrame();
        fonts.PixelPrint("H", 1, 300.0f, 0.0f, 48.0f, 1, 1, 1, 1, -1);
        const Coverage c = ReadCoverage();
        EXPECT_GT(c.count, 0) << "printed text at width " << w;
        if (c.count == 0)
            return m;
        m.printHeight = static_cast<float>(c.bottom - c.top + 1);
        m.printCentre = (c.left + c.right) / 2.0f - w / 2.0f;
        return m;
    };
    ASSERT_TRUE(remake(320, 180));
    const Measured small = measure(320);
    ASSERT_TRUE(remake(640, 360));
    const Measured large = measure(640);
    EXPECT_NEAR(large.componentHeight, 2.0f * small.componentHeight, 2.0f);
    EXPECT_NEAR(large.componentCentre, 2.0f * small.componentCentre, 2.0f);
    EXPECT_NEAR(large.printHeight, small.printHeight, 1.0f);
    EXPECT_NEAR(large.printCentre, 2.0f * small.printCentre, 2.0f);
    ASSERT_TRUE(remake(testWindowWidth, testWindowHeight));
}
