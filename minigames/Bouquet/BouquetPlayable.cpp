/*
 * Runs a bouquet player as a state machine over animation, movement and contacts. Input callbacks
 * start wind-ups or push the body, Update carries the states through take-off, landing, stun and
 * drop, and LateUpdate brakes when no push arrived. Wind-ups end when their once-only animation
 * has played out, so state and animation must change together. The field grounded says the player
 * may act as standing, while groundObject is what it rides; after a drop the first can be set
 * without the second. A plunge that meets the flower holder goes through KnockHolder to GetKnocked
 * on the other player.
 */
#include "minigames/Bouquet/BouquetPlayable.h"

#include "audio/AudioEmitter.h"
#include "engine/TimeSystem.h"
#include "gameplay/ExactRemoval.h"
#include "gameplay/Footsteps.h"
#include "gameplay/InputHandler.h"
#include "gameplay/PlayerProfile.h"
#include "gameplay/WalkPuffRB2D.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
#include "minigames/Bouquet/MG_Bouquet.h"
#include "physics/Collider2D.h"
#include "physics/RigidBody2D.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/StoredFields.h"
#include "screens/InstructionPage.h"

#include <imgui.h>

#include <cmath>

namespace
{
const BehaviourRegistration<BouquetPlayable> registration("BouquetPlayable");

// After "IsPonta" (the base's row), in the stored order.
const StoredField<BouquetPlayable> tunables[] = {
    {"Max_Hori_Velo", "Max_Hori_Velo", &BouquetPlayable::Max_Hori_Velo},
    {"Base_Hori_Spd", "Base_Hori_Spd", &BouquetPlayable::Base_Hori_Spd},
    {"baseAirSpd", "baseAirSpd", &BouquetPlayable::baseAirSpd},
    {"Turn_Modifier", "Turn_Modifier", &BouquetPlayable::Turn_Modifier},
    {"Brake_Modifier", "Brake_Modifier", &BouquetPlayable::Brake_Modifier},
    {"LowerThreshold", "LowerThreshold", &BouquetPlayable::LowerThreshold},
    {"platformIncrease", "platformIncrease", &BouquetPlayable::platformIncrease},
    {"isStunTimer", "Stun duration", &BouquetPlayable::isStunTimer},
    {"jumpStrength", "Jump", &BouquetPlayable::jumpStrength},
    {"PlungeStrength0", "Plunge Strength", &BouquetPlayable::PlungeStrength0},
    {"PlungeStrength1", "Plunge Strength", &BouquetPlayable::PlungeStrength1},
};

// A missing key leaves its style as it was.
const StoredField<BouquetPlayable> styles[] = {
    {"aLeft", "ActionLeft Style", &BouquetPlayable::aLeft},
    {"aDown", "ActionDown Style", &BouquetPlayable::aDown},
    {"aRight", "ActionRight Style", &BouquetPlayable::aRight},
    {"aUp", "ActionUp Style", &BouquetPlayable::aUp},
};

// The flower variant of each state that has one, and back.
struct FlowerSwap
{
    int plain;
    int flower;
    const char* plainAnimation;
    const char* flowerAnimation;
    bool once;
};
// The walk rows play once because Push waits for the walk to end before it starts a run. Wind-ups
// and the plunge have no row: a flower gained during them shows only after take-off or landing.
const FlowerSwap flowerSwaps[] = {
    {BouquetPlayable::Idle, BouquetPlayable::FlowerIdle, "Idle", "FlowerIdle", false},
    {BouquetPlayable::Walk, BouquetPlayable::FlowerWalk, "Walk", "FlowerWalk", true},
    {BouquetPlayable::Run, BouquetPlayable::FlowerRun, "Run", "FlowerRun", false},
    {BouquetPlayable::Airborne, BouquetPlayable::FlowerAirborne, "StaticJumpFrame", "StaticFlowerJumpFrame", false},
};
} // namespace

