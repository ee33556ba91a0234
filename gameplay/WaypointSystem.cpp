/*
 * Collects nodes and walkers from the owner's children at Awake, then decides for each single move
 * whether a walker goes on foot or teleports. Nodes, walkers and system refer to each other by
 * plain pointers without owning one another: a node or walker that is destroyed signs off through
 * ForgetNode or ForgetEntity, and the system detaches both kinds in its destructor.
 */
#include "gameplay/WaypointSystem.h"

#include "gameplay/WaypointEntity.h"
#include "gameplay/WaypointNode.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/StoredFields.h"
#include "scene/XmlValues.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <iostream>

namespace
{
const StoredField<WaypointSystem> storedFields[] = {
    {"Y_Threshold", "Y_Threshold", &WaypointSystem::Y_Threshold},
};

const BehaviourRegistration<WaypointSystem> registration("WaypointSystem");
}

WaypointSystem::~WaypointSystem()
{
    // foundNodes is used rather than the table, since a node outside the grid, or one replaced in
    // its cell, points here too.
    for (WaypointNode* node : foundNodes)
        node->system = nullptr;
    for (WaypointEntity* entity : entities)
        entity->system = nullptr;
}

int WaypointSystem::CellOf(float column, float row)
{
    // Checked per axis: (int)(row * 5 + column) alone would take column 5 of
    // row 0 for column 0 of row 1, and let column 4.9 of row 2.9 past the table.
    if (!(column >= 0.0f && column < static_cast<float>(Columns) && row >= 0.0f && row < static_cast<float>(Rows)))
        return -1;
    // Column 2 of row 1 gives 7. Truncation follows the sum, so column 3 of row 2.5 gives 15, one
    // past the last cell, and the next test turns it into -1.
    const int cell = static_cast<int>(row * static_cast<float>(Columns) + column);
    return cell < Columns * Rows ? cell : -1;
}

void WaypointSystem::Awake()
{
    nodes.fill(nullptr);
    for (GameObject* child : owner->transform.GetChildren())
    {
        if (WaypointNode* node = child->GetBehaviour<WaypointNode>())
        {
            // A node already pointing here is already listed, so a repeated Awake adds no
            // duplicate. The test must precede the assignment below.
            if (node->system != this)
                foundNodes.push_back(node);
            node->system = this;
            const int cell = CellOf(node->CoordinatesX, node->CoordinatesY);
            if (cell < 0)
            {
                std::cout << "WaypointSystem::Awake : node " << child->name << " at (" << node->CoordinatesX << ", "
                          << node->CoordinatesY << ") is outside the 5 x 3 grid, skipped" << std::endl;
                continue;
            }
            // When two nodes claim one cell, the later child takes it.
            nodes[static_cast<std::size_t>(cell)] = node;
        }
        else if (WaypointEntity* entity = child->GetBehaviour<WaypointEntity>())
        {
            // The speed is copied: a later change of GuestWalkSpd reaches this walker only through
            // another Awake.
            entity->speed = GuestWalkSpd;
            entity->system = this;
            entity->teleportWait = TeleportWait;
            if (std::find(entities.begin(), entities.end(), entity) == entities.end())
                entities.push_back(entity);
        }
    }
}

void WaypointSystem::MoveEntityToNode(WaypointNode* node, WaypointEntity* entity)
{
    if (node == nullptr || entity == nullptr)
        return;
    const Vector2 target = node->owner->transform.GetWorldPosition();
    const float entityY = entity->owner->transform.GetWorldPosition().y;
    // At a threshold of 2, a difference of exactly 2 is walked. A walker placed at a node of
    // height 0 stands at -0.14, so a node at 1.9 is 2.04 away and means a teleport.
    if (std::fabs(entityY - target.y) > Y_Threshold)
        entity->TeleportTo(target.x, target.y);
    else
        entity->WalkTo(target.x, target.y);
}

void WaypointSystem::ForgetNode(WaypointNode* node)
{
    // The cell is emptied rather than removed, so the other nodes keep their index.
    std::replace(nodes.begin(), nodes.end(), node, static_cast<WaypointNode*>(nullptr));
    std::erase(foundNodes, node);
    // Takes out every occurrence, as a route may visit the same node more than once.
    for (WaypointEntity* entity : entities)
        std::erase(entity->nodeQueue, node);
}

void WaypointSystem::ForgetEntity(WaypointEntity* entity) { std::erase(entities, entity); }

void WaypointSystem::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteStoredFields(storedFields, *this, document, parent);
}

void WaypointSystem::Deserialize(tinyxml2::XMLElement* element)
{
    ReadStoredFields(storedFields, *this, element);
}

void WaypointSystem::Inspect()
{
    InspectStoredFields(storedFields, *this);
}

void WaypointSystem::RemoveFromOwner()
{
    if (owner != nullptr)
        owner->RemoveBehaviour<WaypointSystem>();
}
