#include "gameplay/PathfinderWaypoint.h"

#include "gameplay/Pathfinder.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/XmlValues.h"

#include <imgui.h>

namespace
{
const BehaviourRegistration<PathfinderWaypoint> registration("PathfinderWaypoint");
}

PathfinderWaypoint::~PathfinderWaypoint()
{
    if (Pathfinder* pathfinder = Pathfinder::Get())
        pathfinder->RemoveWaypoint(this);
}

void PathfinderWaypoint::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteXmlElement(document, parent, "WPIndex", WPIndex);
    WriteXmlElement(document, parent, "WPPathID", WPPathID);
}

void PathfinderWaypoint::Deserialize(tinyxml2::XMLElement* element)
{
    ReadXmlInt(element, "WPIndex", WPIndex);
    ReadXmlInt(element, "WPPathID", WPPathID);
}

void PathfinderWaypoint::Inspect()
{
    ImGui::InputInt("Waypoint Index", &WPIndex);
    ImGui::InputInt("Waypoint Path ID", &WPPathID);
}

void PathfinderWaypoint::RemoveFromOwner()
{
    if (owner != nullptr)
        owner->RemoveBehaviour<PathfinderWaypoint>();
}
