#pragma once
#include "engine/Vector2.h"
#include "scene/ScriptableBehaviour.h"

#include <string>

class SpriteRenderer;

// A pop-up icon over a character: a squash-and-stretch entrance of 0.5 s of
// scaled time and, when asked, a time limit after which it hides itself.
class Icon : public ScriptableBehaviour
{
public:
    enum class Stage
    {
        None,
        Grow,
        Squash,
        Settle
    };

    explicit Icon(GameObject* owner);

    // Takes the sprite and the object's scale as the resting scale, then hides the object.
    void Awake() override;
    void Update() override;

    // A path loads that catalogue image and plays its "Idle"; an empty path
    // keeps the image. seconds 0 keeps the icon up until Hide. Showing again
    // restarts the entrance and replaces the time limit.
    void Show(const std::string& texturePath, float seconds);
    void Hide();

    // The fixed peak of the growth, the same for every icon.
    static constexpr Vector2 growTarget{1.05f, 0.95f};

    SpriteRenderer* sprite = nullptr;
    float stageTimer = 0.0f;
    float autoHideTime = 0.0f;
    Vector2 baseScale{0.0f, 0.0f};
    Vector2 squashA{0.0f, 0.0f};
    Vector2 squashB{0.0f, 0.0f};
    Stage stage = Stage::None;
    bool autoHide = false;

private:
    void RunStage(float dt);
    void SetScale(const Vector2& scale);
};
