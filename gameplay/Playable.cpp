/*
 * Tracks what a character touches and holds, and routes its input through a replaceable set of
 * controls. Collisions fill the touched list, and a static list of live playables lets a departing
 * interactable be erased from each of them. For input, SetControls stores the bindings and
 * registers fixed entries with the handler; those entries look up the current set at the moment
 * they are called.
 */
#include "gameplay/Playable.h"

#include "gameplay/ExactRemoval.h"
#include "gameplay/InputHandler.h"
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

// Being local to the function, the list is constructed on first use, whatever the order in which
// other statics are set up.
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
    // Repeated contacts add repeated mentions: two enters from the same interactable list it
    // twice, and one exit leaves it listed once.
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
    // The record is looked up by the present value of IsPonta, so the identity check also covers a
    // flag changed since registration.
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
    // Item::Drop only detaches the object from its parent, so the pointer has to be cleared here
    // as well.
    heldItem->Drop();
    heldItem = nullptr;
}

// ---- Controls ----

static_assert(InputAction::Count == 8);

// The action is a template argument because the handler's entries take no parameters; each
// instantiation thus knows its own action.
template <int Action>
void Playable::RunControl()
{
    // The copy keeps the set alive while one of its calls replaces it.
    const std::shared_ptr<const ControlSet> set = controls;
    // The handler may still hold an entry after RemoveControls; with no set it does nothing.
    if (set == nullptr)
        return;
    for (const std::function<void()>& call : (*set)[Action])
    {
        // If the first of two calls bound to an action invokes SetControls, controls points to a
        // new set afterwards and the second call is skipped.
        call();
        // Taken away or replaced: the rest of the old set stays silent.
        if (controls != set)
            return;
    }
}

void Playable::SetControls(std::vector<Control> bindings, bool queued)
{
    using Entry = void (Playable::*)();
    static constexpr Entry entries[ActionCount] = {
        &Playable::RunControl<0>, &Playable::RunControl<1>, &Playable::RunControl<2>, &Playable::RunControl<3>,
        &Playable::RunControl<4>, &Playable::RunControl<5>, &Playable::RunControl<6>, &Playable::RunControl<7>,
    };
    auto set = std::make_shared<ControlSet>();
    // Bindings with an action outside 0 to 7 or an empty function are dropped. Several bindings of
    // one action are kept and run in the order given.
    for (Control& binding : bindings)
        if (binding.action >= 0 && binding.action < ActionCount && binding.call)
            (*set)[static_cast<std::size_t>(binding.action)].push_back(std::move(binding.call));
    // The set is stored even without a handler, but then no entry is registered to run it.
    controls = set;
    controlsRemoved = false;
    if (inputHandler == nullptr)
        return;
    if (queued)
        inputHandler->ClearCallbacks();
    // Registers one entry per bound action, however many calls it has, since RunControl goes
    // through them all itself.
    for (int action = 0; action < ActionCount; ++action)
    {
        if ((*set)[static_cast<std::size_t>(action)].empty())
            continue;
        if (queued)
            inputHandler->QueueCallback(action, entries[action], this);
        else
            inputHandler->AddCallback(action, entries[action], this);
    }
}

void Playable::RemoveControls()
{
    // Dropping the set silences the entries at once, without waiting for the handler to clear its
    // callbacks.
    controls.reset();
    controlsRemoved = true;
    if (inputHandler != nullptr)
        inputHandler->ClearCallbacks();
}

// ---- Forgetting ----

void Playable::ForgetEverywhere(const Interactable* interactable)
{
    for (Playable* playable : Live())
        playable->Forget(interactable);
}

const std::vector<Playable*>& Playable::LivePlayables() { return Live(); }

void Playable::Forget(const Interactable* interactable)
{
    // Removes every mention, unlike a collision exit, because the pointer is about to become
    // invalid.
    touchedInteractables.erase(std::remove(touchedInteractables.begin(), touchedInteractables.end(), interactable),
                               touchedInteractables.end());
    // Only addresses are compared. When this is reached from the Interactable destructor, the Item
    // part is already destroyed, so nothing of the item may be called or read here.
    if (heldItem != nullptr && static_cast<const Interactable*>(heldItem) == interactable)
        heldItem = nullptr;
}
