// Drawing in batches against drawing every quad and glyph on its own: the
// same scene, built from the same seeds and run for the same frames, must
// leave the same pixels, and the number of draw calls must follow the runs
// of quads that share a texture in each view.
#include "ParticleTestSupport.h"
#include "graphics/FontSystem.h"
#include "graphics/TextRenderer.h"

#include <set>
#include <string>
#include <vector>

using namespace gfxtest;

namespace
{
constexpr float dt = 1.0f / 64.0f;

std::size_t DistinctColours(const std::vector<unsigned char>& pixels)
{
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4)
        colours.insert(static_cast<std::uint32_t>(pixels[i]) | static_cast<std::uint32_t>(pixels[i + 1]) << 8 |
                       static_cast<std::uint32_t>(pixels[i + 2]) << 16);
    return colours.size();
}

// The first pixel where two read-backs differ, for the failure message.
std::string FirstDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i])
        {
            const std::size_t pixel = i / 4;
            return "pixel " + std::to_string(pixel % testWindowWidth) + ", " +
                   std::to_string(testWindowHeight - 1 - static_cast<int>(pixel / testWindowWidth)) +
                   " from the top, channel " + std::to_string(i % 4) + ": " + std::to_string(a[i]) + " vs " +
                   std::to_string(b[i]);
        }
    return a.size() == b.size() ? "none" : "sizes differ";
}

class BatchedDrawingTest : public particletest::ParticleTest
{
protected:
    void SetUp() override
    {
        ParticleTest::SetUp();
        if (HasFatalFailure())
            return;
        fonts = std::make_unique<FontSystem>();
        fonts->Initialize();
        // A fresh context's first clear is transparent black, later ones
        // opaque: the compared frames must not depend on which mode ran first.
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        const Rgba half{255, 255, 255, 128};
        WriteBlocks(Picture("redgreen.png"), {{red, green}, {green, red}}, 8);
        WriteBlocks(Picture("blueyellow.png"), {{blue, yellow, blue}, {yellow, blue, yellow}}, 6);
        WriteBlocks(Picture("half.png"), {{half, white}, {white, half}}, 4);
    }

    void TearDown() override
    {
        objects.clear();
        fonts.reset();
        ParticleTest::TearDown();
    }

    // A fresh object manager and particle service with the generators at
    // their seeds: two runs of a scene start from the same state.
    void Restart()
    {
        objects.clear();
        particles.reset();
        // The old services go first: a second one alive at once would not register.
        manager.reset();
        manager = std::make_unique<ObjectManager>();
        particles = std::make_unique<ParticleSystem>();
        SeedRandom(1234u);
        SeedRand(1u);
    }

    SpriteRenderer* Sprite(const std::string& path, Vector2 position, int layer, float scale)
    {
        auto* renderer = MakeObject("sprite", position)->AddComponent<SpriteRenderer>();
        renderer->SetTexture(true, true, path, 1.0f, 1.0f);
        renderer->sprite.SetSize(scale, scale);
        renderer->SetLayer(layer);
        return renderer;
    }

