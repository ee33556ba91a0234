#pragma once
#include "engine/Vector2.h"
#include "scene/ScriptableBehaviour.h"

// A repeating linear scale pulse between baseScale and baseScale * factor,
// halfPeriod seconds each way, until a script switches it off.
class Pulsate : public ScriptableBehaviour
{
public:
    explicit Pulsate(GameObject* owner);

    // Pulses at once when the level asked for it ("PulsateOnStart"), else
    // waits switched off for a script's Pulse.
    void Awake() override;
    void Update() override;
    // Non-zero arguments replace the factor and the full period (duration is
    // both halves). An idle pulse adopts the object's current scale; one under
    // way starts again from its base.
    void Pulse(float newFactor, float duration);

    // "PulsateOnStart": stored as whether elapsed is non-zero; read as true it
    // sets elapsed to 1, which Awake takes as the request.
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    Vector2 baseScale{1.0f, 1.0f};
    Vector2 targetScale{0.0f, 0.0f};
    float factor = 1.2f;
    float halfPeriod = 1.0f;
    float elapsed = 0.0f;
    bool unscaledTime = false;
};
