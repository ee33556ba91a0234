/*
 * Starts the demo's music, zeroes its prop count, then links the two hands and tags the walls once
 * the scene's objects can be searched. From then on it mostly holds shared state, such as the
 * count a hand lowers when it takes a prop off the face.
 */
#include "minigames/DovuveZaride/Instructions_MakeupMayhem_GameLogic.h"

#include "audio/AudioSystem.h"
#include "gameplay/ExactRemoval.h"
#include "minigames/DovuveZaride/Instructions_MakeupMayhem_PlayerLogic.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"

namespace
{
const BehaviourRegistration<Instructions_MakeupMayhem_GameLogic> registration("Instructions_MakeupMayhem_GameLogic");
} // namespace

Instructions_MakeupMayhem_GameLogic::Instructions_MakeupMayhem_GameLogic(GameObject* owner)
    : ScriptableBehaviour(owner, "Instructions_MakeupMayhem_GameLogic")
{
}

void Instructions_MakeupMayhem_GameLogic::Awake()
{
    if (AudioSystem* audio = AudioSystem::Get())
    {
        audio->SetBGM("BGM_MakeupMayhem.wav");
        audio->PlayBGM();
    }
    propCount = 0;
}

void Instructions_MakeupMayhem_GameLogic::Start()
{
    // IsPonta picks which pointer is assigned; a hand that is not found leaves its pointer null.
    if (ObjectManager* objects = ObjectManager::Get())
        for (Instructions_MakeupMayhem_PlayerLogic* hand :
             objects->FindObjectsOfType<Instructions_MakeupMayhem_PlayerLogic>())
            (hand->IsPonta ? pontaHand : otherHand) = hand;
    // The search is exactly two levels deep, so a "Borders" placed directly under this object
    // would not be tagged.
    for (GameObject* child : owner->transform.GetChildren())
        for (GameObject* grandchild : child->transform.GetChildren())
            if (grandchild->name == "Borders")
                for (GameObject* wall : grandchild->transform.GetChildren())
                    wall->tag = "BOUNDARY";
}

void Instructions_MakeupMayhem_GameLogic::RemoveFromOwner()
{
    RemoveExactBehaviour<Instructions_MakeupMayhem_GameLogic>(owner);
}
