/*
 * Turns the contacts of the foot trigger into the player's ground state. Entering a platform or
 * the floor goes through SetGround, which refuses it while the player rises; leaving a platform
 * clears the ground directly and turns gravity back on.
 */
#include "minigames/Bouquet/BouquetGroundCheck.h"

#include "gameplay/ExactRemoval.h"
#include "minigames/Bouquet/BouquetPlayable.h"
#include "physics/Collider2D.h"
#include "physics/RigidBody2D.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"

namespace
{
const BehaviourRegistration<BouquetGroundCheck> registration("BouquetGroundCheck");
}

void BouquetGroundCheck::OnCollisionEnter(Collider2D* other)
{
    GameObject* object = other != nullptr ? other->owner : nullptr;
    if (player != nullptr && object != nullptr && (object->name == "PlatformCollider" || object->name == "Ground"))
        player->SetGround(object);
}

void BouquetGroundCheck::OnCollisionExit(Collider2D* other)
{
    GameObject* object = other != nullptr ? other->owner : nullptr;
    if (player == nullptr || object == nullptr || object->name != "PlatformCollider")
        return;
    // Without a groundObject the player's Update no longer pins its height, so gravity can take
    // over.
    player->groundObject = nullptr;
    player->grounded = false;
    if (player->body != nullptr)
        player->body->AffectedByGravity = true;
}

void BouquetGroundCheck::RemoveFromOwner() { RemoveExactBehaviour<BouquetGroundCheck>(owner); }
