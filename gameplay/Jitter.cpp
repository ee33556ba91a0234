/*
 * Shakes an object by swapping one random offset for another each frame. The offset field is what
 * ties the methods together: it records what the shake has added to the local position, so Update
 * can replace it and Stop can take it off. Start with arguments switches the behaviour on, and
 * Stop switches it off.
 */
#include "gameplay/Jitter.h"

#include "engine/TimeSystem.h"
#include "gameplay/RandomDirection.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"

namespace
{
const BehaviourRegistration<Jitter> registration("Jitter");
}

Jitter::Jitter(GameObject* owner) : ScriptableBehaviour(owner, "Jitter") {}

void Jitter::Awake() { SetActive(false); }

void Jitter::Start(float newStrength, float newDecay, float newDuration)
{
    // Stop must run before the fields are set, since it resets duration and offset.
    if (offset != Vector2{0.0f, 0.0f})
        Stop();
    strength = newStrength == 0.0f ? 1.0f : newStrength;
    decay = newDecay == 0.0f ? 1.0f : newDecay;
    duration = newDuration == 0.0f ? -1.0f : newDuration;
    offset = {0.0f, 0.0f};
    SetActive(true);
}

void Jitter::Stop()
{
    owner->transform.SetLocalPosition(owner->transform.localPosition - offset);
    duration = -1.0f;
    offset = {0.0f, 0.0f};
    SetActive(false);
}

void Jitter::Update()
{
    const Vector2 next = RandomUnitDirection() * strength;
    owner->transform.SetLocalPosition(owner->transform.localPosition - offset + next);
    offset = next;
    strength *= decay;
    if (strength <= 0.0f)
    {
        Stop();
        return;
    }
    // A timed shake never rests at -1: the first value at or below zero ends it.
    if (duration != -1.0f)
    {
        duration -= Time::scaledFrameTime;
        if (duration <= 0.0f)
            Stop();
    }
}
