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
#include "scene/XmlValues.h"
#include "screens/LobbyMenu.h"

#include <imgui.h>

#include <cstring>

static const BehaviourRegistration<LobbyInteractable> registration("LobbyInteractable");

namespace
{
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
    if (touchCount != 0)
        return;
    if (sprite != nullptr)
        sprite->PlayAnimation("Idle");
    if (popupIcon != nullptr)
        popupIcon->Hide();
}

bool LobbyInteractable::Interact(Playable* playable)
{
    LobbyMenu::OpenMenuByIndex(MenuIndex);
    return true;
}

ScriptableBehaviour* LobbyInteractable::Clone(GameObject* newOwner)
{
    auto* copy = new LobbyInteractable(newOwner);
    copy->MenuIndex = MenuIndex;
    copy->PopupText = PopupText;
    return copy;
}

void LobbyInteractable::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteXmlElement(document, parent, "MenuIndex", MenuIndex);
    WriteXmlElement(document, parent, "PopupText", PopupText);
}

void LobbyInteractable::Deserialize(tinyxml2::XMLElement* element)
{
    // Without an index the stand still lights up, but opens no menu.
    if (!ReadXmlInt(element, "MenuIndex", MenuIndex))
    {
        MenuIndex = NoMenu;
        DebugSystem::LogAndPrint("LobbyInteractable: no MenuIndex on " + owner->name + ", it opens no menu");
    }
    PopupText.clear();
    ReadXmlText(element, "PopupText", PopupText);
}

void LobbyInteractable::Inspect()
{
    ImGui::InputInt("Menu Index", &MenuIndex, 1, 100);
    char buffer[PopupTextLength + 1] = {};
    std::strncpy(buffer, PopupText.c_str(), PopupTextLength);
    if (ImGui::InputText("Popup Text", buffer, sizeof(buffer)))
        PopupText = buffer;
}

void LobbyInteractable::RemoveFromOwner() { RemoveExactBehaviour<LobbyInteractable>(owner); }
