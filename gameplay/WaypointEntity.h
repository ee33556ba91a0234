#pragma once
#include "engine/TimedSequence.h"
#include "engine/Vector2.h"
#include "scene/ScriptableBehaviour.h"

#include <deque>

class AudioEmitter;
class SpriteRenderer;
class WaypointNode;
class WaypointSystem;

// A walker of a waypoint grid (a hotel guest): walks along x to a node at
// about its height, teleports to a node on another floor after a wait, then
// goes on to the next node of its route. Its object is a child of the
// WaypointSystem's object, with a sprite ("Idle", "Walk") and an
// AudioEmitter for its footsteps; without one it walks in silence.
//
// Every move runs as a TimedSequence on scaled time, so walkers freeze
// while the game is paused, and their footsteps fall silent with them until
// the walk goes on.
class WaypointEntity : public ScriptableBehaviour
{
public:
    explicit WaypointEntity(GameObject* owner);
    // Leaves its system's list of walkers.
    ~WaypointEntity() override;

    // Takes the sprite (plays "Idle") and the emitter (clip "SFX_Footsteps_Walk.wav").
    void Awake() override;
    // The walking step, then the sequence, then the footsteps follow the
    // time scale: paused at 0, going again with the walk.
    void Update() override;

    // Stops where it is: the walk or teleport under way and the rest of the
    // route are dropped, "Idle" plays and the footsteps stop. A new route
    // may be given at once.
    void Stop();
    // Stops, then puts the object at (x, y - 0.14) at once.
    void PlaceAt(float x, float y);
    // Both are ignored while a move is under way (IsBusy).
    void WalkTo(float x, float y);
    void TeleportTo(float x, float y);
    // The sequence holds more than one step, or one that still waits on
    // time or on a condition.
    bool IsBusy() const;

    // ---- Steps of the sequences ----
    void StartWalk();
    // One frame of walking along x at speed; at the target: "Idle", the
    // footsteps stop and the front node of the route is done.
    void WalkStep();
    bool HasArrived();
    void Teleport();
    // Sends the walker on to the front node of its route, if any.
    void Advance();
    // The teleport's wait before the jump.
    void Wait() {}

    // The route: the front is the current target. The owning script pushes
    // nodes at the back; each arrival pops the front.
    std::deque<WaypointNode*> nodeQueue;
    WaypointSystem* system = nullptr;
    SpriteRenderer* sprite = nullptr;
    AudioEmitter* emitter = nullptr;
    float speed = 0.0f;
    Vector2 target{0.0f, 0.0f};
    bool sequenceEnabled = true;
    float teleportWait = 0.0f;
    // Nothing waits after the jump: the walker sets off at once.
    float postTeleportDelay = 0.0f;
    TimedSequence<WaypointEntity> sequence;
    void (WaypointEntity::*walkingStep)() = nullptr;

    // How far below a node's point a teleported or placed walker stands.
    static constexpr float FootOffset = 0.14f;
    // |x - target x| below this is arrival.
    static constexpr float ArrivalDistance = 0.001f;

private:
    // The object's emitter as it is now: a removed one is never used.
    AudioEmitter* CurrentEmitter();
    void StartFootsteps();
    void StopFootsteps();
    void FootstepsFollowTime();
    void PopRoute();

    // The footsteps were paused by a freeze in the middle of a walk.
    bool footstepsFrozen = false;
};
