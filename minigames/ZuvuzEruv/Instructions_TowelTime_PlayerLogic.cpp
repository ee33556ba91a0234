/*
 * Narrows the towel game's player to the comic's demo by overriding the hooks that the base class
 * calls around its moves. Allows checks a move against the current page before it happens, and
 * Counted and Tackled report it to the demo's controller afterwards. Awake binds input and finds
 * the child objects, and Start then looks up the scene's objects and the controller. The base
 * Start is not run, so no game controller is looked up here.
 */
#include "minigames/ZuvuzEruv/Instructions_TowelTime_PlayerLogic.h"

#include "gameplay/ExactRemoval.h"
#include "minigames/ZuvuzEruv/Instructions_TowelTime_GameLogic.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"
#include "scene/StoredFields.h"

#include <imgui.h>

namespace
{
const BehaviourRegistration<Instructions_TowelTime_PlayerLogic> registration("Instructions_TowelTime_PlayerLogic");

using Demo = Instructions_TowelTime_PlayerLogic;
// A table of its own, because the speeds and times point into demoTunables. That object is static,
// so the demo player read last sets them for both, and the game's tunables stay as they are.
const StoredField<Demo> storedFields[] = {
    {"IsPonta", "Is Ponta", &Demo::IsPonta},
    {"PontaSpeed", "Ponta Speed", &Demo::demoTunables.PontaSpeed},
    {"pontaInvulnerableTime", "Ponta Invulnerability", &Demo::demoTunables.pontaInvulnerableTime},
    {"JanitorMinSpeed", "Janitor MinSpeed", &Demo::demoTunables.JanitorMinSpeed},
    {"JanitorMaxSpeed", "Janitor MaxSpeed", &Demo::demoTunables.JanitorMaxSpeed},
    {"JanitorMaxChargeSpeed", "Janitor MaxChargeSpeed", &Demo::demoTunables.JanitorMaxChargeSpeed},
    {"JanitorTimeToReachMax", "Janitor TimeToReachMax", &Demo::demoTunables.JanitorTimeToReachMax},
    {"TowelCapacity", "Towel Capacity", &Demo::TowelCapacity},
};

// The pages whose gameplay panel each move belongs to; collecting belongs to
// none and works on every page.
constexpr int TakePage = 0;
constexpr int ThrowPage = 1;
constexpr int StorePage = 3;
constexpr int DashPage = 5;
} // namespace

Instructions_TowelTime_PlayerLogic::Instructions_TowelTime_PlayerLogic(GameObject* owner)
    : TowelTime_PlayerLogic(owner, "Instructions_TowelTime_PlayerLogic")
{
}

void Instructions_TowelTime_PlayerLogic::Awake()
{
    // Runs first: the base Awake clears footsteps, which FindChildren below fills in again.
    TowelTime_PlayerLogic::Awake();
    page = 0;
    // IsPonta must already hold its stored value, since it decides which moves the action buttons
    // get.
    BindActions(false, false);
    FindChildren();
}

void Instructions_TowelTime_PlayerLogic::Start()
{
    TakeLevelParts("TowelHolder");
    if (ObjectManager* objects = ObjectManager::Get())
    {
        const std::vector<Instructions_TowelTime_GameLogic*> found =
            objects->FindObjectsOfType<Instructions_TowelTime_GameLogic>();
        // With no controller in the scene the pointer stays null and both reports below are
        // skipped.
        controller = found.empty() ? nullptr : found.front();
    }
}

bool Instructions_TowelTime_PlayerLogic::Allows(Move move) const
{
    // On page 3, for example, Store is allowed while Take, Throw and Dash are refused. A page of
    // -1 matches none of the four. CollectTowel does not ask here at all.
    switch (move)
    {
    case Move::Take:
        return page == TakePage;
    case Move::Throw:
        return page == ThrowPage;
    case Move::Store:
        return page == StorePage;
    case Move::Dash:
        return page == DashPage;
    case Move::Collect:
        return true;
    }
    // Reached only by a value that has no case above.
    return false;
}

void Instructions_TowelTime_PlayerLogic::Counted(Move move)
{
    // The demo collects the towel it touches, with no list kept.
    if (move == Move::Collect)
        touchedTowels.clear();
    // StartDash makes no such report; a dash reaches the controller through Tackled, once it has
    // hit Ponta.
    if (controller != nullptr)
        controller->Count(move);
}

void Instructions_TowelTime_PlayerLogic::Tackled()
{
    if (controller != nullptr)
        controller->Release();
}

void Instructions_TowelTime_PlayerLogic::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteStoredFields(storedFields, *this, document, parent);
}

void Instructions_TowelTime_PlayerLogic::Deserialize(tinyxml2::XMLElement* element)
{
    ReadStoredFields(storedFields, *this, element);
}

void Instructions_TowelTime_PlayerLogic::Inspect()
{
    // Apart from Is Ponta and the capacity, these fields edit the static demoTunables, so a change
    // applies to both demo players at once.
    ImGui::Checkbox("Is Ponta", &IsPonta);
    ImGui::InputFloat("Ponta Speed", &demoTunables.PontaSpeed);
    ImGui::InputFloat("Ponta Invulnerability", &demoTunables.pontaInvulnerableTime);
    ImGui::InputFloat("Janitor MinSpeed", &demoTunables.JanitorMinSpeed);
    ImGui::InputFloat("Janitor MaxSpeed", &demoTunables.JanitorMaxSpeed);
    ImGui::InputFloat("Janitor MaxChargeSpeed", &demoTunables.JanitorMaxChargeSpeed);
    ImGui::InputFloat("Janitor TimeToReachMax", &demoTunables.JanitorTimeToReachMax);
    ImGui::InputInt("Towel Capacity", &TowelCapacity, 1, 100);
}

void Instructions_TowelTime_PlayerLogic::RemoveFromOwner()
{
    RemoveExactBehaviour<Instructions_TowelTime_PlayerLogic>(owner);
}
