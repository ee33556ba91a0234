/*
 * Plays both sides of the towel game, with IsPonta choosing the role. Input callbacks walk, climb
 * and start moves, contacts keep track of the room, stairs, towels and walls being touched, and
 * Update turns the resulting state into timers, movement and animation. Towels pass as pointers
 * between a room's stack, touchedTowels and carriedTowels, and the game's controller is told when
 * they enter or leave the hotel floor. A tackle is handled by the Janitor's object, which changes
 * Ponta's directly. Virtual hooks such as Allows, Counted and Tuning let a derived player limit,
 * report or retune the moves.
 */
#include "minigames/ZuvuzEruv/TowelTime_PlayerLogic.h"

#include "audio/AudioEmitter.h"
#include "engine/TimeSystem.h"
#include "gameplay/ExactRemoval.h"
#include "gameplay/Footsteps.h"
#include "gameplay/InputHandler.h"
#include "gameplay/PlayerProfile.h"
#include "gameplay/RatingBar.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "minigames/ZuvuzEruv/TowelTime_GameLogic.h"
#include "minigames/ZuvuzEruv/TowelTime_JanitorRoomLogic.h"
#include "minigames/ZuvuzEruv/TowelTime_Stairs.h"
#include "minigames/ZuvuzEruv/TowelTime_Towel.h"
#include "physics/Collider2D.h"
#include "physics/RigidBody2D.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"
#include "scene/StoredFields.h"

#include <imgui.h>

#include <algorithm>
#include <cstddef>

namespace
{
const BehaviourRegistration<TowelTime_PlayerLogic> registration("TowelTime_PlayerLogic");

// The entries reached through tunables point at one shared object, so the player read last sets
// them for both. IsPonta belongs to each player.
const StoredField<TowelTime_PlayerLogic> storedFields[] = {
    {"IsPonta", "Is Ponta", &TowelTime_PlayerLogic::IsPonta},
    {"PontaSpeed", "Ponta Speed", &TowelTime_PlayerLogic::tunables.PontaSpeed},
    {"pontaJumpForce", "Ponta Jump Force", &TowelTime_PlayerLogic::tunables.pontaJumpForce},
    {"pontaInvulnerableTime", "Ponta Invulnerability", &TowelTime_PlayerLogic::tunables.pontaInvulnerableTime},
    {"JanitorMinSpeed", "Janitor MinSpeed", &TowelTime_PlayerLogic::tunables.JanitorMinSpeed},
    {"JanitorMaxSpeed", "Janitor MaxSpeed", &TowelTime_PlayerLogic::tunables.JanitorMaxSpeed},
    {"JanitorMaxChargeSpeed", "Janitor MaxChargeSpeed", &TowelTime_PlayerLogic::tunables.JanitorMaxChargeSpeed},
    {"JanitorTimeToReachMax", "Janitor TimeToReachMax", &TowelTime_PlayerLogic::tunables.JanitorTimeToReachMax},
    {"TowelCapacity", "Towel Capacity  ", &TowelTime_PlayerLogic::TowelCapacity},
};

GameObject* OwnerOf(Collider2D* collider) { return collider != nullptr ? collider->owner : nullptr; }

// With no towel or no place this does nothing, so a level without a parking spot leaves towels
// where they are.
void MoveToWorld(TowelTime_Towel* towel, const GameObject* place)
{
    if (towel != nullptr && place != nullptr)
        towel->owner->transform.SetWorldPosition(place->transform.GetWorldPosition());
}

// The animations that get a footstep sound in PlayAnimation.
bool IsRunningAnimation(const std::string& name)
{
    return name == "Run" || name == "Run2" || name == "Dash" || name == "Tired";
}
} // namespace

TowelTime_PlayerLogic::TowelTime_PlayerLogic(GameObject* owner)
    : TowelTime_PlayerLogic(owner, "TowelTime_PlayerLogic")
{
}

// Lets a derived player register under its own behaviour name while sharing the set-up.
TowelTime_PlayerLogic::TowelTime_PlayerLogic(GameObject* owner, const char* behaviourName)
    : ScriptableBehaviour(owner, behaviourName), steps(this)
{
}

