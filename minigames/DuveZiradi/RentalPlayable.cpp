/*
 * Drives a player with momentum, stairs, luggage and a timed tackle. Bound actions push the body
 * and set directionFired; LateUpdate brakes when none did and picks the look from the speed that
 * remains. Tackling and being tackled queue steps on actionSequence, which Update advances: each
 * step sets controls, animation and, where needed, state, and Recover returns the player to
 * normal. Footstep sounds wait on a sequence of their own, so a change of look can cancel them
 * without touching an action.
 */
#include "minigames/DuveZiradi/RentalPlayable.h"

#include "audio/AudioEmitter.h"
#include "gameplay/ExactRemoval.h"
#include "gameplay/Footsteps.h"
#include "gameplay/Icon.h"
#include "gameplay/InputHandler.h"
#include "gameplay/Interactable.h"
#include "gameplay/PlayerProfile.h"
#include "gameplay/Stairs.h"
#include "gameplay/WalkPuffRB2D.h"
#include "graphics/SpriteRenderer.h"
#include "minigames/DuveZiradi/RentalLuggage.h"
#include "minigames/DuveZiradi/RentalTutorial.h"
#include "minigames/DuveZiradi/RoomRental.h"
#include "physics/Collider2D.h"
#include "physics/RigidBody2D.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/StoredFields.h"

#include <algorithm>
#include <cmath>

namespace
{
const BehaviourRegistration<RentalPlayable> registration("RentalPlayable");

const StoredField<RentalPlayable> tunables[] = {
    {"MaxHoriSpd", "Max Hori Spd", &RentalPlayable::MaxHoriSpd},
    {"BaseHoriSpd", "Base Hori Spd", &RentalPlayable::BaseHoriSpd},
    {"TurnModifier", "Turn Modifier", &RentalPlayable::TurnModifier},
    {"BrakeModifier", "Brake Modifier", &RentalPlayable::BrakeModifier},
    {"LowerThreshold", "Lower Threshold", &RentalPlayable::LowerThreshold},
    {"JumpXForce", "Jump X Force", &RentalPlayable::JumpXForce},
    {"JumpYForce", "Jump Y Force", &RentalPlayable::JumpYForce},
    {"JumpAnticipation", "Jump Anticipation", &RentalPlayable::JumpAnticipation},
};

// Indexed by Look, so the order must follow that enum.
const char* const lookNames[] = {"Idle", "Walk", "Run"};

template <typename T>
T* BehaviourOf(Collider2D* collider)
{
    if (collider == nullptr || collider->owner == nullptr)
        return nullptr;
    return collider->owner->GetBehaviour<T>();
}
} // namespace

RentalPlayable::RentalPlayable(GameObject* owner)
    : Playable(owner, "RentalPlayable"), actionSequence(this), footstepSequence(this)
{
}

// ---- Lifecycle ----

void RentalPlayable::Awake()
{
    inputHandler = owner->GetBehaviour<InputHandler>();
    body = owner->GetComponent<RigidBody2D>();
    sprite = owner->GetComponent<SpriteRenderer>();
    if (GameObject* steps = owner->transform.GetChildByName("Footsteps"))
        footsteps = steps->GetBehaviour<Footsteps>();
    if (Collider2D* collider = owner->GetComponent<Collider2D>())
        collider->SetLayer("Player");
    if (body != nullptr)
        body->frictionCoeffK = 0.01f;
    PlayAnimation("Idle");
    if (PlayerProfile* record = GetPlayerProfile(PlayerIndex()))
        record->RegisterPlayer(this);
    EnableControls(false);
    if (GameObject* iconObject = owner->transform.GetChildByName("Icon"))
        icon = iconObject->GetBehaviour<Icon>();
    walkPuffs = owner->GetBehaviour<WalkPuffRB2D>();
}

void RentalPlayable::Update()
{
    // Actions go first: a Squat or Dizzy starting now clears the pending footsteps before they can
    // advance in the same frame.
    actionSequence.Update();
    footstepSequence.Update();
}

