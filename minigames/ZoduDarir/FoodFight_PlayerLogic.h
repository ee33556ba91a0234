#pragma once
#include "minigames/ZoduDarir/FoodFight_PlayerBase.h"

#include <string>

class FoodFight_Food;
class FoodFight_GameLogic;
class FoodFight_NPCLogic;

// A player of the restaurant game, Ponta ("IsPonta") or the Chef: walks left
// and right, picks a dish up ("ActionDown"), hands it to the guest it touches
// or drops it ("ActionDown" again), and whacks the other player
// ("ActionRight"). The Chef may hand a dish only to a guest waiting for that
// very dish, Ponta only to a waiting guest who wants another. A whacked
// player drops its dish, is dizzy, then untouchable for a while at half
// speed. Contacts need a body on the player's object.
class FoodFight_PlayerLogic
    : public FoodFight_PlayerBase<FoodFight_PlayerLogic, FoodFight_Food, FoodFight_NPCLogic>
{
public:
    static constexpr const char* LeftWall = "LeftBoundary";
    static constexpr const char* RightWall = "RightBoundary";

    explicit FoodFight_PlayerLogic(GameObject* owner);

    void Awake() override;
    // Takes the player's input profile and binds the actions; finds the game
    // and the children "FoodHolder" and "Footsteps".
    void Start() override;
    void Update() override;

    // ---- Bound actions ----
    void OnActionDown();
    void Attack();

    void TryPickUpFood(GameObject* object);
    void HitPlayer(GameObject* object);
    void DeliverFood(FoodFight_NPCLogic* guest);
    void DropFood();
    // Nothing when that animation already plays; the run footsteps follow
    // the walking animations after a moment.
    void PlayAnimation(bool once, const std::string& animationName);

    void RemoveFromOwner() override;

    static constexpr float DropHop = 250.0f;

    FoodFight_GameLogic* gameLogic = nullptr;
    GameObject* foodHolder = nullptr;

private:
    void HideSymbol();

    // The symbol TryPickUpFood showed on an alert, hidden again on a drop or
    // a delivery.
    SpriteRenderer* shownSymbol = nullptr;
};
