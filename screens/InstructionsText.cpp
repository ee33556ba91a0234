/*
 * Finds the named children of a speech box, then dresses them in three steps: turning, portrait,
 * key pictures. Awake fills the pointers and the two lists that the later steps read, so it has to
 * run before Start. Start applies the stored values, and each step can be called again afterwards
 * to change the box. The key pictures depend on currentCharacter, so SetKeyImage has to follow
 * SetCharacter for the right player's control to show. Children that are absent are skipped.
 */
#include "screens/InstructionsText.h"

#include "gameplay/PlayerProfile.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "platform/InputProfile.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/StoredFields.h"
#include "scene/XmlValues.h"

#include <imgui.h>

#include <cmath>

namespace
{
// One table serves Serialize, Deserialize and Inspect, so a field added here reaches all three.
// The second string is the inspector's label.
const StoredField<InstructionsText> storedFields[] = {
    {"currentCharacter", "Character", &InstructionsText::currentCharacter},
    {"keyCode", "keyCode", &InstructionsText::keyCode},
    {"facingRight", "FacingLeft", &InstructionsText::facingRight},
};

const BehaviourRegistration<InstructionsText> registration("InstructionsText");

// Indexed by the stored character number, so reordering changes the portrait of existing levels.
// Ponta has to stay at 7 to match PontaCharacter, and the bounds in PortraitPath follow the length
// of nine.
const char* const portraits[9] = {"Bellgirl", "Bridesmaid", "Chef", "Deeva", "Girl", "LaundryLady", "Man", "Ponta",
                                  "Uncle"};

// A player with no record or no input profile counts as a keyboard player.
bool IsPadPlayer(int player)
{
    const PlayerProfile* record = GetPlayerProfile(player);
    const InputProfile* profile = record != nullptr ? record->GetInputProfile() : nullptr;
    return profile != nullptr && profile->IsGamepad();
}
}

InstructionsText::InstructionsText(GameObject* owner) : ScriptableBehaviour(owner, "InstructionsText") {}

std::string InstructionsText::PortraitPath(int character)
{
    if (character < 0 || character > 8)
        return {};
    return std::string("Data/Assets/Bighead/Bighead_") + portraits[character] + ".png";
}

void InstructionsText::Awake()
{
    // parts holds what changes side; mirroredSprites holds what also has its picture flipped. The
    // key pictures go into parts only, so they move across without being mirrored.
    for (GameObject* child : owner->transform.GetChildren())
    {
        if (child->name == "PlayerIcon")
        {
            portrait = child->GetComponent<SpriteRenderer>();
            if (portrait != nullptr)
                mirroredSprites.push_back(portrait);
            parts.push_back(child);
        }
        else if (child->name == "SpeechBox")
        {
            if (SpriteRenderer* bubble = child->GetComponent<SpriteRenderer>())
                mirroredSprites.push_back(bubble);
            parts.push_back(child);
        }
        else if (child->name == "Key2")
            parts.push_back(child); // turned with the rest; SetKeyImage fills it
        else if (child->name == "Key")
        {
            keySprite = child->GetComponent<SpriteRenderer>();
            keyText = child->GetComponent<TextRenderer>();
            parts.push_back(child);
        }
        else if (child->name == "Text")
        {
            speechText = child->GetComponent<TextRenderer>();
            parts.push_back(child);
        }
    }
}

void InstructionsText::Start()
{
    // This toggles the loaded value, so one call belongs here: a second would turn the box back.
    FlipFacing();
    SetCharacter(currentCharacter);
    SetKeyImage(keyCode);
}

void InstructionsText::FlipFacing()
{
    facingRight = !facingRight;
    for (GameObject* part : parts)
    {
        Vector2 position = part->transform.GetLocalPosition();
        // Only the distance from the centre counts, not the side the level put the part on: x = -2
        // becomes 2 when facingRight is true and stays -2 when it is false.
        position.x = facingRight ? std::fabs(position.x) : -std::fabs(position.x);
        part->transform.SetLocalPosition(position);
    }
    for (SpriteRenderer* sprite : mirroredSprites)
    {
        sprite->sprite.facingRight = facingRight;
        sprite->sprite.UpdateUVOffset();
    }
    if (speechText != nullptr)
        speechText->alignment = facingRight ? 0 : 2;
}

void InstructionsText::SetCharacter(int character)
{
    // Stored even when out of range: 9 keeps the old portrait, and SetKeyImage then picks player 1
    // as for anyone but Ponta.
    currentCharacter = character;
    const std::string path = PortraitPath(character);
    if (!path.empty() && portrait != nullptr)
        portrait->SetTexture(false, true, path, 1.0f, 1.0f);
}

void InstructionsText::ShowControl(int player, const std::string& control, SpriteRenderer* sprite,
                                   TextRenderer* text)
{
    if (IsPadPlayer(player))
    {
        // The pad picture stands alone, so a key name left by an earlier keyboard call has to go.
        if (text != nullptr)
            text->SetText("");
        if (sprite != nullptr)
        {
            sprite->SetTexture(false, true,
                               control == "ActionRight" ? "Data/Assets/Menus/Controls/button_ar.png"
                                                        : "Data/Assets/Menus/Controls/button_ad.png",
                               1.0f, 1.0f);
            sprite->sprite.SetSize(0.75f, 0.75f);
        }
        return;
    }
    if (sprite != nullptr)
        sprite->SetTexture(false, true, "Data/Assets/Menus/Controls/keyBind.png", 1.0f, 1.0f);
    if (text != nullptr)
        text->SetText(Input::GetBoundKeyName(player, control));
}

void InstructionsText::SetKeyImage(int key)
{
    keyCode = key;
    const std::string control = key != 0 ? "ActionRight" : "ActionDown";
    // Ponta belongs to player 0 and every other character to player 1, so 1 - player is the other
    // one. For the Chef (2), "Key" shows player 1's control and "Key2" player 0's.
    const int player = currentCharacter == PontaCharacter ? 0 : 1;
    ShowControl(player, control, keySprite, keyText);
    if (GameObject* second = owner->transform.GetChildByName("Key2"))
        ShowControl(1 - player, control, second->GetComponent<SpriteRenderer>(), second->GetComponent<TextRenderer>());
}

void InstructionsText::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteStoredFields(storedFields, *this, document, parent);
}

void InstructionsText::Deserialize(tinyxml2::XMLElement* element)
{
    ReadStoredFields(storedFields, *this, element);
}

void InstructionsText::Inspect()
{
    InspectStoredFields(storedFields, *this);
}

void InstructionsText::RemoveFromOwner() { owner->RemoveBehaviour<InstructionsText>(); }