    // Sprites of three images on interleaved layers, tinted, turned and
    // mirrored, a sprite whose image failed, UI sprites across the window and
    // in each view, world and UI text, an emitter and a particle renderer.
    void BuildMixedScene()
    {
        const std::string paths[3] = {Picture("redgreen.png"), Picture("blueyellow.png"), Picture("half.png")};
        for (int i = 0; i < 24; ++i)
        {
            const Vector2 at(-4.0f + 0.37f * static_cast<float>(i), 2.0f - 0.19f * static_cast<float>(i % 9));
            SpriteRenderer* s = Sprite(paths[i % 3], at, (i * 7) % 5, 6.0f + static_cast<float>(i % 4));
            s->sprite.colour[0] = 0.4f + 0.025f * static_cast<float>(i);
            s->sprite.colour[3] = i % 2 == 0 ? 0.7f : 1.0f;
            if (i % 5 == 0)
                s->owner->transform.SetLocalRotation(17.0f * static_cast<float>(i));
            if (i % 4 == 1)
            {
                s->sprite.facingRight = false;
                s->sprite.UpdateUVOffset();
            }
        }
        Sprite("Data/Assets/NoSuchPicture.png", {1.5f, -1.0f}, 2, 0.5f);
        graphics->SortWorldList();

        for (int i = 0; i < 3; ++i)
        {
            auto* ui = MakeObject("ui")->AddComponent<UIRenderer>();
            ui->SetTexture(true, true, paths[i], 1.0f, 1.0f);
            ui->SetScale(5.0f, 4.0f);
            ui->SetPosition(-300.0f + 250.0f * static_cast<float>(i), -250.0f);
            ui->SetLayer(i % 2);
            ui->sprite.splitScreen = i == 1;
            if (i == 2)
            {
                ui->rotation = 30.0f;
                ui->sprite.SetRotation(30.0f);
            }
            ui->sprite.colour[3] = 0.8f;
        }
        graphics->SortUIList();

        auto* world = MakeObject("world text", {-3.0f, 0.5f})->AddComponent<TextRenderer>();
        world->fontSize = 40.0f;
        world->fontColour[0] = world->fontColour[1] = 1.0f;
        world->fontColour[3] = 0.8f;
        world->SetText("Batched Text, 0123");
        world->SetLayer(3);
        auto* screen = MakeObject("ui text")->AddComponent<TextRenderer>();
        screen->drawMode = TextRenderer::ScreenPosition;
        screen->textType = TextRenderer::UIText;
        graphics->MoveToUIList(&screen->entry);
        screen->offset = {-6.0f, 3.5f};
        screen->fontSize = 48.0f;
        screen->fontColour[1] = screen->fontColour[2] = 1.0f;
        screen->SetText("SCORE 42");

        ParticleEmitter* emitter = SceneObject("Emitter", {1.0f, 1.0f})->AddComponent<ParticleEmitter>();
        emitter->SetTexture(paths[0]);
        emitter->SetLayer(2);
        emitter->SetEmissionRate(0.05f);
        emitter->SetEmissionCount(6);
        emitter->SetVelocity(3.0f);
        emitter->SetLifeTime(2.0f);
        emitter->Start();

        auto* ring = MakeObject("Sprayer", {-1.0f, -1.0f})->AddComponent<ParticleRenderer>();
        ring->SetEmitterType(2);
        ring->SetTexture(true, true, paths[1], 1.0f, 1.0f);
        ring->entry.layer = 1;
        graphics->SortWorldList();
    }

    // Frames of the scene in one mode; the back buffer after the last.
    std::vector<unsigned char> RunMixedScene(bool batched, int views, int frames)
    {
        Restart();
        graphics->batched = batched;
        graphics->views.SetSplitScreen(views);
        BuildMixedScene();
        for (int i = 0; i < frames; ++i)
        {
            Time::frameTime = dt;
            Time::scaledFrameTime = dt;
            particles->Update();
            DrawLists();
        }
        return ReadWholeBuffer();
    }

    // One frame of a row of sprites, one per letter of the pattern: the same
    // letter is the same image, "x" an image that failed to load.
    void DrawPattern(const std::string& pattern, bool batched, int views)
    {
        Restart();
        graphics->batched = batched;
        graphics->views.SetSplitScreen(views);
        const std::string paths[3] = {Picture("redgreen.png"), Picture("blueyellow.png"), Picture("half.png")};
        for (std::size_t i = 0; i < pattern.size(); ++i)
        {
            const char c = pattern[i];
            const std::string path = c == 'x' ? std::string("Data/Assets/NoSuchPicture.png")
                                              : paths[static_cast<std::size_t>(c - 'a') % 3];
            const float k = static_cast<float>(i % 97);
            // Near the camera, so that every view sees every sprite.
            Sprite(path, {-2.0f + 0.04f * k, -0.5f + 0.01f * static_cast<float>((i * 31) % 89)}, 0, 1.0f);
        }
        GraphicsSystem::drawCalls = 0;
        GraphicsSystem::glDrawCalls = 0;
        DrawLists();
    }

    std::unique_ptr<FontSystem> fonts;
};

// Runs of the same letter in a pattern.
std::uint64_t Runs(const std::string& pattern)
{
    std::uint64_t runs = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i)
        if (i == 0 || pattern[i] != pattern[i - 1])
            ++runs;
    return runs;
}
}

TEST_F(BatchedDrawingTest, AMixedSceneLeavesTheSamePixelsInEveryViewMode)
{
    for (int views = 1; views <= 4; ++views)
    {
        const std::vector<unsigned char> single = RunMixedScene(false, views, 12);
        const std::vector<unsigned char> batched = RunMixedScene(true, views, 12);
        EXPECT_GT(DistinctColours(single), 20u) << views << " view(s): the scene shows something";
        EXPECT_TRUE(single == batched) << views << " view(s): first difference at "
                                       << FirstDifference(single, batched);
    }
}