BouquetPlayable::BouquetPlayable(GameObject* owner) : Playable(owner, "BouquetPlayable"), steps(this) {}

const char* BouquetPlayable::ActionStyleName(int style)
{
    switch (style)
    {
    case ActionPlunge:
        return "ActionPlunge";
    case ActionJump:
        return "ActionJump";
    default:
        return "ActionNone";
    }
}

// The state value is the index into the table, so the names must keep the order of the states; 5
// gives "Knocked". A value outside 0 to 13 gives "?".
const char* BouquetPlayable::StateName(int value)
{
    static const char* const names[] = {"Idle",         "Walk",       "Run",        "JumpWindup",       "Airborne",
                                        "Knocked",      "Fall",       "PlungeWindup", "PlungeJump",     "FlowerIdle",
                                        "FlowerWalk",   "FlowerRun",  "FlowerJumpWindup", "FlowerAirborne"};
    return value >= 0 && value < 14 ? names[value] : "?";
}

// Maps a stored style to the method it runs. ActionNone and unknown values give null, which the
// four pressed callbacks check before calling.
BouquetPlayable::Handler BouquetPlayable::HandlerOf(int style)
{
    switch (style)
    {
    case ActionPlunge:
        return &BouquetPlayable::Plunge;
    case ActionJump:
        return &BouquetPlayable::Jump;
    default:
        return nullptr;
    }
}

// ---- Lifecycle ----

void BouquetPlayable::Awake()
{
    // The styles are resolved to handlers here, so a style edited later through Inspect does not
    // change the handlers already set.
    leftHandler = HandlerOf(aLeft);
    downHandler = HandlerOf(aDown);
    rightHandler = HandlerOf(aRight);
    upHandler = HandlerOf(aUp);
    inputHandler = owner->GetBehaviour<InputHandler>();
    if (PlayerProfile* record = GetPlayerProfile(PlayerIndex()))
        record->RegisterPlayer(this);
    collider = owner->GetComponent<Collider2D>();
    if (collider != nullptr)
        collider->SetLayer("Player");
    body = owner->GetComponent<RigidBody2D>();
    if (body != nullptr)
        body->frictionCoeffK = 0.01f;
    sprite = owner->GetComponent<SpriteRenderer>();
    walkPuffs = owner->GetBehaviour<WalkPuffRB2D>();
    footsteps = owner->GetBehaviour<Footsteps>();
    // The footsteps may sit on the player itself or on a child named "Footsteps"; the player's own
    // come first.
    if (footsteps == nullptr)
        if (GameObject* child = owner->transform.GetChildByName("Footsteps"))
            footsteps = child->GetBehaviour<Footsteps>();
    // The player begins in the air, so its first ground contact runs the ordinary landing in
    // Update. Play needs the sprite found above.
    Play("StaticJumpFrame", false);
    state = Airborne;
    EnableControls(false);
}

// Binds movement, the drop and the four action buttons. The buttons go through the pressed
// callbacks rather than straight to Jump or Plunge, so the styles decide what each one does.
void BouquetPlayable::EnableControls(bool queued)
{
    std::vector<Control> controls = {Bind(InputAction::Left, &BouquetPlayable::RunLeft, this),
                                     Bind(InputAction::Right, &BouquetPlayable::RunRight, this),
                                     Bind(InputAction::Down, &BouquetPlayable::DropThrough, this),
                                     Bind(InputAction::ActionLeft, &BouquetPlayable::ActionLeftPressed, this),
                                     Bind(InputAction::ActionDown, &BouquetPlayable::ActionDownPressed, this),
                                     Bind(InputAction::ActionRight, &BouquetPlayable::ActionRightPressed, this),
                                     Bind(InputAction::ActionUp, &BouquetPlayable::ActionUpPressed, this)};
    SetControls(std::move(controls), queued);
}