void RentalPlayable::LateUpdate()
{
    // A leap keeps its speed because braking is skipped here. The flag is still cleared, so an old
    // push cannot hold off the first brake after recovery.
    if (state != FreeState)
    {
        directionFired = false;
        return;
    }
    if (!directionFired && body != nullptr)
    {
        const float vx = body->Velocity.x;
        // With a BrakeModifier of 0.5, speed 4 becomes 2, then 1. Scaling alone would only creep
        // towards zero, so speeds below StopSpeed become exactly zero. The vertical speed is kept.
        body->Velocity = {std::fabs(vx) < StopSpeed ? 0.0f : vx * BrakeModifier, body->Velocity.y};
    }
    directionFired = false;
    if (lookFollowsSpeed)
        UpdateMoveLook();
}

// ---- Contacts ----

void RentalPlayable::OnCollisionEnter(Collider2D* other)
{
    Playable::OnCollisionEnter(other);
    if (other == nullptr || other->owner == nullptr)
        return;
    // The state is set by Jump, not by Squat, so a contact that begins during the squat tackles
    // nobody. A dizzy victim is passed over, without sound or a longer stun.
    if (state == TacklingState)
    {
        RentalPlayable* victim = BehaviourOf<RentalPlayable>(other);
        if (victim != nullptr && victim != this && victim->state != DizzyState)
        {
            if (AudioEmitter* audio = owner->GetComponent<AudioEmitter>())
                audio->PlayAudioClip("SFX_Boing.wav");
            victim->GetTackled();
        }
    }
    if (const Interactable* interactable = BehaviourOf<Interactable>(other))
        if (interactable->kind == Interactable::Use && icon != nullptr)
            icon->Show(InspectIconPath, 0.0f);
    if (Stairs* stairs = BehaviourOf<Stairs>(other))
        stairsAtHand = stairs;
}

void RentalPlayable::OnCollisionExit(Collider2D* other)
{
    Playable::OnCollisionExit(other);
    if (other == nullptr || other->owner == nullptr)
        return;
    // Compared by identity: leaving one staircase after entering another must not lose the newer
    // one.
    if (stairsAtHand != nullptr && BehaviourOf<Stairs>(other) == stairsAtHand)
        stairsAtHand = nullptr;
    // The icon stays while something else is still touched.
    if (BehaviourOf<Interactable>(other) != nullptr && touchedInteractables.empty())
        HideIcon();
}

void RentalPlayable::Forget(const Interactable* interactable)
{
    Playable::Forget(interactable);
    // The pointers are only compared, and cleared without a Drop, so nothing is called on the
    // forgotten object.
    if (static_cast<const Interactable*>(stairsAtHand) == interactable)
        stairsAtHand = nullptr;
    if (static_cast<const Interactable*>(carriedLuggage) == interactable)
        carriedLuggage = nullptr;
}

// ---- Stored form and panel ----

void RentalPlayable::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    Playable::Serialize(document, parent);
    WriteStoredFields(tunables, *this, document, parent);
}

void RentalPlayable::Deserialize(tinyxml2::XMLElement* element)
{
    Playable::Deserialize(element);
    // The tunables are static: reading one player's values sets them for all players, and the last
    // read wins.
    ReadStoredFields(tunables, *this, element);
}

void RentalPlayable::Inspect()
{
    Playable::Inspect();
    InspectStoredFields(tunables, *this);
}

void RentalPlayable::RemoveFromOwner() { RemoveExactBehaviour<RentalPlayable>(owner); }

// ---- Controls ----

void RentalPlayable::EnableControls(bool queued)
{
    SetControls({Bind(InputAction::Up, &RentalPlayable::UseStairsUp, this),
                 Bind(InputAction::Down, &RentalPlayable::UseStairsDown, this),
                 Bind(InputAction::Left, &RentalPlayable::MoveLeft, this),
                 Bind(InputAction::Right, &RentalPlayable::MoveRight, this),
                 Bind(InputAction::ActionDown, &RentalPlayable::Interact, this),
                 Bind(InputAction::ActionRight, &RentalPlayable::Tackle, this)},
                queued);
}

void RentalPlayable::MoveLeft() { Move(-1); }

void RentalPlayable::MoveRight() { Move(1); }

