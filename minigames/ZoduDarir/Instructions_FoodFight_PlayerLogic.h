#pragma once
#include "engine/TimedSequence.h"
#include "scene/ScriptableBehaviour.h"

#include <string>

class AudioEmitter;
class Footsteps;
class InputHandler;
class Instructions_FoodFight_Food;
class Instructions_FoodFight_GameLogic;
class Instructions_FoodFight_NPCLogic;
class ParticleEmitter;
class SpriteRenderer;

// A player of the comic's restaurant demo: walks, picks up any dish and
// hands it to any waiting guest on pages 0 and 3, whacks on page 5. It moves
// and is whacked as in the game, but a whacked carrier keeps its dish, and a
// landed whack is marked on the demo's controller. Its tunables are its own
// set, apart from the game's; the walls are "Left" and "Right".
class Instructions_FoodFight_PlayerLogic : public ScriptableBehaviour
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

    explicit Instructions_FoodFight_PlayerLogic(GameObject* owner);
    ~Instructions_FoodFight_PlayerLogic() override;
    Instructions_FoodFight_PlayerLogic(const Instructions_FoodFight_PlayerLogic&) = delete;
    Instructions_FoodFight_PlayerLogic& operator=(const Instructions_FoodFight_PlayerLogic&) = delete;

    // Binds the actions here, before the comic's first page is sent.
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(Collider2D* other) override;
    void OnCollisionExit(Collider2D* other) override;
    void OnCollisionStay(Collider2D* other) override;

    void MoveLeft();
    void MoveRight();
    // Pages 0 and 3 only.
    void OnActionDown();
    // Page 5 only.
    void Attack();

    void TryPickUpFood(GameObject* object);
    void HitPlayer(GameObject* object);
    void TrackNearestNPC(GameObject* object);
    void DeliverFood(Instructions_FoodFight_NPCLogic* guest);
    void DropFood();
    void Move(float direction, float speed);
    void PlayAnimation(bool once, const std::string& animationName);

    void FootstepWait() {}
    void StartFootsteps();

    // The stored untouchable time plus one stun per demo player woken.
    static float UntouchableTime();

    // "IsPonta" then the seven shared tunables, with the game's keys.
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    // ---- Shared by both demo players ----
    static inline float StunDuration = 0.0f;
    static inline float AttackDuration = 0.0f;
    static inline float PickUpDuration = 0.0f;
    static inline float WalkDuration = 0.0f;
    static inline float RunDuration = 0.0f;
    static inline float AttackCooldown = 0.0f;
    static inline float InvulnerabilityDuration = 0.0f;

    static constexpr float FrontTolerance = 0.2f;
    static constexpr float FootstepDelay = 0.04f;

    bool IsPonta = false;
    int page = 0;
    int state = Idle;
    float actionTimer = 0.0f;
    float attackCooldownTimer = 0.0f;
    bool isInvulnerable = false;
    float invulnerableTimer = 0.0f;
    Instructions_FoodFight_Food* carriedFood = nullptr;
    Instructions_FoodFight_NPCLogic* trackedGuest = nullptr;
    bool canMoveLeft = true;
    bool canMoveRight = true;
    bool movedThisFrame = false;
    bool movedLastFrame = false;
    Instructions_FoodFight_GameLogic* controller = nullptr;
    Footsteps* footsteps = nullptr;
    TimedSequence<Instructions_FoodFight_PlayerLogic> steps;
    InputHandler* inputHandler = nullptr;
    SpriteRenderer* sprite = nullptr;
    AudioEmitter* emitter = nullptr;
    ParticleEmitter* dust = nullptr;

private:
    bool counted = false;
};
