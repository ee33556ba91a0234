// Transform: angle wrap, space conversions, parenting and the cached matrices.
#include "SceneTestSupport.h"

#include "engine/DebugExcept.h"

#include <imgui.h>

#include <cmath>
#include <limits>

namespace
{
// The tolerance is absolute and suits coordinates of a few units: float sine and cosine of 90
// degrees leave small residues where exact arithmetic gives 0.
constexpr float Tolerance = 1e-4f;

// Compares one component at a time, so a failure names x or y. Meant for results that went through
// a rotation or a division; exact results use EXPECT_EQ instead.
void ExpectNear(Vector2 actual, Vector2 expected)
{
    EXPECT_NEAR(actual.x, expected.x, Tolerance);
    EXPECT_NEAR(actual.y, expected.y, Tolerance);
}

// Turns a DebugExcept into its message, so a test can compare the whole text. Any other exception
// type passes through and fails the calling test.
std::string FatalText(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const DebugExcept& e)
    {
        std::string text = e.what();
        // Cuts trailing blanks from the message. A message of blanks alone gives npos, and npos +
        // 1 wraps to 0, so the result is then an empty string.
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
    return "no error";
}
} // namespace

TEST(TransformWrap, RotationsLandInOneTurn)
{
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        float in;
        // Each expected value is the input shifted by whole turns: 725 - 2 * 360 = 5, and -720.25
        // + 3 * 360 = 359.75. Non-finite input has no such remainder and is expected as 0.
        float out;
    } cases[] = {{725, 5}, {-90, 270}, {360, 0}, {0, 0}, {359.5f, 359.5f}, {-360, 0}, {-720.25f, 359.75f},
                 // Huge and non-finite angles are computed at once, never looped.
                 {1e30f, std::fmod(1e30f, 360.0f)}, {-1e-7f, 0}, {inf, 0}, {-inf, 0},
                 {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.in);
        const float wrapped = Transform::WrapDegrees(c.in);
        EXPECT_GE(wrapped, 0.0f);
        // The upper bound is exclusive, and -1e-7 is the case that tests it: adding 360 in float
        // rounds to exactly 360, so the wrap has to bring that back to 0. A NaN result would fail
        // both bounds.
        EXPECT_LT(wrapped, 360.0f);
        EXPECT_NEAR(wrapped, c.out, 1e-3f);
    }
}

// The conversions work in the space of the parent. A root has none, so its own position, rotation
// and scale must not touch the point, and exact equality can be asked for.
TEST_F(SceneTest, RootSpaceIsWorldSpace)
{
    GameObject* root = manager.CreateObject("root", {3, 4});
    root->transform.SetLocalRotation(30);
    root->transform.SetLocalScale({2, 3});
    EXPECT_EQ(root->transform.LocalToWorld({7, 8}), Vector2(7, 8));
    EXPECT_EQ(root->transform.WorldToLocal({7, 8}), Vector2(7, 8));
    EXPECT_EQ(root->transform.GetWorldPosition(), Vector2(3, 4));
}

TEST_F(SceneTest, ChildPlacementFollowsRotatedScaledParent)
{
    GameObject* parent = manager.CreateObject("parent", {10, 0});
    parent->transform.SetLocalRotation(90);
    parent->transform.SetLocalScale({2, 2});
    GameObject* child = manager.CreateObject("child", {1, 0}, parent);
    // The parent scales (1, 0) to (2, 0), turns it by 90 degrees to (0, 2) and adds (10, 0), which
    // gives (10, 2). The next check runs the same steps backwards.
    ExpectNear(child->transform.GetWorldPosition(), {10, 2});
    ExpectNear(child->transform.WorldToLocal({10, 2}), {1, 0});
    child->transform.SetWorldPosition({8, 0});
    ExpectNear(child->transform.GetWorldPosition(), {8, 0});
    child->transform.SetWorldRotation(45);
    // The local angle is the world angle less the parent's, 45 - 90 = -45, stored wrapped as 315.
    EXPECT_NEAR(child->transform.GetLocalRotation(), 315, Tolerance);
    EXPECT_NEAR(child->transform.GetWorldRotation(), 45, Tolerance);
    child->transform.SetWorldScale({1, 6});
    // World scale divides by the parent's per component: 1 / 2 = 0.5 and 6 / 2 = 3.
    ExpectNear(child->transform.GetLocalScale(), {0.5f, 3});
}