// ---- Lifecycle ----

void TowelTime_PlayerLogic::Awake()
{
    if (Collider2D* collider = owner->GetComponent<Collider2D>())
        collider->SetLayer("ForeGround");
    sprite = owner->GetComponent<SpriteRenderer>();
    body = owner->GetComponent<RigidBody2D>();
    emitter = owner->AddComponent<AudioEmitter>();
    dustParticle = owner->GetComponent<ParticleEmitter>();
    owner->tag = "PLAYER";
    // Starts at the top speed, for empty hands; collecting towels lowers it and storing them
    // raises it again. Tuning is virtual, so it is read here and not in the constructor, where a
    // derived override would not be reached.
    currentSpeed = Tuning().JanitorMaxSpeed;
    speedStep = SpeedStep();
    // A dash started before any walking goes left.
    facing = -1;
    isDashing = false;
    state = Normal;
    actionTimer = 0.0f;
    canMoveLeft = canMoveRight = true;
    upThisFrame = upLastFrame = downThisFrame = downLastFrame = false;
    movedThisFrame = movedLastFrame = false;
    footsteps = nullptr;
}

void TowelTime_PlayerLogic::Start()
{
    BindActions(true, true);
    // The spot where carried towels are parked, one for each role.
    TakeLevelParts(IsPonta ? "p1TowelSpawn" : "p2TowelSpawn");
    if (ObjectManager* objects = ObjectManager::Get())
    {
        const std::vector<TowelTime_GameLogic*> games = objects->FindObjectsOfType<TowelTime_GameLogic>();
        gameLogic = games.empty() ? nullptr : games.front();
    }
    FindChildren();
}

void TowelTime_PlayerLogic::BindActions(bool withStairs, bool emptyFirst)
{
    inputHandler = owner->GetBehaviour<InputHandler>();
    InputHandler* input = inputHandler;
    if (input == nullptr)
        return;
    // The loop relies on the action values from ActionUp to ActionRight being consecutive.
    // Emptying them first keeps earlier bindings from firing beside the new ones.
    if (emptyFirst)
        for (int action = InputAction::ActionUp; action <= InputAction::ActionRight; ++action)
            input->actionCallbacks[static_cast<std::size_t>(action)].clear();
    // Ponta plays with profile 0 and the Janitor with 1. Without a profile the handler keeps the
    // one it has.
    if (PlayerProfile* record = GetPlayerProfile(IsPonta ? 0 : 1))
        input->inputProfile = record->GetInputProfile();
    input->AddCallback(InputAction::Left, &TowelTime_PlayerLogic::MoveLeft, this);
    input->AddCallback(InputAction::Right, &TowelTime_PlayerLogic::MoveRight, this);
    if (withStairs)
    {
        input->AddCallback(InputAction::Up, &TowelTime_PlayerLogic::ClimbStairsUp, this);
        input->AddCallback(InputAction::Down, &TowelTime_PlayerLogic::ClimbStairsDown, this);
    }
    // The same two buttons serve both roles: ActionDown takes or stores towels, ActionRight throws
    // or dashes.
    if (IsPonta)
    {
        input->AddCallback(InputAction::ActionDown, &TowelTime_PlayerLogic::TakeTowelFromRoom, this);
        input->AddCallback(InputAction::ActionRight, &TowelTime_PlayerLogic::ThrowTowel, this);
    }
    else
    {
        input->AddCallback(InputAction::ActionDown, &TowelTime_PlayerLogic::PlaceTowelsInRoom, this);
        input->AddCallback(InputAction::ActionRight, &TowelTime_PlayerLogic::StartDash, this);
    }
}

void TowelTime_PlayerLogic::TakeLevelParts(const char* spotName)
{
    ObjectManager* objects = ObjectManager::Get();
    if (objects == nullptr)
        return;
    towelSpawn = objects->FindObject(spotName);
    if (GameObject* burst = objects->FindObject("DeathParticle"))
        if ((deathParticle = burst->GetComponent<ParticleEmitter>()) != nullptr)
            deathParticle->Stop();
}

