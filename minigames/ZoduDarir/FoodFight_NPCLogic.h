#pragma once
#include "scene/ScriptableBehaviour.h"

class FoodFight_Food;
class FoodFight_FoodSpawn;
class FoodFight_GameLogic;
class ParticleEmitter;
class SpriteRenderer;

// A guest of the restaurant game: eats slowly until drawn to wait for a
// dish, then eats quickly ("Eating") under the dish's alert until a player
// hands it a dish. Tagged "NPC"; no stored fields.
class FoodFight_NPCLogic : public ScriptableBehaviour
{
public:
    explicit FoodFight_NPCLogic(GameObject* owner);

    // "SlowEating", the emitter stopped.
    void Awake() override;
    // What a guest is on waking, here or in the comic's demo: tagged "NPC",
    // its sprite and emitter taken, eating slowly, the emitter stopped.
    static void Seat(GameObject* owner, SpriteRenderer*& sprite, ParticleEmitter*& particles);
    void Start() override;

    // Waits for the table's dish, with the table's alert moved over it.
    void AwaitFood(FoodFight_FoodSpawn* table);
    // The dish it waits for: a star up and the dish back on its table for a
    // new guest; any other: a star down and every dish reassigned. Either
    // way it stops waiting.
    void ReceiveFood(FoodFight_Food* dish);
    // Back to "SlowEating", the alert forgotten.
    void StopWaiting();

    void RemoveFromOwner() override;

    static constexpr const char* StarTexture = "Data/Assets/UI/SatisfactionBar_STAR.png";
    static constexpr const char* AngryTexture = "Data/Assets/Icons/Icon_Angry.png";

    FoodFight_GameLogic* gameLogic = nullptr;
    bool isWaiting = false;
    // Kept after the wait ends.
    FoodFight_Food* expectedFood = nullptr;
    SpriteRenderer* alert = nullptr;
    ParticleEmitter* particles = nullptr;
    SpriteRenderer* sprite = nullptr;
};