// The order of the blocks matters. A take-off clears grounded before the landing test for its new
// state, and clears groundObject before the riding block, which would otherwise zero the upward
// speed in the same frame.
void BouquetPlayable::Update()
{
    steps.Update();
    SwapFlowerAnimation();

    // Jump take-off, once the wind-up has played.
    if ((state == JumpWindup || state == FlowerJumpWindup) && AnimationEnded())
    {
        // Jump only starts the wind-up; the upward speed is set here and the horizontal speed is
        // kept. Without a sprite AnimationEnded is true, so the take-off comes at the next Update.
        SilencePuffs();
        if (body != nullptr)
            body->Velocity = {body->Velocity.x, jumpStrength};
        grounded = false;
        groundObject = nullptr;
        SetGravity(true);
        busy = false;
        const bool flower = state == FlowerJumpWindup;
        Play(flower ? "StaticFlowerJumpFrame" : "StaticJumpFrame", false);
        state = flower ? FlowerAirborne : Airborne;
    }

    // Landing.
    if ((state == Airborne || state == FlowerAirborne) && grounded)
    {
        EnablePuffs();
        const bool flower = state == FlowerAirborne;
        Play(flower ? "FlowerIdle" : "Idle", false);
        state = flower ? FlowerIdle : Idle;
        PlayGroundSound("SFX_Thud_Light.wav");
    }

    // Plunge take-off.
    if (state == PlungeWindup && AnimationEnded())
    {
        SilencePuffs();
        state = PlungeJump;
        Play("PlungeJump", true);
        plungeCooldownTimer = PlungeCooldown;
        groundObject = nullptr;
        busy = false;
        plunging = true;
        grounded = false;
        SetGravity(true);
        // The direction is read at take-off, not at the button press, because Push can still turn
        // the player during the wind-up. A wall on that side removes the horizontal part and
        // leaves a straight hop.
        const bool right = sprite == nullptr || sprite->sprite.facingRight;
        if (body != nullptr)
        {
            const float vx = right ? (blockedRight ? 0.0f : PlungeStrength0) : (blockedLeft ? 0.0f : -PlungeStrength0);
            body->Velocity = {vx, PlungeStrength1};
        }
        // Players already in contact get no new OnCollisionEnter, so a hit at close range is
        // tested here. It counts only if the other player is on the faced side, and it must follow
        // the velocity change because KnockHolder passes that velocity on.
        if (touchingOther && otherObject != nullptr)
        {
            const float ownX = owner->transform.GetWorldPosition().x;
            const float otherX = otherObject->transform.GetWorldPosition().x;
            if (right ? otherX > ownX : otherX < ownX)
                KnockHolder();
        }
    }

    // Plunge landing: a miss leaves the player lying for half a stun.
    if (state == PlungeJump && grounded)
    {
        EnablePuffs();
        // Touching the ground is not enough: the plunge animation must also have ended. Until then
        // the state stays PlungeJump, and this block is tried again next frame.
        if (AnimationEnded())
        {
            if (holdingFlower)
            {
                Play("FlowerIdle", false);
                state = FlowerIdle;
                PlayGroundSound("SFX_Thud_Light.wav");
            }
            else if (hit)
            {
                Play("Idle", false);
                state = Idle;
                PlayGroundSound("SFX_Thud_Light.wav");
            }
            else
            {
                Play("Fall", false);
                state = Fall;
                // With a stun duration of 2 seconds a miss costs 1 second. The sprite is turned
                // round for the Fall animation, and UpdateStun turns it back when the time is up.
                stunTimer = isStunTimer * 0.5f;
                if (sprite != nullptr)
                    sprite->sprite.facingRight = !sprite->sprite.facingRight;
                PlayGroundSound("SFX_Thud.wav");
            }
        }
    }

    UpdateStun();

    // A drop lets go of the platform, then counts as standing again in mid-air.
    if (dropTimer > 0.0f)
    {
        // Clearing both fields on each frame of the drop undoes a contact reported meanwhile, so
        // the player is not pulled back onto the platform it leaves. When the timer ends, grounded
        // returns without a groundObject, so gravity stays on but a jump or plunge is allowed.
        groundObject = nullptr;
        grounded = false;
        dropTimer -= Time::scaledFrameTime;
        if (dropTimer <= 0.0f)
            grounded = true;
    }

    // Standing rides the ground object, whatever moves it.
    if (groundObject != nullptr)
    {
        // Gravity and vertical speed are cancelled because the height is set directly from the
        // ground object. With the ground at 100 and platformIncrease at 40, the player is put at
        // 140 and follows if the ground moves.
        SetGravity(false);
        if (body != nullptr)
            body->Velocity = {body->Velocity.x, 0.0f};
        const Vector2 at = owner->transform.GetWorldPosition();
        owner->transform.SetWorldPosition(
            {at.x, groundObject->transform.GetWorldPosition().y + platformIncrease});
    }

    // Also frees a player knocked out of a wind-up: its state is then Knocked and the take-off
    // that would clear busy never comes.
    if (state != JumpWindup && state != PlungeWindup && state != FlowerJumpWindup)
        busy = false;
}

