#include "minigames/ZoduDarir/FoodFight_PlayerLogic.h"

#include "audio/AudioEmitter.h"
#include "engine/TimeSystem.h"
#include "gameplay/ExactRemoval.h"
#include "gameplay/Footsteps.h"
#include "gameplay/InputHandler.h"
#include "gameplay/PlayerProfile.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
#include "minigames/ZoduDarir/FoodFight_Food.h"
#include "minigames/ZoduDarir/FoodFight_FoodSpawn.h"
#include "minigames/ZoduDarir/FoodFight_GameLogic.h"
#include "minigames/ZoduDarir/FoodFight_NPCLogic.h"
#include "physics/Collider2D.h"
#include "physics/RigidBody2D.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"
#include "scene/StoredFields.h"

#include <cmath>

namespace
{
const BehaviourRegistration<FoodFight_PlayerLogic> registration("FoodFight_PlayerLogic");

const StoredField<FoodFight_PlayerLogic> storedFields[] = {
    {"IsPonta", "Is Ponta", &FoodFight_PlayerLogic::IsPonta},
    {"StunDuration", "Stun Duration", &FoodFight_PlayerLogic::StunDuration},
    {"AttackDuration", "Attack Duration", &FoodFight_PlayerLogic::AttackDuration},
    {"PickUpDuration", "Pickup Duration", &FoodFight_PlayerLogic::PickUpDuration},
    {"WalkDuration", "Walk Speed", &FoodFight_PlayerLogic::WalkDuration},
    {"RunDuration", "Run Speed", &FoodFight_PlayerLogic::RunDuration},
    {"AttackCooldown", "Attack Cooldown", &FoodFight_PlayerLogic::AttackCooldown},
    {"InvulnerabilityDuration", "Invulnerability", &FoodFight_PlayerLogic::InvulnerabilityDuration},
};

// The players of the level that have woken and not yet gone.
int wokenPlayers = 0;

GameObject* OwnerOf(Collider2D* collider) { return collider != nullptr ? collider->owner : nullptr; }
} // namespace

FoodFight_PlayerLogic::FoodFight_PlayerLogic(GameObject* owner)
    : ScriptableBehaviour(owner, "FoodFight_PlayerLogic"), steps(this)
{
}

FoodFight_PlayerLogic::~FoodFight_PlayerLogic()
{
    if (counted)
        --wokenPlayers;
}

float FoodFight_PlayerLogic::UntouchableTime()
{
    return InvulnerabilityDuration + StunDuration * static_cast<float>(wokenPlayers);
}

// ---- Lifecycle ----

void FoodFight_PlayerLogic::Awake()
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
}

void FoodFight_PlayerLogic::Start()
{
    inputHandler = owner->GetBehaviour<InputHandler>();
    if (inputHandler != nullptr)
    {
        for (int action = InputAction::ActionUp; action <= InputAction::ActionRight; ++action)
            inputHandler->actionCallbacks[static_cast<std::size_t>(action)].clear();
        if (PlayerProfile* record = GetPlayerProfile(IsPonta ? 0 : 1))
            inputHandler->inputProfile = record->GetInputProfile();
        inputHandler->AddCallback(InputAction::Left, &FoodFight_PlayerLogic::MoveLeft, this);
        inputHandler->AddCallback(InputAction::Right, &FoodFight_PlayerLogic::MoveRight, this);
        inputHandler->AddCallback(InputAction::ActionDown, &FoodFight_PlayerLogic::OnActionDown, this);
        inputHandler->AddCallback(InputAction::ActionRight, &FoodFight_PlayerLogic::Attack, this);
    }
    if (ObjectManager* objects = ObjectManager::Get())
        if (GameObject* game = objects->FindObject("Game"))
            gameLogic = game->GetBehaviour<FoodFight_GameLogic>();
    foodHolder = owner->transform.GetChildByName("FoodHolder");
    if (GameObject* steps = owner->transform.GetChildByName("Footsteps"))
        footsteps = steps->GetBehaviour<Footsteps>();
    movedThisFrame = false;
    movedLastFrame = false;
    canMoveLeft = true;
    canMoveRight = true;
    actionTimer = 0.0f;
    state = Idle;
    invulnerableTimer = 0.0f;
}

