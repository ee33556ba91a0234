/*
 * Drives a walking character from three sides: bound input actions, collision callbacks and a
 * timed step run by Update. Input handlers change velocity, facing or controls, and LateUpdate
 * then brakes the body and picks the animation from the resulting speed. Squatting, jumping and
 * being knocked out share one step pointer and one timer, so starting one of them replaces
 * whichever was running. The busy flag covers squat and jump only, and a knock-out is recognised
 * by its step pointer. Whoever removes the controls relies on a later step to bind them again, so
 * a step must not be dropped without a replacement that does so.
 */
#include "gameplay/ActionPlayable.h"

#include "engine/TimeSystem.h"
#include "gameplay/ExactRemoval.h"
#include "gameplay/Icon.h"
#include "gameplay/InputHandler.h"
#include "gameplay/Interactable.h"
#include "gameplay/Item.h"
#include "gameplay/PlayerProfile.h"
#include "gameplay/Portal.h"
#include "gameplay/Stairs.h"
#include "graphics/SpriteRenderer.h"
#include "physics/Collider2D.h"
#include "physics/RigidBody2D.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/StoredFields.h"
#include "scene/XmlValues.h"

#include <imgui.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cmath>

namespace
{
const BehaviourRegistration<ActionPlayable> registration("ActionPlayable");

// Idle, Walk and Run index animationNames, so the two must keep the same order. NoChoice is stored
// only in currentAnimation and must never reach that array, since -1 lies outside it.
enum Animation
{
    // Something other than the three chosen by speed is showing ("Squat",
    // "Jump", "Dizzy"), so the next choice plays whatever it picks.
    NoChoice = -1,
    Idle = 0,
    Walk = 1,
    Run = 2,
};
const char* const animationNames[] = {"Idle", "Walk", "Run"};

// The stored tunables, in the order they are written.
const StoredField<ActionPlayable> tunables[] = {
    {"Max_Hori_Velo", "Max_Hori_Velo", &ActionPlayable::Max_Hori_Velo},
    {"Base_Hori_Spd", "Base_Hori_Spd", &ActionPlayable::Base_Hori_Spd},
    {"Turn_Modifier", "Turn_Modifier", &ActionPlayable::Turn_Modifier},
    {"Brake_Modifier", "Brake_Modifier", &ActionPlayable::Brake_Modifier},
    {"LowerThreshold", "LowerThreshold", &ActionPlayable::LowerThreshold},
    {"JumpXForce", "JumpXForce", &ActionPlayable::JumpXForce},
    {"JumpYForce", "JumpYForce", &ActionPlayable::JumpYForce},
    {"JumpAncpDuration", "JumpAnticipationDuration", &ActionPlayable::JumpAncpDuration},
    {"KODuration", "KODuration", &ActionPlayable::KODuration},
};

// Gives null for a missing collider, a collider without an owner, or an owner that is no
// ActionPlayable, so callers need a single check.
ActionPlayable* ActionPlayableOf(Collider2D* collider)
{
    if (collider == nullptr || collider->owner == nullptr)
        return nullptr;
    return collider->owner->GetBehaviour<ActionPlayable>();
}
} // namespace

ActionPlayable::ActionPlayable(GameObject* owner) : Playable(owner, "ActionPlayable") {}

// ---- Lifecycle ----

void ActionPlayable::Awake()
{
    // Any of these lookups may come back null, which is why later code tests body, collider,
    // sprite, icon and inputHandler before using them.
    inputHandler = owner->GetBehaviour<InputHandler>();
    body = owner->GetComponent<RigidBody2D>();
    collider = owner->GetComponent<Collider2D>();
    sprite = owner->GetComponent<SpriteRenderer>();
    if (collider != nullptr)
        collider->SetLayer("Player");
    if (body != nullptr)
        body->frictionCoeffK = 0.01f;
    PlayAnimation("Idle");
    if (PlayerProfile* record = GetPlayerProfile(PlayerIndex()))
        record->RegisterPlayer(this);
    if (GameObject* iconObject = owner->transform.GetChildByName("Icon"))
        icon = iconObject->GetBehaviour<Icon>();
    EnableControls(false);
}

void ActionPlayable::Start() { HideIcon(); }

void ActionPlayable::Update()
{
    // A step may replace stateStep while it runs: SquatStep installs JumpStep, which first runs on
    // the next Update.
    if (stateStep != nullptr)
        (this->*stateStep)();
}

