#pragma once
#include "scene/ScriptableBehaviour.h"

#include <string>
#include <vector>

class SpriteRenderer;
class TextRenderer;

// Dresses a speech box of a comic or tutorial: the speaking character's
// portrait ("PlayerIcon"), the bubble ("SpeechBox"), the control the player
// of that character must press ("Key": a pad button picture, or the key-bind
// picture with the bound key's name) and optionally the other player's
// ("Key2"), all turned to face one way. The text ("Text") is the level's own.
//
// The stored facingRight is flipped at Start: true shows the box facing
// left, which is what the inspector's "FacingLeft" says.
class InstructionsText : public ScriptableBehaviour
{
public:
    static constexpr int PontaCharacter = 7;

    explicit InstructionsText(GameObject* owner);

    void Awake() override;
    // FlipFacing, SetCharacter, SetKeyImage.
    void Start() override;
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    void FlipFacing();
    // 0..8 picks the portrait; other values leave it.
    void SetCharacter(int character);
    // 0 "ActionDown", anything else "ActionRight".
    void SetKeyImage(int key);

    // The portrait picture of a character; empty outside 0..8.
    static std::string PortraitPath(int character);

    int currentCharacter = PontaCharacter;
    int keyCode = 0;
    bool facingRight = true;

    SpriteRenderer* portrait = nullptr;
    SpriteRenderer* keySprite = nullptr;
    TextRenderer* keyText = nullptr;
    TextRenderer* speechText = nullptr;
    std::vector<GameObject*> parts;
    std::vector<SpriteRenderer*> mirroredSprites;

private:
    void ShowControl(int player, const std::string& control, SpriteRenderer* sprite, TextRenderer* text);
};
