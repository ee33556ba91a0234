#pragma once
#include "engine/TimedSequence.h"
#include "engine/Vector2.h"
#include "scene/ScriptableBehaviour.h"

#include <string>
#include <vector>

class AudioEmitter;
class Footsteps;
class InputHandler;
class ParticleEmitter;
class RigidBody2D;
class SpriteRenderer;
class TextRenderer;
class TowelTime_GameLogic;
class TowelTime_JanitorRoomLogic;
class TowelTime_Stairs;
class TowelTime_Towel;

// The tunables both players of a level share; the player read last sets them.
struct TowelTime_PlayerTunables
{
    float PontaSpeed = 0.0f;            // units per second
    float pontaJumpForce = 0.0f;        // stored and edited; nothing jumps
    float pontaInvulnerableTime = 0.0f; // seconds untouchable after a knock-back
    float JanitorMinSpeed = 0.0f;       // carrying a full load
    float JanitorMaxSpeed = 0.0f;       // carrying nothing
    float JanitorMaxChargeSpeed = 0.0f; // what a dash reaches at its end
    float JanitorTimeToReachMax = 0.0f; // length of a dash, seconds
};

// A player of the towel game, Ponta ("IsPonta") or the Janitor. Both walk
// their floor (Left, Right) and take the stairs they stand on (Up, Down, once
// a press). Ponta takes towels out of the room it stands in ("ActionDown")
// and throws them about ("ActionRight"); the Janitor picks up every towel
// lying about that it walks into, slowing with each, stores them in the room
// it stands in ("ActionDown") and dashes ("ActionRight"): a dash into Ponta
// knocks all of Ponta's towels out, and Ponta is untouchable for a while
// after. Contacts need a body without gravity on the player's object.
//
// The comic's demo player derives from this class and changes what its
// policy hooks below say; everything else is this code.
class TowelTime_PlayerLogic : public ScriptableBehaviour
{
public:
    enum State
    {
        Normal = 0,
        KnockedBack = 1,
        Untouchable = 2,
    };
    // The actions a demo page may allow or count.
    enum class Move
    {
        Take,
        Throw,
        Collect,
        Store,
        Dash,
    };

    explicit TowelTime_PlayerLogic(GameObject* owner);
    TowelTime_PlayerLogic(GameObject* owner, const char* behaviourName);
    TowelTime_PlayerLogic(const TowelTime_PlayerLogic&) = delete;
    TowelTime_PlayerLogic& operator=(const TowelTime_PlayerLogic&) = delete;

    // Layer, tag and the object's own parts; the starting values.
    void Awake() override;
    // Takes the player's input profile and binds the actions; finds the game,
    // the towel spot and the children "Inventory", "Trolley", "Particle" and
    // "Footsteps".
    void Start() override;
    void Update() override;
    void OnCollisionEnter(Collider2D* other) override;
    void OnCollisionExit(Collider2D* other) override;

    // ---- Bound actions ----
    void MoveLeft();
    void MoveRight();
    void ClimbStairsUp();
    void ClimbStairsDown();
    void TakeTowelFromRoom();
    void ThrowTowel();
    void PlaceTowelsInRoom();
    void StartDash();

    // ---- What the contacts and the frames do ----
    // The last towel touched, when there is room for it.
    void CollectTowel();
    // Ponta drops every towel, each a throw, and is knocked back.
    void KnockBack();
    void UpdateDash();
    // Nothing when that sprite already plays the animation; a running body
    // animation has the run footsteps follow after a moment.
    void PlayAnimation(bool once, bool trolley, const std::string& name);
    void PlayRunFootstep();
    void FootstepWait() {}

    // The speed lost per towel carried: 0 for a capacity of 0 or below.
    float SpeedStep() const;
    // "2/5": towels carried and this player's capacity.
    std::string InventoryText() const;
    bool IsFull() const { return static_cast<int>(carriedTowels.size()) >= TowelCapacity; }

    // "IsPonta", the seven shared tunables, "TowelCapacity".
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    static inline TowelTime_PlayerTunables tunables;

    static constexpr float FootstepDelay = 0.04f;
    static constexpr float TackleForceX = 500.0f;
    static constexpr float TackleForceY = 100.0f;

    bool IsPonta = false;
    int TowelCapacity = 0;
    float currentSpeed = 0.0f;
    float speedStep = 0.0f;
    float dashSpeed = 0.0f;
    float dashStartSpeed = 0.0f;
    int facing = -1;
    bool isDashing = false;
    int state = Normal;
    float actionTimer = 0.0f;
    std::vector<TowelTime_Towel*> carriedTowels;
    std::vector<TowelTime_Towel*> touchedTowels;
    TowelTime_JanitorRoomLogic* currentRoom = nullptr;
    TowelTime_Stairs* currentStairs = nullptr;
    GameObject* lastBoundary = nullptr;
    bool canMoveLeft = true;
    bool canMoveRight = true;
    bool upThisFrame = false;
    bool upLastFrame = false;
    bool downThisFrame = false;
    bool downLastFrame = false;
    bool movedThisFrame = false;
    bool movedLastFrame = false;
    TowelTime_GameLogic* gameLogic = nullptr;
    GameObject* towelSpawn = nullptr;
    ParticleEmitter* deathParticle = nullptr;
    ParticleEmitter* dashParticle = nullptr;
    ParticleEmitter* dustParticle = nullptr;
    TextRenderer* inventoryText = nullptr;
    SpriteRenderer* trolleySprite = nullptr;
    Footsteps* footsteps = nullptr;
    TimedSequence<TowelTime_PlayerLogic> steps;
    InputHandler* inputHandler = nullptr;
    SpriteRenderer* sprite = nullptr;
    RigidBody2D* body = nullptr;
    AudioEmitter* emitter = nullptr;
    // Where a knock-back found Ponta: the push is undone when it is over, so
    // Ponta stays on the floor it walks (its body has no drag and no gravity).
    Vector2 knockedFrom;

protected:
    // ---- Policy: what the comic's demo changes ----
    virtual const TowelTime_PlayerTunables& Tuning() const { return tunables; }
    virtual bool Allows(Move) const { return true; }
    // After a towel was taken, thrown, collected or stored by an action.
    virtual void Counted(Move) {}
    // After a successful tackle.
    virtual void Tackled() {}
    // The corridor's ends, and whether leaving one frees the way only when it
    // is the end touched last.
    virtual const char* LeftWall() const { return "LeftBoundary"; }
    virtual const char* RightWall() const { return "RightBoundary"; }
    virtual bool ChecksLastBoundary() const { return true; }
    // The dash trail follows the side the Janitor walks to.
    virtual bool MovesDashTrail() const { return true; }

    // Empties the four action lists, then binds every action.
    void BindActions(bool withStairs, bool emptyFirst);
    void FindChildren();
    // The children and the level objects taken at Start.
    void TakeLevelParts(const char* spotName);
    // A towel carried no longer: at the player, tossed into the hotel; the
    // game counts it out (when there is a game) and the sound plays.
    void ThrowOne();

private:
    void Walk(int direction);
    void Climb(bool up);
    void SetAlpha(float alpha);
    float WalkSpeed() const { return IsPonta ? Tuning().PontaSpeed : currentSpeed; }
    bool Blocked(int direction) const { return direction < 0 ? !canMoveLeft : !canMoveRight; }
};
