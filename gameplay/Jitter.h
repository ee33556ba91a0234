#pragma once
#include "engine/Vector2.h"
#include "scene/ScriptableBehaviour.h"

// A decaying random shake of the object's position. The offset it adds is
// always taken off again, when it stops or is started anew, so the object
// never drifts from where it was.
class Jitter : public ScriptableBehaviour
{
public:
    explicit Jitter(GameObject* owner);

    using ScriptableBehaviour::Start;
    // Switched off until a script starts a shake.
    void Awake() override;
    void Update() override;

    // Zero arguments take the defaults: strength and decay 1, no time limit.
    // A shake under way is stopped first.
    void Start(float newStrength, float newDecay, float newDuration);
    // Removes the offset and switches the shake off.
    void Stop();

    Vector2 offset{0.0f, 0.0f};
    float strength = 0.1f;
    // Applied to strength once a frame.
    float decay = 1.0f;
    // Seconds of scaled time left; -1 shakes until stopped.
    float duration = -1.0f;
};
