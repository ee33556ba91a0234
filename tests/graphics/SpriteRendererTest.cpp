// World sprites: frames, facing, animation steps, textures, stored form and
// the refusal of slicing and rates below 1.
#include "GraphicsTestSupport.h"

#include <tinyxml2.h>

using namespace gfxtest;

namespace
{
struct Frame
{
    int column, row;
    bool operator==(const Frame&) const = default;
};

std::vector<Frame> Steps(SpriteComponent& sprite, int count, float dt)
{
    std::vector<Frame> seen;
    for (int i = 0; i < count; ++i)
    {
        sprite.AdvanceAnimation(dt);
        seen.push_back({sprite.currentColumn, sprite.currentRow});
    }
    return seen;
}

AnimationFrame Animation(const char* name, float sc, float sr, float ec, float er, float speed)
{
    AnimationFrame a;
    a.name = name;
    a.startColumn = sc;
    a.startRow = sr;
    a.endColumn = ec;
    a.endRow = er;
    a.speed = speed;
    return a;
}
}

TEST_F(GraphicsTest, RangesRunAcrossRowsLoopAndStopWhenPlayedOnce)
{
    GameObject* object = MakeObject("sheet");
    SpriteComponent& sprite = object->AddComponent<SpriteRenderer>()->sprite;
    sprite.textureSize = {400.0f, 200.0f};
    sprite.SetUVSlice(4, 2);
    sprite.framesPerSecond = 10;
    sprite.PlayRange(1, 0, 2, 1);
    EXPECT_EQ((Frame{sprite.currentColumn, sprite.currentRow}), (Frame{1, 0}));
    EXPECT_EQ(Steps(sprite, 7, 0.1f),
              (std::vector<Frame>{{2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 0}, {2, 0}}));
    // Less than a frame's time: no step; the excess of a step is dropped.
    EXPECT_EQ(Steps(sprite, 1, 0.05f), (std::vector<Frame>{{2, 0}}));
    EXPECT_EQ(Steps(sprite, 1, 0.05f), (std::vector<Frame>{{3, 0}}));
    EXPECT_FLOAT_EQ(sprite.frameTimer, 0.0f);

    // The stop comes with the step after the last frame.
    sprite.PlayRangeOnce(1, 0, 2, 1);
    Steps(sprite, 5, 0.1f);
    EXPECT_TRUE(sprite.playing);
    Steps(sprite, 1, 0.1f);
    EXPECT_EQ((Frame{sprite.currentColumn, sprite.currentRow}), (Frame{2, 1}));
    EXPECT_FALSE(sprite.playing);
    EXPECT_FALSE(sprite.playOnce);

    // A looping animation started while a play-once one runs stops once.
    sprite.animations = {Animation("Loop", 0, 0, 1, 0, 10), Animation("Loop", 2, 0, 3, 0, 5)};
    sprite.PlayRangeOnce(0, 1, 3, 1);
    sprite.PlayAnimation("Loop"); // the first of that name
    EXPECT_EQ(sprite.framesPerSecond, 10);
    EXPECT_EQ(Steps(sprite, 2, 0.1f), (std::vector<Frame>{{1, 0}, {1, 0}}));
    EXPECT_FALSE(sprite.playing);
    sprite.PlayAnimation("Nothing");
    EXPECT_FALSE(sprite.playing);
}

TEST_F(GraphicsTest, FacingLeftMirrorsColumnsOnly)
{
    GameObject* object = MakeObject("facing");
    SpriteComponent& sprite = object->AddComponent<SpriteRenderer>()->sprite;
    sprite.textureSize = {400.0f, 200.0f};
    sprite.SetUVSlice(4, 2);
    sprite.facingRight = false;
    sprite.SetFrame(1, 1);
    EXPECT_FLOAT_EQ(sprite.uvOffset.x, 1.5f);
    EXPECT_FLOAT_EQ(sprite.uvOffset.y, 0.5f);
    sprite.facingRight = true;
    sprite.UpdateUVOffset();
    EXPECT_FLOAT_EQ(sprite.uvOffset.x, 0.25f);
}

