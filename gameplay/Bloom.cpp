/*
 * Runs the bloom as a small state machine. Play stores the scales, switches the behaviour on and
 * enters Expand; each Update then adds to elapsed and eases the scale between two levels until the
 * phase's time is up. The phases share elapsed, which returns to zero at each change of phase. The
 * end of Retract goes through Reset, which also serves a Play made while a bloom is under way.
 */
#include "gameplay/Bloom.h"

#include "engine/TimeSystem.h"
#include "gameplay/Pulsate.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"

namespace
{
const BehaviourRegistration<Bloom> registration("Bloom");

// t is not clamped: callers end a phase before t passes 1.
float SmoothStep(float t) { return (3.0f - 2.0f * t) * t * t; }
}

Bloom::Bloom(GameObject* owner) : ScriptableBehaviour(owner, "Bloom") {}

void Bloom::Awake()
{
    if (phase == Phase::None)
        SetActive(false);
}

void Bloom::Play(float start, float end)
{
    const bool pulse = pulseAfter;
    if (phase != Phase::None)
        Reset();
    pulseAfter = pulse;
    startScale = start;
    endScale = end == 0.0f ? 0.001f : end;
    elapsed = 0.0f;
    SetActive(true);
    phase = Phase::Expand;
}

void Bloom::Reset()
{
    phase = Phase::None;
    elapsed = 0.0f;
    pulseAfter = false;
    SetScale(endScale);
    owner->transform.rotation = 0.0f;
    owner->transform.SetLinearMap();
    SetActive(false);
}

void Bloom::SetScale(float scale)
{
    owner->transform.localScale = {scale, scale};
    owner->transform.SetLinearMap();
}

// Each phase checks its end before applying its curve, so a phase of zero
// length lands on its end value at once and never divides by zero.
void Bloom::Update()
{
    elapsed += unscaledTime ? Time::frameTime : Time::scaledFrameTime;
    // With endScale 1, firstFactor 1.2 and secondFactor 0.9, the scale grows to 1.2, eases to 0.9
    // and settles at 1.
    const float grown = endScale * firstFactor;
    const float held = endScale * secondFactor;
    switch (phase)
    {
    case Phase::Expand:
        if (elapsed >= expandTime)
        {
            owner->transform.rotation = 0.0f;
            SetScale(grown);
            // Time beyond the phase's end is dropped, so one Update ends at most one phase.
            elapsed = 0.0f;
            phase = Phase::Hold;
        }
        else
        {
            const float s = SmoothStep(elapsed / expandTime);
            // With one turn and half the time gone, s is 0.5 and the angle 180 degrees. Since
            // turns is whole, s = 1 is a full circle, so setting 0 at the end shows no jump.
            owner->transform.rotation = Transform::WrapDegrees(static_cast<float>(turns) * 360.0f * s);
            SetScale(startScale + s * (grown - startScale));
        }
        break;
    case Phase::Hold:
        if (elapsed >= stillTime)
        {
            SetScale(held);
            elapsed = 0.0f;
            phase = Phase::Retract;
        }
        else
            SetScale(grown + SmoothStep(elapsed / stillTime) * (held - grown));
        break;
    case Phase::Retract:
        if (elapsed >= retractTime)
        {
            // Copied first because Reset clears pulseAfter.
            const bool pulse = pulseAfter;
            SetScale(endScale);
            Reset();
            if (pulse)
                if (Pulsate* pulsate = owner->GetBehaviour<Pulsate>())
                    pulsate->Pulse(0.0f, 0.0f);
        }
        else
            SetScale(held + SmoothStep(elapsed / retractTime) * (endScale - held));
        break;
    case Phase::None:
        break;
    }
}