void FoodFight_PlayerLogic::Update()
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
    {
        const int type = carriedFood != nullptr ? carriedFood->Type : 0;
        const char* pickup = type == 1 ? "FoodPickup" : type == 2 ? "FoodPickup2" : nullptr;
        if (pickup == nullptr || current == pickup)
            break;
        if (walking)
            PlayAnimation(false, type == 1 ? "FoodWalk" : "FoodWalk2");
        else
        {
            PlayAnimation(false, type == 1 ? "FoodIdle" : "FoodIdle2");
            if (dust != nullptr)
                dust->SetDirection({0.0f, 0.0f});
        }
        break;
    }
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

// ---- Contacts ----

void FoodFight_PlayerLogic::OnCollisionEnter(Collider2D* other)
{
    GameObject* object = OwnerOf(other);
    if (object == nullptr)
        return;
    if (object->name == "LeftBoundary")
        canMoveLeft = false;
    else if (object->name == "RightBoundary")
        canMoveRight = false;
}

void FoodFight_PlayerLogic::OnCollisionExit(Collider2D* other)
{
    GameObject* object = OwnerOf(other);
    if (object == nullptr)
        return;
    if (object->name == "LeftBoundary")
        canMoveLeft = true;
    else if (object->name == "RightBoundary")
        canMoveRight = true;
    if (object->tag == "NPC" && trackedGuest != nullptr && trackedGuest->owner == object)
        trackedGuest = nullptr;
}

void FoodFight_PlayerLogic::OnCollisionStay(Collider2D* other)
{
    GameObject* object = OwnerOf(other);
    if (object == nullptr)
        return;
    switch (state)
    {
    case Whack:
        HitPlayer(object);
        break;
    case PickUp:
        TryPickUpFood(object);
        break;
    case Carrying:
        TrackNearestNPC(object);
        break;
    default:
        break;
    }
}

// ---- Bound actions ----

void FoodFight_PlayerLogic::MoveLeft()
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

void FoodFight_PlayerLogic::MoveRight()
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

void FoodFight_PlayerLogic::OnActionDown()
{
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
        {
            state = Idle;
            DropFood();
        }
    }
}

void FoodFight_PlayerLogic::Attack()
{
    if (isInvulnerable || state != Idle || attackCooldownTimer > 0.0f)
        return;
    state = Whack;
    actionTimer = AttackDuration;
    attackCooldownTimer = AttackCooldown;
    if (emitter != nullptr)
        emitter->PlayAudioClip("SFX_Whoosh.wav");
}

// ---- What the contacts do ----

void FoodFight_PlayerLogic::TryPickUpFood(GameObject* object)
{
    if (object->tag != "FOOD")
        return;
    FoodFight_Food* dish = object->GetBehaviour<FoodFight_Food>();
    if (dish == nullptr || dish->carrier != nullptr)
        return;
    dish->OnPickedUp(this);
    owner->transform.AddChild(object);
    if (foodHolder != nullptr)
        object->transform.SetWorldPosition(foodHolder->transform.GetWorldPosition());
    carriedFood = dish;
    state = Carrying;
    actionTimer = PickUpDuration;
    if (dish->Type == 1)
        PlayAnimation(true, "FoodPickup");
    else if (dish->Type == 2)
        PlayAnimation(true, "FoodPickup2");

    // The Chef sees the guest this dish is for, Ponta a guest of another dish.
    shownSymbol = nullptr;
    if (!IsPonta)
        shownSymbol = dish->spawn != nullptr ? dish->spawn->chefSymbol : nullptr;
    else if (gameLogic != nullptr)
        for (FoodFight_FoodSpawn* table : gameLogic->foodSpawns)
            if (table != dish->spawn)
            {
                shownSymbol = table->pontaSymbol;
                break;
            }
    if (shownSymbol != nullptr)
        shownSymbol->active = true;
}

