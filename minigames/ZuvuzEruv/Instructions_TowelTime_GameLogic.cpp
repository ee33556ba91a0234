/*
 * Keeps the score of the towel demo and ends the comic's wait when a task has been done often
 * enough. Awake clears the counters, sets the collision layers and collects players and towels;
 * page changes are copied into both players. Moves are reported to Count, which has a separate
 * counter for each of four kinds and calls Release when one reaches ReleaseCount.
 */
#include "minigames/ZuvuzEruv/Instructions_TowelTime_GameLogic.h"

#include "audio/AudioSystem.h"
#include "gameplay/ExactRemoval.h"
#include "minigames/ZuvuzEruv/Instructions_TowelTime_PlayerLogic.h"
#include "minigames/ZuvuzEruv/TowelTime_GameLogic.h"
#include "minigames/ZuvuzEruv/TowelTime_Towel.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"
#include "screens/InstructionPage.h"

namespace
{
const BehaviourRegistration<Instructions_TowelTime_GameLogic> registration("Instructions_TowelTime_GameLogic");
}

Instructions_TowelTime_GameLogic::Instructions_TowelTime_GameLogic(GameObject* owner)
    : ScriptableBehaviour(owner, "Instructions_TowelTime_GameLogic")
{
}

void Instructions_TowelTime_GameLogic::Awake()
{
    towelsTaken = towelsThrown = towelsCollected = towelsStored = 0;
    TowelTime_GameLogic::SetCollisionLayers();
    ObjectManager* objects = ObjectManager::Get();
    if (objects == nullptr)
        return;
    // The conditional picks which of the two pointers is assigned, by the player's IsPonta.
    for (Instructions_TowelTime_PlayerLogic* player : objects->FindObjectsOfType<Instructions_TowelTime_PlayerLogic>())
        (player->IsPonta ? pontaPlayer : janitorPlayer) = player;
    // The list is taken once, so a towel created later is not in it and is not hidden by Count.
    towels = objects->FindObjectsOfType<TowelTime_Towel>();
}

void Instructions_TowelTime_GameLogic::Start()
{
    if (AudioSystem* audio = AudioSystem::Get())
    {
        audio->SetBGM("BGM_TowelTime.wav");
        audio->PlayBGM();
        // A level of this track; the player's music volume is not touched.
        audio->SetBGMVolume(0.3f);
    }
}

void Instructions_TowelTime_GameLogic::OnPageChange(int page)
{
    // Each page number is passed on as it comes, -1 included.
    for (Instructions_TowelTime_PlayerLogic* player : {pontaPlayer, janitorPlayer})
        if (player != nullptr)
            player->page = page;
}

void Instructions_TowelTime_GameLogic::Count(TowelTime_PlayerLogic::Move move)
{
    using Move = TowelTime_PlayerLogic::Move;
    // Points at the counter of the reported kind. A dash has none and returns before the pointer
    // is used.
    int* counter = nullptr;
    switch (move)
    {
    case Move::Take:
        counter = &towelsTaken;
        break;
    case Move::Throw:
        counter = &towelsThrown;
        break;
    case Move::Collect:
        counter = &towelsCollected;
        break;
    case Move::Store:
        counter = &towelsStored;
        break;
    case Move::Dash:
        return;
    }
    // The test is for equality, so a kind releases the wait once, on exactly its ReleaseCount-th
    // move, and further moves of that kind only count up. Kinds are not added together: a take
    // does not bring the throws any closer.
    if (++*counter != ReleaseCount)
        return;
    Release();
    // Storing is the one task whose end clears the scene of towels; after the others they stay for
    // use.
    if (move == Move::Store)
        for (TowelTime_Towel* towel : towels)
            towel->owner->active = false;
}

void Instructions_TowelTime_GameLogic::Release()
{
    ++releases;
    InstructionPage::ReleaseGameplayWait();
}

void Instructions_TowelTime_GameLogic::RemoveFromOwner()
{
    RemoveExactBehaviour<Instructions_TowelTime_GameLogic>(owner);
}
