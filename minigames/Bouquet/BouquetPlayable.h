#pragma once
#include "engine/TimedSequence.h"
#include "gameplay/Playable.h"

#include <string>

class AudioEmitter;
class Collider2D;
class Footsteps;
class ParticleEmitter;
class RigidBody2D;
class SpriteRenderer;
class WalkPuffRB2D;

// A player of the bouquet game, Ponta ("IsPonta") or the Bridesmaid: a
// platform character that runs with momentum, jumps, drops through the
// platforms ("PlatformCollider") but not through the floor ("Ground"), and
// plunges forward to knock the bouquet out of the holder's hands. Each of
// the four action buttons is set per level to nothing, a plunge or a jump.
// The "GroundCheck" child under its feet tells it what it stands on; while
// it stands, the script and not gravity holds it at platformIncrease above
// the ground object, so it rides whatever it stands on.
//
// In the comic it is frozen (pageMode ComicFrozen) except on gameplay
// panels (ComicPlay), which it releases when it catches the bouquet or
// knocks the holder.
class BouquetPlayable : public Playable
{
public:
    enum State : int
    {
        Idle = 0,
        Walk = 1,
        Run = 2,
        JumpWindup = 3,
        Airborne = 4,
        Knocked = 5,
        Fall = 6,
        PlungeWindup = 7,
        PlungeJump = 8,
        FlowerIdle = 9,
        FlowerWalk = 10,
        FlowerRun = 11,
        FlowerJumpWindup = 12,
        FlowerAirborne = 13,
    };
    // What an action button does; stored as its number.
    enum ActionStyle : int
    {
        ActionNone = 0,
        ActionPlunge = 1,
        ActionJump = 2,
    };
    enum PageMode : int
    {
        NormalLevel = 0,
        ComicFrozen = 1,
        ComicPlay = 2,
    };

    explicit BouquetPlayable(GameObject* owner);

    // The styles become handlers, the player registers with its record, the
    // parts are taken and the controls bound; it starts in the air.
    void Awake() override;
    void Update() override;
    // Braking and the walk's end when no run action fired this frame.
    void LateUpdate() override;
    void OnCollisionEnter(Collider2D* other) override;
    void OnCollisionExit(Collider2D* other) override;
    // -1 (the comic starts) freezes; any other page is a gameplay panel.
    void OnPageChange(int page) override;
    void EnableControls(bool queued) override;

    // ---- Bound actions ----
    void RunLeft();
    void RunRight();
    void DropThrough();
    void Jump();
    void Plunge();
    // The handlers of ActionLeft, ActionDown, ActionRight and ActionUp: the
    // style chosen for that button in Awake.
    void ActionLeftPressed();
    void ActionDownPressed();
    void ActionRightPressed();
    void ActionUpPressed();

    // ---- Told by others ----
    // By the ground check: none when it left what it stood on. Landing needs
    // a body that is not rising, so a platform passed on the way up is ignored.
    void SetGround(GameObject* ground);
    // Knocks the other player when it holds the bouquet.
    void KnockHolder();
    // Ignored while already knocked; drops the bouquet.
    void GetKnocked(float fx, float fy);
    // By the bouquet, when this player catches it.
    void SetHoldingFlower();

    void SwapFlowerAnimation();
    void UpdateStun();
    void PlayFootsteps();
    void FootstepPause() {}

    bool Holding() const { return holdingFlower; }
    bool Busy() const { return busy; }
    static const char* ActionStyleName(int style);
    static const char* StateName(int state);

    // "IsPonta", the eleven tunables, then "aLeft", "aDown", "aRight", "aUp".
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    static constexpr float FootstepDelay = 0.04f;
    static constexpr float DropSpeed = 2.5f;
    static constexpr float StopSpeed = 0.0001f;

    WalkPuffRB2D* walkPuffs = nullptr;
    SpriteRenderer* sprite = nullptr;
    RigidBody2D* body = nullptr;
    Collider2D* collider = nullptr;
    GameObject* knockObject = nullptr;
    ParticleEmitter* knockEmitter = nullptr;
    AudioEmitter* knockAudio = nullptr;
    AudioEmitter* groundAudio = nullptr;
    bool grounded = false;
    bool holdingFlower = false;
    GameObject* groundObject = nullptr;
    float platformIncrease = 1.0f;
    bool blockedLeft = false;
    bool blockedRight = false;
    Footsteps* footsteps = nullptr;
    TimedSequence<BouquetPlayable> steps;
    float Max_Hori_Velo = 0.0f;
    float Base_Hori_Spd = 0.0f;
    float baseAirSpd = 0.0f;
    float Turn_Modifier = 0.0f;
    float Brake_Modifier = 0.0f;
    float LowerThreshold = 0.0f;
    bool busy = false;
    bool moveInput = false;
    GameObject* otherObject = nullptr;
    BouquetPlayable* other = nullptr;
    std::string otherName;
    GameObject* bouquetObject = nullptr;
    bool touchingOther = false;
    float stunTimer = 0.0f;
    float isStunTimer = 1.0f;
    float jumpStrength = 0.05f;
    float PlungeStrength0 = 0.0f;
    float PlungeStrength1 = 0.0f;
    float plungeCooldownTimer = 0.0f;
    float PlungeCooldown = 1.0f; // edited in the inspector only; never stored
    bool plunging = false;
    bool knocked = false;
    bool hit = false;
    float dropTimer = 0.0f;
    float dropTime = 0.2f;
    int state = Idle;
    int aLeft = ActionNone;
    int aDown = ActionNone;
    int aRight = ActionNone;
    int aUp = ActionNone;
    int pageMode = NormalLevel;

private:
    using Handler = void (BouquetPlayable::*)();
    static Handler HandlerOf(int style);
    void Push(float direction);
    // The step sequence emptied and refilled: a pause, then the footsteps.
    void RestartSteps();
    void Play(const char* animation, bool once);
    void SetGravity(bool on);
    bool AnimationEnded() const;
    void SilencePuffs();
    void EnablePuffs();
    void PlayGroundSound(const char* clip);

    Handler leftHandler = nullptr;
    Handler downHandler = nullptr;
    Handler rightHandler = nullptr;
    Handler upHandler = nullptr;
};
