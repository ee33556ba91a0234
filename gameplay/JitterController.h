#pragma once
#include "engine/Vector2.h"
#include "scene/ScriptableBehaviour.h"

// An endless random shake of the object's position by a fixed magnitude,
// replacing the previous frame's offset each frame.
class JitterController : public ScriptableBehaviour
{
public:
    explicit JitterController(GameObject* owner);

    void Update() override;

    // Nothing in the game sets it; a light tremble of 2 pixels.
    float magnitude = 0.02f;
    Vector2 offset{0.0f, 0.0f};
};
