#pragma once
#include "scene/Component.h"

// Ties a game object to one player view: while active, the view follows the
// object's world position and scale. Cameras take views in the order they
// are activated by the graphics system's late update, whatever "CameraNO" says.
class Camera : public Component
{
public:
    // Joins the graphics system's pending cameras.
    explicit Camera(GameObject* owner);
    // Leaves the active and the pending cameras.
    ~Camera() override;

    Component* Clone(GameObject* newOwner) override;
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    // Takes the next player view; false (the camera is dropped) when the
    // object or the camera is off.
    bool Activate();
    // Writes the object's position and scale into the camera's view.
    void UpdateView();

    int cameraNumber = 0;
};
