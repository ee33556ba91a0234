#pragma once
#include "scene/ScriptableBehaviour.h"

// Keeps the lobby camera over the two players along the room: its children
// "MainCam" (the camera) and "Ponta", and the other player's character
// wherever it is. The camera follows the point between them (Ponta alone
// when there is no other), stopping at its limits.
class MenuCam : public ScriptableBehaviour
{
public:
    explicit MenuCam(GameObject* owner) : ScriptableBehaviour(owner, "MenuCam") {}

    void Awake() override;
    void Update() override;
    ScriptableBehaviour* Clone(GameObject* newOwner) override;
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    float leftLimit = -3.17f;
    float rightLimit = 3.16f;
    GameObject* ponta = nullptr;
    GameObject* camera = nullptr;
};
