// A background picture of one opaque colour is drawn as a clear: the pixels
// must be those of its two shader passes (the window, then each view), for
// every view layout, and whatever the clear leaves set must not leak into
// the next frame or the draws after it.
#include "GraphicsTestSupport.h"
#include "graphics/Background.h"

#include <string>
#include <vector>

using namespace gfxtest;

namespace
{
// Asks GL for the box itself, which it reports whether or not the scissor test is enabled, so a
// box left behind is still seen.
ScissorRect ScissorInForce()
{
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    return {box[0], box[1], box[2], box[3]};
}

class BackgroundTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so without this check
        // the pictures would be written on a fixture that is not ready.
        if (HasFatalFailure())
            return;
        const Rgba plum{120, 40, 90, 255};
        WriteBlocks(Picture("white.png"), {{white}}, 16);
        WriteBlocks(Picture("plum.jpg"), {{plum}}, 16, 3);
        WriteBlocks(Picture("plum.png"), {{plum}}, 16);
        WriteBlocks(Picture("squares.png"), {{red, green}, {blue, yellow}}, 8);
        // Black at alpha 168 of 255: one colour throughout, yet not opaque.
        WriteBlocks(Picture("veil.png"), {{Rgba{0, 0, 0, 168}}}, 16);
    }

    struct Frame
    {
        std::vector<unsigned char> pixels;
        ScissorRect scissor;
        unsigned shaderDraws = 0;
    };

    // Draws one frame with the background and records what it left. With clearWhenPlain false the
    // passes always run, which gives the reference; with true a plain background may be cleared
    // instead.
    Frame Draw(bool clearWhenPlain)
    {
        Background& background = *graphics->views.background;
        background.clearWhenPlain = clearWhenPlain;
        graphics->BeginFrame();
        // Something under the background, so a pass that blends would show it.
        const float under[4] = {0.2f, 0.6f, 0.9f, 1.0f};
        glClearColor(under[0], under[1], under[2], under[3]);
        glClear(GL_COLOR_BUFFER_BIT);
        // The colour under the background serves that one clear only; opaque black is back in
        // force before the background is drawn.
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        // Reset after BeginFrame, so the count covers EarlyUpdate alone.
        GraphicsSystem::glDrawCalls = 0;
        graphics->EarlyUpdate();
        Frame frame;
        frame.shaderDraws = GraphicsSystem::glDrawCalls;
        // Taken before the read-back, so the box is the one EarlyUpdate left.
        frame.scissor = ScissorInForce();
        frame.pixels = ReadWholeBuffer();
        return frame;
    }
};
}

TEST_F(BackgroundTest, APlainOpaqueBackgroundClearsToThePixelsOfItsPasses)
{
    struct Case
    {
        const char* name;
        const char* picture;
        bool alpha;
        float tint[4];
        bool plain; // drawn as a clear
    };
    // Picture times tint gives the colour expected: plum 120, 40, 90 under 0.9, 0.5, 0.7 comes to
    // 108, 20, 63. A tint of 1.4 clamps to 255 and an alpha of 2.0 to opaque, so that case still
    // counts as plain.
    const Case cases[] = {
        {"the level grey", "white.png", true, {0.3f, 0.3f, 0.3f, 1.0f}, true},
        {"a coloured picture, tinted", "plum.png", true, {0.9f, 0.5f, 0.7f, 1.0f}, true},
        {"a picture without alpha", "plum.jpg", false, {1.0f, 1.0f, 1.0f, 1.0f}, true},
        {"a tint above 1, clamped", "white.png", true, {1.4f, 0.25f, 0.6f, 2.0f}, true},
        {"a tint seen through", "white.png", true, {0.3f, 0.3f, 0.3f, 0.5f}, false},
        {"a picture seen through", "veil.png", true, {1.0f, 1.0f, 1.0f, 1.0f}, false},
        {"a picture of many colours", "squares.png", true, {1.0f, 1.0f, 1.0f, 1.0f}, false},
    };
    for (const Case& c : cases)
        for (const int views : {1, 2, 4})
            for (const bool perView : {true, false})
            {
                const std::string what = std::string(c.name) + ", " + std::to_string(views) + " view(s)" +
                                         (perView ? ", per view" : ", once");
                graphics->views.SetSplitScreen(views);
                Background& background = *graphics->views.background;
                background.SetTexture(true, c.alpha, Picture(c.picture), 1.0f, 1.0f);
                background.splitScreen = perView;
                std::copy(c.tint, c.tint + 4, background.colour);
                const Frame passes = Draw(false);
                const Frame drawn = Draw(true);
                EXPECT_TRUE(drawn.pixels == passes.pixels) << what;
                EXPECT_EQ(drawn.scissor, passes.scissor) << what << ": the scissor the passes leave";
                // A plain background must cost no shader draw at all. Any other must cost as many
                // as with the clear switched off, which shows that it fell back to the passes.
                EXPECT_EQ(drawn.shaderDraws, c.plain ? 0u : passes.shaderDraws) << what;
            }
}

TEST_F(BackgroundTest, TheClearLeavesTheNextFrameStartingFromBlack)
{
    Background& background = *graphics->views.background;
    background.SetTexture(true, true, Picture("white.png"), 1.0f, 1.0f);
    const float tint[4] = {0.3f, 0.8f, 0.3f, 1.0f};
    std::copy(tint, tint + 4, background.colour);
    graphics->BeginFrame();
    graphics->EarlyUpdate();
    // 0.3 and 0.8 of 255 are 76.5 and 204. This shows that the tint reached the buffer, so the
    // black expected below cannot come from a background that never drew.
    EXPECT_PIXEL(160, 90, (Rgba{77, 204, 77, 255}));
    // A frame that draws no background starts from the clear colour left set.
    graphics->BeginFrame();
    // Had the tint stayed as the clear colour, this pixel would be 77, 204, 77 again.
    EXPECT_PIXEL(160, 90, black);
}
