#pragma once
#include "scene/ScriptableBehaviour.h"

class Instructions_FoodFight_PlayerLogic;

// The restaurant game's demo inside its comic, on the comic's own object:
// tells both demo players which page the comic has reached, so each
// gameplay panel allows only its task (a delivery on pages 0 and 3, whacks
// on page 5), and ends the panel of whacks once each player has landed one.
class Instructions_FoodFight_GameLogic : public ScriptableBehaviour
{
public:
    explicit Instructions_FoodFight_GameLogic(GameObject* owner);

    // The collision layers and their pairs; the two demo players by IsPonta.
    void Awake() override;
    // The game's music, at the game's level.
    void Start() override;
    // -1 (the comic's start) changes nothing.
    void OnPageChange(int page) override;

    // A demo player landed a whack; both marks end the panel.
    void MarkHit(bool byPonta);
    // Ends the comic's gameplay wait.
    void Release();

    void RemoveFromOwner() override;

    Instructions_FoodFight_PlayerLogic* pontaPlayer = nullptr;
    Instructions_FoodFight_PlayerLogic* chefPlayer = nullptr;
    bool pontaHasHit = false;
    bool chefHasHit = false;
    // How many times the demo ended a gameplay wait.
    int releases = 0;
};
