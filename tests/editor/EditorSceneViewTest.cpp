// The scene view: the mouse mapping, picking, the gizmo drags per mode and
// handle, the zoom and the pan, fed through the input service's records.
#include "EditorTestSupport.h"

#include "graphics/SpriteRenderer.h"

#include <cmath>

using edtest::EditorTest;

namespace
{
constexpr std::uint32_t controlKey = 17;
constexpr std::uint16_t controlScan = 0x1D;

// Fixture for tests that drive the scene view without drawing. World points become view units (100
// per world unit), then mouse points in the 1920 x 1080 space, then raw records handed to a frame.
// Picking reads sprite matrices that drawing would normally set, so Placed writes them after the
// frame it runs. A sprite therefore needs one Placed before a press can hit it.
class SceneViewTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        OpenEditor();
    }

    // Makes a world sprite that can be picked, once a later Placed has given it a matrix.
    // Overlapping sprites are told apart by their layer, so the draw list is sorted after the
    // layer is set.
    GameObject* Sprite(const std::string& name, Vector2 at, int layer = 0)
    {
        GameObject* object = objects->CreateObject(name, at, nullptr);
        auto* sprite = object->AddComponent<SpriteRenderer>();
        sprite->SetTexture(false, true, "Data/Assets/White540.png", 1.0f, 1.0f);
        sprite->SetLayer(layer);
        sprite->sprite.SortDrawList();
        return object;
    }

    // The client pixel of a point of the 1920 x 1080 mouse space (y up).
    RawMouse At(Vector2 mouse, std::uint16_t buttons = 0, std::int16_t wheel = 0)
    {
        // The record counts y downwards while the mouse space counts it upwards, so mouse y 600
        // becomes pixel row 480.
        RawMouse record = Mouse(mouse.x, 1080.0f - mouse.y, buttons);
        record.buttonData = wheel;
        return record;
    }

    // The mouse position over a world point, at the view as it stands.
    Vector2 MouseOver(Vector2 world) const
    {
        // Inverse of the mapping MouseToView is tested for. With the view at the origin and a zoom
        // factor of 1, world (1, 0.5) is view (100, 50), which halves to (50, 25) and lands on
        // mouse (1010, 565). It reads the view when called, so a result kept across a pan or zoom
        // would be stale.
        const float s = editor->ZoomFactor();
        return (world * 100.0f - *editor->editorViewPosition) / (2.0f * s) + Vector2(960.0f, 540.0f);
    }

    void Select(GameObject* object)
    {
        // Sets the selection directly, without a press, so a test of dragging does not depend on
        // picking.
        editor->selectedObject = object;
        Placed(); // the inspector places the gizmo
    }

    // A frame, then every world sprite placed for picking as a drawn frame
    // places it: these frames have no GL context to draw with.
    void Placed(const std::vector<RawMouse>& mouse = {}, const std::vector<RawKeyboard>& keys = {})
    {
        // The frame handles its input before the loop below refreshes the matrices, so a press is
        // tested against where the previous call left the sprites.
        Frame(mouse, keys);
        for (RenderingBase* entry : graphics->WorldList())
            if (auto* sprite = dynamic_cast<SpriteRenderer*>(entry->GetComponent()))
                sprite->sprite.matrix = sprite->owner->transform.GetRenderMatrix();
    }
};

bool Near(Vector2 a, Vector2 b) { return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f; }
}