TEST_F(BatchedDrawingTest, DrawCallsFollowTheRunsOfSharedTextures)
{
    struct Case
    {
        const char* name;
        std::string pattern;
    };
    const Case cases[] = {
        {"one texture", std::string(1000, 'a')},
        {"a texture change at every sprite", "abcabcabcabc"},
        {"runs of two images and back", "aabbbac"},
        {"failed images batch like any other", "xxxxaxx"},
        {"more quads than the first buffer holds", std::string(6000, 'b')},
    };
    for (const Case& c : cases)
        for (int views : {1, 2, 4})
        {
            const std::uint64_t n = c.pattern.size();
            const std::uint64_t v = static_cast<std::uint64_t>(views);
            DrawPattern(c.pattern, false, views);
            const std::vector<unsigned char> single = ReadWholeBuffer();
            EXPECT_EQ(GraphicsSystem::glDrawCalls, n * v) << c.name << ", unbatched, " << views << " view(s)";
            EXPECT_EQ(GraphicsSystem::drawCalls, n * v) << c.name << ", unbatched, " << views << " view(s)";

            DrawPattern(c.pattern, true, views);
            EXPECT_EQ(GraphicsSystem::glDrawCalls, Runs(c.pattern) * v) << c.name << ", " << views << " view(s)";
            EXPECT_EQ(GraphicsSystem::drawCalls, n * v) << c.name << ": every quad is still drawn";
            EXPECT_TRUE(single == ReadWholeBuffer()) << c.name << ", " << views << " view(s)";
        }
}

// A layer between two sprites of one image holds a sprite of another: the
// order of the list wins over sharing, so the first image is drawn twice.
TEST_F(BatchedDrawingTest, ASpriteOfAnotherImageBetweenTwoEndsTheRun)
{
    Restart();
    Sprite(Picture("redgreen.png"), {0.0f, 0.0f}, 0, 4.0f);
    Sprite(Picture("redgreen.png"), {0.2f, 0.0f}, 2, 4.0f);
    Sprite(Picture("half.png"), {0.1f, 0.0f}, 1, 4.0f);
    graphics->SortWorldList();
    GraphicsSystem::glDrawCalls = 0;
    DrawLists();
    EXPECT_EQ(GraphicsSystem::glDrawCalls, 3u);
}

// A quad wholly outside its view's rectangle is left out of the batch, and
// one that reaches into it by any fraction of a pixel is not: rows of
// sprites stepping a fraction of a pixel at a time across every edge of
// every view leave the pixels of drawing each one, and sprites far outside
// every view cost no call at all.
TEST_F(BatchedDrawingTest, QuadsOutsideAViewCostItNoCallAndNoPixel)
{
    for (int views : {1, 2, 4})
    {
        const std::uint64_t v = static_cast<std::uint64_t>(views);
        std::vector<unsigned char> pixels[2];
        for (int pass = 0; pass < 2; ++pass)
        {
            Restart();
            graphics->batched = pass == 1;
            graphics->views.SetSplitScreen(views);
            // Each row is drawn from one end to the other, so at the edge it
            // runs out of, the sprite reaching in least is drawn last; the
            // tints alternate, so that sprite's pixels differ from those of
            // its neighbour under it.
            for (int i = 0; i < 2000; ++i)
            {
                const float up = -20.0f + 0.0203f * static_cast<float>(i);
                const float down = -up;
                const float tint = i % 2 == 0 ? 1.0f : 0.5f;
                const Vector2 at[4] = {{up, 0.1f}, {down, -1.9f}, {0.1f, up}, {-2.1f, down}};
                for (const Vector2& where : at)
                {
                    SpriteRenderer* s = Sprite(Picture("redgreen.png"), where, 0, 1.0f);
                    s->sprite.colour[0] = s->sprite.colour[1] = s->sprite.colour[2] = tint;
                }
            }
            GraphicsSystem::drawCalls = 0;
            DrawLists();
            EXPECT_EQ(GraphicsSystem::drawCalls, 8000u * v) << views << " view(s)";
            pixels[pass] = ReadWholeBuffer();
        }
        // The rows run off the window on all four sides, so they cross every
        // view's edges.
        const auto lit = [&](int x, int y)
        {
            const std::size_t at = (static_cast<std::size_t>(y) * testWindowWidth + static_cast<std::size_t>(x)) * 4;
            return pixels[0][at] != 0 || pixels[0][at + 1] != 0;
        };
        bool edges[4] = {false, false, false, false};
        for (int x = 0; x < testWindowWidth; ++x)
        {
            edges[0] = edges[0] || lit(x, 0);
            edges[1] = edges[1] || lit(x, testWindowHeight - 1);
        }
        for (int y = 0; y < testWindowHeight; ++y)
        {
            edges[2] = edges[2] || lit(0, y);
            edges[3] = edges[3] || lit(testWindowWidth - 1, y);
        }
        EXPECT_TRUE(edges[0] && edges[1] && edges[2] && edges[3]) << views << " view(s)";
        EXPECT_TRUE(pixels[0] == pixels[1]) << views << " view(s): first difference at "
                                            << FirstDifference(pixels[0], pixels[1]);

        Restart();
        graphics->batched = true;
        graphics->views.SetSplitScreen(views);
        for (const Vector2 far : {Vector2(500.0f, 0.0f), Vector2(0.0f, -500.0f), Vector2(-500.0f, 500.0f)})
            Sprite(Picture("blueyellow.png"), far, 0, 1.0f);
        GraphicsSystem::drawCalls = 0;
        GraphicsSystem::glDrawCalls = 0;
        DrawLists();
        EXPECT_EQ(GraphicsSystem::glDrawCalls, 0u) << views << " view(s)";
        EXPECT_EQ(GraphicsSystem::drawCalls, 3u * v) << views << " view(s): handed over all the same";
    }
}