TEST_F(SceneTest, ReparentingKeepsTheWorldPlacement)
{
    GameObject* parent = manager.CreateObject("parent", {5, 5});
    parent->transform.SetLocalScale({2, 2});
    parent->transform.SetLocalRotation(90);
    GameObject* object = manager.CreateObject("object", {1, 2});
    object->transform.SetLocalScale({3, 4});
    object->transform.SetLocalRotation(30);

    // SetParent recomputes the local values so that the world ones stay. The scale shows it: (3,
    // 4) under a parent scaled by 2 becomes (1.5, 2).
    object->transform.SetParent(parent);
    ExpectNear(object->transform.GetWorldPosition(), {1, 2});
    EXPECT_NEAR(object->transform.GetWorldRotation(), 30, Tolerance);
    ExpectNear(object->transform.GetWorldScale(), {3, 4});
    ExpectNear(object->transform.GetLocalScale(), {1.5f, 2});
    EXPECT_EQ(parent->transform.GetChildren(), std::vector<GameObject*>{object});

    object->transform.SetParent(parent); // the current parent: nothing changes
    // A repeated attach that appended again would show here as a size of 2.
    EXPECT_EQ(parent->transform.GetChildren().size(), 1u);
    parent->transform.AddChild(object); // already a child: nothing changes
    EXPECT_EQ(parent->transform.GetChildren().size(), 1u);

    object->transform.SetParent(nullptr);
    EXPECT_EQ(object->transform.GetParent(), nullptr);
    EXPECT_TRUE(parent->transform.GetChildren().empty());
    // Without a parent local and world values coincide, so the local ones must come back to what
    // was set before the first SetParent.
    ExpectNear(object->transform.GetLocalPosition(), {1, 2});
    EXPECT_NEAR(object->transform.GetLocalRotation(), 30, Tolerance);
    ExpectNear(object->transform.GetLocalScale(), {3, 4});
}

TEST_F(SceneTest, ParentingCyclesCannotForm)
{
    GameObject* top = manager.CreateObject("top");
    GameObject* middle = manager.CreateObject("middle", {1, 0}, top);
    GameObject* bottom = manager.CreateObject("bottom", {1, 0}, middle);
    GameObject* other = manager.CreateObject("other", {0, 0}, top);

    // Under its own descendant: the owner's children become roots first.
    top->transform.SetParent(bottom);
    // The chain was top, middle, bottom. Once middle and other are released, bottom still hangs
    // under middle, so top can go below it and the chain reads middle, bottom, top.
    EXPECT_EQ(top->transform.GetParent(), bottom);
    EXPECT_EQ(middle->transform.GetParent(), nullptr);
    EXPECT_EQ(other->transform.GetParent(), nullptr);
    // Middle became a root at its world place (1, 0), and bottom keeps its own offset of (1, 0)
    // from it.
    ExpectNear(bottom->transform.GetWorldPosition(), {2, 0});
    EXPECT_FALSE(top->transform.HasDescendant(top));

    // Its own parent or child: refused.
    bottom->transform.SetParent(bottom);
    bottom->transform.AddChild(bottom);
    EXPECT_EQ(bottom->transform.GetParent(), middle);
    // Taking an ancestor as a child goes through the same safe path.
    bottom->transform.AddChild(middle);
    // Middle was the parent of bottom, so bottom is released as a root before middle moves below
    // it. Without that step the two would be each other's parent.
    EXPECT_EQ(middle->transform.GetParent(), bottom);
    EXPECT_EQ(bottom->transform.GetParent(), nullptr);
    for (GameObject* o : {top, middle, bottom, other})
        EXPECT_FALSE(o->transform.HasDescendant(o));
}

TEST_F(SceneTest, AddChildTakesTheChildFromItsFormerParent)
{
    GameObject* first = manager.CreateObject("first", {1, 1});
    GameObject* second = manager.CreateObject("second", {-1, 0});
    GameObject* child = manager.CreateObject("child", {1, 0}, first);
    // AddChild must update both sides: the list of the former parent loses the child, and its
    // world place (1, 1) + (1, 0) = (2, 1) is kept under the new one.
    second->transform.AddChild(child);
    EXPECT_TRUE(first->transform.GetChildren().empty());
    EXPECT_EQ(second->transform.GetChildren(), std::vector<GameObject*>{child});
    ExpectNear(child->transform.GetWorldPosition(), {2, 1});
    // The former parent going does not take the child with it.
    manager.Destroy(first);
    // The frame runs before the lookup, so that the destruction has been carried out. A stale link
    // from first to child would take the child away too.
    Frame();
    EXPECT_EQ(manager.FindObject("child"), child);
}

TEST_F(SceneTest, HierarchyMisuseRaisesTheNamedErrors)
{
    GameObject* parent = manager.CreateObject("parent");
    GameObject* stranger = manager.CreateObject("stranger");
    EXPECT_EQ(FatalText([&] { parent->transform.AddChild(nullptr); }), "Error: AddChild : Child is a nullptr");
    EXPECT_EQ(FatalText([&] { parent->transform.RemoveChild(nullptr); }), "Error: RemoveChild : Child is a nullptr");
    EXPECT_EQ(FatalText([&] { parent->transform.RemoveChild(stranger); }),
              "Error: RemoveChild : stranger is not a child");
    EXPECT_EQ(stranger->transform.GetParent(), nullptr);
}

TEST_F(SceneTest, ChildByNameMatchesWholeNames)
{
    GameObject* parent = manager.CreateObject("parent");
    GameObject* door1 = manager.CreateObject("Door1", {}, parent);
    testing::internal::CaptureStdout();
    // "Door" is a prefix of "Door1", so a prefix comparison would wrongly find the door. A name
    // without a match is no fatal error: it prints a line and returns null.
    EXPECT_EQ(parent->transform.GetChildByName("Door"), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "GetChildByName : There is no child with name : Door\n");
    EXPECT_EQ(parent->transform.GetChildByName("Door1"), door1);
}

