#pragma once
#include "minigames/ZoduDarir/FoodFight_PlayerBase.h"

#include <string>

class Instructions_FoodFight_Food;
class Instructions_FoodFight_GameLogic;
class Instructions_FoodFight_NPCLogic;

// A player of the comic's restaurant demo: walks, picks up any dish and
// hands it to any waiting guest on pages 0 and 3, whacks on page 5. It moves
// and is whacked as in the game, but a whacked carrier keeps its dish, and a
// landed whack is marked on the demo's controller. Its tunables are its own
// set, apart from the game's; the walls are "Left" and "Right".
class Instructions_FoodFight_PlayerLogic
    : public FoodFight_PlayerBase<Instructions_FoodFight_PlayerLogic, Instructions_FoodFight_Food,
                                  Instructions_FoodFight_NPCLogic>
{
public:
    static constexpr const char* LeftWall = "Left";
    static constexpr const char* RightWall = "Right";

    explicit Instructions_FoodFight_PlayerLogic(GameObject* owner);

    // Binds the actions here, before the comic's first page is sent.
    void Awake() override;
    void Start() override;
    void Update() override;
    // The comic has just put the player in its place for a demo page: a wall
    // touched on an earlier page is left behind there (the comic moves the
    // player without a contact ending), so both ways are free again.
    void OnPageChange(int page) override;

    // Pages 0 and 3 only.
    void OnActionDown();
    // Page 5 only.
    void Attack();

    void TryPickUpFood(GameObject* object);
    void HitPlayer(GameObject* object);
    void DeliverFood(Instructions_FoodFight_NPCLogic* guest);
    void DropFood();
    void PlayAnimation(bool once, const std::string& animationName);

    void RemoveFromOwner() override;

    int page = 0;
    Instructions_FoodFight_GameLogic* controller = nullptr;
};
