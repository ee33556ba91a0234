#pragma once
#include "engine/TimedSequence.h"
#include "scene/ScriptableBehaviour.h"

#include <string>

class AudioEmitter;
class Footsteps;
class FoodFight_Food;
class FoodFight_GameLogic;
class FoodFight_NPCLogic;
class InputHandler;
class ParticleEmitter;
class SpriteRenderer;

// A player of the restaurant game, Ponta ("IsPonta") or the Chef: walks left
// and right, picks a dish up ("ActionDown"), hands it to the guest it touches
// or drops it ("ActionDown" again), and whacks the other player
// ("ActionRight"). The Chef may hand a dish only to a guest waiting for that
// very dish, Ponta only to a waiting guest who wants another. A whacked
// player drops its dish, is dizzy, then untouchable for a while at half
// speed. Contacts need a body on the player's object.
class FoodFight_PlayerLogic : public ScriptableBehaviour
{
public:
    enum State
    {
        Idle = 0,
        Whack = 1,
        PickUp = 2,
        Carrying = 3,
        Dizzy = 4,
    };

    explicit FoodFight_PlayerLogic(GameObject* owner);
    ~FoodFight_PlayerLogic() override;
    FoodFight_PlayerLogic(const FoodFight_PlayerLogic&) = delete;
    FoodFight_PlayerLogic& operator=(const FoodFight_PlayerLogic&) = delete;

    void Awake() override;
    // Takes the player's input profile and binds the actions; finds the game
    // and the children "FoodHolder" and "Footsteps".
    void Start() override;
    void Update() override;
    void OnCollisionEnter(Collider2D* other) override;
    void OnCollisionExit(Collider2D* other) override;
    void OnCollisionStay(Collider2D* other) override;

    // ---- Bound actions ----
    void MoveLeft();
    void MoveRight();
    void OnActionDown();
    void Attack();

    void TryPickUpFood(GameObject* object);
    void HitPlayer(GameObject* object);
    void TrackNearestNPC(GameObject* object);
    void DeliverFood(FoodFight_NPCLogic* guest);
    void DropFood();
    void Move(float direction, float speed);
    // Nothing when that animation already plays; the run footsteps follow
    // the walking animations after a moment.
    void PlayAnimation(bool once, const std::string& animationName);

    // ---- Steps of `steps` ----
    void FootstepWait() {}
    void StartFootsteps();

    // How long a hit keeps a player untouchable in this level: the stored
    // value plus one stun for each player of the level that has woken. The
    // stored value itself is never changed, so a level saved after playing
    // keeps what its file said.
    static float UntouchableTime();

    // "IsPonta" then the seven shared tunables.
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    // ---- Shared by both players ----
    static inline float StunDuration = 0.0f;
    static inline float AttackDuration = 0.0f;
    static inline float PickUpDuration = 0.0f;
    static inline float WalkDuration = 0.0f; // speed while carrying, units per second
    static inline float RunDuration = 0.0f;  // speed with empty hands
    static inline float AttackCooldown = 0.0f;
    static inline float InvulnerabilityDuration = 0.0f;

    static constexpr float FrontTolerance = 0.2f;
    static constexpr float DropHop = 250.0f;
    static constexpr float FootstepDelay = 0.04f;

    bool IsPonta = false;
    int state = Idle;
    float actionTimer = 0.0f;
    float attackCooldownTimer = 0.0f;
    bool isInvulnerable = false;
    float invulnerableTimer = 0.0f;
    FoodFight_Food* carriedFood = nullptr;
    FoodFight_NPCLogic* trackedGuest = nullptr;
    bool canMoveLeft = true;
    bool canMoveRight = true;
    bool movedThisFrame = false;
    bool movedLastFrame = false;
    FoodFight_GameLogic* gameLogic = nullptr;
    GameObject* foodHolder = nullptr;
    Footsteps* footsteps = nullptr;
    TimedSequence<FoodFight_PlayerLogic> steps;
    InputHandler* inputHandler = nullptr;
    SpriteRenderer* sprite = nullptr;
    AudioEmitter* emitter = nullptr;
    ParticleEmitter* dust = nullptr;

private:
    void HideSymbol();

    // The symbol TryPickUpFood showed on an alert, hidden again on a drop or
    // a delivery.
    SpriteRenderer* shownSymbol = nullptr;

    // Counted once this player has woken, until it goes.
    bool counted = false;
};
