/*
 * Takes a walker through its route one node at a time. WalkTo and TeleportTo store the target and
 * queue steps in sequence; the last step, Advance, passes the front of nodeQueue to the system,
 * which picks the next kind of move and calls back into one of the two. The walking itself is done
 * by WalkStep, which Update calls through walkingStep for as long as that pointer is set. Arrival
 * pops the route, so the chain ends when nodeQueue is empty.
 */
#include "gameplay/WaypointEntity.h"

#include "audio/AudioEmitter.h"
#include "audio/AudioSystem.h"
#include "engine/TimeSystem.h"
#include "gameplay/WaypointNode.h"
#include "gameplay/WaypointSystem.h"
#include "graphics/SpriteRenderer.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"

#include <cmath>

namespace
{
const BehaviourRegistration<WaypointEntity> registration("WaypointEntity");
}

WaypointEntity::WaypointEntity(GameObject* owner) : ScriptableBehaviour(owner, "WaypointEntity"), sequence(this) {}

WaypointEntity::~WaypointEntity()
{
    // The system's destructor nulls this pointer, so whichever of the two goes first, the other is
    // not left with a dangling one.
    if (system != nullptr)
        system->ForgetEntity(this);
}

void WaypointEntity::Awake()
{
    sprite = owner->GetComponent<SpriteRenderer>();
    if (sprite != nullptr)
        sprite->PlayAnimation("Idle");
    emitter = owner->GetComponent<AudioEmitter>();
    if (emitter != nullptr)
        emitter->SetAudioClip("SFX_Footsteps_Walk.wav");
}

void WaypointEntity::Update()
{
    // The walk goes before the sequence, so on the frame WalkStep reaches the target, the front
    // node is popped before sequence.Update runs.
    if (walkingStep != nullptr)
        (this->*walkingStep)();
    if (sequenceEnabled)
        sequence.Update();
    FootstepsFollowTime();
}

void WaypointEntity::Stop()
{
    sequence.Clear();
    nodeQueue.clear();
    // walkingStep still tells here whether a walk was under way, so it is cleared only afterwards.
    // A walker waiting to teleport has no walk to end.
    if (walkingStep != nullptr && sprite != nullptr && owner->GetComponent<SpriteRenderer>() == sprite)
        sprite->PlayAnimation("Idle");
    walkingStep = nullptr;
    StopFootsteps();
}

void WaypointEntity::PlaceAt(float x, float y)
{
    Stop();
    owner->transform.SetWorldPosition({x, y - FootOffset});
}

bool WaypointEntity::IsBusy() const
{
    // A single step without delay or condition does not count as busy. Advance is queued that way,
    // so it cannot block the very move it asks for, even while it is still in the list.
    const std::size_t count = sequence.steps.size();
    return count > 1 || (count == 1 && (sequence.delays.front() > 0.0f || sequence.conditions.front() != nullptr));
}

void WaypointEntity::WalkTo(float x, float y)
{
    if (IsBusy())
        return;
    // Set only after the busy test: a walk under way reads target every frame and would change
    // course.
    target = {x, y};
    sequence.AddConditionalStep(&WaypointEntity::StartWalk, &WaypointEntity::HasArrived, 0.0f);
    sequence.AddStep(&WaypointEntity::Advance, 0.0f);
}

void WaypointEntity::TeleportTo(float x, float y)
{
    if (IsBusy())
        return;
    target = {x, y};
    // Wait does nothing itself; it carries teleportWait ahead of the jump.
    sequence.AddStep(&WaypointEntity::Wait, teleportWait);
    sequence.AddStep(&WaypointEntity::Teleport, postTeleportDelay);
    sequence.AddStep(&WaypointEntity::Advance, 0.0f);
}

// ---- Walking ----

void WaypointEntity::StartWalk()
{
    walkingStep = &WaypointEntity::WalkStep;
    const float x = owner->transform.GetWorldPosition().x;
    if (sprite != nullptr && owner->GetComponent<SpriteRenderer>() == sprite)
    {
        sprite->PlayAnimation("Walk");
        // A target at exactly the same x counts as left.
        sprite->sprite.facingRight = target.x > x;
        sprite->sprite.UpdateUVOffset();
    }
    StartFootsteps();
}

