#pragma once
#include "scene/ScriptableBehaviour.h"

class AudioEmitter;
class Collider2D;
class Instructions_FoodFight_PlayerLogic;
class RigidBody2D;
class SpriteRenderer;

// A dish of the comic's demo: carried in its carrier's hands with its
// "Icon" > "Alert" (held by the dish's parent object) shown, dropped with a
// hop. No sounds; tagged "FOOD"; no stored fields.
class Instructions_FoodFight_Food : public ScriptableBehaviour
{
public:
    explicit Instructions_FoodFight_Food(GameObject* owner);

    void Awake() override;

    void OnPickedUp(Instructions_FoodFight_PlayerLogic* newCarrier);
    void OnDropped();

    void RemoveFromOwner() override;

    RigidBody2D* body = nullptr;
    SpriteRenderer* sprite = nullptr;
    Collider2D* collider = nullptr;
    AudioEmitter* emitter = nullptr;
    SpriteRenderer* alertSprite = nullptr;
    Instructions_FoodFight_PlayerLogic* carrier = nullptr;
};
