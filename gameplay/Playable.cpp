#include "gameplay/Playable.h"

#include "gameplay/ExactRemoval.h"
#include "gameplay/Interactable.h"
#include "gameplay/Item.h"
#include "gameplay/PlayerProfile.h"
#include "physics/Collider2D.h"
#include "scene/GameObject.h"
#include "scene/StoredFields.h"
#include "scene/XmlValues.h"

#include <imgui.h>
#include <tinyxml2.h>

#include <algorithm>

namespace
{
const StoredField<Playable> storedFields[] = {
    {"IsPonta", "Is Ponta", &Playable::IsPonta},
};

std::vector<Playable*>& Live()
{
    static std::vector<Playable*> playables;
    return playables;
}

Interactable* InteractableOf(Collider2D* collider)
{
    if (collider == nullptr || collider->owner == nullptr)
        return nullptr;
    return collider->owner->GetBehaviour<Interactable>();
}
} // namespace

Playable::Playable(GameObject* owner, std::string name) : ScriptableBehaviour(owner, std::move(name))
{
    Live().push_back(this);
}

Playable::~Playable()
{
    std::vector<Playable*>& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

void Playable::OnCollisionEnter(Collider2D* other)
{
    if (Interactable* interactable = InteractableOf(other))
        touchedInteractables.push_back(interactable);
}

void Playable::OnCollisionExit(Collider2D* other)
{
    Interactable* interactable = InteractableOf(other);
    if (interactable == nullptr)
        return;
    const auto found = std::find(touchedInteractables.begin(), touchedInteractables.end(), interactable);
    if (found != touchedInteractables.end())
        touchedInteractables.erase(found);
}

void Playable::OnDestroy()
{
    PlayerProfile* record = GetPlayerProfile(PlayerIndex());
    if (record != nullptr && record->player == this)
        record->player = nullptr;
}

void Playable::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteStoredFields(storedFields, *this, document, parent);
}

void Playable::Deserialize(tinyxml2::XMLElement* element)
{
    // A missing or empty element keeps the flag as it was.
    ReadStoredFields(storedFields, *this, element);
}

void Playable::Inspect()
{
    InspectStoredFields(storedFields, *this);
}

void Playable::RemoveFromOwner() { RemoveExactBehaviour<Playable>(owner); }

void Playable::DropItem()
{
    if (heldItem == nullptr)
        return;
    heldItem->Drop();
    heldItem = nullptr;
}

void Playable::ForgetEverywhere(const Interactable* interactable)
{
    for (Playable* playable : Live())
        playable->Forget(interactable);
}

const std::vector<Playable*>& Playable::LivePlayables() { return Live(); }

void Playable::Forget(const Interactable* interactable)
{
    touchedInteractables.erase(std::remove(touchedInteractables.begin(), touchedInteractables.end(), interactable),
                               touchedInteractables.end());
    if (heldItem != nullptr && static_cast<const Interactable*>(heldItem) == interactable)
        heldItem = nullptr;
}