void ActionPlayable::LateUpdate()
{
    if (!movedThisFrame && !busy && body != nullptr)
    {
        // The brake is a factor per call. With the default 0.85, a speed of 4 falls to 3.4, then
        // 2.89; below StopSpeed it becomes exactly 0 instead of shrinking for ever. Vertical speed
        // is left alone, so braking does not disturb a fall.
        const float vx = body->Velocity.x;
        body->Velocity = {std::fabs(vx) < StopSpeed ? 0.0f : vx * Brake_Modifier, body->Velocity.y};
    }
    // Cleared after the brake test, so a Move holds the brake off for one LateUpdate only and a
    // held direction has to call Move again each frame.
    movedThisFrame = false;
    UpdateAnimation();
}

// ---- Contacts ----

void ActionPlayable::OnCollisionEnter(Collider2D* other)
{
    Playable::OnCollisionEnter(other);
    if (other == nullptr || other->owner == nullptr)
        return;
    // The stairs at hand are known whatever this playable is doing, so it
    // can take stairs it landed on from a squat-jump.
    if (Portal* portal = other->owner->GetBehaviour<Portal>())
        touchedPortal = portal;
    if (busy)
    {
        // Only a busy character knocks others out, and the return below also keeps the inspect
        // icon from showing in mid-jump.
        ActionPlayable* victim = ActionPlayableOf(other);
        if (victim != nullptr && victim != this && victim->IsPonta && !victim->hidden)
            victim->KnockOut();
        return;
    }
    if (const Interactable* interactable = other->owner->GetBehaviour<Interactable>())
        if (interactable->kind == Interactable::Use || (interactable->kind == Interactable::HidingPlace && IsPonta))
            ShowIcon(InspectIconPath, 0.0f);
}

void ActionPlayable::OnCollisionExit(Collider2D* other)
{
    Playable::OnCollisionExit(other);
    if (other == nullptr || other->owner == nullptr)
        return;
    // Only leaving the remembered portal clears it. If a second portal was touched meanwhile,
    // leaving the first keeps the second at hand.
    if (touchedPortal != nullptr && other->owner->GetBehaviour<Portal>() == touchedPortal)
        touchedPortal = nullptr;
    // With overlapping interactables the icon stays until touchedInteractables is empty.
    if (other->owner->GetBehaviour<Interactable>() != nullptr && touchedInteractables.empty())
        HideIcon();
}

void ActionPlayable::Forget(const Interactable* interactable)
{
    Playable::Forget(interactable);
    // touchedPortal is a second pointer to the same object, beside the base class's records; left
    // set, StairsUp or StairsDown would still follow it after the interactable was forgotten.
    if (touchedPortal != nullptr && static_cast<const Interactable*>(touchedPortal) == interactable)
        touchedPortal = nullptr;
}

// ---- Stored form and panel ----

void ActionPlayable::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    Playable::Serialize(document, parent);
    WriteStoredFields(tunables, *this, document, parent);
}

void ActionPlayable::Deserialize(tinyxml2::XMLElement* element)
{
    Playable::Deserialize(element);
    ReadStoredFields(tunables, *this, element);
}

void ActionPlayable::Inspect()
{
    Playable::Inspect();
    InspectStoredFields(tunables, *this);
}

void ActionPlayable::RemoveFromOwner() { RemoveExactBehaviour<ActionPlayable>(owner); }

// ---- Controls ----

void ActionPlayable::EnableControls(bool queued)
{
    // The choice is made at each binding, so a change of IsPonta takes effect only when the
    // controls are next enabled.
    void (ActionPlayable::*leftAction)() = IsPonta ? &ActionPlayable::Hide : &ActionPlayable::SquatJump;
    SetControls({Bind(InputAction::Up, &ActionPlayable::StairsUp, this),
                 Bind(InputAction::Down, &ActionPlayable::StairsDown, this),
                 Bind(InputAction::Left, &ActionPlayable::MoveLeft, this),
                 Bind(InputAction::Right, &ActionPlayable::MoveRight, this),
                 Bind(InputAction::ActionDown, &ActionPlayable::Interact, this),
                 Bind<Playable>(InputAction::ActionRight, &Playable::DropItem, this),
                 Bind(InputAction::ActionLeft, leftAction, this)},
                queued);
}

void ActionPlayable::MoveLeft() { Move(-1.0f); }