// Brakes a standing player that got no push since the last LateUpdate. The speed is multiplied
// once per frame, not by elapsed time: with Brake_Modifier 0.9 a speed of 100 becomes 90, then 81,
// until it falls below StopSpeed and is set to zero.
void BouquetPlayable::LateUpdate()
{
    if (!moveInput && grounded && body != nullptr)
    {
        const bool flower = holdingFlower;
        const float vx = body->Velocity.x;
        if (std::fabs(vx) < StopSpeed)
        {
            body->Velocity = {0.0f, body->Velocity.y};
            if (state == Walk || state == FlowerWalk)
            {
                steps.Clear();
                if (footsteps != nullptr)
                    footsteps->Stop();
                Play(flower ? "FlowerIdle" : "Idle", false);
                state = flower ? FlowerIdle : Idle;
            }
        }
        else
            body->Velocity = {vx * Brake_Modifier, body->Velocity.y};
        // The walk can end before the body stops; the player then goes idle while the braking
        // above continues.
        if ((state == Walk || state == FlowerWalk) && AnimationEnded())
        {
            steps.Clear();
            if (footsteps != nullptr)
                footsteps->Stop();
            Play(flower ? "FlowerIdle" : "Idle", false);
            state = flower ? FlowerIdle : Idle;
        }
        if (state == Run || state == FlowerRun)
        {
            // A running player slows through a short walk.
            RestartSteps();
            Play(flower ? "ShortFlowerWalk" : "ShortWalk", true);
            state = flower ? FlowerWalk : Walk;
        }
    }
    // The flag must be cleared after it is read, so each frame has to earn it again through Push.
    moveInput = false;
}

// ---- Contacts ----

void BouquetPlayable::OnCollisionEnter(Collider2D* other_)
{
    Playable::OnCollisionEnter(other_);
    GameObject* object = other_ != nullptr ? other_->owner : nullptr;
    if (object == nullptr)
        return;
    // The empty check keeps an unnamed object from matching while no partner has been wired.
    // During a plunge the contact itself is the hit; otherwise it is only remembered for the
    // take-off test in Update.
    if (!otherName.empty() && object->name == otherName)
    {
        touchingOther = true;
        if (plunging)
            KnockHolder();
    }
    else if (object->name == "LeftWall")
    {
        if (body != nullptr)
            body->Velocity = {0.0f, body->Velocity.y};
        // Besides stopping the body now, the flag lasts until the contact ends and keeps a plunge
        // from launching into the wall.
        blockedLeft = true;
    }
    else if (object->name == "RightWall")
    {
        if (body != nullptr)
            body->Velocity = {0.0f, body->Velocity.y};
        blockedRight = true;
    }
}

