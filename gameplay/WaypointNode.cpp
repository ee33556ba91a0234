/*
 * Keeps a waypoint's grid coordinates and ties its lifetime to its system. WaypointSystem::Awake
 * sets the system pointer and that system's destructor nulls it, so the destructor here calls
 * ForgetNode only on a system that still exists.
 */
#include "gameplay/WaypointNode.h"

#include "gameplay/WaypointSystem.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/StoredFields.h"
#include "scene/XmlValues.h"

#include <imgui.h>

namespace
{
// Stored key, panel label and member: reading, writing and inspecting share these rows.
const StoredField<WaypointNode> storedFields[] = {
    {"CoordinatesX", "Coordinates_X", &WaypointNode::CoordinatesX},
    {"CoordinatesY", "Coordinates_Y", &WaypointNode::CoordinatesY},
};

const BehaviourRegistration<WaypointNode> registration("WaypointNode");
}

WaypointNode::~WaypointNode()
{
    if (system != nullptr)
        system->ForgetNode(this);
}

void WaypointNode::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteStoredFields(storedFields, *this, document, parent);
}

void WaypointNode::Deserialize(tinyxml2::XMLElement* element)
{
    ReadStoredFields(storedFields, *this, element);
}

void WaypointNode::Inspect()
{
    InspectStoredFields(storedFields, *this);
}

void WaypointNode::RemoveFromOwner()
{
    if (owner != nullptr)
        owner->RemoveBehaviour<WaypointNode>();
}