TEST_F(GraphicsTest, FacingLeftShowsTheFrameMirroredOnScreen)
{
    // Two frames of two blocks each: red|green and blue|white.
    WriteBlocks(Picture("pair.png"), {{red, green, blue, white}}, 16);
    GameObject* object = MakeObject("walker");
    auto* renderer = object->AddComponent<SpriteRenderer>();
    renderer->SetTexture(true, true, Picture("pair.png"), 2, 1);
    object->transform.SetLocalScale({15.0f, 30.0f}); // frame 32 x 16 -> 480 x 480 pixels
    DrawLists();
    EXPECT_PIXEL(140, 90, red);
    EXPECT_PIXEL(180, 90, green);
    renderer->sprite.facingRight = false;
    renderer->sprite.UpdateUVOffset();
    DrawLists();
    EXPECT_PIXEL(140, 90, green);
    EXPECT_PIXEL(180, 90, red);
    renderer->SetFrame(1);
    DrawLists();
    EXPECT_PIXEL(140, 90, white);
    EXPECT_PIXEL(180, 90, blue);
}

// A sheet animation driven by the time service with a fixed frame time shows
// the expected frame after a fixed number of frames; time scale 0 holds it.
TEST_F(GraphicsTest, AnimationShowsTheRightFrameAfterFixedFrames)
{
    WriteBlocks(Picture("colours.png"), {{red, green, blue, yellow}, {white, Rgba{255, 0, 255, 255}, red, green}}, 16);
    GameObject* object = MakeObject("animated");
    auto* renderer = object->AddComponent<SpriteRenderer>();
    renderer->SetTexture(true, true, Picture("colours.png"), 4, 2);
    object->transform.SetLocalScale({20.0f, 20.0f});
    renderer->sprite.animations = {Animation("Run", 1, 0, 2, 1, 10)};
    renderer->PlayAnimation("Run");
    EXPECT_EQ(renderer->GetCurrentAnimationName(), "Run");

    TimeSystem time;
    TimeSystem::SetFixedFrameTime(0.04f); // a step every third frame at 10 frames per second
    auto runFrames = [&](int frames) {
        for (int i = 0; i < frames; ++i)
        {
            time.EarlyUpdate();
            DrawLists();
        }
    };
    runFrames(1);
    EXPECT_PIXEL(160, 90, green); // (1, 0)
    runFrames(8);                 // 9 frames: 3 steps
    EXPECT_PIXEL(160, 90, white); // (0, 1)
    Time::timeScale = 0.0f;
    runFrames(9);
    EXPECT_PIXEL(160, 90, white);
    Time::timeScale = 1.0f;
    runFrames(6);
    EXPECT_PIXEL(160, 90, red); // (2, 1)

    // Played once it stops on its last frame, and the name empties a draw later.
    renderer->PlayAnimationOnce("Run");
    runFrames(3 * 6);
    EXPECT_PIXEL(160, 90, red);
    EXPECT_FALSE(renderer->sprite.playing);
    EXPECT_EQ(renderer->GetCurrentAnimationName(), "Run");
    runFrames(1);
    EXPECT_EQ(renderer->GetCurrentAnimationName(), "");
    TimeSystem::SetFixedFrameTime(0.0f);
}

TEST_F(GraphicsTest, TexturesSizeTheSprite)
{
    WriteBlocks(Picture("big.png"), {{red, red}}, 40); // 80 x 40
    GameObject* object = MakeObject("sized");
    auto* renderer = object->AddComponent<SpriteRenderer>();
    // Never given a texture: the default image at the transform's 100 x 100.
    EXPECT_EQ(object->transform.spriteScale, Vector2(100.0f, 100.0f));
    EXPECT_EQ(renderer->sprite.texturePath, "Data/Assets/White540.png");

    renderer->sprite.SetSize(2, 2);
    renderer->SetTexture(true, true, Picture("big.png"), 2, 1);
    EXPECT_EQ(renderer->sprite.sizeScale, Vector2(1.0f, 1.0f));
    EXPECT_EQ(object->transform.spriteScale, Vector2(40.0f, 40.0f));
    EXPECT_EQ(renderer->sprite.uvScale, Vector2(0.5f, 1.0f));

    // An empty path hides but keeps the image; a path shows it again at frame 0.
    renderer->sprite.PlayRange(1, 0, 1, 0);
    renderer->SetTexture(true, true, "", 1, 1);
    EXPECT_FALSE(renderer->active);
    EXPECT_EQ(renderer->sprite.texturePath, Picture("big.png"));
    renderer->SetTexture(true, true, Picture("big.png"), 2, 1);
    EXPECT_TRUE(renderer->active);
    EXPECT_FALSE(renderer->sprite.playing);
    EXPECT_EQ(renderer->sprite.currentColumn, 0);
}