void BouquetPlayable::OnCollisionExit(Collider2D* other_)
{
    Playable::OnCollisionExit(other_);
    GameObject* object = other_ != nullptr ? other_->owner : nullptr;
    if (object == nullptr)
        return;
    if (!otherName.empty() && object->name == otherName)
        touchingOther = false;
    else if (object->name == "LeftWall")
        blockedLeft = false;
    else if (object->name == "RightWall")
        blockedRight = false;
}

void BouquetPlayable::OnPageChange(int page)
{
    if (page == -1)
    {
        pageMode = ComicFrozen;
        return;
    }
    // A gameplay page unlocks the actions and drops the player from wherever it stood. Both ground
    // fields are cleared, because a remaining groundObject would switch gravity off again in
    // Update.
    pageMode = ComicPlay;
    SetGravity(true);
    grounded = false;
    groundObject = nullptr;
}

// ---- Bound actions ----

void BouquetPlayable::RunLeft() { Push(-1.0f); }

void BouquetPlayable::RunRight() { Push(1.0f); }

// Handles a held direction, 1 for right and -1 for left. It advances Idle to Walk and a finished
// Walk to Run, then applies a force and sets moveInput so that LateUpdate does not brake.
void BouquetPlayable::Push(float direction)
{
    if (pageMode == ComicFrozen)
        return;
    if (!busy)
    {
        const bool flower = holdingFlower;
        if (state == Idle || state == FlowerIdle)
        {
            RestartSteps();
            Play(flower ? "FlowerWalk" : "Walk", true);
            state = flower ? FlowerWalk : Walk;
        }
        else if ((state == Walk || state == FlowerWalk) && AnimationEnded())
        {
            RestartSteps();
            Play(flower ? "FlowerRun" : "Run", false);
            state = flower ? FlowerRun : Run;
        }
        // A stunned or dropping player gets no force and does not turn, and moveInput stays false.
        // The sprite must keep its side during a Fall, since UpdateStun flips it back at the end.
        if (stunTimer > 0.0f || dropTimer > 0.0f)
            return;
        if (body != nullptr)
        {
            // Speeds along the pressed direction: negative is moving away.
            const float along = body->Velocity.x * direction;
            const float push = grounded ? Base_Hori_Spd : baseAirSpd;
            if (along >= Max_Hori_Velo)
                body->Velocity = {direction * Max_Hori_Velo, body->Velocity.y};
            else if (along < 0.0f)
            {
                // A turn pushes twice as hard; on the ground the walk starts again.
                body->AddForce({direction * push * Turn_Modifier * 2.0f, 0.0f}, 0.01f);
                if (grounded)
                {
                    RestartSteps();
                    Play(flower ? "FlowerWalk" : "Walk", true);
                    state = flower ? FlowerWalk : Walk;
                }
            }
            else
            {
                const float factor = along < LowerThreshold ? Turn_Modifier : 1.0f;
                body->AddForce({direction * push * factor, 0.0f}, 0.01f);
            }
        }
        moveInput = true;
        // A plunging player can be steered in the air but keeps facing the way it took off.
        if (state == PlungeJump)
            return;
    }
    // This is reached while busy as well, so a wind-up can still be turned.
    if (sprite != nullptr)
        sprite->sprite.facingRight = direction > 0.0f;
}

void BouquetPlayable::DropThrough()
{
    // The floor cannot be dropped through, and a running drop cannot be restarted.
    if (dropTimer > 0.0f || groundObject == nullptr || groundObject->name == "Ground")
        return;
    // The hop starts from standing height: pressed in the frame of a landing,
    // before the player settles, it would lift the ground check off the top
    // of the platform and land the player on it again.
    const Vector2 at = owner->transform.GetWorldPosition();
    owner->transform.SetWorldPosition({at.x, groundObject->transform.GetWorldPosition().y + platformIncrease});
    dropTimer = dropTime;
    SetGravity(true);
    if (body != nullptr)
        body->Velocity = {body->Velocity.x, DropSpeed};
    // The ground must be released here, or Update would put the player back at standing height and
    // cancel the drop speed.
    grounded = false;
    groundObject = nullptr;
}

