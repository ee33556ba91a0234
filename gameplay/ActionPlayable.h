#pragma once
#include "gameplay/Playable.h"

class Collider2D;
class Icon;
class Portal;
class RigidBody2D;
class SpriteRenderer;

// The walking character of the lobby: runs left and right with pushes of
// force, brakes when let go, takes stairs on a press, uses what it touches,
// drops its item, and on "ActionLeft" hides (Ponta) or squat-jumps (the staff
// player). A squat-jumping staff player that touches Ponta knocks Ponta out,
// unless Ponta is hidden.
//
// States: free; squatting and jumping (busy, no controls); knocked out (no
// controls); hidden (only "ActionLeft", to come out). Every timer counts
// scaled time, so a pause holds them.
class ActionPlayable : public Playable
{
public:
    using Step = void (ActionPlayable::*)();

    explicit ActionPlayable(GameObject* owner);

    // Takes the handler, body, collider and sprite; "Player" layer; friction
    // 0.01; "Idle"; registers with its record; takes the "Icon" child's Icon;
    // binds its controls at once.
    void Awake() override;
    // Hides the icon.
    void Start() override;
    // Runs the timed step, if one is under way.
    void Update() override;
    // Brakes unless it moved this frame or is busy, then picks the animation.
    void LateUpdate() override;
    void OnCollisionEnter(Collider2D* other) override;
    void OnCollisionExit(Collider2D* other) override;

    // The tunables after "IsPonta", in this order; floats read with "%f".
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    void EnableControls(bool queued) override;
    // Ponta at a hiding place: drops the item, half transparent, and only
    // "ActionLeft" (to leave) stays bound. Nothing away from one, nor while
    // knocked out or busy.
    void Hide() override;

    // ---- Bound actions ----
    void MoveLeft();
    void MoveRight();
    // Only on the frame "Up" ("Down") is pressed, while touching stairs.
    void StairsUp();
    void StairsDown();
    // Newest touched first; the first use interactable that accepts ends it.
    void Interact();
    void SquatJump();
    void LeaveHiding();

    // ---- Timed steps ----
    void SquatStep();
    void JumpStep();
    void KnockedOutStep();

    // Controls off for KODuration, the alert icon, "Dizzy", drawn behind, item
    // dropped; a squat-jump under way ends.
    void KnockOut();
    bool IsKnockedOut() const { return stateStep == &ActionPlayable::KnockedOutStep; }
    // Idle below 1 unit/s, Run above 3, Walk between; played on a change
    // only, and not while busy or knocked out.
    void UpdateAnimation();

    static constexpr const char* InspectIconPath = "Data/Assets/Icons/Icon_Inspect.png";
    static constexpr const char* AlertIconPath = "Data/Assets/Icons/Icon_Alert.png";
    static constexpr float JumpDuration = 0.4f;
    static constexpr float PushSeconds = 0.01f;
    static constexpr float StopSpeed = 0.0001f;

    Collider2D* collider = nullptr;
    RigidBody2D* body = nullptr;
    SpriteRenderer* sprite = nullptr;
    Icon* icon = nullptr;
    Portal* touchedPortal = nullptr;
    // Defaults for a level file that leaves a tunable out; every shipped one sets them all.
    float Max_Hori_Velo = 4.0f;
    float Base_Hori_Spd = 20.0f;
    float Turn_Modifier = 1.5f;
    float Brake_Modifier = 0.85f;
    float LowerThreshold = 0.5f;
    float JumpXForce = 150.0f;
    float JumpYForce = 300.0f;
    float JumpAncpDuration = 0.25f;
    Step stateStep = nullptr;
    float KODuration = 2.0f;
    float stateTimer = 0.0f;
    int currentAnimation = 0;
    int chosenAnimation = 0;
    bool movedThisFrame = false;
    bool busy = false;
    bool facingRight = true;

protected:
    void Forget(const Interactable* interactable) override;

private:
    void Move(float direction);
    void HideIcon();
    void ShowIcon(const char* path, float seconds);
    void PlayAnimation(const char* name);
    void SetDrawLayer(int layer);
};
