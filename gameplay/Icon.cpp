/*
 * Shows and hides the whole object and animates its scale while it is up. Awake records the
 * resting scale that the other methods build on, Show starts the Grow stage, and Update runs the
 * stages before counting down the optional time limit. The stages share stageTimer, and each one
 * sets it for the next.
 */
#include "gameplay/Icon.h"

#include "engine/TimeSystem.h"
#include "graphics/SpriteRenderer.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"

namespace
{
const BehaviourRegistration<Icon> registration("Icon");

float SmoothStep(float t) { return (3.0f - 2.0f * t) * t * t; }

Vector2 Ease(const Vector2& from, const Vector2& to, float t) { return from + (to - from) * SmoothStep(t); }
}

Icon::Icon(GameObject* owner) : ScriptableBehaviour(owner, "Icon") {}

void Icon::Awake()
{
    sprite = owner->GetComponent<SpriteRenderer>();
    baseScale = owner->transform.localScale;
    // With a resting scale of 2 by 2, squashA is 2.2 by 1.8 (wide and low) and squashB is 1.8 by
    // 2.2 (narrow and tall).
    squashA = {1.1f * baseScale.x, 0.9f * baseScale.y};
    squashB = {0.9f * baseScale.x, 1.1f * baseScale.y};
    owner->active = false;
}

void Icon::Show(const std::string& texturePath, float seconds)
{
    if (!texturePath.empty() && sprite != nullptr)
    {
        sprite->LoadAnimationSet(true, true, texturePath, 1.0f, 1.0f);
        sprite->PlayAnimation("Idle");
    }
    stageTimer = 0.2f;
    stage = Stage::Grow;
    autoHideTime = seconds;
    // Any non-zero value arms the limit, so a negative one hides the icon at its first Update.
    autoHide = seconds != 0.0f;
    owner->active = true;
}

void Icon::Hide()
{
    // Puts the resting scale back, as the icon may be hidden in the middle of a squash.
    SetScale(baseScale);
    stage = Stage::None;
    stageTimer = 0.0f;
    autoHideTime = 0.0f;
    autoHide = false;
    owner->active = false;
}

void Icon::Update()
{
    const float dt = Time::scaledFrameTime;
    // Runs before the limit is checked, so the resting scale set by Hide is not overwritten by a
    // stage.
    RunStage(dt);
    if (autoHide)
    {
        autoHideTime -= dt;
        if (autoHideTime <= 0.0f)
            Hide();
    }
}

// Each stage counts its timer down and eases with t = timer / its normaliser,
// so the curve runs from a point part-way along back to the stage's start.
void Icon::RunStage(float dt)
{
    switch (stage)
    {
    case Stage::Grow:
        stageTimer -= dt;
        // The timer starts at 0.2, so t starts near 1.33, where the curve gives about 0.59. It
        // reaches 1 (growTarget) as the timer passes 0.15, then falls back to squashB.
        SetScale(Ease(squashB, growTarget, stageTimer / 0.15f));
        if (stageTimer <= 0.0f)
        {
            stageTimer = 0.15f;
            stage = Stage::Squash;
        }
        break;
    case Stage::Squash:
        stageTimer -= dt;
        // t starts at 0.15 / 0.2 = 0.75, where the curve gives about 0.84, so the stage begins
        // most of the way to baseScale and ends at squashA.
        SetScale(Ease(squashA, baseScale, stageTimer / 0.2f));
        if (stageTimer <= 0.0f)
        {
            stageTimer = 0.15f;
            stage = Stage::Settle;
        }
        break;
    case Stage::Settle:
        stageTimer -= dt;
        SetScale(Ease(baseScale, squashB, stageTimer / 0.15f));
        if (stageTimer <= 0.0f)
        {
            stageTimer = 0.0f;
            stage = Stage::None;
        }
        break;
    case Stage::None:
        break;
    }
}

void Icon::SetScale(const Vector2& scale)
{
    owner->transform.localScale = scale;
    owner->transform.SetLinearMap();
}