// A push against the motion is twice the slow push, so turning back is as
// quick as setting off.
void RentalPlayable::Move(int direction)
{
    directionFired = true;
    if (body != nullptr)
    {
        // Negative when pushing against the motion: moving at 3 to the right and pushing left
        // gives -3.
        const float along = body->Velocity.x * static_cast<float>(direction); // speed the way it pushes
        // Speed at or over the limit is set to the limit exactly, which also trims a faster run;
        // below it the push accelerates.
        if (along >= MaxHoriSpd)
            body->Velocity = {static_cast<float>(direction) * MaxHoriSpd, body->Velocity.y};
        else
        {
            // With TurnModifier 1.5, a push against the motion gets 3, one below LowerThreshold
            // 1.5, and a faster run 1.
            float k = 1.0f;
            if (along < 0.0f)
                k = 2.0f * TurnModifier;
            else if (along < LowerThreshold)
                k = TurnModifier;
            body->AddForce({static_cast<float>(direction) * BaseHoriSpd * k, 0.0f}, PushSeconds);
        }
    }
    // Kept after the push ends, because Jump leaps this way.
    facing = direction;
    if (sprite != nullptr)
    {
        sprite->sprite.facingRight = direction > 0;
        sprite->sprite.UpdateUVOffset();
    }
}

void RentalPlayable::UseStairsUp() { UseStairs(InputAction::Up, true); }

void RentalPlayable::UseStairsDown() { UseStairs(InputAction::Down, false); }

void RentalPlayable::UseStairs(int action, bool up)
{
    // Set before the early return, so Up or Down also holds off braking for this frame, even with
    // no stairs at hand.
    directionFired = true;
    if (inputHandler == nullptr || !inputHandler->IsActionTriggered(action) || stairsAtHand == nullptr)
        return;
    const Vector2 before = owner->transform.GetWorldPosition();
    if (up)
        stairsAtHand->GoUp(this);
    else
        stairsAtHand->GoDown(this);
    const Vector2 after = owner->transform.GetWorldPosition();
    // The drop applies only if the stairs really moved the player; otherwise each press that leads
    // nowhere would lower it by StairsDrop.
    if (after.x != before.x || after.y != before.y)
        owner->transform.SetWorldPosition({after.x, after.y - StairsDrop});
}

