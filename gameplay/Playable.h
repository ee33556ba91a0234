#pragma once
#include "scene/ScriptableBehaviour.h"

#include <string>
#include <utility>

class InputHandler;
class Item;

// The base of a character a player steers through the InputHandler on its
// object. Its IsPonta flag chooses the player record: 0 (player 1, Ponta)
// when set, 1 otherwise. The subclasses register with that record in their
// Awake and bind their actions.
class Playable : public ScriptableBehaviour
{
public:
    explicit Playable(GameObject* owner, std::string name = "Playable")
        : ScriptableBehaviour(owner, std::move(name))
    {
    }

    // Clears the record's player, but only while the record holds this
    // playable: a second playable of the same player that never registered
    // must not take the registered one's place away.
    void OnDestroy() override;
    // "IsPonta", read only when the element is there with a value.
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;

    // The record this playable belongs to: 0 for Ponta, else 1.
    int PlayerIndex() const { return IsPonta ? 0 : 1; }

    // Set by PlayerProfile::RegisterPlayer.
    InputHandler* inputHandler = nullptr;
    Item* heldItem = nullptr;
    bool IsPonta = false;
    bool hidden = false;
};
