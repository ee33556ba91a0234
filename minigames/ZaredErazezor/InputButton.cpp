/*
 * Combines a face, effects delegated to neighbouring behaviours, and at most one step of its own,
 * a member function pointer that Update runs. Moves and flips share clock, from and to, which hold
 * positions during a move and scales during a flip. PopIn and the marks first call StopEffects to
 * bring the button to a known state, then start a new bloom. Awake collects the parts, and each is
 * tested for null before use, so a button lacking some of them still works.
 */
#include "minigames/ZaredErazezor/InputButton.h"

#include "engine/TimeSystem.h"
#include "gameplay/Bloom.h"
#include "gameplay/ColourFlash.h"
#include "gameplay/ExactRemoval.h"
#include "gameplay/Jitter.h"
#include "gameplay/Pulsate.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"

#include <iostream>

namespace
{
const BehaviourRegistration<InputButton> registration("InputButton");

// Not clamped: the steps end on their target themselves.
float Ease(float t) { return (3.0f - 2.0f * t) * t * t; }

constexpr ColourFlash::Colour Green{0.0f, 1.0f, 0.0f, 1.0f};
constexpr ColourFlash::Colour Red{1.0f, 0.0f, 0.0f, 1.0f};
constexpr ColourFlash::Colour Clear{1.0f, 1.0f, 1.0f, 0.0f};
constexpr float FlipTime = 0.25f;
constexpr float MoveTime = 1.0f;
} // namespace

InputButton::InputButton(GameObject* owner) : ScriptableBehaviour(owner, "InputButton") {}

void InputButton::TakeParts()
{
    sprite = owner->GetComponent<SpriteRenderer>();
    emitter = owner->GetComponent<ParticleEmitter>();
    jitter = owner->GetBehaviour<Jitter>();
    bloom = owner->GetBehaviour<Bloom>();
    pulsate = owner->GetBehaviour<Pulsate>();
    if (GameObject* child = owner->transform.GetChildByName("Overlay"))
    {
        overlay = child->GetComponent<SpriteRenderer>();
        overlayFlash = child->GetBehaviour<ColourFlash>();
    }
}

void InputButton::Awake()
{
    TakeParts();
    if (pulsate != nullptr)
        pulsate->factor = 1.3f;
    // This switches off the behaviour only; the object itself is hidden later, in Start.
    SetActive(false);
    if (emitter != nullptr)
        emitter->Stop();
}

void InputButton::Start()
{
    // The overlay stays on the button, clear until a flash tints it.
    if (overlay != nullptr)
        for (int i = 0; i < 4; ++i)
            overlay->sprite.colour[i] = Clear[static_cast<std::size_t>(i)];
    // A layout that ran before this first Start (a comic page applied as the
    // level starts) has already put the button in its row.
    const bool inUse = step != nullptr || (bloom != nullptr && bloom->IsRunning());
    if (!inUse)
        owner->active = false;
}

void InputButton::Update()
{
    if (step != nullptr)
        (this->*step)();
}

void InputButton::RemoveFromOwner() { RemoveExactBehaviour<InputButton>(owner); }

std::string InputButton::DirectionName(int direction)
{
    switch (direction)
    {
    case 0: return "UP";
    case 1: return "DOWN";
    case 2: return "LEFT";
    case 3: return "RIGHT";
    default: return "";
    }
}

// ---- Faces ----

void InputButton::ShowArrow()
{
    const std::string name = DirectionName(direction);
    if (sprite != nullptr)
    {
        sprite->LoadAnimationSet(false, true, ArrowSheet, 4, 4);
        sprite->PlayAnimation(name);
    }
    // The overlay plays the same direction as the sprite, so a flash tints the arrow that is
    // showing.
    if (overlay != nullptr)
    {
        overlay->LoadAnimationSet(false, true, OverlaySheet, 4, 4);
        overlay->PlayAnimation(name);
    }
}

void InputButton::ShowHidden()
{
    if (sprite != nullptr)
        sprite->SetTexture(false, true, HiddenPicture, 1, 1);
    if (overlay != nullptr)
        overlay->SetTexture(false, true, HiddenPicture, 1, 1);
}

void InputButton::ShowOutline()
{
    if (emitter != nullptr)
        emitter->Emit("Data/Assets/HUD/Disco/Arrow_Outline_" + DirectionName(direction) + ".png", 0.0f);
}

