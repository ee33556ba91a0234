#pragma once
#include "scene/ScriptableBehaviour.h"

#include <vector>

class FoodFight_Food;
class FoodFight_FoodSpawn;
class FoodFight_NPCLogic;
class RatingBar;
class TextRenderer;

// The restaurant game's controller, on the object "Game": the Chef (player 2)
// carries dishes to the guests waiting for them, Ponta (player 1) hands them
// to the wrong guests. When "GameTime" runs out the Chef wins with a rating
// of 3 stars or more, Ponta otherwise. Left Ctrl + F2 ends the game at once,
// Left Ctrl + F3 makes it endless.
class FoodFight_GameLogic : public ScriptableBehaviour
{
public:
    explicit FoodFight_GameLogic(GameObject* owner);

    // The music, the collision layers and their pairs.
    void Awake() override;
    // The guests by world x, the tables, the timer and the bar; every dish
    // put out with a waiting guest.
    void Start() override;
    void Update() override;
    // The timer shows the whole seconds left.
    void LateUpdate() override;

    // A guest that is not waiting, drawn with the runtime generator, now
    // waiting; null when every guest waits.
    FoodFight_NPCLogic* AssignRandomNPC();
    // The wrong dish back on its table; every other table's dish gets a new
    // guest besides the ones already waiting.
    void OnWrongDelivery(FoodFight_Food* dish);
    // Once: every guest stops waiting, the result is recorded and the
    // victory screen shows the winner.
    void EndGame();

    // The whole seconds the timer shows for a time left: never below 0, and
    // a time past what an int holds shows the largest whole number of
    // seconds a float below that holds.
    static int TimerSeconds(float seconds);

    // "GameTime".
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    static constexpr int WinningRating = 3;

    float GameTime = 0.0f;
    bool isRunning = false;
    std::vector<FoodFight_NPCLogic*> guests;
    std::vector<FoodFight_FoodSpawn*> foodSpawns;
    TextRenderer* timerText = nullptr;
    RatingBar* ratingBar = nullptr;
};
