#pragma once
#include "engine/Vector2.h"
#include "scene/ScriptableBehaviour.h"

class AudioEmitter;
class Collider2D;
class FoodFight_Food;
class FoodFight_GameLogic;
class SpriteRenderer;
class Transform;

// A table of the restaurant game with its one dish ("Food"), the puff shown
// when the dish comes back ("FoodPoof"), the alert that hangs over the guest
// waiting for the dish ("FoodAlert", with the players' symbols "PontaSymbol"
// and "ChefSymbol") and the place the dish comes back to ("SpawnPosition").
// Missing children are skipped wherever they would be used.
class FoodFight_FoodSpawn : public ScriptableBehaviour
{
public:
    explicit FoodFight_FoodSpawn(GameObject* owner);

    void Awake() override;
    // The alert's pulse and the end of the puff.
    void Update() override;

    // With the puff, ResetFood first; then a free guest, if any, waits for
    // this table's dish.
    void RespawnFood(bool withPoof);
    // The dish back on the table with a puff and a bell; its guest stays.
    void ResetFood();
    // Shows the alert at its start scale, growing; null without one.
    SpriteRenderer* ShowAlert();

    // One frame of an alert's pulse in world scale: it grows by rate per
    // second until its x reaches max, then shrinks until it reaches min.
    // Returns the new direction. A scale with a zero side is not applied.
    static bool Pulse(Transform& place, bool growing, float min, float max, float rate);
    static void SetAlertScale(Transform& place, Vector2 scale);

    // "foodAlertSpnScl", "foodAlertMaxScl", "foodAlertMinScl", "foodAlertGrwScl".
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    // ---- Shared by every table ----
    static inline float foodAlertSpnScl = 0.0f;
    static inline float foodAlertMaxScl = 0.0f;
    static inline float foodAlertMinScl = 0.0f;
    static inline float foodAlertGrwScl = 0.0f;

    FoodFight_Food* food = nullptr;
    FoodFight_GameLogic* gameLogic = nullptr;
    GameObject* spawnPosition = nullptr;
    AudioEmitter* emitter = nullptr;
    Collider2D* tableCollider = nullptr;
    SpriteRenderer* poofSprite = nullptr;
    SpriteRenderer* alertSprite = nullptr;
    SpriteRenderer* pontaSymbol = nullptr;
    SpriteRenderer* chefSymbol = nullptr;
    bool isGrowing = false;
};
