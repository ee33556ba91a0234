// The editor panels of the renderers and the camera draw inside a GUI frame
// without tripping the GUI library's checks, and leave their values sane.
#include "GraphicsTestSupport.h"

#include "graphics/Camera.h"

#include <imgui.h>

using namespace gfxtest;

TEST_F(GraphicsTest, InspectorsDrawInsideAGuiFrame)
{
    CreateGuiContext();

    GameObject* object = MakeObject("inspected");
    auto* sprite = object->AddComponent<SpriteRenderer>();
    sprite->sprite.animations.emplace_back();
    auto* ui = MakeObject("inspected ui")->AddComponent<UIRenderer>();
    ui->SetTexture(true, true, "Data/Assets/White.png", 1, 1);
    auto* camera = object->AddComponent<Camera>();
    for (int frame = 0; frame < 2; ++frame)
    {
        ImGui::NewFrame();
        ImGui::Begin("Inspector");
        sprite->Inspect();
        ui->Inspect();
        camera->Inspect(); // no active camera: the number becomes -1
        ImGui::End();
        ImGui::Render();
    }
    EXPECT_EQ(camera->cameraNumber, -1);
    EXPECT_EQ(sprite->sprite.columns, 1.0f);
    EXPECT_EQ(ui->position, Vector2(0.0f, 0.0f));
    EXPECT_EQ(sprite->sprite.animations.size(), 1u);
    ImGui::DestroyContext();
}
