#pragma once
#include "engine/Vector2.h"
#include "scene/ScriptableBehaviour.h"

class SpriteRenderer;

// A bar whose child "Overlay" the owning script scales to the fill fraction
// f and places at x = (f - 1) * halfWidth, so the fill keeps the bar's left
// edge; optionally shaking.
class PercentageBar : public ScriptableBehaviour
{
public:
    explicit PercentageBar(GameObject* owner);

    // Finds the overlay; without one halfWidth stays 0.
    void Awake() override;
    // While IsJittering, a new random offset of JitterMagnitude each frame;
    // clearing the flag leaves the last offset in place.
    void Update() override;

    // "IsJittering", "JitterMagnitude".
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    float JitterMagnitude = 0.0f;
    bool IsJittering = false;
    Vector2 offset{0.0f, 0.0f};
    SpriteRenderer* barSprite = nullptr;
    SpriteRenderer* overlaySprite = nullptr;
    // Half the overlay's width in world units.
    float halfWidth = 0.0f;
};
