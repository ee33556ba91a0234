/*
 * Caches the object's WaypointEntity in Awake; until then entity is null, so nothing can move the
 * guest through it.
 */
#include "minigames/DuveZiradi/RentalGuest.h"

#include "gameplay/ExactRemoval.h"
#include "gameplay/WaypointEntity.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"

namespace
{
const BehaviourRegistration<RentalGuest> registration("RentalGuest");
} // namespace

void RentalGuest::Awake() { entity = owner->GetBehaviour<WaypointEntity>(); }

void RentalGuest::RemoveFromOwner() { RemoveExactBehaviour<RentalGuest>(owner); }
