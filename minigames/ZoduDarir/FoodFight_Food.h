#pragma once
#include "scene/ScriptableBehaviour.h"

class AudioEmitter;
class Collider2D;
class FoodFight_FoodSpawn;
class FoodFight_PlayerLogic;
class RigidBody2D;
class SpriteRenderer;

// A dish of the restaurant game: it waits on its table (the parent object's
// FoodFight_FoodSpawn), is carried by a player, hidden, and dropped, when it
// falls where it is. Tagged "FOOD", its collider on "PlayerDetectionOnly".
class FoodFight_Food : public ScriptableBehaviour
{
public:
    explicit FoodFight_Food(GameObject* owner);

    void Awake() override;
    // Takes its table from the parent object.
    void Start() override;

    // Hidden in the carrier's hands: no gravity, no velocity, the object off
    // and the table's collider off, so the empty table lets players pass.
    void OnPickedUp(FoodFight_PlayerLogic* newCarrier);
    // Back in the world where it is, falling again.
    void OnDropped();

    // "Type".
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    // 1 or 2: which set of carrying animations a player shows.
    int Type = 0;
    FoodFight_FoodSpawn* spawn = nullptr;
    FoodFight_PlayerLogic* carrier = nullptr;
    RigidBody2D* body = nullptr;
    SpriteRenderer* sprite = nullptr;
    Collider2D* collider = nullptr;
    AudioEmitter* emitter = nullptr;
};