// Starts the wind-up only, and sets busy so that neither a second jump nor a plunge can replace
// it. Grounded is enough, so a jump is also possible in mid-air once a drop has ended.
void BouquetPlayable::Jump()
{
    if (pageMode == ComicFrozen || stunTimer > 0.0f || !grounded || busy)
        return;
    steps.Clear();
    if (footsteps != nullptr)
        footsteps->Stop();
    Play(holdingFlower ? "FlowerJump" : "Jump", true);
    state = holdingFlower ? FlowerJumpWindup : JumpWindup;
    busy = true;
}

void BouquetPlayable::Plunge()
{
    // A holder can jump but never plunge.
    if (pageMode == ComicFrozen || stunTimer > 0.0f || !grounded || plungeCooldownTimer > 0.0f || holdingFlower ||
        busy)
        return;
    busy = true;
    // The hit belongs to one plunge. It is reset here and set by KnockHolder, and the landing
    // reads it to choose between standing up and lying down.
    hit = false;
    state = PlungeWindup;
    Play("Plunge", true);
    steps.Clear();
    if (footsteps != nullptr)
        footsteps->Stop();
}

void BouquetPlayable::ActionLeftPressed()
{
    if (leftHandler != nullptr)
        (this->*leftHandler)();
}

void BouquetPlayable::ActionDownPressed()
{
    if (downHandler != nullptr)
        (this->*downHandler)();
}

void BouquetPlayable::ActionRightPressed()
{
    if (rightHandler != nullptr)
        (this->*rightHandler)();
}

void BouquetPlayable::ActionUpPressed()
{
    if (upHandler != nullptr)
        (this->*upHandler)();
}

// ---- Told by others ----

void BouquetPlayable::SetGround(GameObject* ground)
{
    if (ground == nullptr)
    {
        groundObject = nullptr;
        grounded = false;
        SetGravity(true);
        return;
    }
    // A rising player passes up through a platform: the contact is ignored while the vertical
    // speed is above zero.
    if (body != nullptr && body->Velocity.y > 0.0f)
        return;
    groundObject = ground;
    grounded = true;
    // Landing ends the attack, so touching the holder afterwards no longer knocks it.
    plunging = false;
    // Those states play their own landing.
    if (state != Airborne && state != PlungeJump && state != FlowerAirborne)
        PlayGroundSound("SFX_Thud_Light.wav");
}

// Takes the flower from the other player if it holds one. GetKnocked clears holdingFlower at once,
// so repeated contacts in the same plunge stop at the first check.
void BouquetPlayable::KnockHolder()
{
    if (other == nullptr || !other->holdingFlower || knocked)
        return;
    hit = true;
    if (knockObject != nullptr && otherObject != nullptr)
    {
        const Vector2 mid = (owner->transform.GetWorldPosition() + otherObject->transform.GetWorldPosition()) * 0.5f;
        knockObject->transform.SetWorldPosition(mid);
    }
    if (knockEmitter != nullptr)
        knockEmitter->Emit("", 0.0f);
    if (knockAudio != nullptr)
        knockAudio->PlayAudioClip("SFX_Boing.wav");
    // In the comic a hit completes the page's wait and freezes this player again until the next
    // page.
    if (pageMode == ComicPlay)
    {
        InstructionPage::ReleaseGameplayWait();
        pageMode = ComicFrozen;
        steps.Clear();
    }
    const Vector2 velocity = body != nullptr ? body->Velocity : Vector2();
    // Just after a drop the holder counts as standing without ground: it
    // takes the whole push.
    if (other->grounded && other->groundObject == nullptr)
        other->GetKnocked(velocity.x, velocity.y);
    else
        other->GetKnocked(velocity.x / 7.5f, velocity.y * 1.2f);
    // The plunging player keeps half its horizontal speed, and this must come after its velocity
    // was read for the push.
    if (body != nullptr)
        body->Velocity = {body->Velocity.x * 0.5f, body->Velocity.y};
}

