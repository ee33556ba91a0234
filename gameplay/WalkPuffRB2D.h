#pragma once
#include "scene/ScriptableBehaviour.h"

class ParticleEmitter;
class RigidBody2D;

// Dust puffs behind a walking or running character: drives the object's
// ParticleEmitter from the horizontal speed of its RigidBody2D. The puffs fly
// away from the direction of travel and stop while the character is in the
// air. An object without either component gets no puffs.
class WalkPuffRB2D : public ScriptableBehaviour
{
public:
    enum State : int
    {
        None = 0,
        Walk = 1,
        Run = 2,
    };

    explicit WalkPuffRB2D(GameObject* owner) : ScriptableBehaviour(owner, "WalkPuffRB2D") {}

    // Takes the emitter and the body and, when it has both, silences the emitter.
    void Awake() override;
    void Update() override;

    // Pushes the settings of state to the emitter: none emits no particles;
    // walk and run set the rate, the count and the particle speed.
    void ApplyState();

    // The twelve tunables, in this order; a missing element keeps its value.
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    ParticleEmitter* emitter = nullptr;
    RigidBody2D* body = nullptr;
    // What the emitter was last set up for; differs from state at first, so
    // the first change is always pushed.
    int appliedState = Run;
    int state = None;
    float WalkThreshold = 1.0f; // units per second; faster is a walk
    float WalkRate = 0.25f;     // seconds between emissions
    float WalkCount = 3.0f;     // particles per emission, truncated
    float WalkVelocity = 1.0f;  // particle speed
    float WalkDirectionX = 2.0f;
    float WalkDirectionY = 0.8f;
    float RunThreshold = 4.0f;
    float RunRate = 0.075f;
    float RunCount = 3.0f;
    float RunVelocity = 1.5f;
    float RunDirectionX = 2.0f;
    float RunDirectionY = 1.0f;

    // Vertical speeds beyond this are the air.
    static constexpr float AirborneSpeed = 0.0001f;
    // How far behind the character's centre the puffs start.
    static constexpr float EmissionOffsetX = 0.4f;

private:
    // The components as they are now: one removed since Awake is never used.
    bool ComponentsPresent();
};