TEST_F(SceneTest, MatricesFollowEveryChange)
{
    GameObject* object = manager.CreateObject("o", {1.5f, -2});
    Frame();
    Matrix3 render = object->transform.GetRenderMatrix();
    // The render matrix is in units 100 times smaller than the world's: 1.5 becomes 150, -2
    // becomes -200, and the unscaled diagonal becomes 100.
    EXPECT_FLOAT_EQ(render.m[0][2], 150);
    EXPECT_FLOAT_EQ(render.m[1][2], -200);
    EXPECT_FLOAT_EQ(render.m[0][0], 100);
    EXPECT_FLOAT_EQ(render.m[1][1], 100);
    EXPECT_FLOAT_EQ(object->transform.worldMatrix.m[0][2], 1.5f);

    // The linear map and its inverse follow each setter at once ...
    object->transform.SetLocalScale({2, 4});
    object->transform.SetLocalRotation(90);
    const Matrix3& map = object->transform.linearMap;
    // Scaling comes before rotation: the y axis (0, 1) becomes (0, 4) and turns by 90 degrees to
    // (-4, 0). The x axis ends at (0, 2).
    EXPECT_NEAR(map.m[0][1], -4, Tolerance);
    EXPECT_NEAR(map.m[1][0], 2, Tolerance);
    const Matrix3 product = map * object->transform.linearMapInverse;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(product.m[i][j], i == j ? 1 : 0, Tolerance);

    // ... the world matrix at the manager's late update.
    object->transform.SetLocalPosition({3, 0});
    // The position setter leaves the world matrix as the last frame computed it, so code reading
    // the matrix before LateUpdate still sees the old place.
    EXPECT_FLOAT_EQ(object->transform.worldMatrix.m[0][2], 1.5f);
    manager.LateUpdate();
    EXPECT_FLOAT_EQ(object->transform.worldMatrix.m[0][2], 3);
    EXPECT_NEAR(object->transform.worldMatrix.m[0][1], -4, Tolerance);
}

TEST_F(SceneTest, ZeroScaleIsTheNamedErrorAndTheEditorAvoidsIt)
{
    GameObject* object = manager.CreateObject("Flat");
    testing::internal::CaptureStdout();
    EXPECT_EQ(FatalText([&] { object->transform.SetLocalScale({0, 1}); }), "Error: Cannot set inverse matrix for Flat");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Inverse Mtx calc failed for Flat with scale: 0.000000, 1.000000\n");

    // A non-finite scale names no error: it is stored and nothing hangs.
    EXPECT_NO_THROW(object->transform.SetLocalScale({std::numeric_limits<float>::infinity(), 1}));
    EXPECT_NO_THROW(object->transform.SetLocalScale({std::numeric_limits<float>::quiet_NaN(), 1}));
    testing::internal::CaptureStdout();
    object->transform.SetLocalRotation(std::numeric_limits<float>::infinity());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Transform: non-finite rotation of Flat replaced by 0\n");
    EXPECT_EQ(object->transform.GetLocalRotation(), 0.0f);

    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Without a file name ImGui neither reads nor writes a settings file. The display size and the
    // built font atlas must be in place before NewFrame, as no backend supplies them here.
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(800, 600);
    io.Fonts->Build();
    ImGui::NewFrame();
    // Writing the fields directly bypasses the setters, which would throw for the zero scale and
    // wrap the angle before Inspect sees them.
    object->transform.localScale = {0, 2};
    object->transform.rotation = 800;
    EXPECT_NO_THROW(object->transform.Inspect());
    ImGui::EndFrame();
    ImGui::DestroyContext();
    // The zero is replaced by a tiny value that can still be inverted, and the angle is wrapped:
    // 800 - 2 * 360 = 80.
    EXPECT_FLOAT_EQ(object->transform.localScale.x, 1e-8f);
    EXPECT_FLOAT_EQ(object->transform.rotation, 80);
}

TEST_F(SceneTest, ZeroAncestorScaleDoesNotMakeAChildInfinite)
{
    GameObject* parent = manager.CreateObject("parent");
    GameObject* child = manager.CreateObject("child", {}, parent);
    parent->transform.localScale = {0, 2}; // written directly, as scripts do
    testing::internal::CaptureStdout();
    child->transform.SetWorldScale({3, 4});
    testing::internal::GetCapturedStdout();
    // The x component would be 3 / 0. The test asks just for a finite result and leaves its value
    // open, while y is the plain quotient 4 / 2 = 2.
    EXPECT_TRUE(std::isfinite(child->transform.localScale.x));
    EXPECT_FLOAT_EQ(child->transform.localScale.y, 2);
    // Destroying the parent frees the child, whose world scale is singular,
    // without the error escaping the destruction.
    manager.Destroy(parent);
    testing::internal::CaptureStdout();
    EXPECT_NO_THROW(Frame());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(manager.FindObject("parent"), nullptr);
    EXPECT_EQ(manager.FindObject("child"), nullptr);
}