TEST_F(GraphicsTest, SlicingAndRatesBelowOneAreRefused)
{
    GameObject* object = MakeObject("refused");
    auto* renderer = object->AddComponent<SpriteRenderer>();
    SpriteComponent& sprite = renderer->sprite;
    sprite.textureSize = {64.0f, 64.0f};
    ::testing::internal::CaptureStdout();
    sprite.SetUVSlice(0, 2);
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(sprite.columns, 1.0f);
    EXPECT_EQ(sprite.rows, 2.0f);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;

    sprite.animations = {Animation("Still", 0, 0, 1, 0, 0.5f)};
    ::testing::internal::CaptureStdout();
    renderer->PlayAnimation("Still");
    out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Still"), std::string::npos);
    sprite.AdvanceAnimation(100.0f);
    EXPECT_EQ(sprite.currentColumn, 0); // no step, no division by zero

    sprite.framesPerSecond = 24;
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* element = document.NewElement("Component");
    document.InsertFirstChild(element);
    element->InsertNewChildElement("Path")->SetText("Data/Assets/White.png");
    element->InsertNewChildElement("UVdimension0")->SetText("0");
    element->InsertNewChildElement("UVdimension1")->SetText("-3");
    element->InsertNewChildElement("framesPerSecond")->SetText("0");
    ::testing::internal::CaptureStdout();
    renderer->Deserialize(element);
    out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(sprite.columns, 1.0f);
    EXPECT_EQ(sprite.rows, 1.0f);
    EXPECT_EQ(sprite.framesPerSecond, 24);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 3) << out;

    // A damaged count does not allocate without bound.
    element->DeleteChildren();
    element->InsertNewChildElement("Path")->SetText("Data/Assets/White.png");
    element->InsertNewChildElement("AnimationSize")->SetText("2000000000");
    sprite.animations.clear();
    ::testing::internal::CaptureStdout();
    renderer->Deserialize(element);
    out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(sprite.animations.size(), 256u);
    EXPECT_NE(out.find("AnimationSize"), std::string::npos);
}

TEST_F(GraphicsTest, SpriteStoredFormReadsBackAndPlaysOnAwake)
{
    GameObject* source = MakeObject("source");
    auto* renderer = source->AddComponent<SpriteRenderer>();
    renderer->SetTexture(false, true, "Data/Assets/UI/Cursor_Hands.PNG", 2, 1);
    renderer->SetLayer(7);
    renderer->sprite.facingRight = false;
    renderer->sprite.framesPerSecond = 12;
    renderer->sprite.colour[1] = 0.25f;
    renderer->sprite.playOnAwake = true;
    std::snprintf(renderer->sprite.awakeAnimation, sizeof(renderer->sprite.awakeAnimation), "Wave");
    renderer->sprite.animations = {Animation("Wave", 1, 0, 1, 0, 6), Animation("", 0, 0, 0, 0, 1)};

    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* element = document.NewElement("Component");
    document.InsertFirstChild(element);
    renderer->Serialize(document, element);
    const char* order[] = {"layer", "TransformMat", "Path", "IntervalTex", "CurrentTex", "ColorArray", "RightFrame",
                           "Animation", "UVloc", "framesPerSecond", "frameCount", "UVdimension0", "UVdimension1",
                           "png", "mirrorRepeat", "AnimationSize", "AwakeBool", "AwakeName", "strName0"};
    const tinyxml2::XMLElement* child = element->FirstChildElement();
    for (const char* name : order)
    {
        ASSERT_NE(child, nullptr) << name;
        EXPECT_STREQ(child->Name(), name);
        child = child->NextSiblingElement();
    }

    GameObject* copy = MakeObject("copy");
    auto* read = copy->AddComponent<SpriteRenderer>();
    const unsigned quad = read->sprite.quad.vertexArray;
    read->Deserialize(element);
    EXPECT_EQ(read->sprite.quad.vertexArray, quad); // reading keeps its quad, makes no second one
    EXPECT_EQ(read->GetLayer(), 7);
    EXPECT_EQ(read->sprite.texturePath, "Data/Assets/UI/Cursor_Hands.PNG");
    EXPECT_EQ(read->sprite.columns, 2.0f);
    EXPECT_FALSE(read->sprite.facingRight);
    EXPECT_FALSE(read->sprite.mirrorRepeat);
    EXPECT_FLOAT_EQ(read->sprite.colour[1], 0.25f);
    ASSERT_EQ(read->sprite.animations.size(), 2u);
    EXPECT_EQ(read->sprite.animations[1].name, "");
    // Played on awake: frames per second from the animation, frame (1, 0).
    EXPECT_TRUE(read->sprite.playing);
    EXPECT_EQ(read->sprite.framesPerSecond, 6);
    EXPECT_EQ(read->sprite.currentColumn, 1);
    EXPECT_EQ(copy->transform.spriteScale, Vector2(128.0f, 128.0f));
}

