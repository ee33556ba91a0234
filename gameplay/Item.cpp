#include "gameplay/Item.h"

#include "gameplay/ExactRemoval.h"
#include "gameplay/Playable.h"
#include "physics/Collider2D.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/StoredFields.h"
#include "scene/XmlValues.h"

#include <tinyxml2.h>

#include <iostream>

namespace
{
const BehaviourRegistration<Item> registration("Item");

// The item's one stored field is kept by hand, not in a stored-field table:
// its element shares its name with the entry's own "Name" before it, so the
// reader takes the second, and an edit in the panel goes through AssignName.
constexpr const char* NameKey = "Name";
}

// The behaviour's own name stays "Item"; the item's name is a field of its own.
Item::Item(GameObject* owner) : Interactable(owner, "Item") {}

void Item::Awake()
{
    if (Collider2D* collider = owner->GetComponent<Collider2D>())
        collider->SetLayer("Object");
}

bool Item::Interact(Playable* playable)
{
    if (playable == nullptr)
        return false;
    if (playable->heldItem != nullptr)
        playable->heldItem->Drop();
    // An item taken out of another playable's hands is no longer theirs: a
    // later drop, hide or knock-out of theirs must not pull it from the taker.
    for (Playable* other : Playable::LivePlayables())
        if (other != playable && other->heldItem == this)
            other->heldItem = nullptr;
    playable->heldItem = this;
    Attach(playable->owner);
    return true;
}

void Item::Attach(GameObject* holder) { owner->transform.SetParent(holder); }

void Item::Drop()
{
    if (GameObject* parent = owner->transform.GetParent())
        parent->transform.RemoveChild(owner);
}

void Item::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteXmlElement(document, parent, NameKey, name);
}

// A behaviour's entry begins with its own "Name" (the class name, "Item"),
// and the item's "Name" is written after it: the first one is never the
// item's, so the item's is the second.
void Item::Deserialize(tinyxml2::XMLElement* element)
{
    name.clear();
    const tinyxml2::XMLElement* entryName = element != nullptr ? element->FirstChildElement(NameKey) : nullptr;
    const tinyxml2::XMLElement* own = entryName != nullptr ? entryName->NextSiblingElement(NameKey) : nullptr;
    if (own != nullptr && own->GetText() != nullptr)
        name = own->GetText();
}

void Item::AssignName(const std::string& text)
{
    name = text.substr(0, MaxNameLength);
    std::cout << "Item name assigned as " << name << std::endl;
}

void Item::Inspect()
{
    // Edited through a copy: AssignName cuts and reports what is kept.
    std::string text = name;
    if (StoredValue::Inspect("Name (max 12 char)", text, MaxNameLength))
        AssignName(text);
}

void Item::RemoveFromOwner() { RemoveExactBehaviour<Item>(owner); }
