/*
 * Drives a three-step move through a TimedSequence: Play queues the steps and Update advances
 * them. Each Begin method loads from, to, duration and elapsed, the state StepMove then reads to
 * place the object until the leg is over. The two legs share those fields, so they must run one
 * after the other, which the sequence's order provides.
 */
#include "gameplay/InterpMovement.h"

#include "engine/DebugSystem.h"
#include "engine/TimeSystem.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/StoredFields.h"

#include <iostream>

namespace
{
const BehaviourRegistration<InterpMovement> registration("InterpMovement");

// The tunables with their stored keys and panel labels.
const StoredField<InterpMovement> storedFields[] = {
    {"ExtTime", "Extend Time", &InterpMovement::ExtTime},
    {"ExtDist", "Extend Dist", &InterpMovement::ExtDist},
    {"RetractTime", "Retract Time", &InterpMovement::RetractTime},
    {"RetractDist", "Retract Dist", &InterpMovement::RetractDist},
    {"PauseTime", "Pause Time", &InterpMovement::PauseTime},
};

// A zero vector stays zero, which avoids dividing by a zero length.
Vector2 Normalised(const Vector2& v)
{
    const float length = v.Length();
    return length == 0.0f ? Vector2{0.0f, 0.0f} : v / length;
}
}

InterpMovement::InterpMovement(GameObject* owner) : ScriptableBehaviour(owner, "InterpMovement"), sequence(this) {}

void InterpMovement::Start()
{
    owner->active = false;
    sequence.useRawTime = unscaledTime;
}

void InterpMovement::Update()
{
    // The flag may be switched after Start (the victory display does so in its Awake).
    sequence.useRawTime = unscaledTime;
    sequence.Update();
}

void InterpMovement::Play()
{
    owner->active = true;
    sequence.AddConditionalStep(&InterpMovement::BeginExtend, &InterpMovement::StepMove, 0.0f);
    sequence.AddStep(&InterpMovement::Hold, PauseTime);
    sequence.AddConditionalStep(&InterpMovement::BeginRetract, &InterpMovement::StepMove, 0.0f);
}

void InterpMovement::BeginExtend()
{
    duration = ExtTime;
    elapsed = 0.0f;
    // At the origin the position says nothing about direction, so the one kept from an earlier
    // cycle is used; it is zero only if none was ever found.
    const Vector2 position = owner->transform.localPosition;
    if (position != Vector2{0.0f, 0.0f})
        direction = Normalised(position);
    else if (direction == Vector2{0.0f, 0.0f})
        std::cout << "InterpMovement on " << owner->name
                  << " sits at (0, 0), which gives no direction to move in; it stays put" << std::endl;
    from = {0.0f, 0.0f};
    // From a level position of (0, 2) the direction is (0, 1), and an ExtDist of 3 gives the end
    // point (0, 3).
    to = direction * ExtDist;
    extendEnd = to;
    owner->transform.SetLocalPosition(from);
}

void InterpMovement::BeginRetract()
{
    duration = RetractTime;
    elapsed = 0.0f;
    // The way back is measured from where the object now is: from (0, 3) with RetractDist 2 it
    // ends at (0, 1). An ExtDist of 0 leaves extendEnd zero, so this leg goes nowhere.
    from = owner->transform.localPosition;
    to = from - Normalised(extendEnd) * RetractDist;
}

bool InterpMovement::StepMove()
{
    elapsed += unscaledTime ? Time::frameTime : Time::scaledFrameTime;
    // A leg without a positive duration jumps to its end in a single step; this also keeps the
    // division below away from zero.
    if (duration <= 0.0f)
    {
        owner->transform.SetLocalPosition(to);
        return true;
    }
    owner->transform.SetLocalPosition(from + (to - from) * (elapsed / duration));
    return elapsed >= duration;
}

void InterpMovement::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteStoredFields(storedFields, *this, document, parent);
}

void InterpMovement::Deserialize(tinyxml2::XMLElement* element) { ReadStoredFields(storedFields, *this, element); }

void InterpMovement::Inspect() { InspectStoredFields(storedFields, *this); }

void InterpMovement::RemoveFromOwner() { owner->RemoveBehaviour<InterpMovement>(); }
