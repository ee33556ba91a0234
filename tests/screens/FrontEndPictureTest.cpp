// What the front end puts on screen, read back from the frame: the splash's
// controls box under the device menu, and a lobby stand's pop-up. Run on the
// offscreen driver and again in a real X window.
#include "screens/ScreenTestSupport.h"

#include "graphics/GraphicsSystem.h"
#include "scene/GameObject.h"
#include "screens/LobbyMenu.h"
#include "screens/SplashScreen.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

using namespace screentest;

namespace
{
using Pixel = std::array<int, 3>;

// The pixel under a world point, with the camera at (0, 0).
Pixel ReadWorld(float worldX, float worldY)
{
    int width = 0;
    int height = 0;
    GraphicsSystem::GetClientSize(width, height);
    const int x = static_cast<int>(static_cast<float>(width) * (0.5f + worldX * 100.0f / 1920.0f));
    const int y = static_cast<int>(static_cast<float>(height) * (0.5f + worldY * 100.0f / 1080.0f));
    unsigned char pixel[4] = {};
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    return {pixel[0], pixel[1], pixel[2]};
}

// With HV_FRONT_END_SHOTS set to a folder, the frame read is also kept there as a picture.
void KeepPicture(const std::string& name)
{
    if (const char* folder = std::getenv("HV_FRONT_END_SHOTS"))
        if (!GraphicsSystem::SaveScreenshot(std::string(folder) + "/" + name + ".png"))
            ADD_FAILURE() << "could not keep the picture " << name;
}

void ExpectNear(const Pixel& seen, const Pixel& expected, const char* what)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(seen[i], expected[i], 20) << what << " channel " << i;
}

// #f4ecd8, the empty box's fill.
const Pixel boxFill = {0xf4, 0xec, 0xd8};
// #fff6e0, the pop-up's card.
const Pixel popupFill = {0xff, 0xf6, 0xe0};

TEST(FrontEndPicture, TheSplashShowsTheControlsBoxUnderPlayer1sMenu)
{
    SplashScreen::deviceStep = 0;
    SplashScreen::logoSwapped = false;
    ScreenPlay play;
    play.Settings().drawFrames = true; // reads pixels
    Pixel before{};
    Pixel after{};
    play.At(192, [](ScriptedPlay& p) { p.Tap(KeyCode::Space); })
        .AtFrameEnd([&](ScriptedPlay& p) {
            // The box spans x -3.5 to 3.5 and y -4.2 to -1.8; well inside it, left of the messages.
            if (p.Frame() == 150)
                before = ReadWorld(-3.0f, -2.2f);
            if (p.Frame() == 200)
            {
                EXPECT_EQ(p.CurrentMenu(), "Player1_Init");
                after = ReadWorld(-3.0f, -2.2f);
                KeepPicture("splash_device_box");
                p.Stop();
            }
        });
    ASSERT_TRUE(play.Run());
    ASSERT_EQ(play.Frame(), 200);
    ExpectNear(after, boxFill, "the box");
    EXPECT_NE(before, after) << "no box before the menu";
}

TEST(FrontEndPicture, ALobbyStandShowsItsPopupWhilePontaTouchesIt)
{
    ScreenPlay play;
    play.Settings().drawFrames = true; // reads pixels
    play.Data().WriteLevelOrder({{"EntryLevel", "LobbyMainMenu"}});
    Pixel before{};
    Pixel shown{};
    // Both players at the stand: the camera, midway between them, stays at 0.
    play.At(3, [](ScriptedPlay& p) {
            p.Find("Ponta")->transform.SetWorldPosition({0.0f, -2.0f});
            p.Find("Staff")->transform.SetWorldPosition({0.0f, -2.0f});
        })
        .AtFrameEnd([&](ScriptedPlay& p) {
            // The card sits 2.2 above the stand at (0, -2.2): centred on (0, 0),
            // 2.56 wide; a point left of its caption.
            if (p.Frame() == 2)
                before = ReadWorld(-1.0f, 0.0f);
            if (p.Frame() == 80)
            {
                shown = ReadWorld(-1.0f, 0.0f);
                KeepPicture("lobby_popup");
                p.Stop();
            }
        });
    ASSERT_TRUE(play.Run());
    ASSERT_EQ(play.Frame(), 80);
    ExpectNear(shown, popupFill, "the pop-up");
    EXPECT_NE(before, shown) << "the room before the pop-up";
}
}