void FoodFight_PlayerLogic::HitPlayer(GameObject* object)
{
    if (object->tag != "PLAYER")
        return;
    FoodFight_PlayerLogic* victim = object->GetBehaviour<FoodFight_PlayerLogic>();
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
    if (victim->carriedFood != nullptr)
        victim->DropFood();
    if (victim->state == Dizzy)
        return;
    victim->state = Dizzy;
    victim->actionTimer = StunDuration;
    victim->movedThisFrame = false;
    victim->isInvulnerable = true;
    victim->invulnerableTimer = UntouchableTime();
}

void FoodFight_PlayerLogic::TrackNearestNPC(GameObject* object)
{
    if (trackedGuest == nullptr)
    {
        trackedGuest = object->GetBehaviour<FoodFight_NPCLogic>();
        return;
    }
    const Vector2 me = owner->transform.GetWorldPosition();
    const Vector2 tracked = trackedGuest->owner->transform.GetWorldPosition();
    const Vector2 touched = object->transform.GetWorldPosition();
    const float toTracked = (tracked.x - me.x) * (tracked.x - me.x) + (tracked.y - me.y) * (tracked.y - me.y);
    const float toTouched = (touched.x - me.x) * (touched.x - me.x) + (touched.y - me.y) * (touched.y - me.y);
    if (toTouched <= toTracked)
        trackedGuest = object->GetBehaviour<FoodFight_NPCLogic>();
}

void FoodFight_PlayerLogic::DeliverFood(FoodFight_NPCLogic* guest)
{
    if (carriedFood == nullptr || guest == nullptr)
        return;
    const bool wanted = carriedFood == guest->expectedFood;
    // Ponta spoils orders, the Chef serves them.
    if (IsPonta == wanted)
        return;
    HideSymbol();
    guest->ReceiveFood(carriedFood);
    DropFood();
    state = Idle;
    movedThisFrame = false;
    PlayAnimation(false, "Run");
}

void FoodFight_PlayerLogic::DropFood()
{
    if (carriedFood == nullptr)
        return;
    HideSymbol();
    FoodFight_Food* dish = carriedFood;
    GameObject* dishObject = dish->owner;
    if (dishObject->transform.GetParent() == owner)
        owner->transform.RemoveChild(dishObject);
    dish->OnDropped();
    if (dish->body != nullptr)
        dish->body->AddForce({0.0f, DropHop}, 0.0f);
    carriedFood = nullptr;
    movedThisFrame = false;
}

void FoodFight_PlayerLogic::Move(float direction, float speed)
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

void FoodFight_PlayerLogic::PlayAnimation(bool once, const std::string& animationName)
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
    if (animationName == "Run" || animationName == "FoodWalk" || animationName == "FoodWalk2")
    {
        steps.AddStep(&FoodFight_PlayerLogic::FootstepWait, FootstepDelay);
        steps.AddStep(&FoodFight_PlayerLogic::StartFootsteps, 0.0f);
    }
}

void FoodFight_PlayerLogic::StartFootsteps()
{
    if (footsteps != nullptr)
        footsteps->Play("SFX_Footsteps_Run.wav");
}

void FoodFight_PlayerLogic::SetAlpha(float alpha)
{
    if (sprite != nullptr)
        sprite->sprite.colour[3] = alpha;
}

void FoodFight_PlayerLogic::HideSymbol()
{
    if (shownSymbol != nullptr)
        shownSymbol->active = false;
    shownSymbol = nullptr;
}

// ---- Stored form and panel ----

void FoodFight_PlayerLogic::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteStoredFields(storedFields, *this, document, parent);
}

void FoodFight_PlayerLogic::Deserialize(tinyxml2::XMLElement* element)
{
    ReadStoredFields(storedFields, *this, element);
}

void FoodFight_PlayerLogic::Inspect() { InspectStoredFields(storedFields, *this); }

void FoodFight_PlayerLogic::RemoveFromOwner() { RemoveExactBehaviour<FoodFight_PlayerLogic>(owner); }