void TowelTime_PlayerLogic::FindChildren()
{
    // Each child is optional: a missing one leaves its pointer unset here, and the code that uses
    // it tests for null.
    if (GameObject* child = owner->transform.GetChildByName("Inventory"))
        inventoryText = child->GetComponent<TextRenderer>();
    if (GameObject* child = owner->transform.GetChildByName("Trolley"))
        if ((trolleySprite = child->GetComponent<SpriteRenderer>()) != nullptr)
            trolleySprite->PlayAnimation("SlowEmpty");
    if (GameObject* child = owner->transform.GetChildByName("Particle"))
        if ((dashParticle = child->GetComponent<ParticleEmitter>()) != nullptr)
            dashParticle->Stop();
    if (GameObject* child = owner->transform.GetChildByName("Footsteps"))
        footsteps = child->GetBehaviour<Footsteps>();
}

void TowelTime_PlayerLogic::Update()
{
    const float dt = Time::scaledFrameTime;
    // One timer serves two uses that never meet: the Janitor's dash and Ponta's untouchable time.
    // It runs down before UpdateDash reads it.
    if (actionTimer > 0.0f)
        actionTimer -= dt;
    steps.Update();
    if (isDashing)
        UpdateDash();

    // Shifts the flags that the input callbacks set since the last Update, then clears them for
    // the next round. Climb needs the old values to tell a new press from a held key.
    upLastFrame = upThisFrame;
    downLastFrame = downThisFrame;
    movedLastFrame = movedThisFrame;
    upThisFrame = downThisFrame = movedThisFrame = false;

    bool animate = true;
    if (state == KnockedBack)
    {
        animate = false;
        // The push never carries Ponta through the corridor's end.
        if (body != nullptr && Blocked(body->Velocity.x < 0.0f ? -1 : 1))
            body->Velocity.x = 0.0f;
        // Being knocked back has no timer: it lasts until the sprite has left the "KnockBack"
        // animation, and ends at once without a sprite.
        if (sprite == nullptr || sprite->GetCurrentAnimationName() != "KnockBack")
        {
            if (dustParticle != nullptr)
                dustParticle->SetDirection({0.0f, 0.0f});
            // Ponta can walk again from here but cannot be tackled until the timer set below runs
            // out.
            state = Untouchable;
            actionTimer = Tuning().pontaInvulnerableTime;
            SetAlpha(0.5f);
            if (body != nullptr)
            {
                // Force and velocity are both cleared, or the push would carry on after the
                // animation.
                body->SetForce({0.0f, 0.0f}, 0.0f);
                body->Velocity = {0.0f, 0.0f};
            }
            const Vector2 at = owner->transform.GetWorldPosition();
            // Height returns to where the tackle struck, while the distance pushed is kept: struck
            // at (2, -1) and now at (5, 0.3), Ponta ends at (5, -1).
            owner->transform.SetWorldPosition({at.x, knockedFrom.y});
        }
    }
    else if (state == Untouchable && actionTimer <= 0.0f)
    {
        // OnCollisionEnter accepts a tackle only in this state, so Ponta can be hit again from now
        // on.
        state = Normal;
        SetAlpha(1.0f);
    }

    if (animate)
    {
        // Read once, so that the Janitor and the trolley show the same load.
        const bool full = IsFull();
        // Tested before walking, because UpdateDash moves the player without setting
        // movedThisFrame.
        if (isDashing)
            PlayAnimation(false, false, "Dash");
        else if (movedLastFrame)
        {
            if (IsPonta)
                PlayAnimation(false, false, "Run");
            else
            {
                PlayAnimation(false, false, full ? "Tired" : "Run2");
                PlayAnimation(false, true, full ? "MediumFilled" : "MediumEmpty");
            }
        }
        else
        {
            if (dustParticle != nullptr)
                dustParticle->SetDirection({0.0f, 0.0f});
            if (IsPonta)
                PlayAnimation(false, false, "Idle");
            else
            {
                PlayAnimation(false, false, full ? "TiredIdle" : "Idle2");
                PlayAnimation(false, true, full ? "SlowFilled" : "SlowEmpty");
            }
        }
    }
    if (inventoryText != nullptr)
        inventoryText->SetText(InventoryText());
}

