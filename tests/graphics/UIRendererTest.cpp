// Screen-space sprites: placement in the 1920 x 1080 space, the views they
// draw in, facing, rotation, scale rules, hover registration, stored form.
#include "GraphicsTestSupport.h"

#include "physics/PhysicsSystem.h"
#include "platform/WindowSystem.h"
#include "scene/ObjectManager.h"

#include <tinyxml2.h>

#include <algorithm>

using namespace gfxtest;

namespace
{
UIRenderer* MakeElement(GameObject* object, const std::string& picture, float scale)
{
    auto* ui = object->AddComponent<UIRenderer>();
    ui->SetTexture(true, true, picture, 1, 1);
    ui->SetScale(scale, scale);
    return ui;
}
}

// An element at (960, 540) is centred on the window's top-right corner,
// whatever the window size. The offscreen surface keeps the size it was made
// with, so each size gets a window and context of its own.
TEST(UIScreenSpace, ElementSitsInScreenSpaceWhateverTheWindowSize)
{
    ASSERT_TRUE(EnsureContext());
    const std::string picture = (std::filesystem::temp_directory_path() /
                                 ("hv_graphics_corner_" + std::to_string(::getpid()) + ".png")).string();
    WriteBlocks(picture, {{red}}, 60);
    auto remake = [](int w, int h) {
        GLContext::Destroy();
        PlatformWindow::Destroy();
        std::string error;
        return PlatformWindow::Create("graphics tests", w, h, false, true) && GLContext::Create(error);
    };
    struct Size
    {
        int w, h;
    };
    for (const Size size : {Size{480, 200}, Size{200, 300}})
    {
        ASSERT_TRUE(remake(size.w, size.h));
        SCOPED_TRACE(std::to_string(size.w) + " x " + std::to_string(size.h));
        GraphicsSystem graphics;
        graphics.Initialize();
        {
            GameObject object("corner");
            auto* ui = MakeElement(&object, picture, 4.0f); // 240 x 240 of 1920 x 1080
            ui->SetPosition(960.0f, 540.0f);
            graphics.BeginFrame();
            graphics.Update();
            const int w = size.w, h = size.h;
            // Half of it shows: an eighth of the half width, two ninths of the half height.
            const int right = w / 16, down = h / 9;
            EXPECT_PIXEL(w - 1, 0, red);
            EXPECT_PIXEL(w - right + 2, down - 2, red);
            EXPECT_PIXEL(w - right - 3, 0, black);
            EXPECT_PIXEL(w - 1, down + 3, black);
        }
    }
    std::filesystem::remove(picture);
    ASSERT_TRUE(remake(testWindowWidth, testWindowHeight));
}

TEST_F(GraphicsTest, UIElementsDrawInTheViewsTheyAskFor)
{
    WriteBlocks(Picture("green.png"), {{green}}, 32);
    auto* ui = MakeElement(MakeObject("hud"), Picture("green.png"), 2.0f); // 64 x 64, centred
    auto litAt = [&](int x, int y) {
        return Near(ReadPixel(x, y), green);
    };
    const int W = testWindowWidth, H = testWindowHeight;
    // View centres on screen for mode 3: top left, top right, bottom centre.
    struct Case
    {
        int mode, camera;
        bool split;
        std::vector<bool> lit; // top-left, top-right, bottom-centre view centres, window centre
    };
    const Case cases[] = {
        {1, 2, false, {false, false, false, false}}, // camera 2 without split screen: never
        {3, 2, true, {false, false, true, false}},   // only the bottom-centre view
        {3, -1, true, {true, true, true, false}},    // once per view, centred in each
        {0, -1, true, {false, false, false, false}}, // mode 0: nothing
        {3, -1, false, {false, false, false, true}}, // once over the whole window
    };
    for (const Case& c : cases)
    {
        graphics->views.SetSplitScreen(c.mode);
        ui->sprite.camera = c.camera;
        ui->sprite.splitScreen = c.split;
        DrawLists();
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " camera " + std::to_string(c.camera));
        EXPECT_EQ(litAt(W / 4, H / 4), c.lit[0]);
        EXPECT_EQ(litAt(3 * W / 4, H / 4), c.lit[1]);
        EXPECT_EQ(litAt(W / 2, 3 * H / 4), c.lit[2]);
        EXPECT_EQ(litAt(W / 2, H / 2), c.lit[3]);
    }
}

