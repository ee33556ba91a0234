#include "minigames/ZoduDarir/Instructions_FoodFight_PlayerLogic.h"

#include "audio/AudioEmitter.h"
#include "engine/TimeSystem.h"
#include "gameplay/ExactRemoval.h"
#include "gameplay/Footsteps.h"
#include "gameplay/InputHandler.h"
#include "gameplay/PlayerProfile.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
#include "minigames/ZoduDarir/Instructions_FoodFight_Food.h"
#include "minigames/ZoduDarir/Instructions_FoodFight_GameLogic.h"
#include "minigames/ZoduDarir/Instructions_FoodFight_NPCLogic.h"
#include "physics/Collider2D.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"
#include "scene/StoredFields.h"

#include <cmath>

namespace
{
const BehaviourRegistration<Instructions_FoodFight_PlayerLogic> registration("Instructions_FoodFight_PlayerLogic");

using Demo = Instructions_FoodFight_PlayerLogic;
const StoredField<Demo> storedFields[] = {
    {"IsPonta", "Is Ponta", &Demo::IsPonta},
    {"StunDuration", "Stun Duration", &Demo::StunDuration},
    {"AttackDuration", "Attack Duration", &Demo::AttackDuration},
    {"PickUpDuration", "Pickup Duration", &Demo::PickUpDuration},
    {"WalkDuration", "Walk Speed", &Demo::WalkDuration},
    {"RunDuration", "Run Speed", &Demo::RunDuration},
    {"AttackCooldown", "Attack Cooldown", &Demo::AttackCooldown},
    {"InvulnerabilityDuration", "Invulnerability", &Demo::InvulnerabilityDuration},
};

// The demo players that have woken and not yet gone.
int wokenPlayers = 0;

// The comic's pages whose panels play these tasks.
constexpr int DeliveryPages[] = {0, 3};
constexpr int WhackPage = 5;

GameObject* OwnerOf(Collider2D* collider) { return collider != nullptr ? collider->owner : nullptr; }
} // namespace

Instructions_FoodFight_PlayerLogic::Instructions_FoodFight_PlayerLogic(GameObject* owner)
    : ScriptableBehaviour(owner, "Instructions_FoodFight_PlayerLogic"), steps(this)
{
}

Instructions_FoodFight_PlayerLogic::~Instructions_FoodFight_PlayerLogic()
{
    if (counted)
        --wokenPlayers;
}

float Instructions_FoodFight_PlayerLogic::UntouchableTime()
{
    return InvulnerabilityDuration + StunDuration * static_cast<float>(wokenPlayers);
}

void Instructions_FoodFight_PlayerLogic::Awake()
{
    if (!counted)
    {
        counted = true;
        ++wokenPlayers;
    }
    owner->tag = "PLAYER";
    if (Collider2D* collider = owner->GetComponent<Collider2D>())
        collider->SetLayer("Player");
    sprite = owner->GetComponent<SpriteRenderer>();
    if (sprite != nullptr)
        sprite->PlayAnimation("Idle");
    emitter = owner->AddComponent<AudioEmitter>();
    dust = owner->GetComponent<ParticleEmitter>();
    inputHandler = owner->GetBehaviour<InputHandler>();
    if (inputHandler != nullptr)
    {
        for (int action = InputAction::ActionUp; action <= InputAction::ActionRight; ++action)
            inputHandler->actionCallbacks[static_cast<std::size_t>(action)].clear();
        if (PlayerProfile* record = GetPlayerProfile(IsPonta ? 0 : 1))
            inputHandler->inputProfile = record->GetInputProfile();
        inputHandler->AddCallback(InputAction::Left, &Demo::MoveLeft, this);
        inputHandler->AddCallback(InputAction::Right, &Demo::MoveRight, this);
        inputHandler->AddCallback(InputAction::ActionDown, &Demo::OnActionDown, this);
        inputHandler->AddCallback(InputAction::ActionRight, &Demo::Attack, this);
    }
    movedThisFrame = false;
    movedLastFrame = false;
    canMoveLeft = true;
    canMoveRight = true;
    actionTimer = 0.0f;
    state = Idle;
    invulnerableTimer = 0.0f;
}

void Instructions_FoodFight_PlayerLogic::Start()
{
    if (ObjectManager* objects = ObjectManager::Get())
    {
        const std::vector<Instructions_FoodFight_GameLogic*> found =
            objects->FindObjectsOfType<Instructions_FoodFight_GameLogic>();
        controller = found.empty() ? nullptr : found.front();
    }
    if (GameObject* stepsObject = owner->transform.GetChildByName("Footsteps"))
        footsteps = stepsObject->GetBehaviour<Footsteps>();
}

