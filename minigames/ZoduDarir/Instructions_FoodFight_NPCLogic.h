#pragma once
#include "scene/ScriptableBehaviour.h"

class Instructions_FoodFight_GameLogic;
class ParticleEmitter;
class SpriteRenderer;

// A guest of the comic's demo: waits from the start under the "Alert" that
// its parent object holds, and takes any dish handed to it, which ends the
// comic's gameplay wait. Tagged "NPC"; no stored fields.
class Instructions_FoodFight_NPCLogic : public ScriptableBehaviour
{
public:
    explicit Instructions_FoodFight_NPCLogic(GameObject* owner);

    void Awake() override;
    void Start() override;
    // The alert pulses between 0.45 and 0.5 in world scale.
    void Update() override;

    void ReceiveFood();

    void RemoveFromOwner() override;

    static constexpr float AlertMin = 0.45f;
    static constexpr float AlertMax = 0.5f;
    static constexpr float AlertRate = 0.3f;

    SpriteRenderer* sprite = nullptr;
    Instructions_FoodFight_GameLogic* controller = nullptr;
    bool isWaiting = false;
    bool isGrowing = false;
    GameObject* alertObject = nullptr;
    ParticleEmitter* particles = nullptr;
};
