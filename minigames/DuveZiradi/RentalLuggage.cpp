/*
 * Lets luggage be picked up, dropped and reset by switching its body's weight off and on. Interact
 * hands it to the player and freezes it; Drop and Reset detach it and let it fall again. The taken
 * flag links them: it refuses a second pick-up and tells Reset whether gravity must be restored.
 */
#include "minigames/DuveZiradi/RentalLuggage.h"

#include "audio/AudioEmitter.h"
#include "gameplay/ExactRemoval.h"
#include "graphics/ParticleEmitter.h"
#include "minigames/DuveZiradi/RentalDoor.h"
#include "minigames/DuveZiradi/RentalPlayable.h"
#include "physics/Collider2D.h"
#include "physics/PhysicsSystem.h"
#include "physics/RigidBody2D.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"

namespace
{
const BehaviourRegistration<RentalLuggage> registration("RentalLuggage");
} // namespace

// RentalPlayable's Interact passes over interactables of another kind.
RentalLuggage::RentalLuggage(GameObject* owner) : Interactable(owner, "RentalLuggage") { kind = Use; }

RentalLuggage::~RentalLuggage() { RentalDoor::ForgetEverywhere(this); }

void RentalLuggage::Awake()
{
    if (Collider2D* collider = owner->GetComponent<Collider2D>())
        collider->SetLayer("Object");
    particles = owner->GetComponent<ParticleEmitter>();
    audio = owner->GetComponent<AudioEmitter>();
    body = owner->GetComponent<RigidBody2D>();
}

void RentalLuggage::OnCollisionEnter(Collider2D* other)
{
    if (other == nullptr || other->owner == nullptr || other->owner->tag != "Floor")
        return;
    if (particles != nullptr)
        particles->Emit("", 0.0f);
    Play("SFX_Thud.wav");
}

void RentalLuggage::RemoveFromOwner() { RemoveExactBehaviour<RentalLuggage>(owner); }

bool RentalLuggage::Interact(Playable* playable)
{
    if (taken || !pickable || playable == nullptr)
        return false;
    RentalPlayable* player = playable->owner->GetBehaviour<RentalPlayable>();
    if (player == nullptr)
        return false;
    // Must come before the freeze: if carriedLuggage still names this piece, CarryLuggage drops it
    // first, which sets it falling and hopping.
    player->CarryLuggage(this);
    Play("SFX_Pickup.wav");
    if (body != nullptr)
    {
        body->GravityScale = 0.0f;
        body->Weight = {0.0f, 0.0f};
        // Force and velocity go as well as weight, since a moving body would drift from the hands
        // even without gravity.
        body->SetForce({0.0f, 0.0f}, 0.0f);
        body->Velocity = {0.0f, 0.0f};
    }
    taken = true;
    return true;
}

void RentalLuggage::Drop()
{
    LeaveParent();
    Fall();
    if (body != nullptr)
        body->AddForce({0.0f, DropHop}, 0.01f);
    Play("SFX_Pop.wav");
    taken = false;
}

void RentalLuggage::Reset()
{
    if (body != nullptr)
    {
        body->Velocity = {0.0f, 0.0f};
        body->SetForce({0.0f, 0.0f}, 0.0f);
    }
    LeaveParent();
    // Frozen in a carrier's hands it would float for ever after.
    if (taken)
        Fall();
    // Cleared only after the test above, which needs to know whether it was carried.
    taken = false;
    pickable = true;
}

void RentalLuggage::LeaveParent()
{
    // Does nothing without a parent, so Reset can call it on luggage nobody holds.
    if (GameObject* parent = owner->transform.GetParent())
        parent->transform.RemoveChild(owner);
}

void RentalLuggage::Fall()
{
    if (body == nullptr)
        return;
    body->GravityScale = 1.0f;
    // Interact zeroed the weight, so it is computed anew from the mass: mass 2 under a gravity of
    // 10 gives 20.
    body->Weight = {0.0f, body->Mass * PhysicsSystem::Gravity()};
}

void RentalLuggage::Play(const char* clip)
{
    if (audio != nullptr)
        audio->PlayAudioClip(clip);
}