void Instructions_FoodFight_PlayerLogic::Update()
{
    const float dt = Time::scaledFrameTime;
    if (actionTimer > 0.0f)
        actionTimer -= dt;
    if (attackCooldownTimer > 0.0f)
        attackCooldownTimer -= dt;
    steps.Update();

    if (isInvulnerable)
    {
        if (invulnerableTimer > 0.0f)
        {
            invulnerableTimer -= dt;
            if (state != Dizzy)
                SetAlpha(0.5f);
        }
        else
        {
            isInvulnerable = false;
            SetAlpha(1.5f);
        }
    }

    const bool walking = movedThisFrame || movedLastFrame;
    const std::string current = sprite != nullptr ? sprite->GetCurrentAnimationName() : std::string();
    switch (state)
    {
    case Idle:
        if (current == "Pickup")
            break;
        if (walking)
            PlayAnimation(false, "Run");
        else
        {
            PlayAnimation(false, "Idle");
            if (dust != nullptr)
                dust->SetDirection({0.0f, 0.0f});
        }
        break;
    case Whack:
        if (actionTimer <= 0.0f)
            state = Idle;
        else
            PlayAnimation(true, "Whack");
        break;
    case PickUp:
        if (actionTimer <= 0.0f)
            state = Idle;
        else
            PlayAnimation(true, "Pickup");
        break;
    case Carrying:
        // The demo's dishes all show the first set of carrying pictures.
        if (current == "FoodPickup")
            break;
        if (walking)
            PlayAnimation(false, "FoodWalk");
        else
        {
            PlayAnimation(false, "FoodIdle");
            if (dust != nullptr)
                dust->SetDirection({0.0f, 0.0f});
        }
        break;
    case Dizzy:
        if (actionTimer <= 0.0f)
            state = Idle;
        else
            PlayAnimation(false, "Dizzy");
        break;
    default:
        break;
    }

    movedLastFrame = movedThisFrame;
    movedThisFrame = false;
}

void Instructions_FoodFight_PlayerLogic::OnCollisionEnter(Collider2D* other)
{
    GameObject* object = OwnerOf(other);
    if (object == nullptr)
        return;
    if (object->name == "Left")
        canMoveLeft = false;
    else if (object->name == "Right")
        canMoveRight = false;
}

void Instructions_FoodFight_PlayerLogic::OnCollisionExit(Collider2D* other)
{
    GameObject* object = OwnerOf(other);
    if (object == nullptr)
        return;
    if (object->name == "Left")
        canMoveLeft = true;
    else if (object->name == "Right")
        canMoveRight = true;
    if (object->tag == "NPC" && trackedGuest != nullptr && trackedGuest->owner == object)
        trackedGuest = nullptr;
}

void Instructions_FoodFight_PlayerLogic::OnCollisionStay(Collider2D* other)
{
    GameObject* object = OwnerOf(other);
    if (object == nullptr)
        return;
    if (state == Whack)
        HitPlayer(object);
    else if (state == PickUp)
        TryPickUpFood(object);
    else if (state == Carrying)
        TrackNearestNPC(object);
}

void Instructions_FoodFight_PlayerLogic::MoveLeft()
{
    if (!canMoveLeft || actionTimer > 0.0f || (state != Idle && state != Carrying))
        return;
    if (dust != nullptr)
    {
        dust->emissionPosition_ = {0.4f, -1.0f};
        dust->SetDirection({1.0f, 1.0f});
    }
    Move(-1.0f, state == Idle ? RunDuration : WalkDuration);
}

void Instructions_FoodFight_PlayerLogic::MoveRight()
{
    if (!canMoveRight || actionTimer > 0.0f || (state != Idle && state != Carrying))
        return;
    if (dust != nullptr)
    {
        dust->emissionPosition_ = {-0.4f, -1.0f};
        dust->SetDirection({-1.0f, 1.0f});
    }
    Move(1.0f, state == Idle ? RunDuration : WalkDuration);
}

void Instructions_FoodFight_PlayerLogic::OnActionDown()
{
    if (page != DeliveryPages[0] && page != DeliveryPages[1])
        return;
    if (isInvulnerable)
        return;
    if (state == Idle)
    {
        state = PickUp;
        actionTimer = PickUpDuration;
    }
    else if (state == Carrying)
    {
        if (trackedGuest != nullptr && trackedGuest->isWaiting)
            DeliverFood(trackedGuest);
        else
            DropFood();
    }
}

void Instructions_FoodFight_PlayerLogic::Attack()
{
    if (page != WhackPage)
        return;
    if (isInvulnerable || state != Idle || attackCooldownTimer > 0.0f)
        return;
    state = Whack;
    actionTimer = AttackDuration;
    attackCooldownTimer = AttackCooldown;
    if (emitter != nullptr)
        emitter->PlayAudioClip("SFX_Whoosh.wav");
}

void Instructions_FoodFight_PlayerLogic::TryPickUpFood(GameObject* object)
{
    if (object->tag != "FOOD")
        return;
    Instructions_FoodFight_Food* dish = object->GetBehaviour<Instructions_FoodFight_Food>();
    if (dish == nullptr)
        return;
    dish->OnPickedUp(this);
    carriedFood = dish;
    state = Carrying;
    actionTimer = PickUpDuration;
    PlayAnimation(true, "FoodPickup");
}