// ---- Walking and the stairs ----

void TowelTime_PlayerLogic::MoveLeft() { Walk(-1); }

void TowelTime_PlayerLogic::MoveRight() { Walk(1); }

void TowelTime_PlayerLogic::Walk(int direction)
{
    // While dashing, UpdateDash alone moves the player, and while knocked back the body does;
    // walking would add to either.
    if (Blocked(direction) || isDashing || state == KnockedBack)
        return;
    if (sprite != nullptr)
    {
        sprite->sprite.facingRight = direction > 0;
        sprite->sprite.UpdateUVOffset();
    }
    // Remembered after the key is released, since a dash and the push of a tackle both follow it.
    facing = direction;
    if (dustParticle != nullptr)
    {
        // The dust blows from behind the feet.
        dustParticle->emissionPosition_ = {-0.4f * static_cast<float>(direction), IsPonta ? -1.0f : -0.7f};
        dustParticle->SetDirection({-static_cast<float>(direction), 1.0f});
    }
    Transform& place = owner->transform;
    const Vector2 at = place.GetWorldPosition();
    // Going left at speed 4 for a frame of 0.02 s moves x by -0.08. Walking never changes the
    // height.
    place.SetWorldPosition({at.x + static_cast<float>(direction) * WalkSpeed() * Time::scaledFrameTime, at.y});
    movedThisFrame = true;
    // Keeps the emitter on the side walked towards: x is 0.9 going right and -0.9 going left.
    if (!IsPonta && MovesDashTrail() && dashParticle != nullptr)
        dashParticle->owner->transform.SetLocalPosition({0.9f * static_cast<float>(direction), -0.9f});
}

void TowelTime_PlayerLogic::ClimbStairsUp() { Climb(true); }

void TowelTime_PlayerLogic::ClimbStairsDown() { Climb(false); }

void TowelTime_PlayerLogic::Climb(bool up)
{
    bool& now = up ? upThisFrame : downThisFrame;
    const bool before = up ? upLastFrame : downLastFrame;
    // Set even when the climb is refused below, so a key already held on reaching the stairs does
    // nothing until it is released and pressed again.
    now = true;
    // Once a press: held, the key keeps firing.
    if (before || state == KnockedBack || currentStairs == nullptr)
        return;
    TowelTime_Stairs* from = currentStairs;
    // Changed only when the move succeeded. It names the stairs arrived at straight away, so the
    // exit contact from the old ones cannot clear it.
    if (up ? from->MoveToTop(owner) : from->MoveToBottom(owner))
        currentStairs = up ? from->topStairs : from->bottomStairs;
}

// ---- Ponta's towels ----

void TowelTime_PlayerLogic::TakeTowelFromRoom()
{
    // The order matters: the room is tested for null before its stack is read.
    if (!Allows(Move::Take) || currentRoom == nullptr || currentRoom->storedTowels.empty() || IsFull())
        return;
    TowelTime_Towel* towel = currentRoom->storedTowels.back();
    currentRoom->storedTowels.pop_back();
    carriedTowels.push_back(towel);
    towel->StopBody();
    // The towel remains a live object, parked at the spot until it is thrown. Taking it does not
    // change towelsOut; throwing does.
    MoveToWorld(towel, towelSpawn);
    if (emitter != nullptr)
        emitter->PlayAudioClip("SFX_Whoosh.wav");
    Counted(Move::Take);
}

void TowelTime_PlayerLogic::ThrowTowel()
{
    if (!Allows(Move::Throw) || carriedTowels.empty())
        return;
    // The page check and the report stay in this method, so towels dropped by KnockBack through
    // ThrowOne are neither refused nor counted as throws.
    ThrowOne();
    Counted(Move::Throw);
}

void TowelTime_PlayerLogic::ThrowOne()
{
    if (carriedTowels.empty())
        return;
    TowelTime_Towel* towel = carriedTowels.back();
    carriedTowels.pop_back();
    // Brought from the parking spot to Ponta before the toss, so that it flies from there.
    MoveToWorld(towel, owner);
    towel->Toss();
    if (gameLogic != nullptr)
    {
        ++gameLogic->towelsOut;
        if (gameLogic->ratingBar != nullptr)
            gameLogic->ratingBar->DecrementRating();
    }
    if (emitter != nullptr)
        emitter->PlayAudioClip("SFX_HumanEat.wav");
}