void ActionPlayable::MoveRight() { Move(1.0f); }

// direction -1 is left, 1 right. A push against the motion is twice the
// starting push, so turning back feels as quick as setting off.
void ActionPlayable::Move(float direction)
{
    // Set even without a body or sprite, because SquatStep reads it to choose the side of the
    // leap.
    facingRight = direction > 0.0f;
    if (body != nullptr)
    {
        // With the defaults, pushing right at velocity -2 gives along = -2 and a push of 20 * 1.5
        // * 2 = 60. At 0.2, under the 0.5 threshold, it is 30, and at 2 it is 20. From 4 upwards
        // no force is added and the speed is set to 4.
        const float along = body->Velocity.x * direction; // speed in the pushed direction
        if (along >= Max_Hori_Velo)
            body->Velocity = {direction * Max_Hori_Velo, body->Velocity.y};
        else
        {
            float push = Base_Hori_Spd;
            if (along < 0.0f)
                push = Base_Hori_Spd * Turn_Modifier * 2.0f;
            else if (along < LowerThreshold)
                push = Base_Hori_Spd * Turn_Modifier;
            body->AddForce({direction * push, 0.0f}, PushSeconds);
        }
    }
    if (sprite != nullptr)
    {
        sprite->sprite.facingRight = facingRight;
        sprite->sprite.UpdateUVOffset();
    }
    movedThisFrame = true;
}

void ActionPlayable::StairsUp()
{
    if (inputHandler == nullptr || !inputHandler->IsActionTriggered(InputAction::Up) || touchedPortal == nullptr)
        return;
    // The portal at hand need not be stairs; without a Stairs behaviour on its owner the press
    // does nothing.
    if (Stairs* stairs = touchedPortal->owner->GetBehaviour<Stairs>())
        stairs->GoUp(this);
}

void ActionPlayable::StairsDown()
{
    if (inputHandler == nullptr || !inputHandler->IsActionTriggered(InputAction::Down) || touchedPortal == nullptr)
        return;
    if (Stairs* stairs = touchedPortal->owner->GetBehaviour<Stairs>())
        stairs->GoDown(this);
}

void ActionPlayable::Interact()
{
    // A use may make others forget an interactable: walk a copy and skip
    // what has left the live list meanwhile.
    const std::vector<Interactable*> touched = touchedInteractables;
    for (auto it = touched.rbegin(); it != touched.rend(); ++it)
    {
        Interactable* interactable = *it;
        // The search compares addresses only, so a pointer that has left the live list is skipped
        // before anything reads through it.
        if (std::find(touchedInteractables.begin(), touchedInteractables.end(), interactable) ==
            touchedInteractables.end())
            continue;
        if (interactable->kind != Interactable::Use)
            continue;
        if (interactable->Interact(this))
        {
            HideIcon();
            return;
        }
    }
}

void ActionPlayable::Hide()
{
    // Knocked out or mid squat-jump, the character stays where it is seen.
    if (ControlsRemoved() || busy || IsKnockedOut())
        return;
    const auto place = std::find_if(touchedInteractables.begin(), touchedInteractables.end(),
                                    [](const Interactable* i) { return i->kind == Interactable::HidingPlace; });
    if (place == touchedInteractables.end())
        return;
    DropItem();
    if (SpriteRenderer* first = owner->GetComponent<SpriteRenderer>())
    {
        // Red, green and blue go to full and alpha to one half; LeaveHiding sets all four back to
        // 1.
        std::fill(first->sprite.colour, first->sprite.colour + 3, 1.0f);
        first->sprite.colour[3] = 0.5f;
    }
    // While this is set, OnCollisionEnter of a squat-jumping player passes this character over.
    hidden = true;
    SetControls({Bind(InputAction::ActionLeft, &ActionPlayable::LeaveHiding, this)}, true);
}

void ActionPlayable::LeaveHiding()
{
    // Collider and body are put in their normal state whatever they were before. Clearing hidden
    // makes the character open to knock-outs again.
    if (collider != nullptr)
        collider->active = true;
    if (body != nullptr)
        body->Type = RigidBody2D::DYNAMIC;
    if (sprite != nullptr)
        std::fill(sprite->sprite.colour, sprite->sprite.colour + 4, 1.0f);
    hidden = false;
    EnableControls(true);
}

