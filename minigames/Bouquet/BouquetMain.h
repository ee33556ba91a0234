#pragma once
#include "scene/ScriptableBehaviour.h"

class BouquetPlayable;
class MG_Bouquet;
class RigidBody2D;

// The bouquet game's root (in the game's level, and the bouquet comic's own
// object): wires its children "Ponta", "BrideMaid" (each with its
// "GroundCheck"), "Bouquet", "GameTimer", "Knock" and "RatingBar" to each
// other, and a quarter of a second after the start lets everything fall
// with a burst. In the comic the start waits for a gameplay page instead.
class BouquetMain : public ScriptableBehaviour
{
public:
    explicit BouquetMain(GameObject* owner) : ScriptableBehaviour(owner, "BouquetMain") {}

    void Awake() override;
    // The room's ambience loops on the root's emitter.
    void Start() override;
    void Update() override;
    // -1 (the comic starts): no timed start, the bouquet in its comic mode;
    // any other page lets the bouquet and the players fall.
    void OnPageChange(int page) override;
    void RemoveFromOwner() override;

    static constexpr float StartDelay = 0.25f;

    GameObject* ponta = nullptr;
    GameObject* bridesmaid = nullptr;
    GameObject* pontaGroundCheck = nullptr;
    GameObject* bridesmaidGroundCheck = nullptr;
    GameObject* bouquet = nullptr;
    GameObject* gameTimer = nullptr;
    GameObject* knock = nullptr;
    GameObject* ratingBar = nullptr;
    bool done = false;
    float clock = 0.0f;
    float startDelay = StartDelay;

private:
    void Wire(GameObject* player, GameObject* groundCheck, GameObject* otherPlayer);
    void ReleaseGravity();
};
