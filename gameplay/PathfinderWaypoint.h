#pragma once
#include "scene/ScriptableBehaviour.h"

// One numbered point of a path: its Pathfinder, on the parent object, files
// it under WPPathID and orders the path by WPIndex.
class PathfinderWaypoint : public ScriptableBehaviour
{
public:
    explicit PathfinderWaypoint(GameObject* owner) : ScriptableBehaviour(owner, "PathfinderWaypoint") {}
    // Leaves the pathfinder's paths.
    ~PathfinderWaypoint() override;

    // "WPIndex", "WPPathID".
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    int WPIndex = 0;
    int WPPathID = 0;
};
