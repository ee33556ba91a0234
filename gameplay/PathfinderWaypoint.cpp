/*
 * Holds the two numbers that place a waypoint in a path, and withdraws the waypoint from the
 * registry on destruction. Loading only fills the fields; the filing is done by the Pathfinder
 * when it reads its children.
 */
#include "gameplay/PathfinderWaypoint.h"

#include "gameplay/Pathfinder.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/StoredFields.h"
#include "scene/XmlValues.h"

#include <imgui.h>

namespace
{
const StoredField<PathfinderWaypoint> storedFields[] = {
    {"WPIndex", "Waypoint Index", &PathfinderWaypoint::WPIndex},
    {"WPPathID", "Waypoint Path ID", &PathfinderWaypoint::WPPathID},
};

const BehaviourRegistration<PathfinderWaypoint> registration("PathfinderWaypoint");
}

PathfinderWaypoint::~PathfinderWaypoint()
{
    // The pathfinder may already be gone, in which case there is no list to leave. Otherwise its
    // plain pointer to this waypoint would dangle.
    if (Pathfinder* pathfinder = Pathfinder::Get())
        pathfinder->RemoveWaypoint(this);
}

void PathfinderWaypoint::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteStoredFields(storedFields, *this, document, parent);
}

void PathfinderWaypoint::Deserialize(tinyxml2::XMLElement* element)
{
    ReadStoredFields(storedFields, *this, element);
}

void PathfinderWaypoint::Inspect()
{
    InspectStoredFields(storedFields, *this);
}

void PathfinderWaypoint::RemoveFromOwner()
{
    if (owner != nullptr)
        owner->RemoveBehaviour<PathfinderWaypoint>();
}
