/*
 * Turns each phase of the dance-off into what is seen. Awake looks up the pieces among the owner's
 * children, Start hides those not needed yet, and OnPhaseChange sets up bars, masks, rock bar and
 * camera by the phase's type. Two effects started by such calls run on from Update over later
 * frames: the camera step and the announcer's countdown. The finale and the conclusion form a
 * pair, the second undoing the zoom, the hidden masks and the visible rock bar of the first. A
 * piece that was not found stays null and is passed over where it would be used.
 */
#include "minigames/ZaredErazezor/DiscoDisplay.h"

#include "engine/TimeSystem.h"
#include "gameplay/ExactRemoval.h"
#include "gameplay/PercentageBar.h"
#include "graphics/Camera.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "minigames/ZaredErazezor/DancePhase.h"
#include "minigames/ZaredErazezor/InputBar.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"

#include <cmath>
#include <iostream>

namespace
{
// Constructed during static initialisation, so the type is registered without an explicit call.
const BehaviourRegistration<DiscoDisplay> registration("DiscoDisplay");

float Ease(float t) { return t * t * (3.0f - 2.0f * t); }

constexpr float MinimumScale = 0.001f;

// Deactivates the emitter's object as well as stopping it; the finale has to undo both before
// particles show again.
void HideAndStop(ParticleEmitter* emitter)
{
    if (emitter == nullptr)
        return;
    emitter->owner->active = false;
    emitter->Stop();
}
} // namespace

DiscoDisplay::DiscoDisplay(GameObject* owner) : ScriptableBehaviour(owner, "DiscoDisplay") {}

void DiscoDisplay::Awake()
{
    // Looks at direct children only, apart from the overlay and its particles, which are reached
    // through RockBar. Names must match exactly, and if two children share a name the later one
    // wins.
    for (GameObject* child : owner->transform.GetChildren())
    {
        const std::string& name = child->name;
        if (name == "LeftInputBar")
            bars[0] = child->GetBehaviour<InputBar>();
        else if (name == "RightInputBar")
            bars[1] = child->GetBehaviour<InputBar>();
        else if (name == "Player1Mask")
            masks[0] = child->GetComponent<SpriteRenderer>();
        else if (name == "Player2Mask")
            masks[1] = child->GetComponent<SpriteRenderer>();
        else if (name == "AnnouncerTextBox")
            announcerBox = child->GetComponent<SpriteRenderer>();
        else if (name == "AnnouncerText")
            announcerText = child->GetComponent<TextRenderer>();
        else if (name == "Camera")
            camera = child->GetComponent<Camera>();
        else if (name == "LeftFireworks")
            fireworks[0] = child->GetComponent<ParticleEmitter>();
        else if (name == "RightFireworks")
            fireworks[1] = child->GetComponent<ParticleEmitter>();
        else if (name == "RockBar")
        {
            rockBar = child->GetBehaviour<PercentageBar>();
            rockOverlay = child->transform.GetChildByName("Overlay");
            if (rockOverlay != nullptr)
                for (int side = 0; side < 2; ++side)
                    if (GameObject* particles =
                            rockOverlay->transform.GetChildByName(side == 0 ? "LeftParticles" : "RightParticles"))
                    {
                        rockParticles[static_cast<std::size_t>(side)] = particles->GetComponent<ParticleEmitter>();
                        // The object is hidden even if it carries no emitter, a case in which
                        // HideAndStop returns without doing anything.
                        particles->active = false;
                        HideAndStop(rockParticles[static_cast<std::size_t>(side)]);
                    }
        }
    }
    // The masks are switched on here, whatever state they were stored in, so the dancers start out
    // covered.
    for (SpriteRenderer* mask : masks)
        if (mask != nullptr)
            mask->owner->active = true;
    for (ParticleEmitter* emitter : fireworks)
        HideAndStop(emitter);
}

void DiscoDisplay::Start()
{
    if (rockBar != nullptr)
        rockBar->owner->active = false;
    for (InputBar* bar : bars)
        if (bar != nullptr)
            bar->Clear();
    if (announcerText != nullptr)
        announcerText->owner->active = false;
    if (announcerBox != nullptr)
        announcerBox->owner->active = false;
}

void DiscoDisplay::Update()
{
    if (cameraStep != nullptr)
        (this->*cameraStep)();
    // Exactly zero means no countdown is running. The clamp below makes the timer land on zero,
    // and alpha 0 is written in that same frame, after which this block is skipped until the next
    // line is announced.
    if (announcerTimer != 0.0f)
    {
        announcerTimer -= Time::scaledFrameTime;
        if (announcerTimer < 0.0f)
            announcerTimer = 0.0f;
        if (announcerTimer <= fadeTime)
            SetAnnouncerAlpha(AnnouncerAlpha());
    }
}

void DiscoDisplay::RemoveFromOwner()
{
    RemoveExactBehaviour<DiscoDisplay>(owner);
    SetActive(false);
}

