#pragma once
#include "scene/ScriptableBehaviour.h"

#include <string>

class TextRenderer;

// In the bouquet comic: the name of the key a player presses for an action
// ("playerKey" 0 the jump on "ActionDown", else the plunge on "ActionRight"),
// read from that player's key map ("player", 0 to 3) when the comic starts.
class BouquetComicText : public ScriptableBehaviour
{
public:
    explicit BouquetComicText(GameObject* owner) : ScriptableBehaviour(owner, "BouquetComicText") {}

    void Awake() override;
    // A player outside 0 to 3 is logged and shows an empty text.
    void Start() override;

    std::string KeyActionName() const { return playerKey != 0 ? "ActionRight" : "ActionDown"; }

    // "player", "playerKey".
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    TextRenderer* text = nullptr;
    int player = 0;
    int playerKey = 0;
};