TEST_F(BatchedDrawingTest, ATextIsOneDrawPerView)
{
    auto* text = MakeObject("text")->AddComponent<TextRenderer>();
    text->fontColour[0] = 1.0f;
    text->SetText("HI THERE");
    const std::uint64_t glyphs = 7; // the space draws nothing
    for (int views : {1, 2, 4})
    {
        graphics->views.SetSplitScreen(views);
        const std::uint64_t v = static_cast<std::uint64_t>(views);
        graphics->batched = true;
        GraphicsSystem::glDrawCalls = 0;
        GraphicsSystem::drawCalls = 0;
        DrawLists();
        EXPECT_EQ(GraphicsSystem::glDrawCalls, v) << views << " view(s)";
        EXPECT_EQ(GraphicsSystem::drawCalls, glyphs * v) << views << " view(s)";
        const std::vector<unsigned char> batched = ReadWholeBuffer();

        graphics->batched = false;
        GraphicsSystem::glDrawCalls = 0;
        DrawLists();
        EXPECT_EQ(GraphicsSystem::glDrawCalls, glyphs * v) << views << " view(s)";
        EXPECT_TRUE(batched == ReadWholeBuffer()) << views << " view(s)";
    }
}

// The two wraps of one picture share its upload but not its sampler: over a
// frame twice the picture's width, repeated and mirrored differ, drawn one
// by one or batched, and a change of wrap starts a new call.
TEST_F(BatchedDrawingTest, TheTwoWrapsOfOnePictureDrawThroughTheirOwnSamplers)
{
    auto draw = [this](const std::vector<bool>& mirroredSprites, bool batched) {
        Restart();
        graphics->batched = batched;
        float x = -4.0f;
        for (const bool mirrored : mirroredSprites)
        {
            auto* renderer = MakeObject("sprite", {x, 0.0f})->AddComponent<SpriteRenderer>();
            renderer->SetTexture(mirrored, true, Picture("redgreen.png"), 1.0f, 1.0f);
            renderer->sprite.SetSize(3.0f, 3.0f);
            renderer->sprite.uvScale = {2.0f, 1.0f};
            x += 4.0f;
        }
        graphics->SortWorldList();
        GraphicsSystem::glDrawCalls = 0;
        DrawLists();
        return ReadWholeBuffer();
    };
    for (const bool batched : {false, true})
        EXPECT_FALSE(draw({true}, batched) == draw({false}, batched))
            << (batched ? "batched" : "one by one") << ": mirrored and repeated look alike";
    const std::vector<unsigned char> single = draw({true, false, true}, false);
    const std::vector<unsigned char> batched = draw({true, false, true}, true);
    EXPECT_EQ(GraphicsSystem::glDrawCalls, 3u);
    EXPECT_TRUE(single == batched) << "first difference at " << FirstDifference(single, batched);
}