float DiscoDisplay::AnnouncerAlpha() const
{
    // Also keeps a fadeTime of zero or less out of the division: the line then stays opaque until
    // its time is up and vanishes at once. With fadeTime 0.5, a timer of 1.2 gives 1 and a timer
    // of 0.25 gives 0.5.
    if (announcerTimer >= fadeTime || !(fadeTime > 0.0f))
        return announcerTimer > 0.0f ? 1.0f : 0.0f;
    return announcerTimer / fadeTime;
}

void DiscoDisplay::SetAnnouncerAlpha(float alpha)
{
    if (announcerBox != nullptr)
        announcerBox->sprite.colour[3] = alpha;
    if (announcerText != nullptr)
        announcerText->fontColour[3] = alpha;
}

void DiscoDisplay::Announce(const std::string& text, float seconds)
{
    // A new line replaces the one showing and restarts the countdown, whatever time was left.
    // Opacity must be put back to 1 below, because a finished fade leaves both objects active but
    // fully transparent.
    announcerTimer = seconds;
    if (announcerText != nullptr)
    {
        announcerText->SetText(text);
        for (int i = 0; i < 3; ++i)
            announcerText->fontColour[i] = 0.0f;
        announcerText->fontColour[3] = 1.0f;
        announcerText->owner->active = true;
    }
    if (announcerBox != nullptr)
    {
        for (float& channel : announcerBox->sprite.colour)
            channel = 1.0f;
        announcerBox->owner->active = true;
    }
}

void DiscoDisplay::SetMask(int side, bool lit)
{
    // The side indexes the array directly, so it must be 0 for left or 1 for right.
    SpriteRenderer* mask = masks[static_cast<std::size_t>(side)];
    if (mask != nullptr)
        mask->SetTexture(false, true, lit ? SpotlightPicture : ShadowPicture, 1, 1);
}

void DiscoDisplay::SetSpotlights(int left, int right)
{
    // The finale deactivates the masks, so they are switched on again before their pictures are
    // chosen; a picture set on an inactive mask would not be seen.
    for (SpriteRenderer* mask : masks)
        if (mask != nullptr)
            mask->owner->active = true;
    SetMask(0, left != 0);
    SetMask(1, right != 0);
}

void DiscoDisplay::SetRockBarRatio(float r)
{
    // Written as a negated range test so that NaN, which fails every comparison, also becomes an
    // even split.
    if (!(r >= 0.0f && r <= 1.0f))
        r = 0.5f;
    if (rockOverlay != nullptr && rockBar != nullptr)
    {
        // A share of 0 would collapse the overlay into a singular transform.
        rockOverlay->transform.localScale = {r > MinimumScale ? r : MinimumScale, 1.0f};
        rockOverlay->transform.SetLinearMap();
        const Vector2 at = rockOverlay->transform.GetLocalPosition();
        // Scaling works about the centre, so the overlay is shifted left to keep its left edge in
        // place. At r = 0.75 it moves by a quarter of halfWidth: its edges, at 0.75 halfWidth
        // either side of its centre, then lie at -1 and +0.5 halfWidth. This assumes an unscaled
        // overlay as wide as the bar.
        rockOverlay->transform.SetLocalPosition({(r - 1.0f) * rockBar->halfWidth, at.y});
    }
    // The leading side sprays wider, and the two ranges always add up to 65. At r = 0.75 the left
    // gets 38.75 and the right 26.25; an even split gives both 32.5.
    if (rockParticles[0] != nullptr)
        rockParticles[0]->emissionDirectionRange_ = 25.0f * r + 20.0f;
    if (rockParticles[1] != nullptr)
        rockParticles[1]->emissionDirectionRange_ = 25.0f * (1.0f - r) + 20.0f;
}

