#pragma once
#include "scene/ScriptableBehaviour.h"

// A pop-in of the object's uniform scale and spin in three phases: a growth
// to endScale * firstFactor while turning, an ease to endScale * secondFactor
// and a settle to endScale. The starting script sets the factors, the three
// times and the turns, then calls Play. Nothing of it is stored in files.
class Bloom : public ScriptableBehaviour
{
public:
    enum class Phase
    {
        None,
        Expand,
        Hold,
        Retract
    };

    explicit Bloom(GameObject* owner);

    // Switched off until a script plays it (a bloom already playing is left alone).
    void Awake() override;
    void Update() override;

    // A bloom under way is reset first. An end scale of 0 becomes 0.001, so
    // the object never collapses to a singular transform. The caller's
    // pulseAfter survives that reset: it belongs to the bloom being started.
    void Play(float startScale, float endScale);
    // Back to endScale with no rotation, switched off.
    void Reset();
    bool IsRunning() const { return phase != Phase::None; }

    float startScale = 0.0f;
    float endScale = 1.0f;
    float firstFactor = 0.0f;
    float secondFactor = 0.0f;
    float expandTime = 0.0f;
    float stillTime = 0.0f;
    float retractTime = 0.0f;
    float elapsed = 0.0f;
    int turns = 0;
    // More whole turns than a stored setting may ask for: the turns become an int.
    static constexpr float MaxStoredTurns = 1000.0f;
    // Starts the object's Pulsate once the bloom has settled.
    bool pulseAfter = false;
    Phase phase = Phase::None;
    bool unscaledTime = false;

private:
    void SetScale(float scale);
};
