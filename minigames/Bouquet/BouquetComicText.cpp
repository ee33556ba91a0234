/*
 * Shows the name of a player's bound key in the text component on the same object. Awake finds
 * that component, and Start asks the input system for the key bound to the action that playerKey
 * selects. The text is written once, so a later change of either field is not seen until Start
 * runs again.
 */
#include "minigames/Bouquet/BouquetComicText.h"

#include "engine/DebugSystem.h"
#include "gameplay/ExactRemoval.h"
#include "graphics/TextRenderer.h"
#include "platform/InputProfile.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/StoredFields.h"

#include <imgui.h>

namespace
{
const BehaviourRegistration<BouquetComicText> registration("BouquetComicText");

const StoredField<BouquetComicText> storedFields[] = {
    {"player", "Player Profile : ", &BouquetComicText::player},
    {"playerKey", "playerKey", &BouquetComicText::playerKey},
};
} // namespace

void BouquetComicText::Awake() { text = owner->GetComponent<TextRenderer>(); }

void BouquetComicText::Start()
{
    // An object without a text component is left alone, which also covers both SetText calls
    // below.
    if (text == nullptr)
        return;
    // Only the four key maps exist; another index would be fatal.
    if (player < 0 || player > 3)
    {
        DebugSystem::LogAndPrint("BouquetComicText: object \"" + owner->name + "\" names player " +
                                 std::to_string(player) + ", not one of 0 to 3; its text stays empty");
        text->SetText("");
        return;
    }
    text->SetText(Input::GetBoundKeyName(player, KeyActionName()));
}

void BouquetComicText::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteStoredFields(storedFields, *this, document, parent);
}

void BouquetComicText::Deserialize(tinyxml2::XMLElement* element)
{
    // A missing key means the jump.
    playerKey = 0;
    ReadStoredFields(storedFields, *this, element);
}

void BouquetComicText::Inspect()
{
    // The label is taken by index, so the player row must stay first in storedFields.
    StoredValue::Inspect(storedFields[0].label, player);
    const std::string button = "Key: " + KeyActionName();
    if (ImGui::Button(button.c_str()))
        ImGui::OpenPopup("SearchKeyName");
    // The popup name must match the one given to OpenPopup, and EndPopup may be called only when
    // BeginPopup returned true.
    if (ImGui::BeginPopup("SearchKeyName"))
    {
        if (ImGui::Selectable("ActionDown"))
            playerKey = 0;
        if (ImGui::Selectable("ActionRight"))
            playerKey = 1;
        ImGui::EndPopup();
    }
}

void BouquetComicText::RemoveFromOwner() { RemoveExactBehaviour<BouquetComicText>(owner); }
