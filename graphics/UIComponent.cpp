#include "graphics/UIComponent.h"

#include "engine/TimeSystem.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/UIRenderer.h"
#include "physics/PhysicsSystem.h"
#include "scene/GameObject.h"
#include "scene/StoredNumbers.h"
#include "scene/XmlValues.h"

#include <cmath>

UIComponent::UIComponent() = default;
UIComponent::~UIComponent() = default;

void UIComponent::InitGraphics() { SpriteComponent::InitGraphics(); }

void UIComponent::SetSize(float x, float y)
{
    frameSize = {textureSize.x * x / columns, textureSize.y * y / rows};
    uiScale = Matrix3::Scale(frameSize);
    UpdateMatrix();
}

void UIComponent::SortDrawList()
{
    if (GraphicsSystem* graphics = GraphicsSystem::Get())
        graphics->SortUIList();
}

void UIComponent::SetRotation(float degrees)
{
    const float a = degrees * 0.017453292f;
    uiRotation = Matrix3();
    uiRotation.m[0][0] = std::cos(a);
    uiRotation.m[0][1] = -std::sin(a);
    uiRotation.m[1][0] = std::sin(a);
    uiRotation.m[1][1] = std::cos(a);
    UpdateMatrix();
}

void UIComponent::UpdateMatrix() { matrix = uiTranslation * (uiRotation * uiScale); }

void UIComponent::UpdateUIUVOffset()
{
    uvOffset.x = facingRight ? static_cast<float>(currentColumn) * uvScale.x
                             : 2.0f - static_cast<float>(currentColumn + 1) * uvScale.x;
    uvOffset.y = facingRight ? static_cast<float>(currentRow) * uvScale.y
                             : 2.0f - static_cast<float>(currentRow + 1) * uvScale.y;
}

void UIComponent::AdvanceUIAnimation(float dt, bool allowOnce)
{
    if (!StepFrame(dt, allowOnce, false))
        return;
    UpdateUIUVOffset();
    frameTimer = 0.0f;
}

void UIComponent::DrawUI(bool active)
{
    if (!active || owner == nullptr || !owner->IsActiveInHierarchy())
        return;
    GraphicsSystem* graphics = GraphicsSystem::Get();
    if (graphics == nullptr)
        return;
    if (playing)
        AdvanceUIAnimation(Time::scaledFrameTime, true);
    SetSpriteUniforms();

    SplitScreenViews& views = graphics->views;
    const Vector2 origin(0.0f, 0.0f);
    if (views.editorViewport)
    {
        const CameraView& editor = views.views[SplitScreenViews::EditorView];
        GraphicsSystem::ScissorWholeWindow();
        DrawMapped(origin, editor.baseSize, editor.centre);
        const std::size_t cameras = graphics->ActiveCameras().size();
        for (std::size_t i = 0; i < cameras && i < 4; ++i)
        {
            views.ApplyScissor(SplitScreenViews::FirstPreviewScissor + static_cast<int>(i));
            DrawMapped(origin, views.views[i].size * SplitScreenViews::PreviewScale(cameras),
                       SplitScreenViews::PreviewCentre(i));
        }
        return;
    }
    int n = splitScreen ? views.mode : 1;
    if (n > 4)
        n = 4;
    for (int i = 0; i < n; ++i)
    {
        if (camera >= 0 && i != camera)
            continue;
        if (splitScreen)
        {
            views.ApplyScissor(i);
            DrawMapped(origin, views.views[i].baseSize, views.views[i].centre);
        }
        else
        {
            GraphicsSystem::ScissorWholeWindow();
            DrawMapped(origin, {960.0f, 540.0f}, origin);
        }
    }
}

// ---- Stored form ----

void UIComponent::SerializeUI(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* node, UIRenderer* renderer)
{
    WriteXmlVector(document, node, "Position", renderer->position);
    WriteXmlElement(document, node, "Rotation", renderer->rotation);
    WriteXmlVector(document, node, "Scale", renderer->size);
    WriteXmlVector(document, node, "ModifyScale", sizeScale);
    WriteXmlElement(document, node, "Shape", renderer->shape);
    WriteXmlElement(document, node, "C_Active", renderer->hoverEnabled);
    Serialize(document, node);
    WriteXmlElement(document, node, "UIcam", camera);
    WriteXmlElement(document, node, "SplitScreen", splitScreen);
    WriteXmlMatrix(document, node, "UI_Transform", uiTranslation);
    WriteXmlMatrix(document, node, "UI_Rotate", uiRotation);
    WriteXmlMatrix(document, node, "UI_Scale", uiScale);
}

void UIComponent::DeserializeUI(tinyxml2::XMLElement* element, UIRenderer* renderer)
{
    InitGraphics();
    if (element == nullptr)
        return;
    ReadXmlVector(element, "Position", renderer->position);
    ReadXmlFloat(element, "Rotation", renderer->rotation);
    ReadXmlVector(element, "Scale", renderer->size);
    Vector2 modify(1.0f, 1.0f);
    ReadXmlVector(element, "ModifyScale", modify);
    renderer->shape = UIRenderer::Square;
    ReadXmlInt(element, "Shape", renderer->shape);
    ReadXmlBool(element, "C_Active", renderer->hoverEnabled);
    Deserialize(element, false);
    ReadXmlInt(element, "UIcam", camera);
    ReadXmlBool(element, "SplitScreen", splitScreen);
    // The matrices are what the renderer draws with; a level written by hand
    // or by a tool may store only the position and rotation they are made of.
    if (!ReadXmlMatrix(element, "UI_Transform", uiTranslation))
        uiTranslation = Matrix3::Translation(renderer->position);
    if (!ReadXmlMatrix(element, "UI_Rotate", uiRotation) && renderer->rotation != 0.0f)
        SetRotation(renderer->rotation);
    ReadXmlMatrix(element, "UI_Scale", uiScale);
    if (renderer->hoverEnabled)
        if (PhysicsSystem* physics = PhysicsSystem::Get())
            physics->AddHoverUI(renderer);
    SetSize(modify.x, modify.y);
    sizeScale = modify;
}
