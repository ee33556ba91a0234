// The graphics service: draw lists and their order, layer overlap on screen,
// picking, the background, resets and teardown.
#include "GraphicsTestSupport.h"

#include "engine/DebugSystem.h"
#include "graphics/Background.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/UIRenderer.h"
#include "platform/InputSystem.h"

using namespace gfxtest;

namespace
{
// A draw-list entry that records the order it was drawn in.
struct RecordingEntry : RenderingBase
{
    RecordingEntry(int id, int entryLayer, std::vector<int>& log) : id(id), log(log) { layer = entryLayer; }
    void Draw() override { log.push_back(id); }
    Component* GetComponent() const override { return nullptr; }
    int id;
    std::vector<int>& log;
};

std::vector<int> Ids(const std::vector<RenderingBase*>& list)
{
    std::vector<int> ids;
    for (RenderingBase* entry : list)
        ids.push_back(static_cast<RecordingEntry*>(entry)->id);
    return ids;
}
}

TEST_F(GraphicsTest, SecondInstanceIsFatal)
{
    try
    {
        GraphicsSystem second;
        FAIL() << "a second graphics system was built";
    }
    catch (const DebugExcept& e)
    {
        EXPECT_NE(std::string(e.what()).find("Graphics System instantiated multiple times."), std::string::npos);
    }
    EXPECT_EQ(GraphicsSystem::Get(), graphics.get());
}

TEST_F(GraphicsTest, SortKeepsInsertionOrderOfEqualLayersAndLateEntriesDrawLast)
{
    std::vector<int> drawn;
    RecordingEntry a(1, 5, drawn), b(2, 0, drawn), c(3, 5, drawn), d(4, 0, drawn), late(5, -10, drawn);
    for (RecordingEntry* e : {&a, &b, &c, &d})
        graphics->AddToWorldList(e);
    graphics->SortWorldList();
    EXPECT_EQ(Ids(graphics->WorldList()), (std::vector<int>{2, 4, 1, 3}));
    // Appended after the sort: drawn last whatever its layer, until the next sort.
    graphics->AddToWorldList(&late);
    graphics->Update();
    EXPECT_EQ(drawn, (std::vector<int>{2, 4, 1, 3, 5}));
    graphics->SortWorldList();
    EXPECT_EQ(Ids(graphics->WorldList()), (std::vector<int>{5, 2, 4, 1, 3}));
    graphics->ResetSystem();
}

TEST_F(GraphicsTest, MovesBetweenListsDrawAfterEveryWorldEntry)
{
    std::vector<int> drawn;
    RecordingEntry world(1, 50, drawn), text(2, 3, drawn), ui1(3, 1, drawn), ui2(4, 7, drawn);
    graphics->AddToWorldList(&world);
    graphics->AddToWorldList(&text);
    graphics->AddToUIList(&ui1);
    graphics->AddToUIList(&ui2);
    graphics->MoveToUIList(&text);
    EXPECT_EQ(Ids(graphics->WorldList()), (std::vector<int>{1}));
    EXPECT_EQ(Ids(graphics->UIList()), (std::vector<int>{3, 2, 4}));
    graphics->Update();
    EXPECT_EQ(drawn, (std::vector<int>{1, 3, 2, 4}));
    // Moving to the list it is already in puts it at the end before sorting.
    ui2.layer = 3;
    graphics->MoveToUIList(&ui2);
    EXPECT_EQ(Ids(graphics->UIList()), (std::vector<int>{3, 2, 4}));
    graphics->MoveToWorldList(&text);
    EXPECT_EQ(Ids(graphics->WorldList()), (std::vector<int>{2, 1}));
    // Erasing what is not there does nothing; a reset empties both lists.
    graphics->RemoveFromUIList(&world);
    graphics->ResetSystem();
    EXPECT_TRUE(graphics->WorldList().empty());
    EXPECT_TRUE(graphics->UIList().empty());
}

TEST_F(GraphicsTest, HigherLayerIsDrawnOnTopWhateverTheOrderOfCreation)
{
    WriteBlocks(Picture("red.png"), {{red}}, 60);
    WriteBlocks(Picture("blue.png"), {{blue}}, 60);
    GameObject* top = MakeObject("top", {0.3f, 0.0f});
    GameObject* bottom = MakeObject("bottom", {-0.3f, 0.0f});
    auto* topSprite = top->AddComponent<SpriteRenderer>();
    auto* bottomSprite = bottom->AddComponent<SpriteRenderer>();
    topSprite->SetTexture(true, true, Picture("red.png"), 1, 1);
    bottomSprite->SetTexture(true, true, Picture("blue.png"), 1, 1);
    top->transform.SetLocalScale({5.0f, 5.0f});
    bottom->transform.SetLocalScale({5.0f, 5.0f});
    topSprite->SetLayer(2);
    bottomSprite->SetLayer(1);
    graphics->SortWorldList();
    DrawLists();
    // Each is 300 world pixels (50 window pixels) wide: the bottom one spans
    // window x 130..180, the top one 140..190.
    EXPECT_PIXEL(160, 90, red);  // the overlap
    EXPECT_PIXEL(135, 90, blue); // bottom only
    EXPECT_PIXEL(185, 90, red);  // top only
    EXPECT_PIXEL(20, 20, black);

    topSprite->SetLayer(0);
    graphics->SortWorldList();
    DrawLists();
    EXPECT_PIXEL(160, 90, blue);
}

