#pragma once
#include "engine/TimedSequence.h"
#include "minigames/ZoduDarir/FoodFight_PlayerMoves.h"
#include "scene/ScriptableBehaviour.h"
#include "scene/StoredFields.h"

#include <string>

class AudioEmitter;
class Footsteps;
class InputHandler;
class ParticleEmitter;
class SpriteRenderer;

// What a player of the restaurant game and a player of its comic's demo
// are alike: the state, timers and parts the shared moves use, the walking,
// the contacts with walls and guests, the stored form ("IsPonta" then the
// seven tunables) and the count of woken players that the untouchable time
// adds up. Player is the class built on it (it names its walls LeftWall and
// RightWall and has HitPlayer, TryPickUpFood and PlayAnimation), Food and
// Guest the dish and guest classes it meets. Each Player has its own set of
// class-wide tunables and its own count, as each instantiation has its own
// statics.
template <typename Player, typename Food, typename Guest>
class FoodFight_PlayerBase : public ScriptableBehaviour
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

    FoodFight_PlayerBase(GameObject* owner, const char* name) : ScriptableBehaviour(owner, name), steps(this) {}
    ~FoodFight_PlayerBase() override
    {
        if (counted)
            --wokenPlayers;
    }
    FoodFight_PlayerBase(const FoodFight_PlayerBase&) = delete;
    FoodFight_PlayerBase& operator=(const FoodFight_PlayerBase&) = delete;

    void OnCollisionEnter(Collider2D* other) override
    {
        if (GameObject* object = FoodFight_PlayerMoves::OwnerOf(other))
            FoodFight_PlayerMoves::TouchWalls(*this, *object, Player::LeftWall, Player::RightWall, true);
    }
    // Leaving a wall frees that side; leaving the tracked guest forgets it.
    void OnCollisionExit(Collider2D* other) override
    {
        GameObject* object = FoodFight_PlayerMoves::OwnerOf(other);
        if (object == nullptr)
            return;
        FoodFight_PlayerMoves::TouchWalls(*this, *object, Player::LeftWall, Player::RightWall, false);
        FoodFight_PlayerMoves::LeaveGuest(*this, object);
    }
    // By state: a whack hits, a pick-up takes, carrying tracks the nearest guest.
    void OnCollisionStay(Collider2D* other) override { FoodFight_PlayerMoves::OnCollisionStay(Self(), other); }

    // ---- Bound actions ----
    void MoveLeft() { FoodFight_PlayerMoves::Walk(Self(), -1.0f); }
    void MoveRight() { FoodFight_PlayerMoves::Walk(Self(), 1.0f); }

    void TrackNearestNPC(GameObject* object) { FoodFight_PlayerMoves::TrackNearest<Guest>(*this, object); }
    void Move(float direction, float speed) { FoodFight_PlayerMoves::Move(*this, direction, speed); }

    // ---- Steps of `steps` ----
    void FootstepWait() {}
    void StartFootsteps() { FoodFight_PlayerMoves::StartFootsteps(*this); }

    // How long a hit keeps a player untouchable in this level: the stored
    // value plus one stun for each player of this class that has woken. The
    // stored value itself is never changed, so a level saved after playing
    // keeps what its file said.
    static float UntouchableTime() { return InvulnerabilityDuration + StunDuration * static_cast<float>(wokenPlayers); }

    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override
    {
        WriteStoredFields(Fields(), *this, document, parent);
    }
    void Deserialize(tinyxml2::XMLElement* element) override { ReadStoredFields(Fields(), *this, element); }
    void Inspect() override { InspectStoredFields(Fields(), *this); }

    // ---- Shared by the players of one class; the last one read sets them ----
    static inline float StunDuration = 0.0f;
    static inline float AttackDuration = 0.0f;
    static inline float PickUpDuration = 0.0f;
    static inline float WalkDuration = 0.0f; // speed while carrying, units per second
    static inline float RunDuration = 0.0f;  // speed with empty hands
    static inline float AttackCooldown = 0.0f;
    static inline float InvulnerabilityDuration = 0.0f;

    static constexpr float FrontTolerance = 0.2f;
    static constexpr float FootstepDelay = 0.04f;

    bool IsPonta = false;
    int state = Idle;
    float actionTimer = 0.0f;
    float attackCooldownTimer = 0.0f;
    bool isInvulnerable = false;
    float invulnerableTimer = 0.0f;
    Food* carriedFood = nullptr;
    Guest* trackedGuest = nullptr;
    bool canMoveLeft = true;
    bool canMoveRight = true;
    bool movedThisFrame = false;
    bool movedLastFrame = false;
    Footsteps* footsteps = nullptr;
    TimedSequence<FoodFight_PlayerBase> steps;
    InputHandler* inputHandler = nullptr;
    SpriteRenderer* sprite = nullptr;
    AudioEmitter* emitter = nullptr;
    ParticleEmitter* dust = nullptr;

protected:
    // Counts this player among the woken ones, once, until it goes.
    void CountWoken()
    {
        if (counted)
            return;
        counted = true;
        ++wokenPlayers;
    }

private:
    using Rows = StoredField<FoodFight_PlayerBase>[8];
    static const Rows& Fields()
    {
        static const Rows rows = {
            {"IsPonta", "Is Ponta", &FoodFight_PlayerBase::IsPonta},
            {"StunDuration", "Stun Duration", &StunDuration},
            {"AttackDuration", "Attack Duration", &AttackDuration},
            {"PickUpDuration", "Pickup Duration", &PickUpDuration},
            {"WalkDuration", "Walk Speed", &WalkDuration},
            {"RunDuration", "Run Speed", &RunDuration},
            {"AttackCooldown", "Attack Cooldown", &AttackCooldown},
            {"InvulnerabilityDuration", "Invulnerability", &InvulnerabilityDuration},
        };
        return rows;
    }

    Player& Self() { return static_cast<Player&>(*this); }

    static inline int wokenPlayers = 0;
    bool counted = false;
};