void RentalPlayable::Interact()
{
    // A use may make others forget an interactable: walk a copy and skip
    // what has left the live list meanwhile.
    const std::vector<Interactable*> touched = touchedInteractables;
    for (auto it = touched.rbegin(); it != touched.rend(); ++it)
    {
        Interactable* interactable = *it;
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
    // Carried luggage may itself be among the touched, but it refuses while taken. With nothing
    // else to use, the press ends here and puts it down.
    DropLuggage();
}

void RentalPlayable::Tackle()
{
    // Each step runs its method, then holds for its seconds: with JumpAnticipation 0.2, Jump comes
    // at 0.2 and Recover at 0.7.
    actionSequence.AddStep(&RentalPlayable::Squat, JumpAnticipation);
    actionSequence.AddStep(&RentalPlayable::Jump, JumpTime);
    actionSequence.AddStep(&RentalPlayable::Recover, 0.0f);
}

// ---- Luggage ----

void RentalPlayable::CarryLuggage(RentalLuggage* luggage)
{
    // Keeps at most one piece in hand. A null argument therefore amounts to a plain drop.
    DropLuggage();
    carriedLuggage = luggage;
    if (luggage == nullptr)
        return;
    // Moved onto the player before it becomes a child, so it is attached there and not where it
    // lay.
    luggage->owner->transform.SetWorldPosition(owner->transform.GetWorldPosition());
    owner->transform.AddChild(luggage->owner);
}

RentalLuggage* RentalPlayable::DropLuggage()
{
    RentalLuggage* dropped = carriedLuggage;
    if (dropped == nullptr)
        return nullptr;
    // Cleared before Drop, so anything that Drop sets off already finds the hands empty.
    carriedLuggage = nullptr;
    dropped->Drop();
    return dropped;
}

void RentalPlayable::GetTackled()
{
    if (state == DizzyState)
        return;
    // Cancels the victim's own tackle, whose pending Jump or Recover would otherwise cut the
    // dizziness short.
    actionSequence.Clear();
    actionSequence.AddStep(&RentalPlayable::Dizzy, RoomRental::StunTime);
    actionSequence.AddStep(&RentalPlayable::Recover, 0.0f);
    // Told before the drop below, so the tutorial can still see what the player carried.
    if (RentalTutorial* tutorial = RentalTutorial::current)
        tutorial->OnPlayerTackled(this);
    DropLuggage();
}

// ---- Steps ----

void RentalPlayable::Squat()
{
    // The state is still free during a squat, so LateUpdate keeps running. Without this, a runner
    // stopped here would switch to the Idle look over the squat animation.
    lookFollowsSpeed = false;
    if (body != nullptr)
        body->Velocity = {0.0f, 0.0f};
    RemoveControls();
    PlayAnimation("Squat");
    if (walkPuffs != nullptr)
    {
        walkPuffs->state = WalkPuffRB2D::None;
        walkPuffs->ApplyState();
        walkPuffs->SetActive(false);
    }
    StopFootsteps();
}

void RentalPlayable::Jump()
{
    state = TacklingState;
    // Both tunables serve as a velocity and replace the current one: facing left with 5 and 3
    // gives {-5, 3}.
    if (body != nullptr)
        body->Velocity = {static_cast<float>(facing) * JumpXForce, JumpYForce};
    PlayAnimation("Jump");
}

void RentalPlayable::Recover()
{
    // Ends both a tackle and a stun, so it undoes what either may have left, including a squat cut
    // short by a hit.
    lookFollowsSpeed = true;
    EnableControls(true);
    state = FreeState;
    PlayAnimation("Idle");
    // The look starts afresh, so a walk after the recovery shows and sounds again.
    moveLook = IdleLook;
    if (walkPuffs != nullptr)
        walkPuffs->SetActive(true);
}

void RentalPlayable::Dizzy()
{
    RemoveControls();
    // This state alone makes LateUpdate return early, so the look cannot replace the Dizzy
    // animation.
    state = DizzyState;
    if (body != nullptr)
        body->Velocity = {0.0f, 0.0f};
    PlayAnimation("Dizzy");
    // Nobody walks while dizzy: the steps fall silent with the look.
    StopFootsteps();
}

void RentalPlayable::PlayFootsteps()
{
    if (footsteps == nullptr)
        return;
    footsteps->wantsPlaying = true;
    // The clip is chosen when the delay is over, from the look held then.
    footsteps->Play(moveLook == RunLook ? "SFX_Footsteps_Run.wav" : "SFX_Footsteps_Walk.wav");
}

// ---- Looks ----

int RentalPlayable::LookFor(float speed)
{
    // Both limits belong to the walk: exactly 1 and exactly 3 give WalkLook. Callers pass a
    // magnitude, as a negative speed would count as idle.
    if (speed < 1.0f)
        return IdleLook;
    return speed > 3.0f ? RunLook : WalkLook;
}

void RentalPlayable::UpdateMoveLook()
{
    if (body == nullptr)
        return;
    const int look = LookFor(std::fabs(body->Velocity.x));
    // An unchanged look must return here, or each frame would restart the animation and the
    // footstep delay, and no step would be heard.
    if (look == moveLook)
        return;
    StopFootsteps();
    moveLook = look;
    PlayAnimation(lookNames[look]);
    if (look != IdleLook)
    {
        // An empty step that only waits. A look that changes within FootstepDelay stays silent,
        // because the next change clears the queue.
        footstepSequence.AddStep(&RentalPlayable::Nothing, FootstepDelay);
        footstepSequence.AddStep(&RentalPlayable::PlayFootsteps, 0.0f);
    }
}

void RentalPlayable::PlayAnimation(const char* name)
{
    if (sprite != nullptr)
        sprite->PlayAnimation(name);
}

void RentalPlayable::HideIcon()
{
    if (icon != nullptr)
        icon->Hide();
}

void RentalPlayable::StopFootsteps()
{
    if (footsteps != nullptr)
        footsteps->Stop();
    // Without this, a PlayFootsteps still waiting would start the sound again after the stop.
    footstepSequence.Clear();
}
