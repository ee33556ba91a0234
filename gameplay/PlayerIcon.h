#pragma once
#include "scene/ScriptableBehaviour.h"

class SpriteRenderer;

// A short-lived marker: its object is destroyed once lifetime seconds of
// scaled time have passed.
class PlayerIcon : public ScriptableBehaviour
{
public:
    explicit PlayerIcon(GameObject* owner);

    void Awake() override;
    void Update() override;

    float lifetime = 1.0f;
    SpriteRenderer* sprite = nullptr;
    float timeLeft = 1.0f;
};