// ---- The Janitor's towels and dash ----

void TowelTime_PlayerLogic::PlaceTowelsInRoom()
{
    if (!Allows(Move::Store) || currentRoom == nullptr || carriedTowels.empty())
        return;
    // The index starts at 0 on each visit and stops at the first refusal. Carrying 4 into a room
    // with 3 of 5 places used stores two, at indexes 0 and 1, and keeps two.
    for (int i = 0; !carriedTowels.empty(); ++i)
    {
        if (!currentRoom->StoreTowel(carriedTowels.back(), i))
            break;
        // Removed only after the room has accepted it, so a refused towel is still carried.
        carriedTowels.pop_back();
        // Gives back what CollectTowel took; the two must use the same step for the speed to
        // return to its start.
        currentSpeed += speedStep;
        if (emitter != nullptr)
            emitter->PlayAudioClip("SFX_Tissue.wav");
        Counted(Move::Store);
    }
}

void TowelTime_PlayerLogic::CollectTowel()
{
    // At full capacity the towel stays on the floor and in touchedTowels until the contact ends.
    if (touchedTowels.empty() || IsFull())
        return;
    TowelTime_Towel* towel = touchedTowels.back();
    touchedTowels.pop_back();
    carriedTowels.push_back(towel);
    if (gameLogic != nullptr)
    {
        --gameLogic->towelsOut;
        // A star comes back only once the count is below Ponta's winning number. With
        // pontaWinTowel 5, going from 7 to 6 adds nothing, and going from 5 to 4 adds one.
        if (gameLogic->towelsOut < gameLogic->pontaWinTowel && gameLogic->ratingBar != nullptr)
            gameLogic->ratingBar->IncrementRating();
    }
    towel->StopBody();
    MoveToWorld(towel, towelSpawn);
    currentSpeed -= speedStep;
    if (emitter != nullptr)
        emitter->PlayAudioClip("SFX_ClothesBag.wav");
    Counted(Move::Collect);
}

void TowelTime_PlayerLogic::StartDash()
{
    // A full trolley or a wall ahead refuses the dash, the same conditions that end one in
    // UpdateDash.
    if (!Allows(Move::Dash) || Blocked(facing) || isDashing || IsFull())
        return;
    isDashing = true;
    // The dash builds up from the walking speed of this moment, which already reflects the load.
    dashStartSpeed = dashSpeed = currentSpeed;
    actionTimer = Tuning().JanitorTimeToReachMax;
    if (dashParticle != nullptr)
        dashParticle->Start();
}

void TowelTime_PlayerLogic::UpdateDash()
{
    const float length = Tuning().JanitorTimeToReachMax;
    // Collecting towels on the way can fill the trolley and end the dash here. The last test keeps
    // a zero or NaN length out of the division below.
    if (Blocked(facing) || actionTimer <= 0.0f || IsFull() || !(length > 0.0f))
    {
        isDashing = false;
        if (dashParticle != nullptr)
            dashParticle->Stop();
        return;
    }
    const float t = actionTimer / length;
    // As the timer falls, t goes from 1 to 0 and the speed rises evenly to the maximum. From 4
    // towards 10 over 2 s, with 0.5 s left, t is 0.25 and the speed is 0.75 * 6 + 4 = 8.5,
    // negative when facing left.
    dashSpeed = ((1.0f - t) * (Tuning().JanitorMaxChargeSpeed - dashStartSpeed) + dashStartSpeed) *
                static_cast<float>(facing);
    Transform& place = owner->transform;
    const Vector2 at = place.GetWorldPosition();
    place.SetWorldPosition({at.x + dashSpeed * Time::scaledFrameTime, at.y});
    if (dashParticle != nullptr)
        dashParticle->Emit("", 0.0f);
}

