#pragma once
#include "engine/TimedSequence.h"
#include "gameplay/Playable.h"

class Footsteps;
class Icon;
class RentalLuggage;
class RigidBody2D;
class SpriteRenderer;
class Stairs;
class WalkPuffRB2D;

// A player of the room-rental game, Ponta ("IsPonta") or the hotel's staff:
// runs left and right with momentum, takes the stairs on a press of Up or
// Down, picks up and drops luggage ("ActionDown") and tackles the other
// player with a leap ("ActionRight"). A tackled player is dizzy for the
// game's "StunTime" and drops what it carries.
//
// States: free; tackling (squat, then airborne, no controls); dizzy (no
// controls). The action and footstep sequences run on scaled time.
class RentalPlayable : public Playable
{
public:
    enum State
    {
        FreeState = 0,
        DizzyState = 1,
        TacklingState = 2,
    };
    enum Look
    {
        IdleLook = 0,
        WalkLook = 1,
        RunLook = 2,
    };

    static constexpr const char* InspectIconPath = "Data/Assets/Icons/Icon_Inspect.png";
    static constexpr float PushSeconds = 0.01f;
    static constexpr float StopSpeed = 0.0001f;
    static constexpr float JumpTime = 0.5f;
    static constexpr float FootstepDelay = 0.04f;
    // How far below the stairs' point a player taking them stands.
    static constexpr float StairsDrop = 0.14f;

    explicit RentalPlayable(GameObject* owner);

    // Handler, body, sprite, footsteps; "Player" layer; friction 0.01;
    // "Idle"; registers with its record; binds its controls at once; takes
    // the "Icon" child's Icon and its own walk puffs.
    void Awake() override;
    // The action sequence, then the footstep sequence.
    void Update() override;
    // Free only: brakes when no direction fired this frame; picks the look.
    void LateUpdate() override;
    void OnCollisionEnter(Collider2D* other) override;
    void OnCollisionExit(Collider2D* other) override;

    // "IsPonta", then the eight shared tunables.
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    void EnableControls(bool queued) override;

    // ---- Bound actions ----
    void UseStairsUp();
    void UseStairsDown();
    void MoveLeft();
    void MoveRight();
    // The newest touched use interactable that accepts; none: drops what it carries.
    void Interact();
    void Tackle();

    // Drops what it carries, then holds this luggage.
    void CarryLuggage(RentalLuggage* luggage);
    // The luggage let go, or null when it carried none.
    RentalLuggage* DropLuggage();
    // Dizzy for StunTime, then free; nothing when already dizzy.
    void GetTackled();

    // ---- Steps ----
    void Squat();
    void Jump();
    void Recover();
    void Dizzy();
    void Nothing() {}
    void PlayFootsteps();

    // Idle below 1 unit/s, run above 3, walk between.
    static int LookFor(float speed);
    void UpdateMoveLook();

    // ---- Shared by every player; 0 until a level sets them ----
    static inline float MaxHoriSpd = 0.0f;
    static inline float BaseHoriSpd = 0.0f;
    static inline float TurnModifier = 0.0f;
    static inline float BrakeModifier = 0.0f;
    static inline float LowerThreshold = 0.0f;
    static inline float JumpXForce = 0.0f;
    static inline float JumpYForce = 0.0f;
    static inline float JumpAnticipation = 0.0f;

    TimedSequence<RentalPlayable> actionSequence;
    TimedSequence<RentalPlayable> footstepSequence;
    RigidBody2D* body = nullptr;
    SpriteRenderer* sprite = nullptr;
    Icon* icon = nullptr;
    Stairs* stairsAtHand = nullptr;
    RentalLuggage* carriedLuggage = nullptr;
    WalkPuffRB2D* walkPuffs = nullptr;
    Footsteps* footsteps = nullptr;
    int state = FreeState;
    int moveLook = IdleLook;
    int facing = 1;
    bool lookFollowsSpeed = true;
    bool directionFired = false;

protected:
    void Forget(const Interactable* interactable) override;

private:
    void Move(int direction);
    void UseStairs(int action, bool up);
    void PlayAnimation(const char* name);
    void HideIcon();
    void StopFootsteps();
};
