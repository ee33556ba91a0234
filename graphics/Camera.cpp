#include "graphics/Camera.h"

#include "engine/DebugSystem.h"
#include "graphics/GraphicsSystem.h"
#include "scene/ComponentFactory.h"
#include "scene/GameObject.h"
#include "scene/XmlValues.h"

#include <imgui.h>

static const ComponentRegistration<Camera> registration("Camera");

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
    WriteXmlElement(document, parent, "CameraNO", cameraNumber);
}

void Camera::Deserialize(tinyxml2::XMLElement* element)
{
    ReadXmlBool(element, "Active", active);
    ReadXmlInt(element, "CameraNO", cameraNumber);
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
