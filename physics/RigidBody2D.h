#pragma once
#include "engine/Vector2.h"
#include "scene/Component.h"

#include <vector>

// Makes an object move under physics. The physics service turns its forces
// into velocity in the early update, lets the collision response change its
// velocity and position in the update, and moves the object by its velocity
// in the late update. A body collides only together with a Collider2D on the
// same object. Units: world units (100 pixels), seconds, scaled frame time.
//
// Every field is public: scripts write Velocity, InternalForce, Type, the
// flags and GravityScale directly; whoever changes Mass or GravityScale at run
// time sets Weight again with RecomputeWeight.
class RigidBody2D : public Component
{
public:
    enum BodyType : int
    {
        DYNAMIC = 0,
        KINEMATIC = 1, // moved by its forces and its velocity, never by its weight
        STATIC = 2,    // never moves, and counts as a static collider in collisions
    };

    struct TimedForce
    {
        Vector2 force;
        float remaining; // seconds
    };

    explicit RigidBody2D(GameObject* owner);
    ~RigidBody2D() override;

    // Removes every timed force, then adds this one unless seconds is negative (or NaN).
    void SetForce(Vector2 force, float seconds);
    // Adds a force that acts in every step that starts while its time lasts: a
    // duration of 0 acts in exactly one step. A negative duration adds nothing.
    void AddForce(Vector2 force, float seconds);
    // STATIC: none. Otherwise the timed forces, plus for DYNAMIC InternalForce
    // and the weight (when affected), for KINEMATIC InternalForce only.
    Vector2 GetNetForce() const;
    // Acceleration = the net force of this step / Mass; then ages the timed forces.
    void UpdateForces(float dt);
    // Moves the owner by Velocity * dt in world space, except along frozen axes.
    void IntegratePosition(float dt);
    // Weight = (0, GravityScale * gravity * Mass).
    void RecomputeWeight();
    // The mass the integration divides by: Mass, or 0.1 when Mass is not a
    // positive finite number (logged once per body).
    float EffectiveMass();

    const std::vector<TimedForce>& GetTimedForces() const { return timedForces; }

    Component* Clone(GameObject* newOwner) override;
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    // The friction the inspector applies: its field value, kept in [0, 1].
    static float ClampFriction(float value);

    int Type = DYNAMIC;
    bool FreezeX = false;
    bool FreezeY = false;
    bool FreezeRot = false; // saved and edited; the physics never turns an object
    bool AffectedByGravity = true;
    float Mass = 1.0f;
    Vector2 Weight;
    Vector2 Velocity;
    Vector2 Acceleration;
    Vector2 InternalForce;
    float GravityScale = 1.0f;
    float Bounciness = 0.0f;        // restitution of the collision response
    float frictionCoeffK = 0.01f;   // scales the whole velocity after a bounce
    float frictionCoeffS = 0.01f;   // saved and loaded; no physics step reads it
    float inspectorFriction = 0.01f; // what the inspector's "Friction :" field edits

private:
    std::vector<TimedForce> timedForces;
    bool massWarned = false;
    bool positionWarned = false;
};
