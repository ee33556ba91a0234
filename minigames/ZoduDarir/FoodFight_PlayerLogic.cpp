/*
 * Turns a player's action button and contacts into picking up, delivering, dropping and knocking
 * away dishes. Movement, timers and stuns are left to FoodFight_PlayerMoves, which works on the
 * state kept in the base class. A dish comes in through TryPickUpFood, which sets carriedFood and
 * shows a symbol over a guest, and leaves through DropFood, called directly, by DeliverFood or by
 * another player's HitPlayer. The same class plays both sides, and IsPonta decides which guest is
 * marked and which deliveries count.
 */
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
#include "minigames/ZoduDarir/FoodFight_PlayerMoves.h"
#include "physics/Collider2D.h"
#include "physics/RigidBody2D.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"

#include <cmath>

namespace
{
const BehaviourRegistration<FoodFight_PlayerLogic> registration("FoodFight_PlayerLogic");
} // namespace

FoodFight_PlayerLogic::FoodFight_PlayerLogic(GameObject* owner) : FoodFight_PlayerBase(owner, "FoodFight_PlayerLogic") {}

// ---- Lifecycle ----

void FoodFight_PlayerLogic::Awake()
{
    // Each woken player lengthens the untouchable time by one stun. With a stored value of 1 s, a
    // stun of 0.5 s and two players, it is 2 s.
    CountWoken();
    FoodFight_PlayerMoves::Wake(*this);
}

void FoodFight_PlayerLogic::Start()
{
    FoodFight_PlayerMoves::BindActions(*this);
    if (ObjectManager* objects = ObjectManager::Get())
        if (GameObject* game = objects->FindObject("Game"))
            gameLogic = game->GetBehaviour<FoodFight_GameLogic>();
    foodHolder = owner->transform.GetChildByName("FoodHolder");
    if (GameObject* steps = owner->transform.GetChildByName("Footsteps"))
        footsteps = steps->GetBehaviour<Footsteps>();
    FoodFight_PlayerMoves::ResetState(*this);
}

void FoodFight_PlayerLogic::Update()
{
    // The second kind of dish has its own carrying pictures; a dish of no
    // known kind shows none.
    const int type = carriedFood != nullptr ? carriedFood->Type : 0;
    const char* pickup = type == 1 ? "FoodPickup" : type == 2 ? "FoodPickup2" : nullptr;
    FoodFight_PlayerMoves::Update(*this, pickup, type == 1 ? "FoodWalk" : "FoodWalk2",
                                  type == 1 ? "FoodIdle" : "FoodIdle2");
}

// ---- Bound actions ----

void FoodFight_PlayerLogic::OnActionDown()
{
    // A player who is untouchable after a hit can neither pick up nor deliver.
    if (isInvulnerable)
        return;
    if (state == Idle)
        FoodFight_PlayerMoves::StartPickUp(*this);
    else if (state == Carrying)
    {
        // DeliverFood may refuse this guest, and then the player simply keeps the dish. It is
        // dropped only when no waiting guest is tracked.
        if (trackedGuest != nullptr && trackedGuest->isWaiting)
            DeliverFood(trackedGuest);
        else
        {
            // DropFood does not set the state, so its callers have to.
            state = Idle;
            DropFood();
        }
    }
}

void FoodFight_PlayerLogic::Attack()
{
    FoodFight_PlayerMoves::Attack(*this);
}

// ---- What the contacts do ----

void FoodFight_PlayerLogic::TryPickUpFood(GameObject* object)
{
    if (object->tag != "FOOD")
        return;
    FoodFight_Food* dish = object->GetBehaviour<FoodFight_Food>();
    // A dish in somebody's hands cannot be taken by touching it; it has to be dropped first.
    if (dish == nullptr || dish->carrier != nullptr)
        return;
    dish->OnPickedUp(this);
    // As a child of the player the dish moves along with it. The place in the hands is set
    // afterwards, in world coordinates.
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
    // The symbols hang below a table's alert, so the one chosen appears over the guest that alert
    // was last moved to. For Ponta the first table in the list other than the dish's own is used,
    // even if its symbol is missing.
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
    // Both tests come before the dish is touched, so an untouchable player also keeps what it
    // carries.
    if (!FoodFight_PlayerMoves::Reaches(*this, *object) || victim->isInvulnerable)
        return;
    if (victim->carriedFood != nullptr)
        victim->DropFood();
    if (victim->state != Dizzy)
        FoodFight_PlayerMoves::Stun(*victim);
}

void FoodFight_PlayerLogic::DeliverFood(FoodFight_NPCLogic* guest)
{
    if (carriedFood == nullptr || guest == nullptr)
        return;
    const bool wanted = carriedFood == guest->expectedFood;
    // Ponta spoils orders, the Chef serves them.
    if (IsPonta == wanted)
        return;
    // Hidden before the guest reacts, because ReceiveFood can move the alerts, and the symbols on
    // them, over other guests.
    HideSymbol();
    // Must come before DropFood, which clears carriedFood; the guest would otherwise be handed
    // null and treat it as a wrong dish.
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
    // The dish is detached only if it still hangs on this player.
    if (dishObject->transform.GetParent() == owner)
        owner->transform.RemoveChild(dishObject);
    dish->OnDropped();
    if (dish->body != nullptr)
        dish->body->AddForce({0.0f, DropHop}, 0.0f);
    carriedFood = nullptr;
    movedThisFrame = false;
}

void FoodFight_PlayerLogic::PlayAnimation(bool once, const std::string& animationName)
{
    FoodFight_PlayerMoves::PlayAnimation(
        *this, once, animationName,
        animationName == "Run" || animationName == "FoodWalk" || animationName == "FoodWalk2");
}

void FoodFight_PlayerLogic::HideSymbol()
{
    // The pointer is cleared too, so hiding twice, as a delivery does through DropFood, has no
    // further effect.
    if (shownSymbol != nullptr)
        shownSymbol->active = false;
    shownSymbol = nullptr;
}

void FoodFight_PlayerLogic::RemoveFromOwner() { RemoveExactBehaviour<FoodFight_PlayerLogic>(owner); }
