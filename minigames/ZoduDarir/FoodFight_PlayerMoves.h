#pragma once
#include "audio/AudioEmitter.h"
#include "engine/TimeSystem.h"
#include "gameplay/Footsteps.h"
#include "gameplay/InputHandler.h"
#include "gameplay/PlayerProfile.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
#include "physics/Collider2D.h"
#include "scene/GameObject.h"

#include <cmath>
#include <cstddef>
#include <string>

// What the restaurant game's players and the comic's demo players do alike,
// on the members their shared base holds (FoodFight_PlayerBase.h); P names a
// player class, or that base, with the members these use.
namespace FoodFight_PlayerMoves
{
inline GameObject* OwnerOf(Collider2D* collider) { return collider != nullptr ? collider->owner : nullptr; }

template <typename P>
void ResetState(P& player)
{
    player.movedThisFrame = false;
    player.movedLastFrame = false;
    player.canMoveLeft = true;
    player.canMoveRight = true;
    player.actionTimer = 0.0f;
    player.state = P::Idle;
    player.invulnerableTimer = 0.0f;
}

// Tags the owner, puts its body on the players' layer and takes its parts.
template <typename P>
void Wake(P& player)
{
    GameObject* owner = player.owner;
    owner->tag = "PLAYER";
    if (Collider2D* collider = owner->template GetComponent<Collider2D>())
        collider->SetLayer("Player");
    player.sprite = owner->template GetComponent<SpriteRenderer>();
    if (player.sprite != nullptr)
        player.sprite->PlayAnimation("Idle");
    player.emitter = owner->template AddComponent<AudioEmitter>();
    player.dust = owner->template GetComponent<ParticleEmitter>();
}

// Takes the player's input profile and binds walking, the pick-up and the whack.
template <typename P>
void BindActions(P& player)
{
    player.inputHandler = player.owner->template GetBehaviour<InputHandler>();
    InputHandler* input = player.inputHandler;
    if (input == nullptr)
        return;
    for (int action = InputAction::ActionUp; action <= InputAction::ActionRight; ++action)
        input->actionCallbacks[static_cast<std::size_t>(action)].clear();
    if (PlayerProfile* record = GetPlayerProfile(player.IsPonta ? 0 : 1))
        input->inputProfile = record->GetInputProfile();
    input->AddCallback<P>(InputAction::Left, &P::MoveLeft, &player);
    input->AddCallback<P>(InputAction::Right, &P::MoveRight, &player);
    input->AddCallback<P>(InputAction::ActionDown, &P::OnActionDown, &player);
    input->AddCallback<P>(InputAction::ActionRight, &P::Attack, &player);
}

template <typename P>
void SetAlpha(P& player, float alpha)
{
    if (player.sprite != nullptr)
        player.sprite->sprite.colour[3] = alpha;
}

// A frame: the timers, the steps, the untouchable fading, then the picture
// for the state. While carrying, carryPickup (null: no carrying pictures)
// is left to play out before carryWalk or carryIdle follows.
template <typename P>
void Update(P& player, const char* carryPickup, const char* carryWalk, const char* carryIdle)
{
    const float dt = Time::scaledFrameTime;
    if (player.actionTimer > 0.0f)
        player.actionTimer -= dt;
    if (player.attackCooldownTimer > 0.0f)
        player.attackCooldownTimer -= dt;
    player.steps.Update();

    if (player.isInvulnerable)
    {
        if (player.invulnerableTimer > 0.0f)
        {
            player.invulnerableTimer -= dt;
            if (player.state != P::Dizzy)
                SetAlpha(player, 0.5f);
        }
        else
        {
            player.isInvulnerable = false;
            SetAlpha(player, 1.5f);
        }
    }

    const bool walking = player.movedThisFrame || player.movedLastFrame;
    const std::string current =
        player.sprite != nullptr ? player.sprite->GetCurrentAnimationName() : std::string();
    const auto walkOrStand = [&](const char* walk, const char* stand)
    {
        if (walking)
            player.PlayAnimation(false, walk);
        else
        {
            player.PlayAnimation(false, stand);
            if (player.dust != nullptr)
                player.dust->SetDirection({0.0f, 0.0f});
        }
    };
    switch (player.state)
    {
    case P::Idle:
        if (current != "Pickup")
            walkOrStand("Run", "Idle");
        break;
    case P::Whack:
        if (player.actionTimer <= 0.0f)
            player.state = P::Idle;
        else
            player.PlayAnimation(true, "Whack");
        break;
    case P::PickUp:
        if (player.actionTimer <= 0.0f)
            player.state = P::Idle;
        else
            player.PlayAnimation(true, "Pickup");
        break;
    case P::Carrying:
        if (carryPickup != nullptr && current != carryPickup)
            walkOrStand(carryWalk, carryIdle);
        break;
    case P::Dizzy:
        if (player.actionTimer <= 0.0f)
            player.state = P::Idle;
        else
            player.PlayAnimation(false, "Dizzy");
        break;
    default:
        break;
    }

    player.movedLastFrame = player.movedThisFrame;
    player.movedThisFrame = false;
}

// A wall named leftWall or rightWall blocks that side while touched.
template <typename P>
void TouchWalls(P& player, const GameObject& object, const char* leftWall, const char* rightWall, bool touching)
{
    if (object.name == leftWall)
        player.canMoveLeft = !touching;
    else if (object.name == rightWall)
        player.canMoveRight = !touching;
}

// A guest left behind is tracked no longer.
template <typename P>
void LeaveGuest(P& player, const GameObject* object)
{
    if (object->tag == "NPC" && player.trackedGuest != nullptr && player.trackedGuest->owner == object)
        player.trackedGuest = nullptr;
}

template <typename P>
void OnCollisionStay(P& player, Collider2D* other)
{
    GameObject* object = OwnerOf(other);
    if (object == nullptr)
        return;
    switch (player.state)
    {
    case P::Whack:
        player.HitPlayer(object);
        break;
    case P::PickUp:
        player.TryPickUpFood(object);
        break;
    case P::Carrying:
        player.TrackNearestNPC(object);
        break;
    default:
        break;
    }
}

// direction -1 walks left, 1 right; the dust blows from behind the feet.
template <typename P>
void Walk(P& player, float direction)
{
    const bool free = direction < 0.0f ? player.canMoveLeft : player.canMoveRight;
    if (!free || player.actionTimer > 0.0f || (player.state != P::Idle && player.state != P::Carrying))
        return;
    if (player.dust != nullptr)
    {
        player.dust->emissionPosition_ = {-0.4f * direction, -1.0f};
        player.dust->SetDirection({-direction, 1.0f});
    }
    player.Move(direction, player.state == P::Idle ? P::RunDuration : P::WalkDuration);
}

template <typename P>
void StartPickUp(P& player)
{
    player.state = P::PickUp;
    player.actionTimer = P::PickUpDuration;
}

template <typename P>
void Attack(P& player)
{
    if (player.isInvulnerable || player.state != P::Idle || player.attackCooldownTimer > 0.0f)
        return;
    player.state = P::Whack;
    player.actionTimer = P::AttackDuration;
    player.attackCooldownTimer = P::AttackCooldown;
    if (player.emitter != nullptr)
        player.emitter->PlayAudioClip("SFX_Whoosh.wav");
}

// Whether a whack of the player reaches the object: one right alongside is
// always reached, any other only in front.
template <typename P>
bool Reaches(const P& player, const GameObject& object)
{
    const float dx = player.owner->transform.GetWorldPosition().x - object.transform.GetWorldPosition().x;
    if (std::fabs(dx) <= P::FrontTolerance)
        return true;
    const bool facingRight = player.sprite == nullptr || player.sprite->sprite.facingRight;
    return !((facingRight && dx > 0.0f) || (!facingRight && dx < 0.0f));
}

// A stun from which the victim comes out untouchable a while.
template <typename P>
void Stun(P& victim)
{
    victim.state = P::Dizzy;
    victim.actionTimer = P::StunDuration;
    victim.movedThisFrame = false;
    victim.isInvulnerable = true;
    victim.invulnerableTimer = P::UntouchableTime();
}

// Keeps the nearer of the tracked guest and the touched one; a tie goes to
// the touched one.
template <typename Guest, typename P>
void TrackNearest(P& player, GameObject* object)
{
    if (player.trackedGuest == nullptr)
    {
        player.trackedGuest = object->template GetBehaviour<Guest>();
        return;
    }
    const Vector2 me = player.owner->transform.GetWorldPosition();
    const Vector2 tracked = player.trackedGuest->owner->transform.GetWorldPosition();
    const Vector2 touched = object->transform.GetWorldPosition();
    const float toTracked = (tracked.x - me.x) * (tracked.x - me.x) + (tracked.y - me.y) * (tracked.y - me.y);
    const float toTouched = (touched.x - me.x) * (touched.x - me.x) + (touched.y - me.y) * (touched.y - me.y);
    if (toTouched <= toTracked)
        player.trackedGuest = object->template GetBehaviour<Guest>();
}

// Slowed to half while untouchable; faces the way it goes.
template <typename P>
void Move(P& player, float direction, float speed)
{
    if (player.isInvulnerable)
        speed *= 0.5f;
    Transform& place = player.owner->transform;
    const Vector2 position = place.GetWorldPosition();
    place.SetWorldPosition({position.x + direction * speed * Time::scaledFrameTime, position.y});
    if (player.sprite != nullptr)
    {
        player.sprite->sprite.facingRight = direction > 0.0f;
        player.sprite->sprite.UpdateUVOffset();
    }
    player.movedThisFrame = true;
}

// Nothing when that animation already plays; a walking animation has the run
// footsteps follow after a moment.
template <typename P>
void PlayAnimation(P& player, bool once, const std::string& animationName, bool walkingAnimation)
{
    if (player.sprite == nullptr || player.sprite->GetCurrentAnimationName() == animationName)
        return;
    if (once)
        player.sprite->PlayAnimationOnce(animationName);
    else
        player.sprite->PlayAnimation(animationName);
    if (player.footsteps != nullptr)
        player.footsteps->Stop();
    player.steps.Clear();
    if (walkingAnimation)
    {
        player.steps.AddStep(&P::FootstepWait, P::FootstepDelay);
        player.steps.AddStep(&P::StartFootsteps, 0.0f);
    }
}

template <typename P>
void StartFootsteps(P& player)
{
    if (player.footsteps != nullptr)
        player.footsteps->Play("SFX_Footsteps_Run.wav");
}
} // namespace FoodFight_PlayerMoves
