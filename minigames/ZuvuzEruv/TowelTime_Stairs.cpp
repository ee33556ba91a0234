/*
 * Links flights of stairs by object name and moves an object from one flight to the next. Names
 * are read into fixed buffers by Deserialize, and Start turns them into pointers that MoveToTop
 * and MoveToBottom follow. Those pointers are not owned, and until Start has run both moves return
 * false.
 */
#include "minigames/ZuvuzEruv/TowelTime_Stairs.h"

#include "gameplay/ExactRemoval.h"
#include "physics/Collider2D.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"
#include "scene/XmlValues.h"

#include <imgui.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cstring>
#include <iostream>
#include <string>

namespace
{
const BehaviourRegistration<TowelTime_Stairs> registration("TowelTime_Stairs");

TowelTime_Stairs* StairsNamed(const char* name)
{
    // "NIL" is tested before the search, so an object that happens to have that name is never
    // linked.
    if (std::strcmp(name, "NIL") == 0)
        return nullptr;
    ObjectManager* objects = ObjectManager::Get();
    GameObject* object = objects != nullptr ? objects->FindObject(name) : nullptr;
    return object != nullptr ? object->GetBehaviour<TowelTime_Stairs>() : nullptr;
}

bool MoveTo(const TowelTime_Stairs* target, GameObject* object)
{
    if (target == nullptr || object == nullptr)
        return false;
    // World positions are used on both sides, so the two objects may have different parents.
    object->transform.SetWorldPosition(target->owner->transform.GetWorldPosition());
    return true;
}

// "Size" bytes, clamped to the buffer, up to the first missing or unreadable
// byte; the text ends there, and the buffer's last byte is always the end.
void ReadName(const tinyxml2::XMLElement* parent, const char* key, char* buffer)
{
    // Without the element the buffer keeps its text, which is "NIL" on new stairs.
    const tinyxml2::XMLElement* element = parent != nullptr ? parent->FirstChildElement(key) : nullptr;
    if (element == nullptr)
        return;
    int size = element->IntAttribute("Size", 0);
    size = std::clamp(size, 0, static_cast<int>(TowelTime_Stairs::NameSize));
    int read = 0;
    for (; read < size; ++read)
    {
        int byte = 0;
        const char* text = element->Attribute(("elem" + std::to_string(read)).c_str());
        if (text == nullptr || !ScanInt(text, byte))
            break;
        // Masking to eight bits lets a byte stored as -61 or as 195 give the same character.
        buffer[read] = static_cast<char>(static_cast<unsigned char>(static_cast<unsigned>(byte) & 0xFFu));
    }
    // With Size 3 and bytes 78, 73, 76 the end goes to index 3 and the name is "NIL". A full 256
    // bytes leave no index for it, so the last byte is overwritten below.
    if (read < static_cast<int>(TowelTime_Stairs::NameSize))
        buffer[read] = '\0';
    buffer[TowelTime_Stairs::NameSize - 1] = '\0';
}

std::string LinkName(const TowelTime_Stairs* link) { return link != nullptr ? link->owner->name : "NIL"; }
} // namespace

TowelTime_Stairs::TowelTime_Stairs(GameObject* owner) : ScriptableBehaviour(owner, "TowelTime_Stairs") {}

void TowelTime_Stairs::Awake()
{
    owner->tag = "STAIRS";
    topStairs = nullptr;
    bottomStairs = nullptr;
    if (Collider2D* collider = owner->GetComponent<Collider2D>())
        collider->SetLayer("DetectionOnly");
}

void TowelTime_Stairs::Start()
{
    topStairs = StairsNamed(StairsTOP);
    bottomStairs = StairsNamed(StairsBOT);
    // A name that found no stairs is logged as NIL, just like a link deliberately left empty.
    std::cout << owner->name << " | " << LinkName(topStairs) << " | " << LinkName(bottomStairs) << std::endl;
}

bool TowelTime_Stairs::MoveToTop(GameObject* object) const { return MoveTo(topStairs, object); }

bool TowelTime_Stairs::MoveToBottom(GameObject* object) const { return MoveTo(bottomStairs, object); }

void TowelTime_Stairs::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    AppendCharBufferElement(document, parent, "StairsTOP", StairsTOP, NameSize);
    AppendCharBufferElement(document, parent, "StairsBOT", StairsBOT, NameSize);
}

void TowelTime_Stairs::Deserialize(tinyxml2::XMLElement* element)
{
    ReadName(element, "StairsTOP", StairsTOP);
    ReadName(element, "StairsBOT", StairsBOT);
}

void TowelTime_Stairs::Inspect()
{
    // Editing a name leaves the current link alone, since only Start looks names up.
    ImGui::InputText("StairsTOP", StairsTOP, NameSize);
    ImGui::InputText("StairsBOT", StairsBOT, NameSize);
}

void TowelTime_Stairs::RemoveFromOwner() { RemoveExactBehaviour<TowelTime_Stairs>(owner); }
