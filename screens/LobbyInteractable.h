#pragma once
#include "gameplay/Interactable.h"

#include <string>

class Icon;
class SpriteRenderer;

// A stand in the lobby: it lights up and pops up its icon while a playable
// touches it, and opens its lobby menu when used.
class LobbyInteractable : public Interactable
{
public:
    explicit LobbyInteractable(GameObject* owner) : Interactable(owner, "LobbyInteractable") {}

    void Awake() override;
    // A lobby menu over the room hides the pop-up; once the last menu closes
    // it shows again while someone still stands at the stand.
    void Update() override;
    void OnCollisionEnter(Collider2D* other) override;
    void OnCollisionExit(Collider2D* other) override;
    bool Interact(Playable* playable) override;
    ScriptableBehaviour* Clone(GameObject* newOwner) override;
    // "MenuIndex" and "PopupText"; a missing index opens no menu (NoMenu,
    // with a line), a missing text is empty.
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    static constexpr int NoMenu = -1;
    static constexpr std::size_t PopupTextLength = 15;

    int MenuIndex = 0;
    std::string PopupText;
    Icon* popupIcon = nullptr;
    SpriteRenderer* sprite = nullptr;
    int touchCount = 0;
    bool hiddenByMenu = false;
};
