/*
 * Runs a demo player on the shared FoodFight_PlayerMoves code, adding the page limits and the
 * demo's own results. An action only sets a state and a timer; the contact handler then calls
 * TryPickUpFood, HitPlayer or the guest tracking according to that state, and Update lets the
 * state run out. The page is written from outside by the demo's controller, which in turn hears of
 * landed whacks. carriedFood is set by a pick-up and cleared by a delivery or a drop.
 */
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
#include "minigames/ZoduDarir/FoodFight_PlayerMoves.h"
#include "minigames/ZoduDarir/Instructions_FoodFight_NPCLogic.h"
#include "physics/Collider2D.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"

#include <cmath>

namespace
{
const BehaviourRegistration<Instructions_FoodFight_PlayerLogic> registration("Instructions_FoodFight_PlayerLogic");

using Demo = Instructions_FoodFight_PlayerLogic;

// The comic's pages whose panels play these tasks.
constexpr int DeliveryPages[] = {0, 3};
constexpr int WhackPage = 5;
} // namespace

Instructions_FoodFight_PlayerLogic::Instructions_FoodFight_PlayerLogic(GameObject* owner)
    : FoodFight_PlayerBase(owner, "Instructions_FoodFight_PlayerLogic")
{
}

void Instructions_FoodFight_PlayerLogic::Awake()
{
    CountWoken();
    FoodFight_PlayerMoves::Wake(*this);
    // Old callbacks of the action buttons are cleared before the new ones are added. This also
    // sets inputHandler, without which the controller sends the player no page.
    FoodFight_PlayerMoves::BindActions(*this);
    FoodFight_PlayerMoves::ResetState(*this);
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
    // The demo's dishes all show the first set of carrying pictures.
    FoodFight_PlayerMoves::Update(*this, "FoodPickup", "FoodWalk", "FoodIdle");
}

void Instructions_FoodFight_PlayerLogic::OnPageChange(int)
{
    canMoveLeft = true;
    canMoveRight = true;
}

void Instructions_FoodFight_PlayerLogic::OnActionDown()
{
    if (page != DeliveryPages[0] && page != DeliveryPages[1])
        return;
    if (isInvulnerable)
        return;
    // This only opens the time for a pick-up. A dish touched before actionTimer runs out is taken;
    // otherwise Update returns the player to Idle.
    if (state == Idle)
        FoodFight_PlayerMoves::StartPickUp(*this);
    else if (state == Carrying)
    {
        // Tracking alone is not enough: a guest already served may still be touched, and then the
        // dish is dropped.
        if (trackedGuest != nullptr && trackedGuest->isWaiting)
            DeliverFood(trackedGuest);
        else
            DropFood();
    }
}

void Instructions_FoodFight_PlayerLogic::Attack()
{
    if (page == WhackPage)
        FoodFight_PlayerMoves::Attack(*this);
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
    // Leaving PickUp makes further contacts track guests, so a second dish cannot be taken in the
    // same move.
    state = Carrying;
    // Walk refuses to move while this timer runs, so the player stands still at first with its new
    // dish.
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
    // Contacts repeat during one swing. The first hit makes the victim untouchable, so the later
    // ones stop here and neither restart the stun nor mark another hit.
    if (!FoodFight_PlayerMoves::Reaches(*this, *object) || victim->isInvulnerable)
        return;
    // A whacked carrier keeps its dish in the demo.
    if (victim->state != Dizzy)
        FoodFight_PlayerMoves::Stun(*victim);
    if (controller != nullptr)
        controller->MarkHit(IsPonta);
}

void Instructions_FoodFight_PlayerLogic::DeliverFood(Instructions_FoodFight_NPCLogic* guest)
{
    if (carriedFood == nullptr || guest == nullptr)
        return;
    guest->ReceiveFood();
    Instructions_FoodFight_Food* dish = carriedFood;
    // OnDropped turns the dish's parts back on, so the whole object is made inactive to keep a
    // delivered dish out of the scene.
    dish->owner->active = false;
    dish->OnDropped();
    carriedFood = nullptr;
    movedThisFrame = false;
    // Idle also brings back the run speed, as Walk uses the slower or faster rate by state.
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

void Instructions_FoodFight_PlayerLogic::PlayAnimation(bool once, const std::string& animationName)
{
    // These two names are the demo's walking pictures; any other animation stops the footsteps
    // without queuing new ones.
    FoodFight_PlayerMoves::PlayAnimation(*this, once, animationName,
                                         animationName == "Run" || animationName == "FoodWalk");
}

void Instructions_FoodFight_PlayerLogic::RemoveFromOwner()
{
    RemoveExactBehaviour<Instructions_FoodFight_PlayerLogic>(owner);
}
