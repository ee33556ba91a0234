/*
 * Plays a demo guest that waits from Awake on and is served once. Start finds the controller and
 * the alert, Update pulses the alert while it is visible, and ReceiveFood ends the comic's wait
 * and turns the guest to its served look. The player reads isWaiting before it hands a dish over,
 * so that flag decides between a delivery and a drop.
 */
#include "minigames/ZoduDarir/Instructions_FoodFight_NPCLogic.h"

#include "gameplay/ExactRemoval.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
#include "minigames/ZoduDarir/FoodFight_FoodSpawn.h"
#include "minigames/ZoduDarir/FoodFight_NPCLogic.h"
#include "minigames/ZoduDarir/Instructions_FoodFight_GameLogic.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"
#include "screens/InstructionPage.h"

namespace
{
const BehaviourRegistration<Instructions_FoodFight_NPCLogic> registration("Instructions_FoodFight_NPCLogic");
}

Instructions_FoodFight_NPCLogic::Instructions_FoodFight_NPCLogic(GameObject* owner)
    : ScriptableBehaviour(owner, "Instructions_FoodFight_NPCLogic")
{
}

void Instructions_FoodFight_NPCLogic::Awake()
{
    FoodFight_NPCLogic::Seat(owner, sprite, particles);
    // Every demo guest waits from the start.
    isWaiting = true;
    if (sprite != nullptr)
        sprite->PlayAnimation("FastEating");
}

void Instructions_FoodFight_NPCLogic::Start()
{
    if (ObjectManager* objects = ObjectManager::Get())
    {
        const std::vector<Instructions_FoodFight_GameLogic*> found =
            objects->FindObjectsOfType<Instructions_FoodFight_GameLogic>();
        // With no controller found this stays null, and ReceiveFood then ends the wait itself.
        controller = found.empty() ? nullptr : found.front();
    }
    if (GameObject* parent = owner->transform.GetParent())
        alertObject = parent->transform.GetChildByName("Alert");
}

void Instructions_FoodFight_NPCLogic::Update()
{
    // Pulse returns the direction for the next frame, so its result has to be stored and passed
    // back in.
    if (alertObject != nullptr && alertObject->IsActiveInHierarchy())
        isGrowing = FoodFight_FoodSpawn::Pulse(alertObject->transform, isGrowing, AlertMin, AlertMax, AlertRate);
}

void Instructions_FoodFight_NPCLogic::ReceiveFood()
{
    // Going through the controller also counts the release; either way the comic can go on.
    if (controller != nullptr)
        controller->Release();
    else
        InstructionPage::ReleaseGameplayWait();
    // From here on a player touching this guest drops its dish instead of delivering it.
    isWaiting = false;
    if (sprite != nullptr)
        sprite->PlayAnimation("SlowEating");
    if (alertObject != nullptr)
        alertObject->active = false;
    if (particles != nullptr)
        particles->Emit("", 0.0f);
}

void Instructions_FoodFight_NPCLogic::RemoveFromOwner()
{
    RemoveExactBehaviour<Instructions_FoodFight_NPCLogic>(owner);
}
