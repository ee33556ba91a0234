#include "screens/MenuCam.h"

#include "gameplay/ExactRemoval.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/XmlValues.h"

#include <imgui.h>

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
    copy->leftLimit = leftLimit;
    copy->rightLimit = rightLimit;
    return copy;
}

void MenuCam::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteXmlElement(document, parent, "leftLimit", leftLimit);
    WriteXmlElement(document, parent, "rightLimit", rightLimit);
}

void MenuCam::Deserialize(tinyxml2::XMLElement* element)
{
    ReadXmlFloat(element, "leftLimit", leftLimit);
    ReadXmlFloat(element, "rightLimit", rightLimit);
}

void MenuCam::Inspect()
{
    ImGui::InputFloat("left Limit", &leftLimit);
    ImGui::InputFloat("right Limit", &rightLimit);
}

void MenuCam::RemoveFromOwner() { RemoveExactBehaviour<MenuCam>(owner); }