// Throws this player back, stuns it and makes the bouquet loose. The knocked flag blocks a second
// knock until UpdateStun ends the stun; isStunTimer is the full duration and stunTimer the time
// left.
void BouquetPlayable::GetKnocked(float fx, float fy)
{
    if (knocked)
        return;
    steps.Clear();
    if (body != nullptr)
        body->Velocity = {2.0f * fx, 1.2f * PlungeStrength1 + fy};
    knocked = true;
    stunTimer = isStunTimer;
    state = Knocked;
    Play("Knock", true);
    // The flag is cleared before Release, so this player no longer counts as the holder when the
    // bouquet is let go.
    holdingFlower = false;
    if (bouquetObject != nullptr)
        if (MG_Bouquet* bouquet = bouquetObject->GetBehaviour<MG_Bouquet>())
            bouquet->Release();
}

// Marks this player as the holder; the matching animation follows in the next Update through
// SwapFlowerAnimation. In the comic the catch also completes the page's wait and freezes the
// player.
void BouquetPlayable::SetHoldingFlower()
{
    holdingFlower = true;
    if (pageMode == ComicPlay)
    {
        InstructionPage::ReleaseGameplayWait();
        pageMode = ComicFrozen;
    }
}

// ---- Internal ----

void BouquetPlayable::SwapFlowerAnimation()
{
    for (const FlowerSwap& swap : flowerSwaps)
    {
        if (holdingFlower && state == swap.plain)
        {
            state = swap.flower;
            Play(swap.flowerAnimation, swap.once);
            return;
        }
        if (!holdingFlower && state == swap.flower)
        {
            state = swap.plain;
            Play(swap.plainAnimation, swap.once);
            return;
        }
    }
}

// Counts down the stun and the plunge cooldown in scaled time. The end of a stun clears knocked,
// turns a fallen sprite back and returns to an idle state; the cooldown runs on whether or not the
// player is stunned.
void BouquetPlayable::UpdateStun()
{
    if (stunTimer > 0.0f)
    {
        stunTimer -= Time::scaledFrameTime;
        if (stunTimer <= 0.0f)
        {
            knocked = false;
            if (state == Fall && sprite != nullptr)
                sprite->sprite.facingRight = !sprite->sprite.facingRight;
            Play(holdingFlower ? "FlowerIdle" : "Idle", false);
            state = holdingFlower ? FlowerIdle : Idle;
        }
    }
    if (plungeCooldownTimer > 0.0f)
        plungeCooldownTimer -= Time::scaledFrameTime;
}

// The clip is chosen when the step runs, not when it is queued, so a player that has meanwhile
// left walking or running makes no sound.
void BouquetPlayable::PlayFootsteps()
{
    if (footsteps == nullptr)
        return;
    if (state == Walk || state == FlowerWalk)
        footsteps->Play("SFX_Footsteps_Walk.wav");
    else if (state == Run || state == FlowerRun)
        footsteps->Play("SFX_Footsteps_Run.wav");
}

// Clearing first leaves a single pending sound however often Push restarts the walk, for example
// during a turn that lasts several frames.
void BouquetPlayable::RestartSteps()
{
    steps.Clear();
    steps.AddStep(&BouquetPlayable::FootstepPause, FootstepDelay);
    steps.AddStep(&BouquetPlayable::PlayFootsteps, 0.0f);
}

void BouquetPlayable::Play(const char* animation, bool once)
{
    if (sprite == nullptr)
        return;
    if (once)
        sprite->PlayAnimationOnce(animation);
    else
        sprite->PlayAnimation(animation);
}

