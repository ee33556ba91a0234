/*
 * Collects waypoints from child objects into paths and offers them through one global pointer.
 * Deserialize files the children's waypoints and Awake then sorts them, so the children and their
 * stored ids must be in place before Deserialize runs. The pointers are not owned here; a waypoint
 * removes itself when destroyed.
 */
#include "gameplay/Pathfinder.h"

#include "engine/DebugSystem.h"
#include "gameplay/PathfinderWaypoint.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"

#include <algorithm>

namespace
{
const BehaviourRegistration<Pathfinder> registration("Pathfinder");
Pathfinder* current = nullptr;
}

Pathfinder::Pathfinder(GameObject* owner) : ScriptableBehaviour(owner, "Pathfinder")
{
    if (current != nullptr)
        DebugSystem::ThrowError("Multiple Pathfinders found");
    current = this;
}

Pathfinder::~Pathfinder()
{
    // Clears the global pointer only if it still refers to this one.
    if (current == this)
        current = nullptr;
}

Pathfinder* Pathfinder::Get() { return current; }

void Pathfinder::Awake()
{
    for (std::vector<PathfinderWaypoint*>& path : paths)
        std::stable_sort(path.begin(), path.end(), [](const PathfinderWaypoint* a, const PathfinderWaypoint* b) {
            return a->WPIndex < b->WPIndex;
        });
}

void Pathfinder::Deserialize(tinyxml2::XMLElement* element)
{
    for (GameObject* child : owner->transform.GetChildren())
        if (PathfinderWaypoint* waypoint = child->GetBehaviour<PathfinderWaypoint>())
            AddWaypoint(waypoint);
}

void Pathfinder::AddWaypoint(PathfinderWaypoint* waypoint)
{
    // The position in pathIds is also the position in paths, so both must grow together. Ids 5, 2,
    // 5 give pathIds {5, 2}, with two waypoints in paths[0].
    const auto id = std::find(pathIds.begin(), pathIds.end(), waypoint->WPPathID);
    if (id != pathIds.end())
    {
        paths[static_cast<std::size_t>(id - pathIds.begin())].push_back(waypoint);
        return;
    }
    pathIds.push_back(waypoint->WPPathID);
    paths.push_back({waypoint});
}

void Pathfinder::RemoveWaypoint(PathfinderWaypoint* waypoint)
{
    // Searches every path rather than the one for WPPathID, because that field is public and may
    // have changed since filing.
    for (std::vector<PathfinderWaypoint*>& path : paths)
        std::erase(path, waypoint);
}

void Pathfinder::RemoveFromOwner()
{
    if (owner != nullptr)
        owner->RemoveBehaviour<Pathfinder>();
}