// ---- Effects ----

void InputButton::PlayBloom(float start, float end, float first, float expand, float second, float still,
                            float retract, bool pulseAfter)
{
    if (bloom == nullptr)
        return;
    bloom->firstFactor = first;
    bloom->secondFactor = second;
    bloom->expandTime = expand;
    bloom->stillTime = still;
    bloom->retractTime = retract;
    // The Bloom object is reused and keeps its fields between plays, so every setting is written
    // again, including turns, which FunctionTester sets to 4.
    bloom->turns = 0;
    bloom->pulseAfter = pulseAfter;
    bloom->Play(start, end);
}

void InputButton::PopIn(float d, bool pulseAfter)
{
    StopEffects();
    // The three shares of d add up to 1, so the pop lasts d in all: for d = 0.3 it grows for 0.165
    // s, holds for 0.075 s and settles for 0.06 s.
    PlayBloom(0.001f, 1.0f, 1.4f, 0.55f * d, 0.8f, 0.25f * d, 0.2f * d, pulseAfter);
}

void InputButton::MarkHiddenHit(float d)
{
    StopEffects();
    // Ending at 0.8 leaves the button visible for the face that the flip reveals, whereas MarkHit
    // shrinks it to 0.001. The flash's 0.4 and 0.6 shares make it end together with the bloom.
    PlayBloom(1.0f, 0.8f, 1.4f, 0.25f * d, 1.4f, 0.55f * d, 0.2f * d, false);
    if (overlayFlash != nullptr)
        overlayFlash->FlashFromCurrent(Green, Clear, 0.4f * d, 0.6f * d);
}

void InputButton::MarkHit(float d)
{
    StopEffects();
    PlayBloom(1.0f, 0.001f, 1.4f, 0.25f * d, 1.4f, 0.55f * d, 0.2f * d, false);
    if (overlayFlash != nullptr)
        overlayFlash->FlashFromCurrent(Green, Clear, 0.4f * d, 0.6f * d);
}

void InputButton::MarkMiss(float d, bool pulseAfter)
{
    StopEffects();
    PlayBloom(1.0f, 1.0f, 0.8f, 0.2f * d, 0.8f, 0.25f * d, 0.55f * d, pulseAfter);
    // The shake is given the full d, the same length as the bloom and the flash.
    if (jitter != nullptr)
        jitter->Start(0.2f, 0.8f, d);
    if (overlayFlash != nullptr)
        overlayFlash->FlashFromCurrent(Red, Clear, 0.4f * d, 0.6f * d);
}

void InputButton::MarkEntered(float d)
{
    StopEffects();
    // The end scale of 1.4 leaves an entered move larger than the slots still waiting.
    PlayBloom(1.0f, 1.4f, 1.4f, 0.2f * d, 1.0f, 0.55f * d, 0.25f * d, false);
}

void InputButton::StopPulse()
{
    if (pulsate == nullptr)
        return;
    pulsate->elapsed = 0.0f;
    // baseScale is restored only from a running pulse; an idle one could put back an outdated
    // scale.
    if (pulsate->IsActive())
        SetScale(pulsate->baseScale);
    pulsate->SetActive(false);
}

void InputButton::EndFlash()
{
    if (overlayFlash == nullptr || overlayFlash->leg == ColourFlash::Leg::None)
        return;
    // Jumping to the final colour keeps an interrupted flash from leaving the overlay half tinted,
    // and gives the next FlashFromCurrent a settled colour to start from.
    if (overlay != nullptr)
        for (std::size_t i = 0; i < 4; ++i)
            overlay->sprite.colour[i] = overlayFlash->colourC[i];
    overlayFlash->leg = ColourFlash::Leg::None;
    overlayFlash->SetActive(false);
}

void InputButton::StopEffects()
{
    // Only a move is finished by position, so a button hit in mid-glide lands in its slot. During
    // a flip `to` holds a scale such as (0.001, 1), which must not be used as a place.
    if (step == &InputButton::MoveStep)
        owner->transform.SetLocalPosition(to);
    step = nullptr;
    clock = 0.0f;
    SetActive(false);
    if (bloom != nullptr)
        bloom->Reset();
    if (jitter != nullptr)
        jitter->Stop();
    StopPulse();
    EndFlash();
    if (emitter != nullptr)
        emitter->Stop();
    // The scale is set last because stopping the pulse may just have written its own base scale.
    SetScale({1.0f, 1.0f});
}

