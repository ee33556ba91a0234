// The editor panels of the body and the collider, drawn in a headless GUI frame.
#include "PhysicsHarness.h"

#include <imgui.h>

namespace
{
class InspectorTest : public PhysicsHarness
{
protected:
    void SetUp() override
    {
        PhysicsHarness::SetUp();
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = {1280, 720};
        io.DeltaTime = 1.0f / 60.0f;
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    }

    void TearDown() override
    {
        ImGui::DestroyContext();
        PhysicsHarness::TearDown();
    }

    template <typename Draw>
    void Frame(Draw draw)
    {
        ImGui::NewFrame();
        ImGui::Begin("Inspector");
        draw();
        ImGui::End();
        ImGui::EndFrame();
    }
};

TEST_F(InspectorTest, BodyPanelClampsFrictionAndMass)
{
    GameObject* object = Make("Box", {0, 0}, {1, 1}, true);
    RigidBody2D* body = Body(object);
    body->inspectorFriction = 0.5f;
    Frame([&] { body->Inspect(); });
    EXPECT_EQ(body->frictionCoeffK, 0.5f);
    body->inspectorFriction = 3.0f; // as typed into "Friction :"
    body->Mass = 0.0f;              // as typed into "Mass :"
    Frame([&] { body->Inspect(); });
    EXPECT_EQ(body->frictionCoeffK, 1.0f);
    EXPECT_EQ(body->Mass, 0.1f);
    EXPECT_NEAR(body->Weight.y, -0.98f, 1e-6) << "a mass edit sets the weight again";
    body->Mass = 0.05f; // a light body, as a level may hold: the panel leaves it
    Frame([&] { body->Inspect(); });
    EXPECT_EQ(body->Mass, 0.05f);
}

TEST_F(InspectorTest, ColliderPanelWritesAnyOtherShapeBackAsCircle)
{
    GameObject* object = Make("Box", {0, 0}, {1, 1}, false);
    Collider(object)->Shape = 5;
    Frame([&] { Collider(object)->Inspect(); });
    EXPECT_EQ(Collider(object)->Shape, Collider2D::CIRCLE);
}
} // namespace
