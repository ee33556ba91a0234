#include "graphics/Camera.h"

#include "engine/DebugSystem.h"
#include "graphics/GraphicsSystem.h"
#include "scene/ComponentFactory.h"
#include "scene/GameObject.h"
#include "scene/StoredFields.h"
#include "scene/XmlValues.h"

#include <imgui.h>

static const ComponentRegistration<Camera> registration("Camera");

namespace
{
// The inspector's slider keeps the number within the cameras there are, and
// a clone is numbered when it is activated, so neither walks the table.
const StoredField<Camera> storedFields[] = {
    {"CameraNO", nullptr, &Camera::cameraNumber},
};
}

Camera::Camera(GameObject* owner) : Component(owner, "Camera")
{
    if (GraphicsSystem* graphics = GraphicsSystem::Get())
        graphics->AddPendingCamera(this);
}

Camera::~Camera()
{
    if (GraphicsSystem* graphics = GraphicsSystem::Get())
        graphics->RemoveCamera(this);
}

Component* Camera::Clone(GameObject* newOwner) { return new Camera(newOwner); }

void Camera::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteStoredFields(storedFields, *this, document, parent);
}

void Camera::Deserialize(tinyxml2::XMLElement* element)
{
    // The level file writes every component's "Active"; the component reads it.
    ReadXmlBool(element, "Active", active);
    ReadStoredFields(storedFields, *this, element);
}

void Camera::Inspect()
{
    ImGui::Checkbox("Camera Active", &active);
    const GraphicsSystem* graphics = GraphicsSystem::Get();
    const int count = graphics != nullptr ? graphics->ActiveCameraCount() : 0;
    float number = static_cast<float>(cameraNumber);
    ImGui::SliderFloat("CameraNo. :", &number, 0.0f, static_cast<float>(count - 1), "%.0f");
    cameraNumber = static_cast<int>(number);
    if (cameraNumber < 0)
        cameraNumber = 0;
    if (cameraNumber >= count)
        cameraNumber = count - 1;
    if (cameraNumber > 3)
        cameraNumber = 3;
}

void Camera::RemoveFromOwner()
{
    if (owner != nullptr)
        owner->RemoveComponent<Camera>();
}

bool Camera::Activate()
{
    if (owner == nullptr || !owner->IsActiveInHierarchy() || !active)
        return false;
    GraphicsSystem* graphics = GraphicsSystem::Get();
    if (graphics == nullptr)
        return false;
    // There are four player views; a fifth camera would draw through the
    // screen view and lay the split screen out for no mode at all.
    const int count = graphics->ActiveCameraCount();
    if (count >= 4)
    {
        DebugSystem::LogAndPrint("Camera::Activate : a fifth camera on \"" + owner->name +
                                 "\" was refused; there are four player views");
        return false;
    }
    // The graphics service lists this camera as soon as it says yes.
    cameraNumber = count;
    graphics->views.SetSplitScreen(count + 1);
    return true;
}

void Camera::UpdateView()
{
    GraphicsSystem* graphics = GraphicsSystem::Get();
    if (graphics == nullptr || owner == nullptr || cameraNumber < 0 || cameraNumber > 3)
        return;
    CameraView& view = graphics->views.views[cameraNumber];
    const Vector2 position = owner->transform.GetWorldPosition();
    view.position = {position.x * 100.0f, position.y * 100.0f};
    const Vector2 scale = owner->transform.GetWorldScale();
    view.size = {view.baseSize.x * scale.x, view.baseSize.y * scale.y};
}