TEST_F(GraphicsTest, CatalogueImagesBringBothWrapsTheirSlicingAndAnimations)
{
    TextureManager& manager = graphics->textureManager;
    TextureLibraryEntry& entry = manager.GetLibraryEntry("Cursor_Hands.PNG");
    entry.columns = 2;
    manager.GetAnimationFrames("Cursor_Hands.PNG") = {Animation("Idle", 0, 0, 0, 0, 1), Animation("Click", 1, 0, 1, 0, 1)};
    GameObject* object = MakeObject("cursor");
    auto* renderer = object->AddComponent<SpriteRenderer>();
    renderer->active = false;
    renderer->LoadAnimationSet(true, true, "Data/Assets/UI/Cursor_Hands.PNG", 1, 1);
    EXPECT_TRUE(renderer->active);
    EXPECT_EQ(renderer->sprite.columns, 2.0f); // the catalogue's slicing wins
    ASSERT_NE(entry.mirroredTexture, nullptr);
    ASSERT_NE(entry.plainTexture, nullptr);
    EXPECT_NE(entry.mirroredTexture, entry.plainTexture);
    EXPECT_EQ(renderer->sprite.texture, entry.mirroredTexture);
    EXPECT_EQ(renderer->sprite.libraryEntry, &entry);
    EXPECT_TRUE(entry.alpha);
    renderer->PlayAnimation("Click");
    EXPECT_EQ(renderer->sprite.currentColumn, 1);
    renderer->LoadAnimationSet(true, true, "", 1, 1);
    EXPECT_FALSE(renderer->active);
}

// A frame that is not rasterised writes no pixel (neither the clear nor the
// sprite), yet the sprite's animation steps and its placement follows its
// object as in a drawn frame, so a run without pixels plays the same.
TEST_F(GraphicsTest, AFrameNotRasterisedWritesNoPixelButAnimatesAsADrawnOne)
{
    WriteBlocks(Picture("colours.png"), {{red, green, blue, yellow}}, 16);
    GameObject* object = MakeObject("animated");
    auto* renderer = object->AddComponent<SpriteRenderer>();
    renderer->SetTexture(true, true, Picture("colours.png"), 4, 1);
    object->transform.SetLocalScale({5.0f, 5.0f});
    renderer->sprite.animations = {Animation("Run", 0, 0, 3, 0, 10)};
    renderer->PlayAnimation("Run");
    Time::scaledFrameTime = 0.1f; // a step every frame
    DrawLists();
    EXPECT_PIXEL(160, 90, green);

    GraphicsSystem::SetRasterising(false);
    object->transform.SetLocalPosition({6.0f, 0.0f});
    DrawLists();
    DrawLists();
    GraphicsSystem::SetRasterising(true);
    EXPECT_PIXEL(160, 90, green); // the last drawn frame, not cleared
    EXPECT_EQ(renderer->sprite.currentColumn, 3);
    // Mouse space: (960, 540) is world (0, 0), 100 to a unit.
    EXPECT_EQ(graphics->PickWorldObjectAt({1560.0f, 540.0f}), object);
    EXPECT_EQ(graphics->PickWorldObjectAt({960.0f, 540.0f}), nullptr);

    DrawLists(); // the loop wraps to its first frame, drawn again
    EXPECT_EQ(renderer->sprite.currentColumn, 0);
    EXPECT_PIXEL(160, 90, black);
    EXPECT_PIXEL(260, 90, red);
}
