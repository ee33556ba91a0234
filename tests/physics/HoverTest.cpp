// The mouse-hover marking of UI elements through the physics frame, with real
// UI renderers on an offscreen GL context.
#include "PhysicsHarness.h"

#include "graphics/GraphicsSystem.h"
#include "graphics/UIRenderer.h"
#include "platform/GLContext.h"
#include "platform/InputSystem.h"
#include "platform/PlatformWindow.h"

namespace
{
// The window and GL context are made once per process, and later calls return the stored result,
// so a failed creation fails the set-up of every later hover test too.
bool EnsureContext()
{
    static bool ready = [] {
        if (!PlatformWindow::Create("physics hover tests", 320, 180, false, true))
            return false;
        std::string error;
        return GLContext::Create(error);
    }();
    return ready;
}

class HoverTest : public PhysicsHarness
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureContext()) << "no offscreen GL context";
        graphics = std::make_unique<GraphicsSystem>();
        graphics->Initialize();
        PhysicsHarness::SetUp();
    }

    // The harness destroys the elements first, while the graphics system they were made under
    // still exists. The mouse position outlives the fixture, so it is put back for the next test.
    void TearDown() override
    {
        PhysicsHarness::TearDown();
        graphics.reset();
        mousePosition = {0, 0};
    }

    // Unlike Make, this adds no body or collider; the element reaches the physics frame through
    // its hover registration alone.
    UIRenderer* Element(Vector2 position, Vector2 size, float rotation, int shape)
    {
        objects.push_back(std::make_unique<GameObject>("element"));
        auto* ui = objects.back()->AddComponent<UIRenderer>();
        ui->position = position;
        ui->size = size;
        ui->rotation = rotation;
        ui->shape = shape;
        ui->hoverEnabled = true;
        physics->AddHoverUI(ui);
        return ui;
    }

    std::unique_ptr<GraphicsSystem> graphics;
};

// UI coordinates are the mouse minus (960, 540). At (90, 40) the point is inside the flat box's
// half extents of 100 by 50 but outside the turned one's 50 by 100. The repeated first row shows
// that the mark holds instead of toggling.
TEST_F(HoverTest, HoveredWhileTheMouseStaysOn)
{
    UIRenderer* box = Element({0, 0}, {200, 100}, 0, UIRenderer::Square);
    UIRenderer* turned = Element({0, 0}, {200, 100}, 90, UIRenderer::Square);
    struct Frame
    {
        Vector2 mouse;
        bool boxHovered;
        bool turnedHovered;
    } frames[] = {
        // The turned box is 100 wide and 200 tall.
        {{1050, 580}, true, false},  // UI (90, 40)
        {{1050, 580}, true, false},
        {{1070, 540}, false, false}, // UI (110, 0)
        {{1000, 630}, false, true},  // UI (40, 90)
        {{960, 540}, true, true},
    };
    for (const Frame& f : frames)
    {
        mousePosition = f.mouse;
        Step();
        EXPECT_EQ(box->hovered, f.boxHovered) << f.mouse.x << "," << f.mouse.y;
        EXPECT_EQ(turned->hovered, f.turnedHovered) << f.mouse.x << "," << f.mouse.y;
        // Each step must use up the raw hit, or it would count again in the next frame.
        EXPECT_FALSE(box->hitThisFrame);
    }
}

TEST_F(HoverTest, InactiveElementIsNotMarked)
{
    UIRenderer* element = Element({0, 0}, {200, 100}, 0, UIRenderer::Circle);
    // The mouse is at the element's centre, so the active flag alone decides. Reactivating it
    // needs no second registration.
    element->active = false;
    mousePosition = {960, 540};
    Step();
    EXPECT_FALSE(element->hovered);
    element->active = true;
    Step();
    EXPECT_TRUE(element->hovered);
    physics->AddHoverUI(element);
    EXPECT_EQ(physics->GetHoverList().size(), 1u) << "joining twice keeps one entry";
}
} // namespace