TEST_F(GraphicsTest, SpriteLandsOnItsPixelsWithItsTint)
{
    WriteBlocks(Picture("white.png"), {{white}}, 60);
    GameObject* object = MakeObject("tinted", {1.2f, 0.6f});
    auto* sprite = object->AddComponent<SpriteRenderer>();
    sprite->SetTexture(true, true, Picture("white.png"), 1, 1);
    object->transform.SetLocalScale({5.0f, 5.0f});
    const float tint[4] = {1.0f, 0.5f, 0.0f, 1.0f};
    std::copy(tint, tint + 4, sprite->sprite.colour);
    DrawLists();
    // Centre at world pixels (120, 60): window (180, 80); 50 x 50 window pixels.
    const Rgba orange{255, 128, 0, 255};
    EXPECT_PIXEL(180, 80, orange);
    EXPECT_PIXEL(157, 57, orange);
    EXPECT_PIXEL(203, 103, orange);
    EXPECT_PIXEL(153, 80, black);
    EXPECT_PIXEL(207, 80, black);
    EXPECT_PIXEL(180, 53, black);
    EXPECT_PIXEL(180, 107, black);
    EXPECT_EQ(GraphicsSystem::drawCalls > 0, true);
}

TEST_F(GraphicsTest, HiddenOrInactiveSpritesDrawNothing)
{
    WriteBlocks(Picture("red.png"), {{red}}, 60);
    GameObject* parent = MakeObject("parent");
    GameObject* child = MakeObject("child");
    child->transform.SetParent(parent);
    auto* sprite = child->AddComponent<SpriteRenderer>();
    sprite->SetTexture(true, true, Picture("red.png"), 1, 1);
    DrawLists();
    EXPECT_PIXEL(160, 90, red);
    parent->active = false;
    DrawLists();
    EXPECT_PIXEL(160, 90, black);
    parent->active = true;
    sprite->SetTexture(true, true, "", 1, 1); // an empty path hides
    DrawLists();
    EXPECT_PIXEL(160, 90, black);
}

TEST_F(GraphicsTest, PickingFindsTheTopmostSpriteEdgesIncluded)
{
    GameObject* lower = MakeObject("lower", {0.0f, 0.0f});
    GameObject* upper = MakeObject("upper", {1.0f, 0.0f});
    auto* lowerSprite = lower->AddComponent<SpriteRenderer>();
    auto* upperSprite = upper->AddComponent<SpriteRenderer>();
    (void)lowerSprite;
    (void)upperSprite;
    DrawLists(); // the matrices are taken at the draw: 100 x 100 pixels each
    // Mouse space is 1920 x 1080 from the bottom-left; (960, 540) is world (0, 0).
    EXPECT_EQ(graphics->PickWorldObjectAt({960.0f, 540.0f}), lower);
    EXPECT_EQ(graphics->PickWorldObjectAt({1010.0f, 540.0f}), upper); // the shared edge: the later entry wins
    EXPECT_EQ(graphics->PickWorldObjectAt({1110.0f, 590.0f}), upper);
    EXPECT_EQ(graphics->PickWorldObjectAt({910.0f, 590.0f}), lower);  // a corner
    EXPECT_EQ(graphics->PickWorldObjectAt({909.0f, 540.0f}), nullptr);
    upperSprite->active = false;
    EXPECT_EQ(graphics->PickWorldObjectAt({1010.0f, 540.0f}), lower);
    // A flipped sprite is still hit.
    lower->transform.SetLocalScale({-1.0f, 1.0f});
    DrawLists();
    EXPECT_EQ(graphics->PickWorldObjectAt({930.0f, 540.0f}), lower);

    GameObject* button = MakeObject("button");
    auto* ui = button->AddComponent<UIRenderer>();
    ui->SetTexture(true, true, "Data/Assets/White.png", 1, 1);
    ui->SetScale(2.0f, 2.0f); // 64 x 64
    ui->SetPosition(100.0f, 0.0f);
    EXPECT_EQ(graphics->PickUIObjectAt({1060.0f, 540.0f}), button);
    EXPECT_EQ(graphics->PickUIObjectAt({1092.0f, 572.0f}), button);
    EXPECT_EQ(graphics->PickUIObjectAt({1093.0f, 540.0f}), nullptr);
    graphics->ResetSystem();
    EXPECT_EQ(graphics->PickUIObjectAt({1060.0f, 540.0f}), nullptr);
}

