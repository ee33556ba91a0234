#pragma once
#include "gameplay/Interactable.h"

class AudioEmitter;
class ParticleEmitter;
class RigidBody2D;

// A guest's luggage: a player picks it up ("ActionDown"), carries it as a
// child of its object and drops it. It lies on the "Object" layer, so
// players touch it without pushing, and falls onto the floors, with a thud
// and a puff of dust on each landing. Locked (not pickable) once a round's
// play is over.
class RentalLuggage : public Interactable
{
public:
    explicit RentalLuggage(GameObject* owner);
    // No door keeps it in its list.
    ~RentalLuggage() override;

    // "Object" layer; takes the body, the particles and the emitter.
    void Awake() override;
    // Landing on an object tagged "Floor": a burst and "SFX_Thud.wav".
    void OnCollisionEnter(Collider2D* other) override;
    void RemoveFromOwner() override;

    // Refused when taken, locked, or for a playable that is not a
    // RentalPlayable; otherwise the player carries it, frozen in its hands.
    bool Interact(Playable* playable) override;
    // Let go where it is: falls again with a small hop and "SFX_Pop.wav".
    void Drop();
    // Free, pickable, still and on its own. Taken from a carrier, it falls
    // again as a drop makes it; otherwise the gravity scale stays.
    void Reset();

    static constexpr float DropHop = 250.0f;

    int type = 0; // the guest type it belongs to, given by its owner script
    bool taken = false;
    bool pickable = true;
    ParticleEmitter* particles = nullptr;
    AudioEmitter* audio = nullptr;
    RigidBody2D* body = nullptr;

private:
    void LeaveParent();
    void Fall();
    void Play(const char* clip);
};
