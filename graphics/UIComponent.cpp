/*
 * Builds a screen-space sprite's matrix from its size, rotation and position, and draws it once
 * for each view that shows it. The three parts are kept apart and matrix is their product, so a
 * change to one takes effect only through UpdateMatrix. DrawUI also steps the animation, after its
 * early returns, so an inactive element gets no step there. The stored form is shared with the
 * UIRenderer passed in, and reading it ends in SetSize, which rebuilds matrix.
 */
#include "graphics/UIComponent.h"

#include "engine/TimeSystem.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/UIRenderer.h"
#include "physics/PhysicsSystem.h"
#include "scene/GameObject.h"
#include "scene/StoredFields.h"
#include "scene/StoredNumbers.h"
#include "scene/XmlValues.h"

#include <cmath>

namespace
{
// The stored form interleaves the renderer's fields and the picture's: the
// tables carry them in that order, with the values kept by hand between
// them: the size factor (a missing one is (1, 1), not the value held) and
// the three matrices. The renderer's inspector acts on what is typed, so it
// walks none of them.
const StoredField<UIRenderer> placeFields[] = {
    {"Position", nullptr, &UIRenderer::position},
    {"Rotation", nullptr, &UIRenderer::rotation},
    {"Scale", nullptr, &UIRenderer::size},
};
const StoredField<UIRenderer> hoverFields[] = {
    {"Shape", nullptr, &UIRenderer::shape},
    {"C_Active", nullptr, &UIRenderer::hoverEnabled},
};
const StoredField<UIComponent> viewFields[] = {
    {"UIcam", nullptr, &UIComponent::camera},
    {"SplitScreen", nullptr, &UIComponent::splitScreen},
};
}

UIComponent::UIComponent() = default;
UIComponent::~UIComponent() = default;

void UIComponent::InitGraphics() { SpriteComponent::InitGraphics(); }

// Dividing by the slicing leaves one frame of the sheet: a 400 x 200 texture in 4 columns and 2
// rows at (0.5, 0.5) gives 50 x 50. Neither columns nor rows may be 0. The factors are not stored
// here, so callers set sizeScale themselves.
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
    // Degrees to radians (pi / 180). With y up a positive angle turns counterclockwise: 90 takes
    // (1, 0) to (0, 1).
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
    // Facing left relies on mirrored-repeat wrapping, which runs backwards between 1 and 2. With
    // uvScale.x 0.25, column 1 starts at 0.25 facing right and at 2 - 0.5 = 1.5 facing left; 1.5
    // to 1.75 then samples 0.5 down to 0.25, the same column reversed.
    uvOffset.x = facingRight ? static_cast<float>(currentColumn) * uvScale.x
                             : 2.0f - static_cast<float>(currentColumn + 1) * uvScale.x;
    uvOffset.y = facingRight ? static_cast<float>(currentRow) * uvScale.y
                             : 2.0f - static_cast<float>(currentRow + 1) * uvScale.y;
}

void UIComponent::AdvanceUIAnimation(float dt, bool allowOnce)
{
    if (!StepFrame(dt, allowOnce, false))
        return;
    // The offset is derived from the current column and row, so it has to follow the step. Setting
    // the timer to zero drops any time left over instead of carrying it into the next frame.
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
    // Stepped once per call, ahead of the view loops, so an element drawn in four views does not
    // animate four times as fast.
    if (playing)
        AdvanceUIAnimation(Time::scaledFrameTime, true);
    SetSpriteUniforms();

    SplitScreenViews& views = graphics->views;
    const Vector2 origin(0.0f, 0.0f);
    // The editor shows the element in its own view and again in a preview for each active camera,
    // four at most. This branch returns early, so camera and splitScreen have no effect in it.
    if (views.editorViewport)
    {
        const CameraView& editor = views.views[SplitScreenViews::EditorView];
        GraphicsSystem::ScissorWholeWindow();
        DrawMapped(origin, editor.baseSize, editor.centre);
        const std::size_t cameras = graphics->ActiveCameras().size();
        for (std::size_t i = 0; i < cameras && i < 4; ++i)
        {
            // The scissor stays set until changed, so each draw sets its own first; otherwise it
            // would be clipped to the previous view's rectangle.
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
        // With split screen on, mode 2 and camera 1, only view 1 is drawn. With split screen off
        // the loop runs for i = 0 alone, so a camera of 1 or more draws nothing.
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
            // Half of the 1920 x 1080 UI space, measured from its centre.
            DrawMapped(origin, {960.0f, 540.0f}, origin);
        }
    }
}

// ---- Stored form ----

void UIComponent::SerializeUI(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* node, UIRenderer* renderer)
{
    WriteStoredFields(placeFields, *renderer, document, node);
    WriteXmlVector(document, node, "ModifyScale", sizeScale);
    WriteStoredFields(hoverFields, *renderer, document, node);
    Serialize(document, node);
    WriteStoredFields(viewFields, *this, document, node);
    WriteXmlMatrix(document, node, "UI_Transform", uiTranslation);
    WriteXmlMatrix(document, node, "UI_Rotate", uiRotation);
    WriteXmlMatrix(document, node, "UI_Scale", uiScale);
}

void UIComponent::DeserializeUI(tinyxml2::XMLElement* element, UIRenderer* renderer)
{
    // Runs even without an element, which otherwise leaves the component and the renderer as they
    // were.
    InitGraphics();
    if (element == nullptr)
        return;
    ReadStoredFields(placeFields, *renderer, element);
    Vector2 modify(1.0f, 1.0f);
    ReadXmlVector(element, "ModifyScale", modify);
    // A stored element without a shape is a square, whatever it was.
    renderer->shape = UIRenderer::Square;
    ReadStoredFields(hoverFields, *renderer, element);
    Deserialize(element, false);
    ReadStoredFields(viewFields, *this, element);
    // The matrices are what the renderer draws with; a level written by hand
    // or by a tool may store only the position and rotation they are made of.
    if (!ReadXmlMatrix(element, "UI_Transform", uiTranslation))
        uiTranslation = Matrix3::Translation(renderer->position);
    // Without a stored matrix, a rotation of 0 leaves uiRotation as it is, the identity on a new
    // component.
    if (!ReadXmlMatrix(element, "UI_Rotate", uiRotation) && renderer->rotation != 0.0f)
        SetRotation(renderer->rotation);
    ReadXmlMatrix(element, "UI_Scale", uiScale);
    if (renderer->hoverEnabled)
        if (PhysicsSystem* physics = PhysicsSystem::Get())
            physics->AddHoverUI(renderer);
    // Comes after the sprite's own fields are read because it uses textureSize, columns and rows.
    // The matrices above were read straight into their fields, so this call is also what brings
    // matrix up to date.
    SetSize(modify.x, modify.y);
    sizeScale = modify;
}
