#pragma once
#include "scene/ScriptableBehaviour.h"

#include <vector>

class PathfinderWaypoint;

// The registry of numbered paths: the PathfinderWaypoints on the children of
// its object, grouped by path id (paths in the order their ids first come)
// and each path ordered by waypoint index. There is one at a time.
class Pathfinder : public ScriptableBehaviour
{
public:
    // A second one while one exists is the fatal error "Multiple Pathfinders found".
    explicit Pathfinder(GameObject* owner);
    ~Pathfinder() override;

    // Orders every path by index; equal indices keep their filing order.
    void Awake() override;
    // Stores nothing of its own: the paths are read from the children.
    void Deserialize(tinyxml2::XMLElement* element) override;
    void RemoveFromOwner() override;

    // Appends the waypoint to the path of its id, or to a new path at the end.
    void AddWaypoint(PathfinderWaypoint* waypoint);
    // Drops a waypoint that is going; an emptied path stays.
    void RemoveWaypoint(PathfinderWaypoint* waypoint);

    // The pathfinder that exists, or null.
    static Pathfinder* Get();

    std::vector<int> pathIds;
    // paths[i] holds the waypoints of pathIds[i].
    std::vector<std::vector<PathfinderWaypoint*>> paths;
};