TEST_F(GraphicsTest, FacingLeftTurnsAUIImageHalfway)
{
    WriteBlocks(Picture("quad.png"), {{red, green}, {blue, yellow}}, 32);
    auto* ui = MakeElement(MakeObject("turned"), Picture("quad.png"), 7.5f); // 480 x 480 -> 80 window pixels
    ui->sprite.facingRight = false;
    ui->sprite.UpdateUIUVOffset();
    DrawLists();
    EXPECT_PIXEL(140, 70, yellow);
    EXPECT_PIXEL(180, 70, blue);
    EXPECT_PIXEL(140, 110, green);
    EXPECT_PIXEL(180, 110, red);
}

TEST_F(GraphicsTest, RotatingAnElementTurnsItsFootprint)
{
    WriteBlocks(Picture("bar.png"), {{white, white}}, 50); // 100 x 50
    auto* ui = MakeElement(MakeObject("bar"), Picture("bar.png"), 6.0f); // 600 x 300 -> 100 x 50 window pixels
    DrawLists();
    EXPECT_PIXEL(160 + 45, 90, white);
    EXPECT_PIXEL(160, 90 + 30, black);
    ui->sprite.SetRotation(90.0f);
    DrawLists();
    EXPECT_PIXEL(160 + 45, 90, black);
    EXPECT_PIXEL(160, 90 + 45, white);
    EXPECT_PIXEL(160 + 20, 90, white);
    EXPECT_PIXEL(160 + 30, 90, black);
}

TEST_F(GraphicsTest, UIScaleRulesAroundTexturesAndHiding)
{
    WriteBlocks(Picture("small.png"), {{red}}, 10);
    WriteBlocks(Picture("large.png"), {{red}}, 40);
    GameObject* object = MakeObject("scaled");
    auto* ui = object->AddComponent<UIRenderer>();
    EXPECT_EQ(ui->size, Vector2(0.0f, 0.0f)); // nothing visible before a texture and a scale
    ui->SetTexture(true, true, Picture("small.png"), 1, 1);
    ui->SetScale(3.0f, 2.0f);
    EXPECT_EQ(ui->size, Vector2(30.0f, 20.0f));
    // A new image keeps the factors it had until the next SetScale.
    ui->SetTexture(true, true, Picture("large.png"), 1, 1);
    EXPECT_FLOAT_EQ(ui->sprite.matrix.m[0][0], 120.0f);
    EXPECT_FLOAT_EQ(ui->sprite.matrix.m[1][1], 80.0f);
    EXPECT_EQ(ui->sprite.sizeScale, Vector2(1.0f, 1.0f));
    EXPECT_EQ(ui->size, Vector2(30.0f, 20.0f));
    ui->SetScale(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(ui->sprite.matrix.m[0][0], 40.0f);

    // Hidden by an empty path, an animation set does not show it again.
    ui->SetTexture(true, true, "", 1, 1);
    EXPECT_FALSE(ui->active);
    ui->LoadAnimationSet(true, true, Picture("large.png"), 1, 1);
    EXPECT_FALSE(ui->active);
}

TEST_F(GraphicsTest, UIAnimationWrapsColumnsOnlyBeforeTheEnd)
{
    GameObject* object = MakeObject("ui sheet");
    UIComponent& sprite = object->AddComponent<UIRenderer>()->sprite;
    sprite.textureSize = {400.0f, 200.0f};
    sprite.SetUVSlice(4, 2);
    sprite.framesPerSecond = 10;
    sprite.PlayRange(1, 0, 3, 0);
    std::vector<std::pair<int, int>> seen;
    for (int i = 0; i < 4; ++i)
    {
        sprite.AdvanceUIAnimation(0.1f, true);
        seen.emplace_back(sprite.currentColumn, sprite.currentRow);
    }
    // (3, 0) is the end: the next step returns to the start instead of wrapping.
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{2, 0}, {3, 0}, {1, 0}, {2, 0}}));
    sprite.PlayRange(2, 0, 1, 1);
    sprite.AdvanceUIAnimation(0.1f, true);
    sprite.AdvanceUIAnimation(0.1f, true);
    EXPECT_EQ(std::make_pair(sprite.currentColumn, sprite.currentRow), std::make_pair(0, 1));
    sprite.facingRight = false;
    sprite.UpdateUIUVOffset();
    EXPECT_FLOAT_EQ(sprite.uvOffset.x, 1.75f);
    EXPECT_FLOAT_EQ(sprite.uvOffset.y, 1.0f);
}

