/*
 * Keeps one guest's order and settles what happens when a dish is handed over. The game logic
 * draws the guest and sets isWaiting, then AwaitFood stores the dish and borrows the table's
 * alert. ReceiveFood compares the dish by pointer, changes the rating, starts the next orders
 * through the table or the game logic, and ends the wait last.
 */
#include "minigames/ZoduDarir/FoodFight_NPCLogic.h"

#include "gameplay/ExactRemoval.h"
#include "gameplay/RatingBar.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
#include "minigames/ZoduDarir/FoodFight_Food.h"
#include "minigames/ZoduDarir/FoodFight_FoodSpawn.h"
#include "minigames/ZoduDarir/FoodFight_GameLogic.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"

namespace
{
const BehaviourRegistration<FoodFight_NPCLogic> registration("FoodFight_NPCLogic");
}

FoodFight_NPCLogic::FoodFight_NPCLogic(GameObject* owner) : ScriptableBehaviour(owner, "FoodFight_NPCLogic") {}

void FoodFight_NPCLogic::Awake() { Seat(owner, sprite, particles); }

// Writes to the caller's pointers instead of members, so a class other than this one can use it.
// Both may come back null.
void FoodFight_NPCLogic::Seat(GameObject* owner, SpriteRenderer*& sprite, ParticleEmitter*& particles)
{
    owner->tag = "NPC";
    sprite = owner->GetComponent<SpriteRenderer>();
    if (sprite != nullptr)
        sprite->PlayAnimation("SlowEating");
    particles = owner->GetComponent<ParticleEmitter>();
    if (particles != nullptr)
        particles->Stop();
}

void FoodFight_NPCLogic::Start()
{
    if (ObjectManager* objects = ObjectManager::Get())
    {
        const std::vector<FoodFight_GameLogic*> games = objects->FindObjectsOfType<FoodFight_GameLogic>();
        gameLogic = games.empty() ? nullptr : games.front();
    }
}

void FoodFight_NPCLogic::AwaitFood(FoodFight_FoodSpawn* table)
{
    if (table == nullptr)
        return;
    expectedFood = table->food;
    alert = table->ShowAlert();
    if (alert != nullptr)
    {
        Transform& alertPlace = alert->owner->transform;
        // Only x comes from the guest; the alert keeps its own height.
        alertPlace.SetWorldPosition({owner->transform.GetWorldPosition().x, alertPlace.GetWorldPosition().y});
    }
}

void FoodFight_NPCLogic::ReceiveFood(FoodFight_Food* dish)
{
    RatingBar* bar = gameLogic != nullptr ? gameLogic->ratingBar : nullptr;
    // A null dish counts as wrong, even when expectedFood is null too.
    if (dish != nullptr && dish == expectedFood)
    {
        if (bar != nullptr)
            bar->IncrementRating();
        if (particles != nullptr)
            particles->Emit(StarTexture, 0.0f);
        // The new guest is drawn while this one still waits, so it is never
        // drawn again for the dish it was just given.
        if (dish->spawn != nullptr)
            dish->spawn->RespawnFood(true);
    }
    else
    {
        if (bar != nullptr)
            bar->DecrementRating();
        if (particles != nullptr)
            particles->Emit(AngryTexture, 0.0f);
        if (gameLogic != nullptr)
            gameLogic->OnWrongDelivery(dish);
    }
    // Comes after both branches because each may draw new guests, and isWaiting is what keeps this
    // one out of the draw.
    StopWaiting();
}

void FoodFight_NPCLogic::StopWaiting()
{
    isWaiting = false;
    if (sprite != nullptr)
        sprite->PlayAnimation("SlowEating");
    // Only the pointer is dropped. The sprite belongs to the table, which may already have moved
    // it over another guest.
    alert = nullptr;
}

void FoodFight_NPCLogic::RemoveFromOwner() { RemoveExactBehaviour<FoodFight_NPCLogic>(owner); }
