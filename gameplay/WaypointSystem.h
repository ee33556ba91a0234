#pragma once
#include "scene/ScriptableBehaviour.h"

#include <array>
#include <vector>

class WaypointNode;
class WaypointEntity;

// A grid of up to 5 x 3 waypoints and the walkers that move between them,
// all children of this behaviour's object. The object sits at the origin
// with unit scale and no rotation, so the children's positions are world
// positions. A walker goes on foot to a node at about its own height and
// teleports to a node on another floor.
class WaypointSystem : public ScriptableBehaviour
{
public:
    static constexpr int Columns = 5;
    static constexpr int Rows = 3;

    explicit WaypointSystem(GameObject* owner) : ScriptableBehaviour(owner, "WaypointSystem") {}
    // Its nodes and walkers stop pointing at it.
    ~WaypointSystem() override;

    // Files every child node in its cell, row by row (a node outside the
    // grid is printed and left out), and gives every child walker its speed,
    // its teleport wait and this system.
    void Awake() override;

    // Walks the entity to the node when their heights differ by at most
    // Y_Threshold, otherwise teleports it there. A busy entity ignores it.
    void MoveEntityToNode(WaypointNode* node, WaypointEntity* entity);

    // "Y_Threshold".
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    // The cell of a node at these coordinates, or -1 outside the grid.
    static int CellOf(float column, float row);
    // Called by a node and a walker that go before their system does.
    void ForgetNode(WaypointNode* node);
    void ForgetEntity(WaypointEntity* entity);

    // The walking speed, in units per second, that every system gives its
    // walkers at Awake. It is the hotel guests' class-wide tunable: the guest
    // behaviour reads and writes it through its own stored form, so the
    // value last read from a level holds for every walker after it.
    static inline float GuestWalkSpd = 2.0f;
    // The wait before every teleport, in seconds of scaled time.
    static constexpr float TeleportWait = 2.0f;

    std::array<WaypointNode*, Columns * Rows> nodes{};
    std::vector<WaypointEntity*> entities;
    float Y_Threshold = 2.0f;

private:
    // Every node Awake found, in the grid or not: each is told when this
    // system goes.
    std::vector<WaypointNode*> foundNodes;
};
