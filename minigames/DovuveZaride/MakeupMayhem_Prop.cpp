/*
 * Keeps a prop's light, home position and stored name, while hands and faces set its links from
 * outside. Awake records the starting place that ReturnHome later restores. Brightness follows the
 * count of hands lighting the prop, and Update overrides it while the prop is on a face.
 */
#include "minigames/DovuveZaride/MakeupMayhem_Prop.h"

#include "gameplay/ExactRemoval.h"
#include "graphics/SpriteRenderer.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"

#include <imgui.h>
#include <tinyxml2.h>

#include <string>

namespace
{
const BehaviourRegistration<MakeupMayhem_Prop> registration("MakeupMayhem_Prop");

// 100/255: a prop nobody points at stays readable but dim.
constexpr float Unlit = 0.392f;
} // namespace

MakeupMayhem_Prop::MakeupMayhem_Prop(GameObject* owner) : ScriptableBehaviour(owner, "MakeupMayhem_Prop") {}

void MakeupMayhem_Prop::Awake()
{
    sprite = owner->GetComponent<SpriteRenderer>();
    owner->tag = "PROP";
    homePosition = owner->transform.GetWorldPosition();
    face = nullptr;
    demoFace = nullptr;
    holder = nullptr;
    demoHolder = nullptr;
    highlightCount = 0;
    SetLit(false);
}

void MakeupMayhem_Prop::Update()
{
    // Repeated each frame because a hand moving off calls SetHighlight(-1), which can dim a prop
    // that is still on a face.
    if (face != nullptr || demoFace != nullptr)
        SetLit(true);
}

void MakeupMayhem_Prop::SetHighlight(int delta)
{
    // A count rather than a flag, since two hands can light one prop: at 2, one hand leaving gives
    // 1 and the prop stays lit; the second gives 0 and dims it. Each +1 therefore needs its
    // matching -1.
    highlightCount += delta;
    SetLit(highlightCount != 0);
}

void MakeupMayhem_Prop::ReturnHome()
{
    if (GameObject* parent = owner->transform.GetParent())
        parent->transform.RemoveChild(owner);
    owner->transform.SetWorldPosition(homePosition);
    // Drops the light a face gave, unless a hand still points at the prop.
    SetLit(highlightCount != 0);
}

void MakeupMayhem_Prop::SetLit(bool lit)
{
    if (sprite == nullptr)
        return;
    // Only the three colour channels are dimmed; the fourth stays at full.
    const float shade = lit ? 1.0f : Unlit;
    sprite->sprite.colour[0] = shade;
    sprite->sprite.colour[1] = shade;
    sprite->sprite.colour[2] = shade;
    sprite->sprite.colour[3] = 1.0f;
}

// ---- Stored form and panel ----

void MakeupMayhem_Prop::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    tinyxml2::XMLElement* element = document.NewElement("PropName");
    element->SetAttribute("Size", std::to_string(NameSize).c_str());
    // The whole buffer, the bytes after the terminator too, so a copy keeps
    // every byte.
    for (int i = 0; i < NameSize; ++i)
        element->SetAttribute(("elem" + std::to_string(i)).c_str(),
                              std::to_string(static_cast<int>(static_cast<signed char>(PropName[i]))).c_str());
    parent->InsertEndChild(element);
}

bool MakeupMayhem_Prop::ReadName(const tinyxml2::XMLElement* element, char (&buffer)[NameSize])
{
    const tinyxml2::XMLElement* name = element != nullptr ? element->FirstChildElement("PropName") : nullptr;
    if (name == nullptr)
        return false;
    int size = name->IntAttribute("Size", 0);
    // A Size of 300 reads 255 entries and a negative one reads none, so the loop cannot run past
    // the buffer.
    size = size < 0 ? 0 : size > NameSize ? NameSize : size;
    for (int i = 0; i < size; ++i)
    {
        int value = 0;
        if (name->QueryIntAttribute(("elem" + std::to_string(i)).c_str(), &value) != tinyxml2::XML_SUCCESS)
            break;
        // Keeps the low eight bits, which reverses the signed form Serialize writes: byte 233 is
        // stored as -23, and -23 masked with 0xFF is 233 again. Bytes beyond the last entry read
        // keep their earlier values.
        buffer[i] = static_cast<char>(static_cast<unsigned char>(static_cast<unsigned>(value) & 0xFFu));
    }
    buffer[NameSize - 1] = '\0';
    return true;
}

void MakeupMayhem_Prop::Deserialize(tinyxml2::XMLElement* element) { ReadName(element, PropName); }

void MakeupMayhem_Prop::Inspect() { ImGui::InputText("Prop Name", PropName, sizeof(PropName)); }

void MakeupMayhem_Prop::RemoveFromOwner() { RemoveExactBehaviour<MakeupMayhem_Prop>(owner); }