TEST_F(GraphicsTest, UIPickingFollowsTheUIDrawingNotTheCamera)
{
    GameObject* element = MakeObject("element");
    auto* ui = element->AddComponent<UIRenderer>();
    ui->SetTexture(true, true, "Data/Assets/White.png", 1, 1);
    ui->SetScale(100.0f / 32.0f, 100.0f / 32.0f); // 100 x 100 at the screen centre
    struct Case
    {
        const char* what;
        float cameraScale;
        int mode;
        bool splitScreen;
        int camera;
        Vector2 mouse;
        bool picked;
        bool editor;
    } cases[] = {
        {"zoomed out, under the pointer", 2.0f, 1, false, -1, {1000, 540}, true, false},
        {"zoomed in, beside the pointer", 0.8f, 1, false, -1, {1015, 540}, false, false},
        {"zoomed in, on its edge", 0.8f, 1, false, -1, {1010, 540}, true, false},
        // Split-screen elements are drawn once in each view, at its centre.
        {"top view's centre", 2.0f, 2, true, -1, {960, 810}, true, false},
        {"bottom view's centre", 2.0f, 2, true, -1, {960, 270}, true, false},
        {"on the seam between the views", 2.0f, 2, true, -1, {960, 540}, false, false},
        {"bottom view, element of the top view only", 1.0f, 2, true, 0, {960, 270}, false, false},
        // Four views draw at half size: 50 x 50 around each quarter's centre.
        {"quarter view, inside", 1.0f, 4, true, -1, {1440 + 24, 270}, true, false},
        {"quarter view, outside", 1.0f, 4, true, -1, {1440 + 27, 270}, false, false},
        // The editor's viewport draws every element once over the whole
        // window through the editor view's base size, twice the screen's:
        // 50 x 50 around the centre, whatever the editor's zoom and the
        // element's split-screen view.
        {"editor viewport, inside", 2.0f, 1, false, -1, {960 + 12, 540 + 12}, true, true},
        {"editor viewport, where the screen would draw it", 0.5f, 1, false, -1, {1000, 540}, false, true},
        {"editor viewport, element of the bottom view only", 1.0f, 2, true, 1, {960 + 12, 540 + 12}, true, true},
        {"editor viewport, not in the bottom view", 1.0f, 2, true, 1, {960, 270}, false, true},
    };
    for (const Case& c : cases)
    {
        graphics->views.SetSplitScreen(c.mode);
        graphics->views.views[0].size = graphics->views.views[0].baseSize * c.cameraScale;
        CameraView& editor = graphics->views.views[SplitScreenViews::EditorView];
        editor.size = editor.baseSize * c.cameraScale;
        editor.position = {300.0f * c.cameraScale, 0.0f};
        graphics->views.editorViewport = c.editor;
        ui->sprite.splitScreen = c.splitScreen;
        ui->sprite.camera = c.camera;
        DrawLists();
        EXPECT_EQ(graphics->PickUIObjectAt(c.mouse), c.picked ? element : nullptr) << c.what;
        // The editor rows stay clear of the element's edges: its pixels under the pointer.
        if (c.editor)
        {
            const int x = static_cast<int>(c.mouse.x * testWindowWidth / 1920.0f);
            const int y = static_cast<int>((1080.0f - c.mouse.y) * testWindowHeight / 1080.0f);
            EXPECT_TRUE(Near(ReadPixel(x, y), c.picked ? white : black)) << c.what;
        }
    }
    graphics->views.editorViewport = false;
}

TEST_F(GraphicsTest, BackgroundFillsTheWindowAndGreysAtLevelSwitch)
{
    graphics->SetUpStartScreen();
    graphics->BeginFrame();
    graphics->EarlyUpdate();
    // The start picture's top rows are a dark purple, its lower edge brown.
    const Rgba top = ReadPixel(160, 2);
    EXPECT_LT(top[0], 90);
    EXPECT_GT(top[2], top[1]);
    graphics->ResetViewsAndBackground();
    graphics->BeginFrame();
    graphics->EarlyUpdate();
    EXPECT_PIXEL(5, 5, (Rgba{77, 77, 77, 255}));
    EXPECT_PIXEL(315, 175, (Rgba{77, 77, 77, 255}));
}