TEST_F(GraphicsTest, HoverElementsJoinOnceAndLeaveWhenDestroyed)
{
    PhysicsSystem physics;
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* element = document.NewElement("Component");
    document.InsertFirstChild(element);
    element->InsertNewChildElement("C_Active")->SetText("true");
    element->InsertNewChildElement("Path")->SetText("Data/Assets/White.png");
    GameObject* object = MakeObject("button");
    auto* ui = object->AddComponent<UIRenderer>();
    ui->Deserialize(element);
    ui->Deserialize(element); // a second entry of the same component
    EXPECT_EQ(std::count(physics.GetHoverList().begin(), physics.GetHoverList().end(), ui), 1);
    ui->hoverEnabled = false; // cleared after joining, as the inspector can
    object->RemoveComponent<UIRenderer>();
    EXPECT_TRUE(physics.GetHoverList().empty());
}

TEST_F(GraphicsTest, UIStoredFormReadsBack)
{
    GameObject* source = MakeObject("source");
    auto* ui = MakeElement(source, "Data/Assets/White.png", 2.0f);
    ui->SetPosition(-300.0f, 120.0f);
    ui->rotation = 30.0f;
    ui->sprite.SetRotation(30.0f);
    ui->shape = UIRenderer::Circle;
    ui->SetLayer(12);
    ui->sprite.camera = 1;
    ui->sprite.splitScreen = true;
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* element = document.NewElement("Component");
    document.InsertFirstChild(element);
    ui->Serialize(document, element);
    const char* first[] = {"layer", "Position", "Rotation", "Scale", "ModifyScale", "Shape", "C_Active", "TransformMat"};
    const tinyxml2::XMLElement* child = element->FirstChildElement();
    for (const char* name : first)
    {
        ASSERT_NE(child, nullptr);
        EXPECT_STREQ(child->Name(), name);
        child = child->NextSiblingElement();
    }
    EXPECT_STREQ(element->LastChildElement()->Name(), "UI_Scale");

    auto* read = MakeObject("copy")->AddComponent<UIRenderer>();
    read->Deserialize(element);
    EXPECT_EQ(read->GetLayer(), 12);
    EXPECT_EQ(read->position, Vector2(-300.0f, 120.0f));
    EXPECT_EQ(read->shape, UIRenderer::Circle);
    EXPECT_EQ(read->sprite.camera, 1);
    EXPECT_TRUE(read->sprite.splitScreen);
    EXPECT_EQ(read->sprite.sizeScale, Vector2(2.0f, 2.0f));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(read->sprite.matrix.m[r][c], ui->sprite.matrix.m[r][c], 1e-3f) << r << "," << c;
}