void ActionPlayable::SquatJump()
{
    // The leap starts from a standstill, so its reach does not depend on the running speed before
    // it.
    if (body != nullptr)
        body->Velocity = {0.0f, 0.0f};
    stateStep = &ActionPlayable::SquatStep;
    // busy keeps LateUpdate from braking the leap and UpdateAnimation from replacing "Squat" and
    // "Jump".
    busy = true;
    stateTimer = JumpAncpDuration;
    RemoveControls();
    PlayAnimation("Squat");
    currentAnimation = NoChoice;
}

// ---- Timed steps ----

void ActionPlayable::SquatStep()
{
    stateTimer -= Time::scaledFrameTime;
    // A zero anticipation time squats fully for its one frame.
    const float left = JumpAncpDuration > 0.0f ? stateTimer / JumpAncpDuration : 0.0f;
    owner->transform.SetWorldScale({1.0f, 0.8f + 0.2f * left});
    if (stateTimer > 0.0f)
        return;
    if (body != nullptr)
        body->AddForce({facingRight ? JumpXForce : -JumpXForce, JumpYForce}, PushSeconds);
    stateStep = &ActionPlayable::JumpStep;
    owner->transform.SetWorldScale({1.0f, 1.0f});
    PlayAnimation("Jump");
    // The jump ends by this timer and not by landing, so the controls can return while the
    // character is still in the air.
    stateTimer = JumpDuration;
}

void ActionPlayable::JumpStep()
{
    stateTimer -= Time::scaledFrameTime;
    if (stateTimer > 0.0f)
        return;
    EnableControls(true);
    stateStep = nullptr;
    busy = false;
    PlayAnimation("Idle");
    // Recorded along with the played clip, so UpdateAnimation does not start "Idle" a second time
    // but still switches if the body is moving fast enough.
    currentAnimation = Idle;
}

// Called from the other player's collision callback. A second hit during a knock-out sets the
// timer back to the full KODuration.
void ActionPlayable::KnockOut()
{
    RemoveControls();
    // A knock-out ends a squat-jump under way: the knock-out's end gives the
    // controls back, so nothing may be left waiting on the jump's.
    if (busy)
    {
        // SquatStep will not run again to restore the height, so a half-finished squat is undone
        // here. With busy cleared, LateUpdate also brakes whatever speed is left.
        busy = false;
        owner->transform.SetWorldScale({1.0f, 1.0f});
    }
    stateStep = &ActionPlayable::KnockedOutStep;
    stateTimer = KODuration;
    ShowIcon(AlertIconPath, KODuration);
    PlayAnimation("Dizzy");
    currentAnimation = NoChoice;
    SetDrawLayer(-1);
    DropItem();
}

void ActionPlayable::KnockedOutStep()
{
    stateTimer -= Time::scaledFrameTime;
    if (stateTimer > 0.0f)
        return;
    EnableControls(true);
    // Makes IsKnockedOut false. As currentAnimation still holds NoChoice, the next UpdateAnimation
    // replaces "Dizzy" even if the character stands still.
    stateStep = nullptr;
    SetDrawLayer(5);
    HideIcon();
}

// ---- Looks ----

void ActionPlayable::UpdateAnimation()
{
    // "Dizzy" stays for the whole knock-out, whatever the speed.
    if (busy || IsKnockedOut() || body == nullptr)
        return;
    const float speed = std::fabs(body->Velocity.x);
    // Both limits belong to Walk: speeds of exactly 1 and 3 walk, 0.9 idles and 3.4 runs.
    chosenAnimation = speed < 1.0f ? Idle : (speed > 3.0f ? Run : Walk);
    // Playing only on a change keeps a running clip from being started over every frame.
    if (chosenAnimation == currentAnimation)
        return;
    PlayAnimation(animationNames[chosenAnimation]);
    currentAnimation = chosenAnimation;
}

void ActionPlayable::HideIcon()
{
    if (icon != nullptr)
        icon->Hide();
}

void ActionPlayable::ShowIcon(const char* path, float seconds)
{
    if (icon != nullptr)
        icon->Show(path, seconds);
}

void ActionPlayable::PlayAnimation(const char* name)
{
    if (sprite != nullptr)
        sprite->PlayAnimation(name);
}

void ActionPlayable::SetDrawLayer(int layer)
{
    if (sprite == nullptr)
        return;
    // The layer is set before the sort, so that the draw list is ordered with the new value.
    sprite->SetLayer(layer);
    sprite->sprite.SortDrawList();
}