TEST_F(GraphicsTest, ComponentsOutliveTheServiceHarmlessly)
{
    GameObject* object = MakeObject("survivor");
    object->AddComponent<SpriteRenderer>();
    object->AddComponent<UIRenderer>();
    graphics.reset();
    EXPECT_EQ(GraphicsSystem::Get(), nullptr);
    objects.clear(); // the destructors find no service and unregister nothing
    graphics = std::make_unique<GraphicsSystem>();
    graphics->Initialize();
    EXPECT_TRUE(graphics->WorldList().empty());
}

TEST_F(GraphicsTest, DebugLinesDrawInEveryPlayerView)
{
    graphics->views.SetSplitScreen(2);
    graphics->BeginFrame();
    // A horizontal line through world y = 0: the middle row of each half.
    graphics->DrawDebugLine(0.0f, 1.0f, 0.0f, -2000.0f, 0.0f, 2000.0f, 0.0f);
    auto greenInRows = [](int x, int a, int b) {
        for (int y = a; y <= b; ++y)
            if (Near(ReadPixel(x, y), green, 40))
                return true;
        return false;
    };
    EXPECT_TRUE(greenInRows(100, 43, 46));
    EXPECT_TRUE(greenInRows(100, 133, 136));
    EXPECT_FALSE(greenInRows(100, 88, 91));
    // Mode 0 (no camera left): no view, no line.
    graphics->views.SetSplitScreen(0);
    graphics->BeginFrame();
    graphics->DrawDebugLine(0.0f, 1.0f, 0.0f, -2000.0f, 0.0f, 2000.0f, 0.0f);
    EXPECT_FALSE(greenInRows(100, 40, 140));
}

TEST_F(GraphicsTest, F12TogglesTheFrameRateReadoutOnlyWithInputEnabled)
{
    const bool savedEnabled = windowInputEnabled;
    const int f12 = static_cast<int>(KeyCode::F12);
    struct Case
    {
        bool enabled;
        KeyState state;
        bool expected;
    };
    const Case cases[] = {
        {true, KeyState::Pressed, true},   // pressed this frame: on
        {true, KeyState::Held, true},      // held: no change
        {false, KeyState::Pressed, true},  // no focus: no change
        {true, KeyState::Pressed, false},  // the next press: off
    };
    GraphicsSystem::showFps = false;
    for (const Case& c : cases)
    {
        windowInputEnabled = c.enabled;
        keyStates[f12] = c.state;
        graphics->Update();
        EXPECT_EQ(GraphicsSystem::showFps, c.expected);
    }
    keyStates[f12] = KeyState::Up;
    windowInputEnabled = savedEnabled;
}

// Start-up and every level switch put the four player views back to one
// full-window view of 960 x 540 at the origin, whatever the cameras left.
TEST_F(GraphicsTest, ResetPlayerViewsRestoresTheStartRecords)
{
    graphics->views.SetSplitScreen(4);
    for (int i = 0; i < 4; ++i)
    {
        graphics->views.views[i].position = {50.0f, -20.0f};
        graphics->views.views[i].size = {10.0f, 10.0f};
    }
    graphics->ResetPlayerViews();
    EXPECT_EQ(graphics->views.mode, 1);
    EXPECT_EQ(graphics->views.views[0].centre, Vector2(0.0f, 0.0f));
    for (int i = 0; i < 4; ++i)
    {
        const CameraView& view = graphics->views.views[i];
        SCOPED_TRACE("view " + std::to_string(i));
        EXPECT_EQ(view.position, Vector2(0.0f, 0.0f));
        EXPECT_EQ(view.size, Vector2(960.0f, 540.0f));
        EXPECT_EQ(view.baseSize, Vector2(960.0f, 540.0f));
        EXPECT_EQ(view.zoomRate, Vector2(0.00016f, 0.000045f));
    }
}

// A reset on its own (the editor's) sets only the mode back; the level switch
// lays the views out afresh itself.
TEST_F(GraphicsTest, ResetSystemKeepsTheViewsSizesAndCentres)
{
    graphics->views.SetSplitScreen(4);
    graphics->views.views[1].size = {500.0f, 500.0f};
    graphics->views.views[0].position = {50.0f, -20.0f};
    graphics->ResetSystem();
    EXPECT_EQ(graphics->views.mode, 1);
    EXPECT_EQ(graphics->views.views[1].size, Vector2(500.0f, 500.0f));
    EXPECT_EQ(graphics->views.views[1].baseSize, Vector2(1920.0f, 1080.0f));
    EXPECT_EQ(graphics->views.views[0].centre, Vector2(-0.5f, 0.5f));
    EXPECT_EQ(graphics->views.views[0].position, Vector2(50.0f, -20.0f));
}