// A level written by a tool stores an element's place as "Position" (and
// "Rotation") alone, without the matrices the editor adds: the element is
// drawn there, and turned, all the same.
TEST_F(GraphicsTest, AnElementStoredWithOnlyItsPositionIsDrawnThere)
{
    WriteBlocks(Picture("bar.png"), {{white, white}}, 30); // 60 x 30
    struct Case
    {
        const char* rotation;
        int litX, litY, darkX, darkY; // window pixels from the top left, 320 x 180
    };
    // At (-480, 270) of the UI space: window (80, 45) from the top left; the
    // bar is 360 x 180 in UI space, 60 x 30 in the window.
    const Case cases[] = {{nullptr, 80 + 25, 45, 80, 45 + 22}, {"90", 80, 45 + 25, 80 + 22, 45}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rotation != nullptr ? c.rotation : "no rotation");
        std::string stored = "<Component><Name>UIRenderer</Name><Active>true</Active><layer>3</layer>"
                             "<Path>" + Picture("bar.png") + "</Path>"
                             "<Position X=\"-480\" Y=\"270\"/><ModifyScale X=\"6\" Y=\"6\"/>";
        if (c.rotation != nullptr)
            stored += std::string("<Rotation>") + c.rotation + "</Rotation>";
        stored += "</Component>";
        tinyxml2::XMLDocument document;
        ASSERT_EQ(document.Parse(stored.c_str()), tinyxml2::XML_SUCCESS);
        objects.clear();
        auto* ui = MakeObject("stored")->AddComponent<UIRenderer>();
        ui->Deserialize(document.RootElement());
        EXPECT_EQ(ui->position, Vector2(-480.0f, 270.0f));
        DrawLists();
        EXPECT_PIXEL(c.litX, c.litY, white);
        EXPECT_PIXEL(c.darkX, c.darkY, black);
        EXPECT_PIXEL(160, 90, black);
    }
}

TEST_F(GraphicsTest, WindowCursorIsATopmostUISpriteDrivenByTheWindow)
{
    ObjectManager objectManager;
    TextureManager& manager = graphics->textureManager;
    manager.GetLibraryEntry("Cursor_Hands.PNG").columns = 2;
    AnimationFrame idle, click;
    idle.name = "Idle";
    idle.speed = 1;
    click.name = "Click";
    click.startColumn = click.endColumn = 1;
    click.speed = 1;
    manager.GetAnimationFrames("Cursor_Hands.PNG") = {idle, click};
    auto* other = MakeObject("menu")->AddComponent<UIRenderer>();
    other->SetLayer(5000);

    WindowSystem::CreateCursor(); // through the factory the graphics service registered
    GameObject* cursor = objectManager.FindObject("[WindowSystem] Cursor");
    ASSERT_NE(cursor, nullptr);
    EXPECT_TRUE(cursor->notSaved) << "made again after every switch, so never saved with a level";
    auto* renderer = cursor->GetComponent<UIRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->GetLayer(), 100001);
    EXPECT_EQ(graphics->UIList().back(), &renderer->entry);
    EXPECT_EQ(renderer->sprite.texturePath, "Data/Assets/UI/Cursor_Hands.PNG");
    EXPECT_TRUE(renderer->sprite.playing);
    EXPECT_EQ(renderer->sprite.currentColumn, 0);
    // The sheet is 256 x 128, two frames of 128 x 128; the cursor shows them
    // at a fifth. Its recorded size and hot spot come from the whole sheet,
    // which puts the drawn frame's top-left corner 0.2 px right of and below
    // the pointer.
    EXPECT_FLOAT_EQ(renderer->size.x, 51.2f);
    EXPECT_FLOAT_EQ(renderer->size.y, 25.6f);
    EXPECT_FLOAT_EQ(renderer->sprite.matrix.m[0][0], 128.0f * 0.2f);
    EXPECT_FLOAT_EQ(renderer->sprite.matrix.m[1][1], 128.0f * 0.2f);
    EXPECT_FLOAT_EQ(cursorOffset.x, 13.0f);
    EXPECT_FLOAT_EQ(cursorOffset.y, -13.0f);
    EXPECT_NEAR(cursorOffset.x - renderer->sprite.matrix.m[0][0] / 2, 0.2f, 1e-5f);
    EXPECT_NEAR(cursorOffset.y + renderer->sprite.matrix.m[1][1] / 2, -0.2f, 1e-5f);
    WindowSystem::SetCursorFactory(nullptr);
}