void BouquetPlayable::SetGravity(bool on)
{
    if (body != nullptr)
        body->AffectedByGravity = on;
}

// Only animations started with once set can end this way, so a state that waits on this must be
// entered with such an animation.
bool BouquetPlayable::AnimationEnded() const
{
    // A once-only animation that has played out leaves no current name.
    return sprite == nullptr || sprite->GetCurrentAnimationName().empty();
}

void BouquetPlayable::SilencePuffs()
{
    if (walkPuffs == nullptr)
        return;
    // The None state is applied by hand before the behaviour is switched off, and EnablePuffs only
    // switches it on again.
    walkPuffs->state = WalkPuffRB2D::None;
    walkPuffs->ApplyState();
    walkPuffs->active = false;
}

void BouquetPlayable::EnablePuffs()
{
    if (walkPuffs != nullptr)
        walkPuffs->active = true;
}

void BouquetPlayable::PlayGroundSound(const char* clip)
{
    if (groundAudio != nullptr)
        groundAudio->PlayAudioClip(clip);
}

// ---- Stored form ----

void BouquetPlayable::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    Playable::Serialize(document, parent);
    WriteStoredFields(tunables, *this, document, parent);
    WriteStoredFields(styles, *this, document, parent);
}

void BouquetPlayable::Deserialize(tinyxml2::XMLElement* element)
{
    // The base reads its part first, then the tunables and styles, matching the order in
    // Serialize.
    Playable::Deserialize(element);
    ReadStoredFields(tunables, *this, element);
    ReadStoredFields(styles, *this, element);
}

void BouquetPlayable::Inspect()
{
    Playable::Inspect();
    // The first seven tunables are drawn from the table, the other four by hand below. A row added
    // before "isStunTimer" must raise this count.
    for (std::size_t i = 0; i < 7; ++i)
        StoredValue::Visit(tunables[i], *this, [&](auto& value) { StoredValue::Inspect(tunables[i].label, value); });
    static const char* const buttons[] = {"AL : ", "AD : ", "AR : ", "AU : "};
    static const char* const popups[] = {"ToggleActionLeftStyle", "ToggleActionDownStyle", "ToggleActionRightStyle",
                                         "ToggleActionUpStyle"};
    // These pointers, the button texts and the popup names run parallel to the styles table and
    // must keep its order.
    int* fields[] = {&aLeft, &aDown, &aRight, &aUp};
    for (int i = 0; i < 4; ++i)
    {
        ImGui::TextUnformatted(styles[i].label);
        // ImGui hides the part after "##" but uses it for the identity, so buttons stay distinct
        // whatever style they show.
        const std::string button = std::string(buttons[i]) + ActionStyleName(*fields[i]) + "##" + popups[i];
        if (ImGui::Button(button.c_str()))
            ImGui::OpenPopup(popups[i]);
        if (ImGui::BeginPopup(popups[i]))
        {
            for (int style = ActionNone; style <= ActionJump; ++style)
                if (ImGui::Selectable(ActionStyleName(style)))
                    *fields[i] = style;
            ImGui::EndPopup();
        }
    }
    ImGui::InputFloat("Stun duration", &isStunTimer);
    ImGui::InputFloat("Jump", &jumpStrength);
    // The cooldown can be changed here but has no row in tunables, so Serialize does not write it
    // with them.
    ImGui::InputFloat("Plunge Cooldown", &PlungeCooldown);
    float strength[2] = {PlungeStrength0, PlungeStrength1};
    if (ImGui::InputFloat2("Plunge Strength", strength))
    {
        PlungeStrength0 = strength[0];
        PlungeStrength1 = strength[1];
    }
}

void BouquetPlayable::RemoveFromOwner() { RemoveExactBehaviour<BouquetPlayable>(owner); }
