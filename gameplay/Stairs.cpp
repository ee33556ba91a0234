/*
 * Moves playables along a chain of stairs held by the inherited network. The position of these
 * stairs among the network's members decides which ways are open, and Start stores the answer in
 * canGoUp and canGoDown. GoUp and GoDown test those flags, ask the network for the neighbour and
 * hand it to MoveTo, which copies its world position to the playable.
 */
#include "gameplay/Stairs.h"

#include "engine/DebugSystem.h"
#include "gameplay/ExactRemoval.h"
#include "gameplay/Playable.h"
#include "gameplay/PortalNetwork.h"
#include "graphics/SpriteRenderer.h"
#include "physics/Collider2D.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"

namespace
{
const BehaviourRegistration<Stairs> registration("Stairs");

SpriteRenderer* ChildSprite(GameObject* owner, const char* childName)
{
    // The first child of that name decides: a later namesake is not tried, even when this one has
    // no sprite.
    for (GameObject* child : owner->transform.GetChildren())
        if (child->name == childName)
            return child->GetComponent<SpriteRenderer>();
    return nullptr;
}
} // namespace

Stairs::Stairs(GameObject* owner) : Portal(owner, "Stairs") {}

void Stairs::Deserialize(tinyxml2::XMLElement* element)
{
    Portal::Deserialize(element);
    FindParts();
}

// Stairs made in the editor were never read from a file: they look for
// their parts when they wake.
void Stairs::FindParts()
{
    collider = owner->GetComponent<Collider2D>();
    sprite = owner->GetComponent<SpriteRenderer>();
    upArrow = ChildSprite(owner, "UpArrow");
    downArrow = ChildSprite(owner, "DownArrow");
}

void Stairs::Awake()
{
    // Four null pointers are taken to mean that FindParts has not run. If Deserialize found even
    // one part, no second search is made.
    if (collider == nullptr && sprite == nullptr && upArrow == nullptr && downArrow == nullptr)
        FindParts();
    for (SpriteRenderer* arrow : {upArrow, downArrow})
        if (arrow != nullptr)
            arrow->owner->active = false;
}

void Stairs::Start()
{
    const int count = network != nullptr ? static_cast<int>(network->members.size()) : 0;
    if (count < 2)
        DebugSystem::LogAndPrint("Stairs: Stairs entered Start with only one in network");
    // With three members, place 0 can only go up, place 1 both ways and place 2 only down. Without
    // a network, or with place -1, both stay closed.
    const int place = network != nullptr ? network->IndexOf(this) : -1;
    canGoUp = place >= 0 && place + 1 < count;
    canGoDown = place > 0;
}

void Stairs::RemoveFromOwner() { RemoveExactBehaviour<Stairs>(owner); }

bool Stairs::Interact(Playable*) { return false; }

void Stairs::GoUp(Playable* playable)
{
    if (usable && canGoUp && network != nullptr)
        MoveTo(playable, network->GetNext(this));
}

void Stairs::GoDown(Playable* playable)
{
    if (usable && canGoDown && network != nullptr)
        MoveTo(playable, network->GetPrevious(this));
}

void Stairs::MoveTo(Playable* playable, Portal* target)
{
    // A null neighbour, or these stairs themselves, leaves the playable where it is.
    if (playable == nullptr || target == nullptr || target == this)
        return;
    playable->owner->transform.SetWorldPosition(target->owner->transform.GetWorldPosition());
}