TEST_F(SceneViewTest, TheMouseMapsIntoTheViewByItsPositionAndZoom)
{
    struct Case
    {
        Vector2 viewPosition;
        float zoom;
        Vector2 mouse;
        Vector2 expected;
    };
    // Expected is (mouse - (960, 540)) * 2 * zoom + view position. Third row: (40, 60) * 2 * 0.5 =
    // (40, 60), plus (100, -50) gives (140, 10). The last row maps the panel's lower left corner.
    const Case cases[] = {
        {{0.0f, 0.0f}, 1.0f, {960.0f, 540.0f}, {0.0f, 0.0f}},
        {{0.0f, 0.0f}, 1.0f, {1000.0f, 600.0f}, {80.0f, 120.0f}},
        {{100.0f, -50.0f}, 0.5f, {1000.0f, 600.0f}, {140.0f, 10.0f}},
        {{0.0f, 0.0f}, 2.0f, {320.0f, 216.0f}, {-2560.0f, -1296.0f}},
    };
    for (const Case& c : cases)
    {
        *editor->editorViewPosition = c.viewPosition;
        *editor->editorViewSize = *editor->editorViewBaseSize * c.zoom;
        EXPECT_TRUE(Near(editor->MouseToView(c.mouse), c.expected));
    }
    struct Edge
    {
        Vector2 mouse;
        bool inside;
    };
    // The panel spans x 320 to 1536 and y 216 to 1080 with its borders included; the four outside
    // points each miss one side by a single unit.
    const Edge edges[] = {{{320.0f, 216.0f}, true},  {{1536.0f, 1080.0f}, true}, {{319.0f, 500.0f}, false},
                          {{1537.0f, 500.0f}, false}, {{900.0f, 215.0f}, false}, {{900.0f, 1081.0f}, false}};
    for (const Edge& e : edges)
        EXPECT_EQ(EditorSystem::InScenePanel(e.mouse), e.inside) << e.mouse.x << ", " << e.mouse.y;
}

TEST_F(SceneViewTest, APressPicksTheLastDrawnSpritePassingInternalOnesAndAHandleComesFirst)
{
    GameObject* low = Sprite("Low", {0.0f, 0.0f}, 1);
    GameObject* high = Sprite("High", {0.0f, 0.0f}, 2);
    // Topmost by layer, yet picking must pass over it because of its "##" name and return the
    // sprite on layer 2.
    Sprite("##Particle", {0.0f, 0.0f}, 3);
    Placed();
    // PickAt takes view units, so the point tried next, (5000, 5000), is world (50, 50), far from
    // each sprite.
    EXPECT_EQ(editor->PickAt({0.0f, 0.0f}), high);
    EXPECT_EQ(editor->PickAt({5000.0f, 5000.0f}), nullptr);

    // Through the input service: a left press in the panel.
    Placed({At(MouseOver({0.0f, 0.0f}), RawMouseButtons::LeftDown)});
    Placed({At(MouseOver({0.0f, 0.0f}), RawMouseButtons::LeftUp)});
    EXPECT_EQ(editor->selectedObject, high);
    EXPECT_EQ(editor->dragHandle, EditorSystem::NoHandle);

    // The gizmo stands on the selection, above every object: its centre wins.
    Placed({At(MouseOver({0.0f, 0.0f}), RawMouseButtons::LeftDown)});
    EXPECT_EQ(editor->dragHandle, EditorSystem::CentreHandle);
    EXPECT_EQ(editor->selectedObject, high);
    Placed({At(MouseOver({0.0f, 0.0f}), RawMouseButtons::LeftUp)});
    EXPECT_EQ(editor->dragHandle, EditorSystem::NoHandle);

    // A press on nothing deselects.
    Placed({At(MouseOver({5.0f, 3.0f}), RawMouseButtons::LeftDown)});
    Placed({At(MouseOver({5.0f, 3.0f}), RawMouseButtons::LeftUp)});
    EXPECT_EQ(editor->selectedObject, nullptr);
    (void)low;
}