void TowelTime_PlayerLogic::KnockBack()
{
    if (!IsPonta)
        return;
    // Everything carried lands where Ponta was hit, and in the game each towel raises towelsOut.
    while (!carriedTowels.empty())
        ThrowOne();
    touchedTowels.clear();
    // From here Update waits for the animation started below to finish before it moves Ponta on to
    // Untouchable.
    state = KnockedBack;
    if (sprite != nullptr)
        sprite->PlayAnimationOnce("KnockBack");
}

// ---- Contacts ----

void TowelTime_PlayerLogic::OnCollisionEnter(Collider2D* other)
{
    GameObject* object = OwnerOf(other);
    if (object == nullptr)
        return;
    if (object->tag == "JANITORROOM")
    {
        currentRoom = object->GetBehaviour<TowelTime_JanitorRoomLogic>();
        if (currentRoom != nullptr)
        {
            // Tested before the count goes up, so the switch clicks for the first to enter and not
            // for a second.
            if (currentRoom->occupantCount == 0 && currentRoom->switchSound != nullptr)
                currentRoom->switchSound->Play();
            ++currentRoom->occupantCount;
        }
    }
    else if (object->tag == "TOWEL")
    {
        if (TowelTime_Towel* towel = object->GetBehaviour<TowelTime_Towel>())
        {
            // Both roles list what they touch, but only the Janitor picks it up.
            touchedTowels.push_back(towel);
            if (!IsPonta)
                CollectTowel();
        }
    }
    else if (object->tag == "STAIRS")
        currentStairs = object->GetBehaviour<TowelTime_Stairs>();
    else if (!IsPonta && object->tag == "PLAYER")
    {
        TowelTime_PlayerLogic* ponta = object->GetBehaviour<TowelTime_PlayerLogic>();
        // A hit needs a dashing Janitor and a Ponta in the Normal state; other meetings of the two
        // do nothing.
        if (ponta == nullptr || !ponta->IsPonta || ponta->state != Normal || !isDashing)
            return;
        const Vector2 at = object->transform.GetWorldPosition();
        if (deathParticle != nullptr)
        {
            deathParticle->owner->transform.SetWorldPosition(at);
            deathParticle->Emit("", 0.0f);
        }
        // The hit ends the dash, so one dash lands at most one tackle.
        isDashing = false;
        if (dashParticle != nullptr)
            dashParticle->Stop();
        // Kept for Update, which sets Ponta back to this height when the push is over.
        ponta->knockedFrom = at;
        // Pushes the way the Janitor is facing, through Ponta's own body.
        if (ponta->body != nullptr)
            ponta->body->AddForce({static_cast<float>(facing) * TackleForceX, TackleForceY}, 0.0f);
        if (emitter != nullptr)
            emitter->PlayAudioClip("SFX_Pickup.wav");
        ponta->KnockBack();
        Tackled();
    }
    else if (object->name == LeftWall())
    {
        // Blocks this one direction, leaving the way back open. The wall is remembered because
        // leaving it may free the way only if it was the last one met.
        canMoveLeft = false;
        lastBoundary = object;
    }
    else if (object->name == RightWall())
    {
        canMoveRight = false;
        lastBoundary = object;
    }
}

void TowelTime_PlayerLogic::OnCollisionExit(Collider2D* other)
{
    GameObject* object = OwnerOf(other);
    if (object == nullptr)
        return;
    if (object->tag == "JANITORROOM")
    {
        TowelTime_JanitorRoomLogic* room = object->GetBehaviour<TowelTime_JanitorRoomLogic>();
        // The room left is the one stood in; another's count is not touched.
        if (room != nullptr && room == currentRoom)
        {
            // Mirrors the entry: lowered first and then tested, so the switch clicks when the last
            // occupant leaves.
            if (--room->occupantCount == 0 && room->switchSound != nullptr)
                room->switchSound->Play();
            currentRoom = nullptr;
        }
    }
    else if (object->tag == "TOWEL")
    {
        const TowelTime_Towel* towel = object->GetBehaviour<TowelTime_Towel>();
        // Collected towels have already left the list, so finding nothing is normal.
        const auto first = std::find(touchedTowels.begin(), touchedTowels.end(), towel);
        if (first != touchedTowels.end())
            touchedTowels.erase(first);
    }
    else if (object->tag == "STAIRS")
    {
        // After a climb currentStairs already names the new stairs, and a late exit from the old
        // ones must not clear it.
        if (currentStairs != nullptr && currentStairs->owner == object)
            currentStairs = nullptr;
    }
    else if (object->name == LeftWall() && (!ChecksLastBoundary() || object == lastBoundary))
        canMoveLeft = true;
    else if (object->name == RightWall() && (!ChecksLastBoundary() || object == lastBoundary))
        canMoveRight = true;
}