void InputButton::Reset()
{
    EndFlash();
    if (jitter != nullptr && jitter->IsActive())
        jitter->Stop();
    if (bloom != nullptr && bloom->IsRunning())
        bloom->Reset();
    if (pulsate != nullptr && pulsate->IsActive())
        StopPulse();
    step = nullptr;
    clock = 0.0f;
    SetActive(false);
    from = to = {0.0001f, 0.0001f};
    SetScale({1.0f, 1.0f});
    owner->transform.SetLocalPosition({0.0f, 0.0f});
    // EndFlash returns early when no flash is running, so the overlay is cleared here in either
    // case.
    if (overlay != nullptr)
        for (std::size_t i = 0; i < 4; ++i)
            overlay->sprite.colour[i] = Clear[i];
    if (emitter != nullptr)
        emitter->Stop();
    owner->active = false;
}

bool InputButton::IsBusy()
{
    const bool flags[5] = {IsActive(), overlayFlash != nullptr && overlayFlash->IsActive(),
                           jitter != nullptr && jitter->IsActive(), bloom != nullptr && bloom->IsActive(),
                           pulsate != nullptr && pulsate->IsActive()};
    // std::endl flushes the stream on each call, and ShowOneRapid makes one call per pooled button
    // it examines.
    std::cout << flags[0] << " " << flags[1] << " " << flags[2] << " " << flags[3] << " " << flags[4] << std::endl;
    for (bool flag : flags)
        if (flag)
            return true;
    return false;
}

// ---- Steps ----

void InputButton::SetScale(Vector2 scale)
{
    // The scale is written straight to the field, so SetLinearMap has to follow; going through
    // this helper keeps the two together.
    owner->transform.localScale = scale;
    owner->transform.SetLinearMap();
}

void InputButton::StartMove(Vector2 target)
{
    // Starting from the present position lets a new target take over in mid-glide without a jump.
    from = owner->transform.GetLocalPosition();
    to = target;
    clock = 0.0f;
    step = &InputButton::MoveStep;
    SetActive(true);
}

void InputButton::StartFlip(bool toArrow)
{
    // Only x shrinks, so the button seems to turn about its vertical axis. `from` must survive the
    // whole flip, because UnflipStep returns to it.
    from = owner->transform.localScale;
    to = {0.001f, from.y};
    clock = 0.0f;
    step = toArrow ? &InputButton::FlipToArrowStep : &InputButton::FlipToHiddenStep;
    SetActive(true);
}

void InputButton::EndStep()
{
    clock = 0.0f;
    step = nullptr;
    SetActive(false);
}

void InputButton::MoveStep()
{
    clock += Time::scaledFrameTime;
    // The end is caught before easing, since Ease falls again past 1: Ease(1.1) is 0.8 * 1.21 =
    // 0.968, which would pull the button back from its target.
    if (clock >= MoveTime)
    {
        owner->transform.SetLocalPosition(to);
        EndStep();
        return;
    }
    owner->transform.SetLocalPosition(from + (to - from) * Ease(clock / MoveTime));
}

void InputButton::FlipStep(bool toArrow)
{
    clock += Time::scaledFrameTime;
    if (clock >= FlipTime)
    {
        SetScale(to);
        // The clock restarts for the second half, and EndStep is not called because it would
        // switch the behaviour off halfway. The face changes while the button is 0.001 wide, which
        // hides the swap.
        clock = 0.0f;
        step = &InputButton::UnflipStep;
        if (toArrow)
            ShowArrow();
        else
            ShowHidden();
        return;
    }
    SetScale(from + (to - from) * Ease(clock / FlipTime));
}

void InputButton::FlipToArrowStep() { FlipStep(true); }

void InputButton::FlipToHiddenStep() { FlipStep(false); }

void InputButton::UnflipStep()
{
    clock += Time::scaledFrameTime;
    if (clock >= FlipTime)
    {
        SetScale(from);
        EndStep();
        return;
    }
    // The ends trade places here, so the width grows back along the same curve.
    SetScale(to + (from - to) * Ease(clock / FlipTime));
}
