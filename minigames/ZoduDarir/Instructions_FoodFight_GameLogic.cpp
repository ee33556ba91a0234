/*
 * Directs the restaurant demo from the comic's side. Awake sets up the collision layers and finds
 * the two players, and each page change is then copied into them, where it decides which action
 * they accept. Landed whacks come back through MarkHit and deliveries through Release, which ends
 * the comic's wait.
 */
#include "minigames/ZoduDarir/Instructions_FoodFight_GameLogic.h"

#include "audio/AudioSystem.h"
#include "gameplay/ExactRemoval.h"
#include "minigames/ZoduDarir/Instructions_FoodFight_PlayerLogic.h"
#include "physics/PhysicsSystem.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"
#include "screens/InstructionPage.h"

namespace
{
const BehaviourRegistration<Instructions_FoodFight_GameLogic> registration("Instructions_FoodFight_GameLogic");

constexpr int Ignore = 1;
constexpr int ContactsOnly = 2;
} // namespace

Instructions_FoodFight_GameLogic::Instructions_FoodFight_GameLogic(GameObject* owner)
    : ScriptableBehaviour(owner, "Instructions_FoodFight_GameLogic")
{
}

void Instructions_FoodFight_GameLogic::Awake()
{
    // Both layers are added before the pairs below refer to them by name.
    PhysicsSystem::AddCollisionLayer("Player");
    PhysicsSystem::AddCollisionLayer("PlayerDetectionOnly");
    PhysicsSystem::SetLayerPair("Player", "Player", ContactsOnly);
    // Players need contacts with dishes, as a dish is picked up from a contact; dishes ignore each
    // other.
    PhysicsSystem::SetLayerPair("Player", "PlayerDetectionOnly", ContactsOnly);
    PhysicsSystem::SetLayerPair("PlayerDetectionOnly", "PlayerDetectionOnly", Ignore);
    ObjectManager* objects = ObjectManager::Get();
    if (objects != nullptr)
        for (Instructions_FoodFight_PlayerLogic* player :
             objects->FindObjectsOfType<Instructions_FoodFight_PlayerLogic>())
        {
            // Should two players share the same IsPonta, the one found last is kept.
            if (player->IsPonta)
                pontaPlayer = player;
            else
                chefPlayer = player;
        }
}

void Instructions_FoodFight_GameLogic::Start()
{
    if (AudioSystem* audio = AudioSystem::Get())
    {
        audio->SetBGM("BGM_FoodFight.wav");
        audio->PlayBGM();
        // A level of this track; the player's music volume is not touched.
        audio->SetBGMVolume(0.3f);
    }
}

void Instructions_FoodFight_GameLogic::OnPageChange(int page)
{
    if (page == -1)
        return;
    // A player without an input handler is sent no page and stays on its initial page 0.
    for (Instructions_FoodFight_PlayerLogic* player : {pontaPlayer, chefPlayer})
        if (player != nullptr && player->inputHandler != nullptr)
            player->page = page;
}

// Each side has one mark, so two whacks by Ponta set the same one twice and the wait goes on; it
// ends when the Chef has landed one too.
void Instructions_FoodFight_GameLogic::MarkHit(bool byPonta)
{
    (byPonta ? pontaHasHit : chefHasHit) = true;
    if (pontaHasHit && chefHasHit)
        Release();
}

void Instructions_FoodFight_GameLogic::Release()
{
    ++releases;
    InstructionPage::ReleaseGameplayWait();
}

void Instructions_FoodFight_GameLogic::RemoveFromOwner()
{
    RemoveExactBehaviour<Instructions_FoodFight_GameLogic>(owner);
}
