#pragma once
#include "scene/ScriptableBehaviour.h"

#include <array>

class SpriteRenderer;

// A two-leg colour fade of the object's sprite: A to B over time1, then B to
// C over time2, in scaled time, linear per channel.
class ColourFlash : public ScriptableBehaviour
{
public:
    using Colour = std::array<float, 4>;
    enum class Leg
    {
        None,
        FadeToB,
        FadeToC
    };

    explicit ColourFlash(GameObject* owner);

    // Takes the sprite and waits switched off.
    void Awake() override;
    void Update() override;

    // A flash under way first jumps to its own end colour. Non-zero times
    // replace the stored ones.
    void Flash(const Colour& a, const Colour& b, const Colour& c, float t1, float t2);
    // The same, starting from the sprite's colour (after that jump).
    void FlashFromCurrent(const Colour& b, const Colour& c, float t1, float t2);

    SpriteRenderer* sprite = nullptr;
    Colour colourA{1.0f, 1.0f, 1.0f, 0.0f};
    Colour colourB{1.0f, 1.0f, 1.0f, 0.0f};
    Colour colourC{1.0f, 1.0f, 1.0f, 0.0f};
    float time1 = 1.0f;
    float time2 = 1.0f;
    float elapsed = 0.0f;
    Leg leg = Leg::None;

private:
    void EndRunningFlash();
    void SetColour(const Colour& colour);
    Colour CurrentColour() const;
};
