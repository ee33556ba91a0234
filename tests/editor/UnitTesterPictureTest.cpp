// The unit tester's pages drawn in a real window (run under Xvfb): each
// picture is kept in the folder HV_SCREENSHOTS names, for a person to look
// at, and a few counts of its pixels say that what should show does: the
// printed texts in view 0, the split views, the stress batch, the particles
// and the font page's text.
#include "harness/ScriptedPlay.h"

#include "editor/UnitTesting.h"
#include "graphics/Background.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/TextRenderer.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{
struct Pixels
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
    const unsigned char* At(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

Pixels ReadFrame()
{
    Pixels pixels;
    GraphicsSystem::GetClientSize(pixels.width, pixels.height);
    pixels.rgba.resize(static_cast<std::size_t>(pixels.width) * pixels.height * 4);
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, pixels.width, pixels.height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.rgba.data());
    return pixels;
}

// Pixels matching inside a rectangle of world units around the screen centre
// (100 pixels a unit in a 1920 x 1080 window, y up).
int Count(const Pixels& pixels, float left, float bottom, float right, float top,
          const std::function<bool(const unsigned char*)>& match)
{
    const float sx = static_cast<float>(pixels.width) / 1920.0f;
    const float sy = static_cast<float>(pixels.height) / 1080.0f;
    auto px = [&](float x) { return std::clamp(static_cast<int>((960.0f + 100.0f * x) * sx), 0, pixels.width); };
    auto py = [&](float y) { return std::clamp(static_cast<int>((540.0f + 100.0f * y) * sy), 0, pixels.height); };
    int count = 0;
    for (int y = py(bottom); y < py(top); ++y)
        for (int x = px(left); x < px(right); ++x)
            if (match(pixels.At(x, y)))
                ++count;
    return count;
}

bool Dark(const unsigned char* p) { return p[0] < 80 && p[1] < 80 && p[2] < 80; }
bool White(const unsigned char* p) { return p[0] > 245 && p[1] > 245 && p[2] > 245; }

void Keep(const std::string& name)
{
    const char* folder = std::getenv("HV_SCREENSHOTS");
    if (folder == nullptr || *folder == '\0')
        return;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(GraphicsSystem::SaveScreenshot(std::string(folder) + "/unit_tester_" + name + ".png")) << name;
}

class PicturePlay : public ScriptedPlay
{
public:
    PicturePlay()
    {
        UnitTesting::ResetRunState();
        Settings().frameTime = 1.0f / 64.0f;
        Settings().drawFrames = true;
        Data().WriteLevelOrder({{"EntryLevel", "UnitTest"}});
        AtFrameEnd([this](ScriptedPlay&) {
            if (look)
                look(ReadFrame());
            look = nullptr;
        });
    }
    ~PicturePlay() { UnitTesting::ResetRunState(); }
    // Keys tapped two frames apart.
    PicturePlay& Keys(std::initializer_list<KeyCode> keys)
    {
        for (KeyCode key : keys)
            After(2, [key](ScriptedPlay& p) { p.Tap(key); });
        return *this;
    }
    // Looks at the frame drawn `frames` frames from now.
    PicturePlay& LookAfter(int frames, std::function<void(const Pixels&)> check)
    {
        After(frames, [this, check](ScriptedPlay&) { look = check; });
        return *this;
    }
    std::function<void(const Pixels&)> look;
};
}

TEST(UnitTesterPicture, MenuPrintsItsLinesAndTheFrameRateInViewZero)
{
    PicturePlay play;
    play.LookAfter(4, [](const Pixels& frame) {
        Keep("menu");
        EXPECT_GT(Count(frame, -2.5f, 2.2f, 2.5f, 2.9f, Dark), 200) << "the title";
        EXPECT_GT(Count(frame, -2.5f, -1.2f, 2.5f, -0.8f, Dark), 100) << "the last item";
        EXPECT_GT(Count(frame, -4.0f, 3.8f, -2.0f, 4.5f, White), 200) << "the frame rate, white";
        EXPECT_EQ(Count(frame, -9.0f, -5.0f, 9.0f, -2.0f, Dark), 0) << "nothing below the items";
    });
    ASSERT_TRUE(play.Run());
}

TEST(UnitTesterPicture, CameraPageInSplitModeFourShowsFourViews)
{
    PicturePlay play;
    play.Keys({KeyCode::Alpha2, KeyCode::Numpad0, KeyCode::Numpad0, KeyCode::Numpad0});
    play.LookAfter(2, [](const Pixels& frame) {
        Keep("camera_split_4");
        EXPECT_EQ(GraphicsSystem::Get()->views.mode, 4);
        const SplitScreenViews& views = GraphicsSystem::Get()->views;
        std::vector<ScissorRect> rects;
        for (int i = 0; i < 4; ++i)
            rects.push_back(SplitScreenViews::ScissorFor(i, 4, frame.width, frame.height));
        for (int i = 0; i < 4; ++i)
            for (int j = i + 1; j < 4; ++j)
            {
                const ScissorRect& a = rects[static_cast<std::size_t>(i)];
                const ScissorRect& b = rects[static_cast<std::size_t>(j)];
                const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y ||
                                   b.y + b.height <= a.y;
                EXPECT_TRUE(apart) << "views " << i << " and " << j << " overlap";
            }
        EXPECT_TRUE(views.background->splitScreen);
    });
    ASSERT_TRUE(play.Run());
}

