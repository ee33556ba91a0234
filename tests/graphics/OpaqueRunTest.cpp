// Runs of opaque sprites are drawn without blending: the pixels must be those
// of blending them one by one, whatever the tint and the blend in force, and
// the blend state must be as it was once the lists are drawn.
#include "GraphicsTestSupport.h"
#include "graphics/SpriteRenderer.h"

#include <string>
#include <vector>

using namespace gfxtest;

namespace
{
// Three pictures are written afresh for each test. Frame draws the same sprites with batching on
// or off and returns the raw pixels, so two calls can be compared byte for byte.
class OpaqueRunTest : public GraphicsTest
{
protected:
    void SetUp() override
    {
        GraphicsTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the GL call below would run without a context.
        if (HasFatalFailure())
            return;
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        WriteBlocks(Picture("opaque.png"), {{red, green}, {blue, yellow}}, 8);
        WriteBlocks(Picture("opaque.jpg"), {{white, blue}, {green, red}}, 8, 3);
        const Rgba half{255, 255, 255, 128};
        WriteBlocks(Picture("half.png"), {{half, white}, {white, half}}, 4);
    }

    SpriteRenderer* Sprite(const std::string& path, bool alpha, Vector2 position, float scale, const float tint[4])
    {
        auto* renderer = MakeObject("sprite", position)->AddComponent<SpriteRenderer>();
        renderer->SetTexture(false, alpha, path, 1.0f, 1.0f);
        renderer->sprite.SetSize(scale, scale);
        std::copy(tint, tint + 4, renderer->sprite.colour);
        return renderer;
    }

    // Half-transparent sprites under and between runs of opaque ones, one
    // frame with the given blend functions in force while the lists draw.
    std::vector<unsigned char> Frame(bool batched, const float tint[4], GLenum source, GLenum destination)
    {
        // Frame runs twice per case; sprites left from the previous call would be drawn again
        // under the new ones.
        objects.clear();
        graphics->batched = batched;
        const float plain[4] = {0.8f, 0.9f, 1.0f, 0.6f};
        Sprite(Picture("half.png"), true, {0.0f, 0.0f}, 8.0f, plain);
        for (int i = 0; i < 6; ++i)
            Sprite(Picture("opaque.png"), true, {-1.5f + 0.4f * static_cast<float>(i), 0.2f}, 2.0f, tint);
        Sprite(Picture("half.png"), true, {0.3f, -0.2f}, 3.0f, plain);
        for (int i = 0; i < 4; ++i)
            Sprite(Picture("opaque.jpg"), false, {0.5f * static_cast<float>(i), -0.5f}, 1.5f, tint);
        graphics->BeginFrame();
        // Set after BeginFrame and before Update, so these are the factors the lists find in force
        // when they draw.
        glBlendFunc(source, destination);
        graphics->Update();
        EXPECT_EQ(glIsEnabled(GL_BLEND), GL_TRUE) << "blending is on again after the lists";
        GLint restoredSource = 0;
        glGetIntegerv(GL_BLEND_SRC_RGB, &restoredSource);
        EXPECT_EQ(static_cast<GLenum>(restoredSource), source);
        return ReadWholeBuffer();
    }
};
}

TEST_F(OpaqueRunTest, OpaqueRunsLeaveThePixelsOfBlendingEveryQuad)
{
    struct Case
    {
        const char* name;
        float tint[4];
        GLenum source;
        GLenum destination;
    };
    // With source alpha 1, the usual blend gives source x 1 + destination x 0, so an opaque quad
    // simply replaces what lies below. GL_ONE, GL_ONE and GL_DST_COLOR keep some of the
    // destination even at alpha 1, and a tint alpha of 0.99 lets about 1% through, so those cases
    // must still blend. A tint alpha of 1.5 clamps to 1.
    const Case cases[] = {
        {"opaque tint", {0.7f, 0.5f, 1.0f, 1.0f}, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
        {"tint above 1, clamped", {1.6f, 0.3f, 2.0f, 1.5f}, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
        {"translucent tint", {0.7f, 0.5f, 1.0f, 0.99f}, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA},
        {"additive blend in force", {0.3f, 0.2f, 0.4f, 1.0f}, GL_ONE, GL_ONE},
        {"blend by destination", {0.7f, 0.5f, 1.0f, 1.0f}, GL_SRC_ALPHA, GL_DST_COLOR},
    };
    for (const Case& c : cases)
    {
        const std::vector<unsigned char> single = Frame(false, c.tint, c.source, c.destination);
        const std::vector<unsigned char> batched = Frame(true, c.tint, c.source, c.destination);
        // The comparison is exact, without a tolerance: a difference of one step in one channel
        // fails the case.
        EXPECT_TRUE(single == batched) << c.name;
    }
}

TEST_F(OpaqueRunTest, ATextureKnowsWhetherEveryTexelIsOpaque)
{
    struct Case
    {
        const char* name;
        const char* file;
        bool alpha;
        bool opaque;
    };
    // The answer depends on the file and on how it is read: half.png holds alpha 128, yet counts
    // as opaque when loaded without its alpha channel.
    const Case cases[] = {
        {"four channels, all alpha 255", "opaque.png", true, true},
        {"three channels", "opaque.jpg", false, true},
        {"three-channel file read with alpha", "opaque.jpg", true, true},
        {"some alpha below 255", "half.png", true, false},
        {"some alpha below 255, read without alpha", "half.png", false, true},
    };
    for (const Case& c : cases)
    {
        const Texture* texture = graphics->textureManager.LoadTexture(nullptr, nullptr, false, c.alpha, Picture(c.file));
        ASSERT_NE(texture, nullptr) << c.name;
        EXPECT_EQ(texture->opaque, c.opaque) << c.name;
    }
}
