#pragma once
#include "engine/Vector2.h"
#include "scene/ScriptableBehaviour.h"

#include <string>

class Bloom;
class ColourFlash;
class Jitter;
class ParticleEmitter;
class Pulsate;
class SpriteRenderer;

// One arrow of a dancer's input bar. It draws a direction (or the covered
// slot) and runs its small animations on the effect behaviours of its own
// object: Bloom for the pops, Jitter for the shake, Pulsate for the "next
// move" pulse, and a ColourFlash on the child "Overlay" for the green and red
// flashes. The behaviour itself is active only while one of its steps (a
// move or a flip) runs.
class InputButton : public ScriptableBehaviour
{
public:
    using Step = void (InputButton::*)();

    explicit InputButton(GameObject* owner);

    // Takes the components, sets the pulse factor 1.3, switches itself off
    // and stops the emitter.
    void Awake() override;
    // Hides the button, unless a layout has already put it in a row.
    void Start() override;
    // Runs the step, if one is set.
    void Update() override;
    void RemoveFromOwner() override;

    // "UP", "DOWN", "LEFT", "RIGHT" for 0..3; empty for anything else.
    static std::string DirectionName(int direction);

    // ---- Faces ----
    void ShowArrow();
    void ShowHidden();
    // One burst of the direction's outline particles.
    void ShowOutline();

    // ---- Effects (d scales every duration) ----
    void PopIn(float d, bool pulseAfter);
    void MarkHit(float d);
    void MarkHiddenHit(float d);
    void MarkMiss(float d, bool pulseAfter);
    void MarkEntered(float d);
    // Ends whatever runs: a step at its end, the bloom, the shake, the pulse,
    // the flash and the particles; scale (1, 1).
    void StopEffects();
    // As a pooled button: nothing running, at the bar's centre, hidden.
    void Reset();
    // Something of the button still animates. Also prints the five flags
    // (step, flash, jitter, bloom, pulse) as one line.
    bool IsBusy();

    // ---- Steps ----
    // A one-second glide from `from` to `to` (local positions).
    void StartMove(Vector2 target);
    // A quarter-second turn to edge-on, the face swapped there, and back.
    void StartFlip(bool toArrow);
    void MoveStep();
    void FlipToArrowStep();
    void FlipToHiddenStep();
    void UnflipStep();

    static constexpr const char* ArrowSheet = "Data/Assets/HUD/Disco/Arrow_Complete.png";
    static constexpr const char* OverlaySheet = "Data/Assets/HUD/Disco/Arrow_Overlay.png";
    static constexpr const char* HiddenPicture = "Data/Assets/HUD/Disco/Hidden.png";

    float clock = 0.0f;
    Vector2 from{0.0f, 0.0f};
    Vector2 to{0.0f, 0.0f};
    int direction = 0;
    Step step = nullptr;
    SpriteRenderer* sprite = nullptr;
    SpriteRenderer* overlay = nullptr;
    ParticleEmitter* emitter = nullptr;
    ColourFlash* overlayFlash = nullptr;
    Jitter* jitter = nullptr;
    Bloom* bloom = nullptr;
    Pulsate* pulsate = nullptr;

private:
    void TakeParts();
    void SetScale(Vector2 scale);
    void StopPulse();
    void EndFlash();
    void FlipStep(bool toArrow);
    void EndStep();
    void PlayBloom(float start, float end, float first, float expand, float second, float still, float retract,
                   bool pulseAfter);
};