void Instructions_FoodFight_PlayerLogic::HitPlayer(GameObject* object)
{
    if (object->tag != "PLAYER")
        return;
    Demo* victim = object->GetBehaviour<Demo>();
    if (victim == nullptr || victim == this)
        return;
    const float dx = owner->transform.GetWorldPosition().x - object->transform.GetWorldPosition().x;
    if (std::fabs(dx) > FrontTolerance)
    {
        const bool facingRight = sprite == nullptr || sprite->sprite.facingRight;
        if ((facingRight && dx > 0.0f) || (!facingRight && dx < 0.0f))
            return;
    }
    if (victim->isInvulnerable)
        return;
    // A whacked carrier keeps its dish in the demo.
    if (victim->state != Dizzy)
    {
        victim->state = Dizzy;
        victim->actionTimer = StunDuration;
        victim->movedThisFrame = false;
        victim->isInvulnerable = true;
        victim->invulnerableTimer = UntouchableTime();
    }
    if (controller != nullptr)
        controller->MarkHit(IsPonta);
}

void Instructions_FoodFight_PlayerLogic::TrackNearestNPC(GameObject* object)
{
    if (trackedGuest == nullptr)
    {
        trackedGuest = object->GetBehaviour<Instructions_FoodFight_NPCLogic>();
        return;
    }
    const Vector2 me = owner->transform.GetWorldPosition();
    const Vector2 tracked = trackedGuest->owner->transform.GetWorldPosition();
    const Vector2 touched = object->transform.GetWorldPosition();
    const float toTracked = (tracked.x - me.x) * (tracked.x - me.x) + (tracked.y - me.y) * (tracked.y - me.y);
    const float toTouched = (touched.x - me.x) * (touched.x - me.x) + (touched.y - me.y) * (touched.y - me.y);
    if (toTouched <= toTracked)
        trackedGuest = object->GetBehaviour<Instructions_FoodFight_NPCLogic>();
}

void Instructions_FoodFight_PlayerLogic::DeliverFood(Instructions_FoodFight_NPCLogic* guest)
{
    if (carriedFood == nullptr || guest == nullptr)
        return;
    guest->ReceiveFood();
    Instructions_FoodFight_Food* dish = carriedFood;
    dish->owner->active = false;
    dish->OnDropped();
    carriedFood = nullptr;
    movedThisFrame = false;
    state = Idle;
}

void Instructions_FoodFight_PlayerLogic::DropFood()
{
    if (carriedFood != nullptr)
        carriedFood->OnDropped();
    carriedFood = nullptr;
    movedThisFrame = false;
    state = Idle;
}

void Instructions_FoodFight_PlayerLogic::Move(float direction, float speed)
{
    if (isInvulnerable)
        speed *= 0.5f;
    Transform& place = owner->transform;
    const Vector2 position = place.GetWorldPosition();
    place.SetWorldPosition({position.x + direction * speed * Time::scaledFrameTime, position.y});
    if (sprite != nullptr)
    {
        sprite->sprite.facingRight = direction > 0.0f;
        sprite->sprite.UpdateUVOffset();
    }
    movedThisFrame = true;
}

void Instructions_FoodFight_PlayerLogic::PlayAnimation(bool once, const std::string& animationName)
{
    if (sprite == nullptr || sprite->GetCurrentAnimationName() == animationName)
        return;
    if (once)
        sprite->PlayAnimationOnce(animationName);
    else
        sprite->PlayAnimation(animationName);
    if (footsteps != nullptr)
        footsteps->Stop();
    steps.Clear();
    if (animationName == "Run" || animationName == "FoodWalk")
    {
        steps.AddStep(&Demo::FootstepWait, FootstepDelay);
        steps.AddStep(&Demo::StartFootsteps, 0.0f);
    }
}

void Instructions_FoodFight_PlayerLogic::StartFootsteps()
{
    if (footsteps != nullptr)
        footsteps->Play("SFX_Footsteps_Run.wav");
}

void Instructions_FoodFight_PlayerLogic::SetAlpha(float alpha)
{
    if (sprite != nullptr)
        sprite->sprite.colour[3] = alpha;
}

void Instructions_FoodFight_PlayerLogic::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteStoredFields(storedFields, *this, document, parent);
}

void Instructions_FoodFight_PlayerLogic::Deserialize(tinyxml2::XMLElement* element)
{
    ReadStoredFields(storedFields, *this, element);
}

void Instructions_FoodFight_PlayerLogic::Inspect() { InspectStoredFields(storedFields, *this); }

void Instructions_FoodFight_PlayerLogic::RemoveFromOwner()
{
    RemoveExactBehaviour<Instructions_FoodFight_PlayerLogic>(owner);
}
