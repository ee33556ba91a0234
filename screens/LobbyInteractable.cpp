/*
 * Runs a lobby stand from two inputs: a count of the playables touching it and whether a menu is
 * open. Collisions move the count and switch the highlight, while Update watches the open menus
 * and hides or shows the icon when that state flips. Interact does not look at the count; it hands
 * MenuIndex to LobbyMenu, which decides what opens.
 */
#include "screens/LobbyInteractable.h"

#include "engine/DebugSystem.h"
#include "gameplay/ExactRemoval.h"
#include "gameplay/Icon.h"
#include "gameplay/Playable.h"
#include "graphics/SpriteRenderer.h"
#include "menus/MenuSystem.h"
#include "physics/Collider2D.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/StoredFields.h"
#include "screens/LobbyMenu.h"

#include <string>

static const BehaviourRegistration<LobbyInteractable> registration("LobbyInteractable");

namespace
{
const StoredField<LobbyInteractable> storedFields[] = {
    {"MenuIndex", "Menu Index", &LobbyInteractable::MenuIndex},
    {"PopupText", "Popup Text", &LobbyInteractable::PopupText, LobbyInteractable::PopupTextLength},
};

bool IsPlayable(Collider2D* other)
{
    return other != nullptr && other->owner != nullptr && other->owner->GetBehaviour<Playable>() != nullptr;
}
}

void LobbyInteractable::Awake()
{
    sprite = owner->GetComponent<SpriteRenderer>();
    popupIcon = nullptr;
    if (GameObject* popup = owner->transform.GetChildByName("Popup"))
        popupIcon = popup->GetBehaviour<Icon>();
}

void LobbyInteractable::Update()
{
    const bool menuOpen = !MenuSystem::GetOpenMenus().empty();
    // Acts only on the frame the state changes, so the icon is not restarted every frame. The flag
    // is stored before the early return below, so it stays right even with nobody at the stand.
    if (menuOpen == hiddenByMenu)
        return;
    hiddenByMenu = menuOpen;
    if (popupIcon == nullptr || touchCount <= 0)
        return;
    if (menuOpen)
        popupIcon->Hide();
    else
        popupIcon->Show("", 0.0f);
}

void LobbyInteractable::OnCollisionEnter(Collider2D* other)
{
    if (!IsPlayable(other))
        return;
    ++touchCount;
    // Zero after an increment means the count was at -1, so nobody counts as standing here and the
    // stand stays dark.
    if (touchCount == 0)
        return;
    // Every playable that walks in starts the highlight and the pop-up again.
    if (sprite != nullptr)
        sprite->PlayAnimation("Highlighted");
    if (popupIcon != nullptr && !hiddenByMenu)
        popupIcon->Show("", 0.0f);
}

void LobbyInteractable::OnCollisionExit(Collider2D* other)
{
    if (!IsPlayable(other))
        return;
    --touchCount;
    // With two playables at the stand the first exit takes 2 to 1 and changes nothing; the second
    // reaches 0 and ends the highlight.
    if (touchCount != 0)
        return;
    if (sprite != nullptr)
        sprite->PlayAnimation("Idle");
    if (popupIcon != nullptr)
        popupIcon->Hide();
}

bool LobbyInteractable::Interact(Playable* playable)
{
    // The result is true even when no menu opens, as with NoMenu or a running repeat delay.
    LobbyMenu::OpenMenuByIndex(MenuIndex);
    return true;
}

ScriptableBehaviour* LobbyInteractable::Clone(GameObject* newOwner)
{
    auto* copy = new LobbyInteractable(newOwner);
    // Only the stored fields are copied; touchCount and the pointers start at their defaults, and
    // Awake looks the pointers up on the new owner.
    CopyStoredFields(storedFields, *this, *copy);
    return copy;
}

void LobbyInteractable::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteStoredFields(storedFields, *this, document, parent);
}

void LobbyInteractable::Deserialize(tinyxml2::XMLElement* element)
{
    // A stand without a popup text shows none, whatever it held before.
    PopupText.clear();
    ReadStoredFields(storedFields, *this, element, [&](const StoredField<LobbyInteractable>& row) {
        // Without an index the stand still lights up, but opens no menu.
        if (row.Stores(&LobbyInteractable::MenuIndex))
        {
            MenuIndex = NoMenu;
            DebugSystem::LogAndPrint(std::string("LobbyInteractable: no ") + row.key + " on " + owner->name +
                                     ", it opens no menu");
        }
    });
}

void LobbyInteractable::Inspect() { InspectStoredFields(storedFields, *this); }

void LobbyInteractable::RemoveFromOwner() { RemoveExactBehaviour<LobbyInteractable>(owner); }
