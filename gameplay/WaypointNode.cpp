#include "gameplay/WaypointNode.h"

#include "gameplay/WaypointSystem.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/XmlValues.h"

#include <imgui.h>

namespace
{
const BehaviourRegistration<WaypointNode> registration("WaypointNode");
}

WaypointNode::~WaypointNode()
{
    if (system != nullptr)
        system->ForgetNode(this);
}

void WaypointNode::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteXmlElement(document, parent, "CoordinatesX", CoordinatesX);
    WriteXmlElement(document, parent, "CoordinatesY", CoordinatesY);
}

void WaypointNode::Deserialize(tinyxml2::XMLElement* element)
{
    ReadXmlFloat(element, "CoordinatesX", CoordinatesX);
    ReadXmlFloat(element, "CoordinatesY", CoordinatesY);
}

void WaypointNode::Inspect()
{
    ImGui::InputFloat("Coordinates_X", &CoordinatesX);
    ImGui::InputFloat("Coordinates_Y", &CoordinatesY);
}

void WaypointNode::RemoveFromOwner()
{
    if (owner != nullptr)
        owner->RemoveBehaviour<WaypointNode>();
}