TEST(UnitTesterPicture, StressPageDrawsAThousandObjects)
{
    PicturePlay play;
    play.Keys({KeyCode::Alpha3, KeyCode::Alpha3, KeyCode::Alpha1});
    play.LookAfter(3, [](const Pixels& frame) {
        Keep("stress_1000");
        ASSERT_EQ(UnitTesting::State().batchList.size(), 1000u);
        // The batch covers x -5 to 2.8 and y 2 down to -2.8 with squares
        // 0.1 wide every 0.2: about a quarter of that area is coloured.
        const int coloured = Count(frame, -5.1f, -2.9f, 2.9f, 2.1f, [](const unsigned char* p) {
            return !(p[0] > 220 && p[1] > 220 && p[2] > 220);
        });
        const float square = 10.0f * static_cast<float>(frame.width) / 1920.0f;
        EXPECT_GT(static_cast<float>(coloured), 0.8f * 1000.0f * square * square);
    });
    ASSERT_TRUE(play.Run());
}

TEST(UnitTesterPicture, ParticlePageWithARunningEmitter)
{
    PicturePlay play;
    play.Keys({KeyCode::Alpha5, KeyCode::Alpha1});
    // A faster stream, spread over a wider angle with mixed speeds.
    play.After(1, [](ScriptedPlay& p) {
        p.KeyDown(KeyCode::Alpha6);
        p.KeyDown(KeyCode::Q);
        p.KeyDown(KeyCode::W);
    });
    play.After(16, [](ScriptedPlay& p) {
        p.KeyUp(KeyCode::Alpha6);
        p.KeyUp(KeyCode::W);
    });
    play.After(20, [](ScriptedPlay& p) { p.KeyUp(KeyCode::Q); });
    // The new rate takes over from the next emission: a second on, a stream.
    play.LookAfter(90, [](const Pixels& frame) {
        Keep("particles_linear");
        const ParticleEmitter* e = UnitTesting::State().particleEmitter;
        EXPECT_GT(e->LiveCount(), 15u);
        EXPECT_GT(Count(frame, 0.4f, -2.5f, 3.5f, 2.5f, White), 100) << "the particles right of the emitter";
        EXPECT_GT(Count(frame, -8.0f, -2.2f, -5.0f, 2.2f, Dark), 300) << "the left column";
    });
    ASSERT_TRUE(play.Run());
}

TEST(UnitTesterPicture, FontPageTextInEachAlignment)
{
    PicturePlay play;
    play.Keys({KeyCode::Alpha6, KeyCode::Z});
    const char* names[] = {"font_left", "font_centre", "font_right"};
    for (int alignment = 0; alignment < 3; ++alignment)
    {
        if (alignment > 0)
            play.Keys({KeyCode::Alpha1});
        play.LookAfter(2, [alignment, name = names[alignment]](const Pixels& frame) {
            Keep(name);
            EXPECT_EQ(UnitTesting::State().text->alignment, alignment);
            EXPECT_GT(Count(frame, -4.0f, -1.5f, 4.0f, 1.5f, Dark), 300) << "the text";
        });
    }
    ASSERT_TRUE(play.Run());
}

// The function tester's level: the button with its key caption, caught in
// the red of its overlay flash and part-way through its move.
TEST(FunctionTesterPicture, TheButtonFlashesRedOnItsWayToThreeThree)
{
    PicturePlay play;
    play.Data().WriteLevelOrder({{"EntryLevel", "FunctionTest"}});
    play.After(4, [](ScriptedPlay& p) {
        p.Tap(KeyCode::Alpha8);
        p.Tap(KeyCode::Alpha9);
    });
    play.LookAfter(7, [](const Pixels& frame) {
        Keep("function_tester");
        GameObject* button = nullptr;
        for (GameObject* object : ObjectManager::Get()->GetInitializedObjects())
            if (object->name == "DiscoButton")
                button = object;
        ASSERT_NE(button, nullptr);
        const Vector2 at = button->transform.GetWorldPosition();
        EXPECT_GT(at.x, 0.05f);
        EXPECT_GT(Count(frame, at.x - 0.4f, at.y - 0.4f, at.x + 0.4f, at.y + 0.4f,
                        [](const unsigned char* p) { return p[0] > 150 && p[1] < 110 && p[2] < 110; }),
                  100)
            << "the overlay's red";
        EXPECT_GT(Count(frame, -5.0f, -3.8f, 5.0f, -3.2f, [](const unsigned char* p) { return p[0] > 200; }), 200)
            << "the caption, light on the dark screen";
    });
    ASSERT_TRUE(play.Run());
}
