/*
 * Keeps one janitor room's stack of towels and shows its state. Start moves the room's towels into
 * storedTowels, whose back is the top of the stack; Ponta's script pops from it directly, while
 * the Janitor's adds through StoreTowel. Update redraws the pictures and the light from the
 * stack's size and occupantCount, so whoever changes those two need not touch the sprites.
 */
#include "minigames/ZuvuzEruv/TowelTime_JanitorRoomLogic.h"

#include "audio/AudioEmitter.h"
#include "gameplay/ExactRemoval.h"
#include "graphics/SpriteRenderer.h"
#include "minigames/ZuvuzEruv/TowelTime_Towel.h"
#include "physics/Collider2D.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/XmlValues.h"

#include <imgui.h>

#include <string>

namespace
{
const BehaviourRegistration<TowelTime_JanitorRoomLogic> registration("TowelTime_JanitorRoomLogic");
}

TowelTime_JanitorRoomLogic::TowelTime_JanitorRoomLogic(GameObject* owner)
    : ScriptableBehaviour(owner, "TowelTime_JanitorRoomLogic")
{
}

void TowelTime_JanitorRoomLogic::Awake()
{
    // The player scripts recognise a room by this tag when they touch it.
    owner->tag = "JANITORROOM";
    roomSprite = owner->GetComponent<SpriteRenderer>();
    switchSound = owner->AddComponent<AudioEmitter>();
    switchSound->SetAudioClip("SFX_Lightswitch.wav");
}

void TowelTime_JanitorRoomLogic::Start()
{
    for (GameObject* child : owner->transform.GetChildren())
    {
        const std::string& name = child->name;
        if (name == "Inventory")
            inventorySprite = child->GetComponent<SpriteRenderer>();
        else if (name == "Towel")
        {
            if (TowelTime_Towel* towel = child->GetBehaviour<TowelTime_Towel>())
            {
                // Pushed in child order, so the last "Towel" child is the first one taken.
                storedTowels.push_back(towel);
                towel->SetForeground(false);
            }
            // Off the room, where it stays when a player carries it away.
            child->transform.SetParent(nullptr);
        }
        else if (name == "WashingMachine")
        {
            if (Collider2D* collider = child->GetComponent<Collider2D>())
                collider->SetLayer("BackGround");
        }
        else if (name == "PlacePosition")
            placePosition = child;
        else if (name == "Light")
            lightSprite = child->GetComponent<SpriteRenderer>();
    }
    occupantCount = 0;
}

void TowelTime_JanitorRoomLogic::Update()
{
    const int towels = static_cast<int>(storedTowels.size());
    // The animation's name is the count itself, so the sprite needs one for each size the stack
    // reaches.
    if (inventorySprite != nullptr)
        inventorySprite->PlayAnimationOnce(std::to_string(towels));
    if (roomSprite != nullptr)
        roomSprite->PlayAnimationOnce(FillAnimation(towels));
    // Follows the count that the players raise on entering and lower on leaving.
    if (lightSprite != nullptr)
        lightSprite->active = occupantCount > 0;
}

const char* TowelTime_JanitorRoomLogic::FillAnimation(int towels)
{
    // The first limit that fits wins: 4 fails the test for 2 and gives "2". The limits are fixed
    // counts, not shares of TowelCapacity.
    if (towels <= 0)
        return "0";
    if (towels <= 2)
        return "1";
    if (towels <= 4)
        return "2";
    return "3";
}

bool TowelTime_JanitorRoomLogic::StoreTowel(TowelTime_Towel* towel, int stackIndex)
{
    // Equal, as the rooms count: a room stocked above capacity takes any towel.
    if (towel == nullptr || static_cast<int>(storedTowels.size()) == TowelCapacity)
        return false;
    Vector2 foot = owner->transform.GetWorldPosition();
    if (placePosition != nullptr)
        foot = placePosition->transform.GetWorldPosition();
    // The height comes from the caller's index, not from the size of the stack: with the foot at y
    // 1.0, index 2 puts the towel at 1.0 + 2 * 0.2 = 1.4.
    towel->owner->transform.SetWorldPosition({foot.x, foot.y + StackStep * static_cast<float>(stackIndex)});
    // It arrives at rest, whatever it was doing where it was parked.
    towel->StopBody();
    towel->SetForeground(false);
    // Now at the back, it is the next towel Ponta takes. On a false return the caller still holds
    // the towel, and PlaceTowelsInRoom stops there.
    storedTowels.push_back(towel);
    return true;
}

void TowelTime_JanitorRoomLogic::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteXmlElement(document, parent, "TowelCapacity", TowelCapacity);
}

void TowelTime_JanitorRoomLogic::Deserialize(tinyxml2::XMLElement* element)
{
    ReadXmlInt(element, "TowelCapacity", TowelCapacity);
}

void TowelTime_JanitorRoomLogic::Inspect() { ImGui::InputInt("Towel Capacity", &TowelCapacity, 1, 100); }

void TowelTime_JanitorRoomLogic::RemoveFromOwner() { RemoveExactBehaviour<TowelTime_JanitorRoomLogic>(owner); }
