#pragma once
#include "scene/ScriptableBehaviour.h"

class WaypointSystem;

// A point of a waypoint grid: its object's position is where walkers go, its
// coordinates the cell it fills in the grid of the WaypointSystem on its
// parent (column 0 to 4, row 0 to 2).
class WaypointNode : public ScriptableBehaviour
{
public:
    explicit WaypointNode(GameObject* owner) : ScriptableBehaviour(owner, "WaypointNode") {}
    // Leaves its system's table and every walker's route of that system, so
    // neither ever reaches a node that is gone.
    ~WaypointNode() override;

    // "CoordinatesX", "CoordinatesY".
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    float CoordinatesX = 0.0f;
    float CoordinatesY = 0.0f;
    // The system whose Awake found this node under its object; null before.
    WaypointSystem* system = nullptr;
};
