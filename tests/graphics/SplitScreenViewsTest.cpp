// Views, scissor rectangles, the view mapping and the camera component.
#include "GraphicsTestSupport.h"

#include "graphics/Camera.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/UIRenderer.h"

#include <tinyxml2.h>

using namespace gfxtest;

// Rectangles are x, y, width, height with y counted from the bottom, as glScissor takes them. The
// top view of mode 2 therefore starts at H / 2 and the bottom one at 0.
TEST(SplitScreenViews, ScissorRectanglesFollowTheModeTable)
{
    struct Case
    {
        int index, mode;
        ScissorRect expected;
    };
    const int W = 1280, H = 720;
    // Indices 0 to 3 are player views, 6 is the editor panel and 7 upwards are camera previews.
    // Index 2 in mode 3 is centred in the lower half (320 to 960). Modes 0 and 7 use the quarters
    // of mode 4, and indices -1, 4 and 5 give the whole window. Division truncates: W / 6 is 213
    // and W / 5 is 256, so the panel is 1280 - 256 - 213 = 811 wide.
    const Case cases[] = {
        {0, 1, {0, 0, W, H}},           {1, 1, {W / 2, H / 2, W / 2, H / 2}}, {0, 2, {0, H / 2, W, H / 2}},
        {1, 2, {0, 0, W, H / 2}},        {0, 3, {0, H / 2, W / 2, H / 2}},     {2, 3, {320, 0, 640, 360}},
        {3, 3, {W / 2, 0, W / 2, H / 2}}, {2, 4, {0, 0, W / 2, H / 2}},        {3, 4, {W / 2, 0, W / 2, H / 2}},
        {2, 0, {0, 0, W / 2, H / 2}},    {1, 7, {W / 2, H / 2, W / 2, H / 2}}, {4, 3, {0, 0, W, H}},
        {5, 2, {0, 0, W, H}},            {6, 1, {W / 6, H / 5, W - W / 5 - W / 6, H - H / 5}},
        {7, 3, {249, 25, 142, 90}},      {8, 3, {249 + 203, 25, 142, 90}},    {-1, 1, {0, 0, W, H}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitScreenViews::ScissorFor(c.index, c.mode, W, H), c.expected)
            << "index " << c.index << " mode " << c.mode;
}

TEST(SplitScreenViews, SetSplitScreenLaysOutThePlayerViews)
{
    SplitScreenViews views;
    EXPECT_EQ(views.mode, 1);
    EXPECT_EQ(views.views[5].size, Vector2(1920.0f, 1080.0f));
    EXPECT_EQ(views.views[0].zoomRate, Vector2(0.00016f, 0.00009f));
    // A position other than zero, so that the check after the mode change can tell a reset from a
    // value never touched.
    views.views[0].position = {300.0f, 200.0f};
    views.SetSplitScreen(2);
    // Centres are in clip space, which runs from -1 to 1, so 0.5 is the middle of the upper half
    // and -0.5 that of the lower.
    EXPECT_EQ(views.views[0].centre, Vector2(0.0f, 0.5f));
    EXPECT_EQ(views.views[1].centre, Vector2(0.0f, -0.5f));
    EXPECT_EQ(views.views[0].position, Vector2(0.0f, 0.0f));
    EXPECT_EQ(views.views[1].size, Vector2(960.0f, 540.0f));
    // With two views one above the other the vertical rate halves, from 0.00009 to 0.000045, while
    // the horizontal one stays.
    EXPECT_EQ(views.views[0].zoomRate, Vector2(0.00016f, 0.000045f));
    views.SetSplitScreen(3);
    EXPECT_EQ(views.views[2].centre, Vector2(0.0f, -0.5f));
    EXPECT_EQ(views.views[2].baseSize, Vector2(1920.0f, 1080.0f));
    views.SetSplitScreen(4);
    EXPECT_EQ(views.views[3].centre, Vector2(0.5f, -0.5f));
    // Any other mode keeps the centres and goes back to 960 x 540.
    views.SetSplitScreen(0);
    EXPECT_EQ(views.mode, 0);
    // This centre was set by mode 4 just before.
    EXPECT_EQ(views.views[3].centre, Vector2(0.5f, -0.5f));
    EXPECT_EQ(views.views[3].size, Vector2(960.0f, 540.0f));
}

TEST(SplitScreenViews, ProjectionMapsPixelsIntoTheView)
{
    // The scale applies first and the translation after it, so the corner (0.5, 0.5) becomes (100,
    // 25) and then (400, -75).
    Matrix3 m = Matrix3::Translation({300.0f, -100.0f}) * Matrix3::Scale({200.0f, 50.0f});
    float p[16];
    SplitScreenViews::BuildProjection(m, {100.0f, 100.0f}, {960.0f, 540.0f}, {0.0f, 0.5f}, p);
    // The quad corner (0.5, 0.5) lands at ((400 - 100) / 960, (-75 - 100) / 540 + 0.5).
    const float x = p[0] * 0.5f + p[4] * 0.5f + p[12];
    const float y = p[1] * 0.5f + p[5] * 0.5f + p[13];
    EXPECT_FLOAT_EQ(x, 300.0f / 960.0f);
    EXPECT_FLOAT_EQ(y, -175.0f / 540.0f + 0.5f);
    // Depth and w pass through unchanged, so no perspective division disturbs the result.
    EXPECT_FLOAT_EQ(p[10], 1.0f);
    EXPECT_FLOAT_EQ(p[15], 1.0f);
}

// ---- Cameras ----

TEST_F(GraphicsTest, CamerasTakeViewsInActivationOrderAndInactiveOnesAreDropped)
{
    GameObject* a = MakeObject("a");
    GameObject* b = MakeObject("b");
    GameObject* off = MakeObject("off");
    auto* first = a->AddComponent<Camera>();
    first->cameraNumber = 3; // as if read from "CameraNO": replaced at activation
    off->AddComponent<Camera>();
    // Switched off after its camera was added, so that camera is already pending when LateUpdate
    // meets it. It uses up no number: the camera added after it still becomes 1.
    off->active = false;
    auto* second = b->AddComponent<Camera>();
    graphics->LateUpdate();
    EXPECT_EQ(first->cameraNumber, 0);
    EXPECT_EQ(second->cameraNumber, 1);
    EXPECT_EQ(graphics->ActiveCameras().size(), 2u);
    EXPECT_EQ(graphics->views.mode, 2);
    EXPECT_TRUE(graphics->PendingCameras().empty());
    // Switching the object on again does not bring its camera back, because the first LateUpdate
    // emptied the pending list.
    off->active = true;
    graphics->LateUpdate();
    EXPECT_EQ(graphics->ActiveCameras().size(), 2u); // dropped for good

    // Removing camera 0 of two: mode 1, the survivor keeps number 1.
    a->RemoveComponent<Camera>();
    // The mode follows the number of active cameras, but the numbers are not dealt again.
    EXPECT_EQ(graphics->views.mode, 1);
    EXPECT_EQ(second->cameraNumber, 1);
    EXPECT_EQ(graphics->ActiveCameraCount(), 1);
    b->RemoveComponent<Camera>();
    EXPECT_EQ(graphics->views.mode, 0);
}

// Removing the component must also take it off the pending list, or the next LateUpdate would
// reach for a camera that is gone.
TEST_F(GraphicsTest, CameraDestroyedWhilePendingIsNeverActivated)
{
    GameObject* object = MakeObject("short-lived");
    object->AddComponent<Camera>();
    graphics->ResetSystem(); // keeps the pending camera
    EXPECT_EQ(graphics->PendingCameras().size(), 1u);
    object->RemoveComponent<Camera>();
    EXPECT_TRUE(graphics->PendingCameras().empty());
    graphics->LateUpdate();
    EXPECT_TRUE(graphics->ActiveCameras().empty());
}

TEST_F(GraphicsTest, AFifthCameraIsRefused)
{
    for (int i = 0; i < 5; ++i)
        MakeObject("camera" + std::to_string(i))->AddComponent<Camera>();
    ::testing::internal::CaptureStdout();
    graphics->LateUpdate();
    const std::string out = ::testing::internal::GetCapturedStdout();
    // The refused camera changes neither the list nor the mode, which stays at the four-view
    // layout. The refusal is reported on standard output.
    EXPECT_EQ(graphics->ActiveCameras().size(), 4u);
    EXPECT_EQ(graphics->views.mode, 4);
    EXPECT_NE(out.find("fifth camera"), std::string::npos);
}

TEST_F(GraphicsTest, CameraViewFollowsPositionAndInheritedScale)
{
    GameObject* parent = MakeObject("rig");
    parent->transform.SetLocalScale({2.0f, 2.0f});
    GameObject* object = MakeObject("camera", {1.5f, -0.5f});
    object->transform.SetParent(parent);
    object->transform.SetLocalScale({0.5f, 1.5f});
    // Set again after parenting, so the local position is certain whatever SetParent did to it.
    object->transform.SetLocalPosition({1.5f, -0.5f});
    object->AddComponent<Camera>();
    // LateUpdate makes the camera active, and only then can Update write its place and scale into
    // view 0.
    graphics->LateUpdate();
    graphics->Update();
    const CameraView& view = graphics->views.views[0];
    const Vector2 world = object->transform.GetWorldPosition();
    // A world unit is 100 pixels. The size takes the scale multiplied through the parent: 2 * 0.5
    // = 1 leaves 960, and 2 * 1.5 = 3 makes the height 1620.
    EXPECT_FLOAT_EQ(view.position.x, world.x * 100.0f);
    EXPECT_FLOAT_EQ(view.position.y, world.y * 100.0f);
    EXPECT_FLOAT_EQ(view.size.x, 960.0f);
    EXPECT_FLOAT_EQ(view.size.y, 540.0f * 3.0f);
}

TEST_F(GraphicsTest, CameraStoresItsNumber)
{
    GameObject* object = MakeObject("camera");
    auto* camera = object->AddComponent<Camera>();
    camera->cameraNumber = 2;
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* root = document.NewElement("Component");
    document.InsertFirstChild(root);
    camera->Serialize(document, root);
    ASSERT_NE(root->FirstChildElement("CameraNO"), nullptr);
    EXPECT_STREQ(root->FirstChildElement("CameraNO")->GetText(), "2");
    // Overwritten so that the 2 found after Deserialize can only come from the stored element.
    camera->cameraNumber = 0;
    root->InsertNewChildElement("Active")->SetText("false");
    camera->Deserialize(root);
    EXPECT_EQ(camera->cameraNumber, 2);
    EXPECT_FALSE(camera->active);
}

// Each of one to four player views draws into its own scissor rectangle:
// a red sprite far bigger than any view fills exactly the views' rectangles.
TEST_F(GraphicsTest, EachPlayerViewDrawsIntoItsOwnRectangle)
{
    WriteBlocks(Picture("red.png"), {{red}}, 32);
    GameObject* object = MakeObject("wall");
    auto* sprite = object->AddComponent<SpriteRenderer>();
    sprite->SetTexture(true, true, Picture("red.png"), 1, 1);
    // 32 pixels * 200 = 6400, more than three times the 1920 that a full view spans.
    object->transform.SetLocalScale({200.0f, 200.0f});
    struct Probe
    {
        int x, y;
        bool lit;
    };
    struct Case
    {
        int mode;
        std::vector<Probe> probes; // y from the top
    };
    const int W = testWindowWidth, H = testWindowHeight;
    // Probes sit 5 pixels inside the window's corners. In mode 3 the third view is centred below,
    // x 80 to 240 of 320, so both lower corners stay black and the middle of the bottom edge is
    // red.
    const Case cases[] = {
        {1, {{5, 5, true}, {W - 5, H - 5, true}}},
        {2, {{5, 5, true}, {W - 5, H - 5, true}}},
        {3, {{5, 5, true}, {W - 5, 5, true}, {5, H - 5, false}, {W / 2, H - 5, true}, {W - 5, H - 5, false}}},
        {4, {{5, 5, true}, {W - 5, 5, true}, {5, H - 5, true}, {W - 5, H - 5, true}}},
    };
    for (const Case& c : cases)
    {
        // There are no cameras here, so the layout is set directly.
        graphics->views.SetSplitScreen(c.mode);
        DrawLists();
        for (const Probe& p : c.probes)
        {
            SCOPED_TRACE("mode " + std::to_string(c.mode));
            EXPECT_PIXEL(p.x, p.y, p.lit ? red : black);
        }
    }
}

// Two cameras over a world of two colours: the top view looks at the red
// sprite, the bottom view at the blue one.
TEST_F(GraphicsTest, TwoCamerasShowTheirOwnPartOfTheWorld)
{
    WriteBlocks(Picture("red.png"), {{red}}, 32);
    WriteBlocks(Picture("blue.png"), {{blue}}, 32);
    GameObject* left = MakeObject("left", {-30.0f, 0.0f});
    GameObject* right = MakeObject("right", {30.0f, 0.0f});
    left->AddComponent<SpriteRenderer>()->SetTexture(true, true, Picture("red.png"), 1, 1);
    right->AddComponent<SpriteRenderer>()->SetTexture(true, true, Picture("blue.png"), 1, 1);
    // Each sprite is 32 * 20 = 640 pixels wide. The two centres lie 60 units or 6000 pixels apart,
    // while a view reaches 960 to either side, so neither camera sees the other's sprite.
    left->transform.SetLocalScale({20.0f, 20.0f});
    right->transform.SetLocalScale({20.0f, 20.0f});
    MakeObject("camera 0", {-30.0f, 0.0f})->AddComponent<Camera>();
    MakeObject("camera 1", {30.0f, 0.0f})->AddComponent<Camera>();
    // Cameras must be activated before drawing. The one added first gets view 0, the upper half.
    graphics->LateUpdate();
    DrawLists();
    // The middles of the two halves: rows 0 to 89 above and 90 to 179 below.
    EXPECT_PIXEL(160, 45, red);
    EXPECT_PIXEL(160, 135, blue);
}

// In the editor's viewport a world sprite draws into the editor panel and
// into one small preview per active camera, nowhere else.
TEST_F(GraphicsTest, EditorViewportDrawsThePanelAndCameraPreviews)
{
    WriteBlocks(Picture("red.png"), {{red}}, 32);
    GameObject* wall = MakeObject("wall");
    wall->AddComponent<SpriteRenderer>()->SetTexture(true, true, Picture("red.png"), 1, 1);
    // 32 * 400 = 12800 pixels, enough to fill the panel and a preview, so black pixels mark places
    // where no view draws.
    wall->transform.SetLocalScale({400.0f, 400.0f});
    graphics->views.editorViewport = true;
    DrawLists();
    // The panel (W/6, H/5, W - W/5 - W/6, H - H/5) of 320 x 180: x 53..256, rows 0..143 from the top.
    EXPECT_PIXEL(100, 50, red);
    // Left and right of the panel, which covers neither x 20 nor x 300.
    EXPECT_PIXEL(20, 50, black);
    EXPECT_PIXEL(300, 50, black);
    EXPECT_PIXEL(78, 163, black); // no camera, no preview

    MakeObject("camera")->AddComponent<Camera>();
    graphics->LateUpdate();
    DrawLists();
    // Preview 0: (61, 6, 35, 22) from the bottom: x 61..95, rows 152..173 from the top.
    EXPECT_PIXEL(78, 163, red);
    // This point lies where a second preview would be, so it shows that one camera brings just
    // one.
    EXPECT_PIXEL(120, 163, black);
    graphics->views.editorViewport = false;
}
