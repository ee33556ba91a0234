#include "screens/MenuCam.h"

#include "gameplay/ExactRemoval.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/StoredFields.h"
#include "scene/XmlValues.h"

#include <imgui.h>

namespace
{
const StoredField<MenuCam> storedFields[] = {
    {"leftLimit", "left Limit", &MenuCam::leftLimit},
    {"rightLimit", "right Limit", &MenuCam::rightLimit},
};
}

static const BehaviourRegistration<MenuCam> registration("MenuCam");

void MenuCam::Awake()
{
    camera = nullptr;
    ponta = nullptr;
    for (GameObject* child : owner->transform.GetChildren())
    {
        if (child->name == "MainCam")
            camera = child;
        else if (child->name == "Ponta")
            ponta = child;
    }
}

void MenuCam::Update()
{
    if (camera == nullptr || ponta == nullptr)
        return;
    const float x = ponta->transform.GetWorldPosition().x;
    if (x >= leftLimit && x <= rightLimit)
        camera->transform.SetWorldPosition({x, 0.0f});
}

ScriptableBehaviour* MenuCam::Clone(GameObject* newOwner)
{
    auto* copy = new MenuCam(newOwner);
    CopyStoredFields(storedFields, *this, *copy);
    return copy;
}

void MenuCam::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteStoredFields(storedFields, *this, document, parent);
}

void MenuCam::Deserialize(tinyxml2::XMLElement* element)
{
    ReadStoredFields(storedFields, *this, element);
}

void MenuCam::Inspect()
{
    InspectStoredFields(storedFields, *this);
}

void MenuCam::RemoveFromOwner() { RemoveExactBehaviour<MenuCam>(owner); }