// Calls DragTo directly with the handle already chosen, so each row checks the drag arithmetic
// apart from picking. Every row gets a new object at (1, 1), and the gizmo must end up on it.
TEST_F(SceneViewTest, TheDragsFollowTheModeAndTheHandle)
{
    using Mode = EditorSystem::GizmoMode;
    struct Case
    {
        const char* name;
        Mode mode;
        int handle;
        Vector2 startScale;
        Vector2 mouse; // world units, relative to the object at (1, 1)
        Vector2 position;
        Vector2 scale;
        // Degrees from 0 up to 360, anticlockwise from the right: a mouse straight below gives
        // 270, not -90. On the centre there is no direction, and the result must be 0 rather than
        // NaN.
        float rotation;
    };
    // Axis handles rest 2.7 from the centre, and that offset is taken off first: "translate x"
    // moves 4.0 - 2.7 = 1.3, from 1 to 2.3, and ignores the 8 in y. Scaling adds a hundredth of
    // the x and y offsets summed: "scale centre" gives 1 + (1 + 2) / 100 = 1.03. In "scale y to
    // nothing" the sum is -1, so 0.01 would fall to 0, and the row lists 0.0001 instead.
    const Case cases[] = {
        {"translate centre", Mode::Translate, 1, {1, 1}, {2.0f, 1.0f}, {3.0f, 2.0f}, {1, 1}, 0.0f},
        {"translate x", Mode::Translate, 2, {1, 1}, {4.0f, 8.0f}, {2.3f, 1.0f}, {1, 1}, 0.0f},
        {"translate y", Mode::Translate, 3, {1, 1}, {8.0f, 4.0f}, {1.0f, 2.3f}, {1, 1}, 0.0f},
        {"scale centre on the centre", Mode::Scale, 1, {1, 1}, {0.0f, 0.0f}, {1, 1}, {1, 1}, 0.0f},
        {"scale centre", Mode::Scale, 1, {1, 1}, {1.0f, 2.0f}, {1, 1}, {1.03f, 1.03f}, 0.0f},
        {"scale x", Mode::Scale, 2, {1, 1}, {3.7f, 0.0f}, {1, 1}, {1.01f, 1.0f}, 0.0f},
        {"scale y to nothing", Mode::Scale, 3, {1, 0.01f}, {-1.0f, 2.7f}, {1, 1}, {1.0f, 0.0001f}, 0.0f},
        {"rotate above", Mode::Rotate, 2, {1, 1}, {0.0f, 5.0f}, {1, 1}, {1, 1}, 90.0f},
        {"rotate below", Mode::Rotate, 2, {1, 1}, {0.0f, -5.0f}, {1, 1}, {1, 1}, 270.0f},
        {"rotate right", Mode::Rotate, 2, {1, 1}, {3.0f, 0.0f}, {1, 1}, {1, 1}, 0.0f},
        {"rotate on the centre", Mode::Rotate, 2, {1, 1}, {0.0f, 0.0f}, {1, 1}, {1, 1}, 0.0f},
        {"rotate centre", Mode::Rotate, 1, {1, 1}, {0.0f, 5.0f}, {1, 1}, {1, 1}, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameObject* object = objects->CreateObject(c.name, {1.0f, 1.0f}, nullptr);
        object->transform.SetLocalScale(c.startScale);
        editor->SetGizmoMode(static_cast<int>(c.mode));
        Select(object);
        editor->dragHandle = c.handle;
        // DragTo takes view units, hence the factor of 100 on the world point.
        editor->DragTo((Vector2(1.0f, 1.0f) + c.mouse) * 100.0f);
        EXPECT_TRUE(Near(object->transform.GetWorldPosition(), c.position));
        EXPECT_TRUE(Near(object->transform.GetLocalScale(), c.scale))
            << object->transform.GetLocalScale().x << ", " << object->transform.GetLocalScale().y;
        const float rotation = object->transform.GetLocalRotation();
        EXPECT_FALSE(std::isnan(rotation));
        EXPECT_NEAR(rotation, c.rotation, 1e-2f);
        EXPECT_TRUE(Near(editor->GizmoObject(0)->transform.GetWorldPosition(), object->transform.GetWorldPosition()));
    }
}

TEST_F(SceneViewTest, ADragThroughTheMouseMovesTheSelectionWithTheTranslateHandle)
{
    GameObject* object = Sprite("Box", {1.0f, 0.5f});
    Placed();
    Placed({At(MouseOver({1.0f, 0.5f}), RawMouseButtons::LeftDown)});
    Placed({At(MouseOver({1.0f, 0.5f}), RawMouseButtons::LeftUp)});
    ASSERT_EQ(editor->selectedObject, object);
    // The x handle stands 2.7 to the right of the centre.
    const Vector2 handle(1.0f + 2.7f, 0.5f);
    Placed({At(MouseOver(handle), RawMouseButtons::LeftDown)});
    ASSERT_EQ(editor->dragHandle, EditorSystem::XHandle);
    // The 3 units upwards must be dropped by the x handle; only 1.5 is added to the starting x of
    // 1.
    Placed({At(MouseOver(handle + Vector2(1.5f, 3.0f)))});
    Placed({At(MouseOver(handle + Vector2(1.5f, 3.0f)), RawMouseButtons::LeftUp)});
    EXPECT_TRUE(Near(object->transform.GetWorldPosition(), {2.5f, 0.5f}));
    EXPECT_EQ(editor->dragHandle, EditorSystem::NoHandle);
}

TEST_F(SceneViewTest, APressTheGuiTakesKeepsTheSelectionSoLocateCentresOnIt)
{
    GameObject* object = Sprite("Far", {2.0f, 1.0f});
    Select(object);
    // The button is pressed through the GUI. If that press also reached the scene view it could
    // clear the selection, and Locate would have nothing to centre on.
    ASSERT_TRUE(Click("Locate"));
    EXPECT_EQ(editor->selectedObject, object);
    EXPECT_TRUE(Near(*editor->editorViewPosition, {200.0f, 100.0f}));
}

TEST_F(SceneViewTest, QWAndESwitchTheModesAndTheirFrames)
{
    GameObject* object = Sprite("Box", {0.0f, 0.0f});
    Select(object);
    struct Case
    {
        std::uint16_t scan;
        std::uint32_t key;
        EditorSystem::GizmoMode mode;
        int centreFrame;
        bool yHandleShown;
    };
    // Translate comes last so that it is reached from Rotate, which also shows that the hidden y
    // handle comes back.
    const Case cases[] = {
        {0x11, 87, EditorSystem::GizmoMode::Scale, 1, true},
        {0x12, 69, EditorSystem::GizmoMode::Rotate, 2, false},
        {0x10, 81, EditorSystem::GizmoMode::Translate, 0, true},
    };
    for (const Case& c : cases)
    {
        Frame({}, {{c.scan, RawKeyFlags::Make, c.key}});
        Frame({}, {{c.scan, RawKeyFlags::Break, c.key}});
        EXPECT_EQ(editor->gizmoMode, c.mode);
        EXPECT_EQ(editor->gizmoSprites[0]->sprite.currentColumn, c.centreFrame);
        EXPECT_EQ(editor->gizmoSprites[2]->active, c.yHandleShown);
    }
}

TEST_F(SceneViewTest, OnlyTheLeftControlKeyZoomsWithTheWheelAndTheZoomStopsAtOnePercent)
{
    const Vector2 base = *editor->editorViewBaseSize;
    const Vector2 mouse(900.0f, 500.0f);
    struct Case
    {
        const char* name;
        std::uint16_t flags; // of the Control key
        std::int16_t wheel;
        float step; // of the base size: -1 in, +1 out
    };
    const Case cases[] = {
        {"left, away", RawKeyFlags::Make, 120, -1.0f},
        {"left, towards", RawKeyFlags::Make, -120, 1.0f},
        {"left, no turn", RawKeyFlags::Make, 0, 0.0f},
        {"right, away", RawKeyFlags::E0, 120, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        *editor->editorViewSize = base;
        // Control goes down in a frame of its own, so it is already held when the wheel record
        // arrives.
        Frame({}, {{controlScan, c.flags, controlKey}});
        const std::vector<RawMouse> wheel = {At(mouse, RawMouseButtons::Wheel, c.wheel)};
        Frame(c.wheel != 0 ? wheel : std::vector<RawMouse>{});
        // The break record keeps the E0 flag, so the key released is the one that was pressed and
        // no Control stays held into the next row.
        Frame({}, {{controlScan, static_cast<std::uint16_t>(c.flags | RawKeyFlags::Break), controlKey}});
        EXPECT_TRUE(Near(*editor->editorViewSize, base + base * (c.step / 60.0f)))
            << editor->editorViewSize->x << ", " << editor->editorViewSize->y;
    }
    *editor->editorViewSize = base;
    // One step takes a sixtieth of the base size, so 60 steps would reach zero; 200 run well past
    // that and must stop at a hundredth.
    for (int i = 0; i < 200; ++i)
        editor->ZoomEditorView(1.0f);
    EXPECT_TRUE(Near(*editor->editorViewSize, base * 0.01f));
    EXPECT_NEAR(editor->ZoomFactor(), 0.01f, 1e-6f);
}

TEST_F(SceneViewTest, TheMiddleButtonPansByTwiceTheMouseMotion)
{
    *editor->editorViewPosition = Vector2(10.0f, 20.0f);
    Frame({At({800.0f, 500.0f}, RawMouseButtons::MiddleDown)});
    Frame({At({830.0f, 480.0f})});
    Frame({At({830.0f, 480.0f}, RawMouseButtons::MiddleUp)});
    // The pointer moved (30, -20) with y up, and the view goes the other way by double that: -60
    // in x and +40 in y.
    EXPECT_TRUE(Near(*editor->editorViewPosition, {10.0f - 60.0f, 20.0f + 40.0f}));
}
