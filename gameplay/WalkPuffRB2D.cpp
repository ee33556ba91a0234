/*
 * Sorts the body's velocity into standing or airborne, walking or running on every update, and
 * sets the emitter to match. The side-dependent direction and start position are sent on every
 * moving frame, while rate, count and particle speed go through ApplyState only when state and
 * appliedState differ. The component pointers cached by Awake are checked again before each use in
 * Update. One table of member pointers serves reading, writing and inspecting the tunables.
 */
#include "gameplay/WalkPuffRB2D.h"

#include "graphics/ParticleEmitter.h"
#include "physics/RigidBody2D.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/StoredFields.h"

#include <cmath>

namespace
{
const BehaviourRegistration<WalkPuffRB2D> registration("WalkPuffRB2D");

// A count read from a file may be negative or not a number: no particles then.
unsigned ParticleCount(float count)
{
    // 3.9 gives 3 and 0.5 gives 0. NaN already fails the comparison, but infinity passes it and
    // needs the second test before the cast.
    return count >= 1.0f && std::isfinite(count) ? static_cast<unsigned>(count) : 0u;
}

// The walk's and the run's settings with their stored keys and panel labels.
const StoredField<WalkPuffRB2D> storedFields[] = {
    {"WalkThreshold", "Walk Threshold", &WalkPuffRB2D::WalkThreshold},
    {"WalkRate", "Walk Rate", &WalkPuffRB2D::WalkRate},
    {"WalkCount", "Walk Count", &WalkPuffRB2D::WalkCount},
    {"WalkVelocity", "Walk Velocity", &WalkPuffRB2D::WalkVelocity},
    {"WalkDirectionX", "Walk Direction X", &WalkPuffRB2D::WalkDirectionX},
    {"WalkDirectionY", "Walk Direction Y", &WalkPuffRB2D::WalkDirectionY},
    {"RunThreshold", "Run Threshold", &WalkPuffRB2D::RunThreshold},
    {"RunRate", "Run Rate", &WalkPuffRB2D::RunRate},
    {"RunCount", "Run Count", &WalkPuffRB2D::RunCount},
    {"RunVelocity", "Run Velocity", &WalkPuffRB2D::RunVelocity},
    {"RunDirectionX", "Run Direction X", &WalkPuffRB2D::RunDirectionX},
    {"RunDirectionY", "Run Direction Y", &WalkPuffRB2D::RunDirectionY},
};
}

void WalkPuffRB2D::Awake()
{
    emitter = owner->GetComponent<ParticleEmitter>();
    body = owner->GetComponent<RigidBody2D>();
    // On a first wake state is None, so this sets the count to 0 and brings appliedState to None
    // as well.
    if (emitter != nullptr && body != nullptr)
        ApplyState();
}

bool WalkPuffRB2D::ComponentsPresent()
{
    // The cached pointer is compared but not dereferenced, as its component may be gone. Once
    // dropped it stays null until Awake runs again, even if another component has been added.
    if (emitter != nullptr && owner->GetComponent<ParticleEmitter>() != emitter)
        emitter = nullptr;
    if (body != nullptr && owner->GetComponent<RigidBody2D>() != body)
        body = nullptr;
    return emitter != nullptr && body != nullptr;
}

void WalkPuffRB2D::Update()
{
    if (!ComponentsPresent())
        return;
    const Vector2 velocity = body->Velocity;
    // Height comes first: a character falling at full horizontal speed still gets no puffs.
    if (std::fabs(velocity.y) > AirborneSpeed)
        state = None;
    else if (velocity.x < -WalkThreshold || velocity.x > WalkThreshold)
    {
        // With the default thresholds, -5 is a run to the left, -2.5 a walk, and exactly -4 still
        // a walk because the comparison is strict.
        const bool left = velocity.x < 0.0f;
        const bool running = left ? velocity.x < -RunThreshold : velocity.x > RunThreshold;
        state = running ? Run : Walk;
        const float directionX = running ? RunDirectionX : WalkDirectionX;
        const float directionY = running ? RunDirectionY : WalkDirectionY;
        // Behind the character: to the right of one going left, and the other way round.
        emitter->SetDirection({left ? directionX : -directionX, directionY});
        // Going left starts the puffs at x = 0.4, going right at x = -0.4; the emitter's own y is
        // kept.
        emitter->SetEmissionPosition({left ? EmissionOffsetX : -EmissionOffsetX, emitter->emissionPosition_.y});
    }
    else
        state = None;
    // A rate, count or particle speed edited in the middle of a walk reaches the emitter at the
    // next change of state; thresholds and directions count from the next update.
    if (state != appliedState)
        ApplyState();
}

void WalkPuffRB2D::ApplyState()
{
    appliedState = state;
    if (emitter == nullptr)
        return;
    switch (state)
    {
    case Walk:
        emitter->SetEmissionRate(WalkRate);
        emitter->SetEmissionCount(ParticleCount(WalkCount));
        emitter->SetVelocity(WalkVelocity);
        break;
    case Run:
        emitter->SetEmissionRate(RunRate);
        emitter->SetEmissionCount(ParticleCount(RunCount));
        emitter->SetVelocity(RunVelocity);
        break;
    default:
        // Zeroing the count is enough to silence it: rate and speed keep their last values and are
        // set again by the next walk or run.
        emitter->SetEmissionCount(0);
        break;
    }
}

// ---- Stored form and editor ----

void WalkPuffRB2D::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteStoredFields(storedFields, *this, document, parent);
}

void WalkPuffRB2D::Deserialize(tinyxml2::XMLElement* element) { ReadStoredFields(storedFields, *this, element); }

void WalkPuffRB2D::Inspect() { InspectStoredFields(storedFields, *this); }

void WalkPuffRB2D::RemoveFromOwner()
{
    if (owner != nullptr)
        owner->RemoveBehaviour<WalkPuffRB2D>();
}
