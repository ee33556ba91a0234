/*
 * Registers the hiding place under its own interactable kind and passes an accepted interaction on
 * to the playable's Hide.
 */
#include "gameplay/Hidable.h"

#include "gameplay/Playable.h"
#include "scene/BehaviourFactory.h"

namespace
{
const BehaviourRegistration<Hidable> registration("Hidable");
}

Hidable::Hidable(GameObject* owner) : Interactable(owner, "Hidable") { kind = HidingPlace; }

bool Hidable::Interact(Playable* playable)
{
    if (playable == nullptr || !playable->IsPonta)
        return false;
    playable->Hide();
    return true;
}