void WaypointEntity::WalkStep()
{
    const Vector2 position = owner->transform.GetWorldPosition();
    const float distance = target.x - position.x;
    const float step = (distance < 0.0f ? -1.0f : 1.0f) * speed * Time::scaledFrameTime;
    // With 0.05 to go and a step of 0.04 the walker moves and 0.01 is left; the next step would
    // overshoot, so it lands on target.x exactly instead of swinging around it. At time scale 0
    // the step is 0 and a walker with distance left stays put.
    if (std::fabs(distance) - std::fabs(step) > 0.0f)
    {
        owner->transform.SetWorldPosition({position.x + step, position.y});
        return;
    }
    // Only x is taken from the target: a walk keeps the walker's own height.
    owner->transform.SetWorldPosition({target.x, position.y});
    walkingStep = nullptr;
    if (sprite != nullptr && owner->GetComponent<SpriteRenderer>() == sprite)
        sprite->PlayAnimation("Idle");
    StopFootsteps();
    PopRoute();
}

bool WaypointEntity::HasArrived()
{
    return std::fabs(owner->transform.GetWorldPosition().x - target.x) < ArrivalDistance;
}

// ---- Teleporting and routes ----

void WaypointEntity::Teleport()
{
    owner->transform.SetWorldPosition({target.x, target.y - FootOffset});
    PopRoute();
}

void WaypointEntity::Advance()
{
    // The node is read but not removed: it stays in front as the current target until WalkStep or
    // Teleport pops it.
    if (system != nullptr && !nodeQueue.empty())
        system->MoveEntityToNode(nodeQueue.front(), this);
}

void WaypointEntity::PopRoute()
{
    // A move ordered directly through WalkTo or TeleportTo can arrive with no route at all.
    if (!nodeQueue.empty())
        nodeQueue.pop_front();
}

// ---- Footsteps ----

AudioEmitter* WaypointEntity::CurrentEmitter()
{
    if (emitter != nullptr && owner->GetComponent<AudioEmitter>() != emitter)
        emitter = nullptr;
    return emitter;
}

void WaypointEntity::StartFootsteps()
{
    AudioEmitter* footsteps = CurrentEmitter();
    AudioSystem* audio = AudioSystem::Get();
    if (footsteps == nullptr || audio == nullptr)
        return;
    footsteps->Pause = false;
    footsteps->Ended = false;
    footsteps->IsPlaying = true;
    audio->PlaySound(audio->FindEmitterManager(footsteps));
}

void WaypointEntity::StopFootsteps()
{
    // Cleared before the early return, so a walk stopped during a freeze does not bring its
    // footsteps back when time runs again.
    footstepsFrozen = false;
    AudioEmitter* footsteps = CurrentEmitter();
    AudioSystem* audio = AudioSystem::Get();
    // A paused sound still holds its channel: stopping frees it too.
    if (footsteps == nullptr || audio == nullptr || (!footsteps->IsPlaying && !footsteps->Pause))
        return;
    footsteps->IsPlaying = false;
    footsteps->Pause = false;
    audio->StopSound(audio->FindEmitterManager(footsteps));
}

void WaypointEntity::FootstepsFollowTime()
{
    AudioEmitter* footsteps = CurrentEmitter();
    if (footsteps == nullptr)
        return;
    if (Time::timeScale == 0.0f)
    {
        // Only a playing sound is paused and marked, so a walker that was silent before the freeze
        // stays silent after it.
        if (footsteps->IsPlaying)
        {
            footsteps->PauseClip();
            footstepsFrozen = true;
        }
    }
    else if (footstepsFrozen)
    {
        // The walk moves again at any time scale but 0, and so do its steps.
        footstepsFrozen = false;
        if (walkingStep != nullptr)
            StartFootsteps();
    }
}