// ---- Pictures and sounds ----

void TowelTime_PlayerLogic::PlayAnimation(bool once, bool trolley, const std::string& name)
{
    SpriteRenderer* target = trolley ? trolleySprite : sprite;
    // Update asks for an animation every frame; stopping here when it is already playing keeps it
    // and the footstep wait from restarting.
    if (target == nullptr || target->GetCurrentAnimationName() == name)
        return;
    if (once)
        target->PlayAnimationOnce(name);
    else
        target->PlayAnimation(name);
    if (trolley)
        return;
    // A new animation ends the old footsteps, both the sound playing and the one still waiting in
    // steps. The trolley returned above, as it has none.
    if (footsteps != nullptr)
        footsteps->Stop();
    steps.Clear();
    if (IsRunningAnimation(name))
    {
        // The sound starts only after the delay, so a run broken off sooner stays silent.
        steps.AddStep(&TowelTime_PlayerLogic::FootstepWait, FootstepDelay);
        steps.AddStep(&TowelTime_PlayerLogic::PlayRunFootstep, 0.0f);
    }
}

void TowelTime_PlayerLogic::PlayRunFootstep()
{
    if (footsteps != nullptr)
        footsteps->Play("SFX_Footsteps_Run.wav");
}

void TowelTime_PlayerLogic::SetAlpha(float alpha)
{
    if (sprite != nullptr)
        sprite->sprite.colour[3] = alpha;
}

float TowelTime_PlayerLogic::SpeedStep() const
{
    // Avoids dividing by zero; the load then does not slow the Janitor.
    if (TowelCapacity <= 0)
        return 0.0f;
    // Spreads the range over the capacity, so a full load walks at the minimum: from 6 down to 2
    // with 5 towels the step is 0.8, and 6 - 5 * 0.8 = 2.
    return (Tuning().JanitorMaxSpeed - Tuning().JanitorMinSpeed) / static_cast<float>(TowelCapacity);
}

std::string TowelTime_PlayerLogic::InventoryText() const
{
    // Carrying 3 of 5 reads "3/5".
    return std::to_string(carriedTowels.size()) + "/" + std::to_string(TowelCapacity);
}

// ---- Stored form and panel ----

void TowelTime_PlayerLogic::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteStoredFields(storedFields, *this, document, parent);
}

void TowelTime_PlayerLogic::Deserialize(tinyxml2::XMLElement* element)
{
    ReadStoredFields(storedFields, *this, element);
}

void TowelTime_PlayerLogic::Inspect()
{
    // Awake worked out speedStep from the minimum, the maximum and the capacity, so editing those
    // here does not change the step of a player already awake.
    ImGui::Checkbox("Is Ponta", &IsPonta);
    ImGui::InputFloat("Ponta Speed", &tunables.PontaSpeed);
    ImGui::InputFloat("Ponta Jump Force", &tunables.pontaJumpForce);
    ImGui::InputFloat("Ponta Invulnerability", &tunables.pontaInvulnerableTime);
    ImGui::InputFloat("Janitor MinSpeed", &tunables.JanitorMinSpeed);
    ImGui::InputFloat("Janitor MaxSpeed", &tunables.JanitorMaxSpeed);
    ImGui::InputFloat("Janitor MaxChargeSpeed", &tunables.JanitorMaxChargeSpeed);
    ImGui::InputFloat("Janitor TimeToReachMax", &tunables.JanitorTimeToReachMax);
    ImGui::InputInt("Towel Capacity  ", &TowelCapacity, 1, 100);
}

void TowelTime_PlayerLogic::RemoveFromOwner() { RemoveExactBehaviour<TowelTime_PlayerLogic>(owner); }