void DiscoDisplay::OnPhaseChange(DancePhase* phase, DancePhase* leftSlot, DancePhase* rightSlot)
{
    currentPhase = phase;
    if (phase == nullptr)
        return;
    InputBar* left = bars[0];
    InputBar* right = bars[1];
    // The duel phases find the bar in use by whose slot holds moves, not by the phase's who. The
    // left slot is asked first, and the right bar is taken whenever the left slot is empty or
    // missing.
    const bool leftHasMoves = leftSlot != nullptr && !leftSlot->moves.empty();
    InputBar* activeBar = leftHasMoves ? left : right;
    InputBar* otherBar = leftHasMoves ? right : left;
    InputBar* whoBar = phase->who == DanceSide::Left ? left : phase->who == DanceSide::Right ? right : nullptr;
    DancePhase* whoSlot = phase->who == DanceSide::Left ? leftSlot : phase->who == DanceSide::Right ? rightSlot : nullptr;
    switch (phase->type)
    {
    case DancePhaseType::Generated:
        if (left != nullptr)
            left->ShowSequence(leftSlot);
        if (right != nullptr)
            right->ShowSequence(rightSlot);
        break;
    case DancePhaseType::DuelFill:
        // Reads the dancer's own slot rather than the phase, unlike the later duel steps.
        if (whoBar != nullptr)
            whoBar->ShowBlankSlots(whoSlot);
        break;
    case DancePhaseType::DuelShow:
        if (activeBar != nullptr)
        {
            activeBar->ShowHiddenSequence(phase);
            activeBar->RevealAll();
        }
        break;
    case DancePhaseType::DuelMove:
        if (activeBar != nullptr && otherBar != nullptr)
        {
            // The row is laid out on the active bar first, so that there are buttons to hand over;
            // the receiving bar then slides them to its own slots. Both bars are needed, or
            // nothing moves.
            activeBar->ShowSequenceStatic(phase);
            activeBar->MoveButtonsTo(*otherBar);
            otherBar->LerpToSlots();
        }
        break;
    case DancePhaseType::DuelHide:
        if (activeBar != nullptr)
        {
            activeBar->ShowSequenceStatic(phase);
            activeBar->HideAll();
        }
        break;
    case DancePhaseType::DuelRespond:
        if (whoBar != nullptr)
            whoBar->ShowHiddenSequence(phase);
        break;
    case DancePhaseType::Finale:
        std::cout << "Initializing DISCO::FINALE" << std::endl;
        if (rockBar != nullptr)
        {
            rockBar->owner->active = true;
            rockBar->SetActive(true);
        }
        for (ParticleEmitter* emitter : rockParticles)
            if (emitter != nullptr)
            {
                // Reverses HideAndStop from Awake: the object has to be active again before its
                // emitter can be seen playing.
                emitter->owner->active = true;
                emitter->Enable();
                emitter->Play();
            }
        for (int side = 0; side < 2; ++side)
            if (InputBar* bar = bars[static_cast<std::size_t>(side)])
            {
                // No row is laid out here. Each bar gets its dancer's slot to read and the Rapid
                // functions as its step, success and fail handlers, in place of those an earlier
                // phase left behind.
                bar->phase = side == 0 ? leftSlot : rightSlot;
                bar->owner->active = true;
                bar->stateStep = &InputBar::RapidStep;
                bar->successCallback = &InputBar::RapidSuccess;
                bar->failCallback = &InputBar::RapidFail;
            }
        for (SpriteRenderer* mask : masks)
            if (mask != nullptr)
                mask->owner->active = false;
        cameraStep = &DiscoDisplay::ZoomInStep;
        // Zoom does nothing once the clock has reached its duration, so each new camera step
        // starts from zero. Left at the 0.8 seconds of the zoom in, the 1.5-second zoom out would
        // begin more than halfway through.
        zoomClock = 0.0f;
        break;
    case DancePhaseType::Conclude:
        for (ParticleEmitter* emitter : rockParticles)
            if (emitter != nullptr)
                emitter->Stop();
        if (rockBar != nullptr)
            rockBar->owner->active = false;
        for (SpriteRenderer* mask : masks)
            if (mask != nullptr)
                mask->owner->active = true;
        cameraStep = &DiscoDisplay::ZoomOutStep;
        zoomClock = 0.0f;
        break;
    // Other types leave bars and camera as the previous phase set them; only the spotlights below
    // change.
    default:
        break;
    }
    const bool leftLit = phase->who == DanceSide::Left || phase->who == DanceSide::Both;
    const bool rightLit = phase->who == DanceSide::Right || phase->who == DanceSide::Both;
    // Runs for the finale too, though its masks are inactive; the pictures are then already set
    // when the masks return.
    SetMask(0, leftLit);
    SetMask(1, rightLit);
}

void DiscoDisplay::Zoom(float duration, float fromScale, float toScale, float fromY, float toY)
{
    // The step stays installed after the zoom ends, and this test makes it idle from then on. The
    // last active frame clamps t to 1, so the camera lands exactly on its target even if the frame
    // overshoots.
    if (camera == nullptr || zoomClock >= duration)
        return;
    zoomClock += Time::scaledFrameTime;
    const float t = duration > 0.0f ? std::fmin(zoomClock / duration, 1.0f) : 1.0f;
    const float s = Ease(t);
    // Halfway through the zoom in, at 0.4 of 0.8 seconds, s is 0.5, which gives scale 0.9 and y
    // -0.5 with the default settings.
    const float scale = fromScale + (toScale - fromScale) * s;
    Transform& placement = camera->owner->transform;
    placement.localScale = {scale, scale};
    placement.SetLinearMap();
    placement.SetLocalPosition({0.0f, fromY + (toY - fromY) * s});
}

void DiscoDisplay::ZoomInStep() { Zoom(zoomInTime, 1.0f, zoomScale, 0.0f, zoomOffsetY); }

// Takes the end values of the zoom in as its start, so the picture does not jump if that zoom has
// finished.
void DiscoDisplay::ZoomOutStep() { Zoom(zoomOutTime, zoomScale, 1.0f, zoomOffsetY, 0.0f); }
