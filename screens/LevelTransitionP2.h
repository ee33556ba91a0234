#pragma once
#include "gameplay/Playable.h"

class LevelTransition;

// Player 2's hands on the elevator scene: on a child of the LevelTransition's
// object, registered as player 2, forwarding Up, Down and ActionDown.
class LevelTransitionP2 : public Playable
{
public:
    explicit LevelTransitionP2(GameObject* owner);

    void Awake() override;
    void OnDestroy() override;
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override {}
    void Deserialize(tinyxml2::XMLElement* element) override {}
    void Inspect() override {}
    void RemoveFromOwner() override;
    void EnableControls(bool queued) override;

    void SelectNextLevel();
    void SelectMainMenu();
    void Confirm();

    LevelTransition* transition = nullptr;
};
