// The bouquet game's players, bouquet and root on small scenes built in code
// and driven by the object manager at 1/64 s. Contacts are handed over
// directly, as the physics would in a frame of contact; animations are ended
// by hand where a rule waits for one. The whole game with its physics and
// its input plays in the scripted-play tests.
#include "gameplay/BehaviourTestSupport.h"

#include "audio/AudioEmitter.h"
#include "gameplay/InputHandler.h"
#include "gameplay/PlayerProfile.h"
#include "gameplay/Playthrough.h"
#include "gameplay/RatingBar.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "minigames/Bouquet/BouquetComicText.h"
#include "minigames/Bouquet/BouquetGroundCheck.h"
#include "minigames/Bouquet/BouquetMain.h"
#include "minigames/Bouquet/BouquetPlayable.h"
#include "minigames/Bouquet/MG_Bouquet.h"
#include "physics/Collider2D.h"
#include "physics/RigidBody2D.h"
#include "platform/InputProfile.h"
#include "screens/InstructionPage.h"
#include "screens/VictoryDisplay.h"

#include <string>
#include <vector>

using namespace behaviourtest;

namespace
{
// The clips given to each player's sprite, which the players start by these names and the tests
// read back through GetCurrentAnimationName.
const char* const animations[] = {"Idle",       "Walk",       "Run",        "ShortWalk",      "Jump",
                                  "StaticJumpFrame", "Plunge", "PlungeJump", "Fall",        "Knock",
                                  "FlowerIdle", "FlowerWalk", "FlowerRun",  "ShortFlowerWalk", "FlowerJump",
                                  "StaticFlowerJumpFrame"};

// A once-only animation that has played out.
void EndAnimation(BouquetPlayable* player)
{
    // Both the playing flag and the current name are cleared, so the sprite shows no clip at all.
    // The player moves on from the finished clip only in its next Update or run call, so callers
    // make one of these before they check the state.
    player->sprite->sprite.playing = false;
    player->sprite->sprite.currentAnimation.clear();
}

// The scene for these tests. Game() builds a whole game and fills the pointers below; Player()
// alone adds one player and leaves them null. No physics runs here, so a test sets velocities,
// ground and contacts itself before it asks a rule for its result.
class BouquetTest : public BehaviourTest
{
protected:
    void SetUp() override
    {
        BehaviourTest::SetUp();
        // Profiles, playthrough results, the last shown character and the current page are global
        // and outlive a scene, so a count such as GameResultCount would start with an earlier
        // test's results if they were not reset.
        ResetPlayerProfiles();
        ResetPlaythrough();
        VictoryDisplay::lastShownCharacter = -1;
        InstructionPage::current = nullptr;
        // Many tests call Update or LateUpdate directly rather than through Frame(), and the
        // timers in those calls need a frame length to count down by.
        Time::scaledFrameTime = dt;
    }

    void TearDown() override
    {
        BehaviourTest::TearDown();
        ResetPlayerProfiles();
        ResetPlaythrough();
        // The comic test points this at a page in its own scene, which must not be reached once
        // that scene is gone.
        InstructionPage::current = nullptr;
    }

    // A player standing on "Ground" (or a platform), with the level's tunables.
    BouquetPlayable* Player(const std::string& name, bool ponta, float x, GameObject* parent = nullptr)
    {
        GameObject* object = Object(name, {x, 0.0f}, parent);
        SpriteRenderer* sprite = object->AddComponent<SpriteRenderer>();
        for (const char* animation : animations)
        {
            // One frame per clip is enough: the tests end a clip through EndAnimation rather than
            // wait for its frames to run out.
            AnimationFrame frame;
            frame.name = animation;
            frame.endColumn = 1.0f;
            frame.speed = 8.0f;
            sprite->sprite.animations.push_back(frame);
        }
        object->AddComponent<RigidBody2D>();
        object->AddComponent<Collider2D>();
        object->AddBehaviour<InputHandler>();
        BouquetPlayable* player = object->AddBehaviour<BouquetPlayable>();
        player->IsPonta = ponta;
        // The expected numbers below are worked out from these values. For example, 40 * 1.5 gives
        // the push of 60 for starting on the ground, 20 * 1.5 gives 30 in the air, and a speed of
        // 4 brakes to 4 * 0.5 = 2. Change one here and those checks must change with it.
        player->Max_Hori_Velo = 6.0f;
        player->Base_Hori_Spd = 40.0f;
        player->baseAirSpd = 20.0f;
        player->Turn_Modifier = 1.5f;
        player->Brake_Modifier = 0.5f;
        player->LowerThreshold = 1.0f;
        player->platformIncrease = 1.0f;
        player->jumpStrength = 8.0f;
        player->PlungeStrength0 = 6.0f;
        player->PlungeStrength1 = 4.0f;
        // These bindings let ActionDownPressed start a jump and ActionRightPressed start a plunge.
        player->aDown = BouquetPlayable::ActionJump;
        player->aRight = BouquetPlayable::ActionPlunge;
        // The ground check is a child with its own trigger and its own emitter. Landings come in
        // through its collision calls, not the player's, and the thud is played on its emitter.
        GameObject* check = Object("GroundCheck", {x, -0.8f}, object);
        check->AddComponent<Collider2D>()->IsTrigger = true;
        check->AddComponent<AudioEmitter>();
        check->AddBehaviour<BouquetGroundCheck>();
        return player;
    }

    // The game's root with both players, the bouquet at (0, 2), the timer,
    // the knock and the bar; every part awake.
    void Game()
    {
        root = Object("BouquetGame");
        main = root->AddBehaviour<BouquetMain>();
        root->AddComponent<AudioEmitter>();
        ponta = Player("Ponta", true, -2.0f, root);
        bridesmaid = Player("BrideMaid", false, 4.0f, root);
        GameObject* object = Object("Bouquet", {0.0f, 2.0f}, root);
        object->AddComponent<SpriteRenderer>();
        object->AddComponent<RigidBody2D>();
        object->AddComponent<Collider2D>();
        object->AddComponent<ParticleEmitter>();
        object->AddComponent<AudioEmitter>();
        bouquet = object->AddBehaviour<MG_Bouquet>();
        // The burst has its own particles and sound, apart from the bouquet's trail and hit sound,
        // so the two can be checked separately.
        GameObject* effect = Object("BouquetEffect", {0.0f, 2.0f}, object);
        effect->AddComponent<ParticleEmitter>();
        effect->AddComponent<AudioEmitter>();
        GameObject* timer = Object("GameTimer", {}, root);
        timer->AddComponent<TextRenderer>();
        timerAudio = timer->AddComponent<AudioEmitter>();
        GameObject* knock = Object("Knock", {}, root);
        knock->AddComponent<ParticleEmitter>();
        knock->AddComponent<AudioEmitter>();
        GameObject* bar = Object("RatingBar", {}, root);
        ratingBar = bar->AddBehaviour<RatingBar>();
        for (int i = 1; i <= 5; ++i)
            Object("Star" + std::to_string(i), {}, bar)->AddComponent<SpriteRenderer>();
        // The floor has no collider. The players are put on it through SetGround, so it only has
        // to exist as an object.
        ground = Object("Ground", {0.0f, -4.0f});
        // This frame also counts towards the root's opening quarter second: a test that goes on
        // from here has already used 1/64 s of it. The players are stood on the ground only after
        // it, once their parts are awake.
        Frame();
        Stand(ponta, ground);
        Stand(bridesmaid, ground);
    }

    void Stand(BouquetPlayable* player, GameObject* on)
    {
        // Puts the player at rest on the given object without a landing. Timers, busy, the bouquet
        // and the page mode are not reset here, so a test that reuses a player clears those
        // itself.
        player->body->Velocity = {0.0f, 0.0f};
        player->SetGround(on);
        player->state = BouquetPlayable::Idle;
        player->body->AffectedByGravity = false;
    }

    Collider2D* ColliderOf(BouquetPlayable* player) { return player->owner->GetComponent<Collider2D>(); }

    // Only hands over the contact; the catch is decided in the next frame. Touches by both players
    // before one Frame() therefore count as happening together.
    void Touch(BouquetPlayable* player) { bouquet->OnCollisionEnter(ColliderOf(player)); }

    // Touches by one player, then the frame that settles them.
    void CatchBy(BouquetPlayable* player)
    {
        Touch(player);
        Frame();
    }

    // The timer must have had a text written by now, since a std::string cannot be built from a
    // null pointer. The callers read it after a catch or a release.
    std::string TimerText() { return root->transform.GetChildByName("GameTimer")->GetComponent<TextRenderer>()->GetText(); }

    // All of these are set by Game() and point into the current scene. Calling Game() again, as
    // the test of holds of no time does, moves them to the new scene.
    GameObject* root = nullptr;
    GameObject* ground = nullptr;
    BouquetMain* main = nullptr;
    BouquetPlayable* ponta = nullptr;
    BouquetPlayable* bridesmaid = nullptr;
    MG_Bouquet* bouquet = nullptr;
    // Kept apart from the ground checks' emitters, so a beep cannot be mistaken for a thud.
    AudioEmitter* timerAudio = nullptr;
    RatingBar* ratingBar = nullptr;
};

// ---- Running and braking ----

TEST_F(BouquetTest, RunningPushesToTheCapTurnsTwiceAsHardAndStopsWhileStunnedOrDropping)
{
    Game();
    struct Case
    {
        const char* what;
        bool grounded;
        float vx;
        bool right;
        float stun;
        float drop;
        float expectedForce; // 0: none
        float expectedVx;
        int expectedState;
    };
    // Starting from rest pushes with 40 * 1.5 = 60, running on at speed 3 with the plain 40, and
    // turning against a speed of 2 with twice the starting push, 120. In the air the base is 20,
    // giving 30 and 60. At the cap of 6 there is no push, and -7.5 is cut back to -6. Being
    // stunned or dropping stops the push but not the change to Walk.
    const Case cases[] = {
        {"starting on the ground", true, 0.0f, true, 0.0f, 0.0f, 60.0f, 0.0f, BouquetPlayable::Walk},
        {"running on the ground", true, 3.0f, true, 0.0f, 0.0f, 40.0f, 3.0f, BouquetPlayable::Walk},
        {"at the cap", true, 6.0f, true, 0.0f, 0.0f, 0.0f, 6.0f, BouquetPlayable::Walk},
        {"beyond the cap", true, -7.5f, false, 0.0f, 0.0f, 0.0f, -6.0f, BouquetPlayable::Walk},
        {"turning on the ground", true, 2.0f, false, 0.0f, 0.0f, -120.0f, 2.0f, BouquetPlayable::Walk},
        {"starting in the air", false, 0.0f, true, 0.0f, 0.0f, 30.0f, 0.0f, BouquetPlayable::Airborne},
        {"turning in the air", false, -2.0f, true, 0.0f, 0.0f, 60.0f, -2.0f, BouquetPlayable::Airborne},
        {"stunned", true, 0.0f, true, 0.5f, 0.0f, 0.0f, 0.0f, BouquetPlayable::Walk},
        {"dropping", true, 0.0f, true, 0.0f, 0.1f, 0.0f, 0.0f, BouquetPlayable::Walk},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        BouquetPlayable* p = ponta;
        // One player serves all the cases, so the push left by the last case has to go first; the
        // checks below count the forces in the list.
        p->body->SetForce({0.0f, 0.0f}, -1.0f);
        p->body->Velocity = {c.vx, 0.0f};
        p->grounded = c.grounded;
        p->state = c.grounded ? BouquetPlayable::Idle : BouquetPlayable::Airborne;
        p->stunTimer = c.stun;
        p->dropTimer = c.drop;
        // Starts facing the wrong way, so that a turn shows, and so does a turn held back by a
        // stun or a drop.
        p->sprite->sprite.facingRight = !c.right;
        c.right ? p->RunRight() : p->RunLeft();
        const auto& forces = p->body->GetTimedForces();
        if (c.expectedForce == 0.0f)
            EXPECT_TRUE(forces.empty());
        else
        {
            ASSERT_EQ(forces.size(), 1u);
            EXPECT_FLOAT_EQ(forces[0].force.x, c.expectedForce);
            // The push lasts 0.01 s, less than one frame of 1/64 s (about 0.0156 s), so running on
            // means asking again each frame.
            EXPECT_FLOAT_EQ(forces[0].remaining, 0.01f);
        }
        EXPECT_FLOAT_EQ(p->body->Velocity.x, c.expectedVx);
        EXPECT_EQ(p->state, c.expectedState);
        // Stunned or dropping, the sprite keeps its facing.
        const bool pushed = c.stun <= 0.0f && c.drop <= 0.0f;
        EXPECT_EQ(p->sprite->sprite.facingRight, pushed ? c.right : !c.right);
    }
    ponta->stunTimer = 0.0f;
    ponta->dropTimer = 0.0f;
}

TEST_F(BouquetTest, TheWalkBecomesARunAndARunSlowsThroughAShortWalkToIdle)
{
    Game();
    ponta->RunRight();
    EXPECT_EQ(ponta->state, BouquetPlayable::Walk);
    EXPECT_EQ(ponta->sprite->GetCurrentAnimationName(), "Walk");
    // The walk has to play out before a run call moves on to the run.
    EndAnimation(ponta);
    ponta->RunRight();
    EXPECT_EQ(ponta->state, BouquetPlayable::Run);
    EXPECT_EQ(ponta->sprite->GetCurrentAnimationName(), "Run");
    // RunRight marked this frame as one with movement. This LateUpdate uses that mark up; without
    // it the next call would find the mark still set and not brake.
    ponta->LateUpdate(); // the end of the frame that ran
    // No run this frame: brake, then the short walk.
    ponta->body->Velocity = {4.0f, 0.0f};
    ponta->LateUpdate();
    EXPECT_FLOAT_EQ(ponta->body->Velocity.x, 2.0f);
    EXPECT_EQ(ponta->state, BouquetPlayable::Walk);
    EXPECT_EQ(ponta->sprite->GetCurrentAnimationName(), "ShortWalk");
    // Almost still: stopped dead and idle.
    ponta->body->Velocity = {0.00005f, 0.0f};
    // Halving alone would get ever closer to zero without reaching it, so a tiny speed is set to
    // exactly 0, which is why the check below allows no tolerance.
    ponta->LateUpdate();
    EXPECT_EQ(ponta->body->Velocity.x, 0.0f);
    EXPECT_EQ(ponta->state, BouquetPlayable::Idle);
    EXPECT_EQ(ponta->sprite->GetCurrentAnimationName(), "Idle");
    // A run this frame brakes nothing.
    ponta->body->Velocity = {4.0f, 0.0f};
    // The mark is set by hand so that only the braking is looked at, with no push or change of
    // state from a run call. LateUpdate clears it again, so it holds for one frame.
    ponta->moveInput = true;
    ponta->LateUpdate();
    EXPECT_FLOAT_EQ(ponta->body->Velocity.x, 4.0f);
    EXPECT_FALSE(ponta->moveInput);
}

TEST_F(BouquetTest, TurningOnTheGroundWithTheBouquetRestartsTheFlowerWalk)
{
    Game();
    // The player moves right at 3 and is told to run left, so this is a turn. It falls back from
    // the flower run to the start of the flower walk, rather than running on in the new direction.
    ponta->holdingFlower = true;
    ponta->state = BouquetPlayable::FlowerRun;
    ponta->body->Velocity = {3.0f, 0.0f};
    ponta->RunLeft();
    EXPECT_EQ(ponta->state, BouquetPlayable::FlowerWalk);
    EXPECT_EQ(ponta->sprite->GetCurrentAnimationName(), "FlowerWalk");
    EXPECT_FALSE(ponta->sprite->sprite.facingRight);
}

// ---- Jumps, plunges and drops ----

TEST_F(BouquetTest, JumpsPlungesAndDropsAreRefusedWhereTheyMayNotStart)
{
    Game();
    // SetGround takes the object itself, so a bare object without a collider will do as the
    // platform here.
    GameObject* platform = Object("PlatformCollider", {0.0f, -1.0f});
    struct Case
    {
        const char* what;
        void (*set)(BouquetPlayable&);
        bool jumps;
        bool plunges;
    };
    // Each case changes one thing from a player standing ready. Holding the bouquet and the plunge
    // cooldown refuse only the plunge; the others refuse both moves.
    const Case cases[] = {
        {"standing", [](BouquetPlayable&) {}, true, true},
        {"stunned", [](BouquetPlayable& p) { p.stunTimer = 0.3f; }, false, false},
        {"in the air", [](BouquetPlayable& p) { p.grounded = false; }, false, false},
        {"busy", [](BouquetPlayable& p) { p.busy = true; }, false, false},
        {"holding the bouquet", [](BouquetPlayable& p) { p.holdingFlower = true; }, true, false},
        {"cooling down", [](BouquetPlayable& p) { p.plungeCooldownTimer = 0.5f; }, true, false},
        {"frozen in the comic", [](BouquetPlayable& p) { p.pageMode = BouquetPlayable::ComicFrozen; }, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Jump and plunge are each tried from a fresh start, since a move that began would leave
        // the player in its wind-up and spoil the next try.
        for (bool plunge : {false, true})
        {
            Stand(ponta, ground);
            ponta->busy = false;
            ponta->stunTimer = 0.0f;
            ponta->plungeCooldownTimer = 0.0f;
            ponta->holdingFlower = false;
            ponta->pageMode = BouquetPlayable::NormalLevel;
            // Comes after the resets, which would undo it, and before the state is noted, so that
            // a refused move can be seen to leave the state alone.
            c.set(*ponta);
            const int before = ponta->state;
            plunge ? ponta->ActionRightPressed() : ponta->ActionDownPressed();
            const bool started = plunge ? c.plunges : c.jumps;
            // A player holding the bouquet winds up with the flower variant of the jump. There is
            // no such variant for the plunge, because a holder may not plunge.
            const int windup = plunge ? BouquetPlayable::PlungeWindup
                                      : ponta->holdingFlower ? BouquetPlayable::FlowerJumpWindup
                                                             : BouquetPlayable::JumpWindup;
            EXPECT_EQ(ponta->state, started ? windup : before) << (plunge ? "plunge" : "jump");
        }
    }
    // Down: never through the floor, through a platform with a hop.
    Stand(ponta, ground);
    ponta->DropThrough();
    // Both values show the refusal: no drop time was started and the floor is still the ground.
    EXPECT_EQ(ponta->dropTimer, 0.0f);
    EXPECT_EQ(ponta->groundObject, ground);
    Stand(ponta, platform);
    ponta->DropThrough();
    EXPECT_FLOAT_EQ(ponta->dropTimer, 0.2f);
    EXPECT_FLOAT_EQ(ponta->body->Velocity.y, 2.5f);
    EXPECT_TRUE(ponta->body->AffectedByGravity);
    EXPECT_FALSE(ponta->grounded);
    EXPECT_EQ(ponta->groundObject, nullptr);
    // 0.2 s later it counts as standing again, in mid-air.
    ponta->state = BouquetPlayable::Idle;
    // Twelve steps are 12/64 = 0.1875 s, still short of 0.2 s. The thirteenth makes 0.203 s and
    // ends the drop.
    for (int i = 0; i < 12; ++i)
        ponta->Update();
    EXPECT_FALSE(ponta->grounded);
    ponta->Update();
    EXPECT_TRUE(ponta->grounded);
    // Grounded without a ground object is a state that really occurs, right after a drop. The
    // knock rules treat it differently from standing on something.
    EXPECT_EQ(ponta->groundObject, nullptr);
}

TEST_F(BouquetTest, AJumpTakesOffWhenItsWindUpHasPlayedAndLandsThroughTheGroundCheck)
{
    Game();
    ponta->Jump();
    // An Update while the wind-up is still playing must not take off; only the end of the clip
    // lets the speed of 8 be given.
    ponta->Update();
    EXPECT_EQ(ponta->state, BouquetPlayable::JumpWindup) << "the wind-up plays first";
    EXPECT_TRUE(ponta->busy);
    EndAnimation(ponta);
    ponta->Update();
    EXPECT_EQ(ponta->state, BouquetPlayable::Airborne);
    EXPECT_FLOAT_EQ(ponta->body->Velocity.y, 8.0f);
    EXPECT_FALSE(ponta->grounded);
    EXPECT_FALSE(ponta->busy);
    // Rising through a platform lands nowhere; falling onto it lands.
    GameObject* platform = Object("PlatformCollider", {0.0f, 1.0f});
    Collider2D* platformCollider = platform->AddComponent<Collider2D>();
    BouquetGroundCheck* check = ponta->owner->transform.GetChildByName("GroundCheck")->GetBehaviour<BouquetGroundCheck>();
    // The player still rises at 8 from the jump, so this contact is ignored. The same contact
    // counts below, once the speed is -3, so it is the direction of travel that decides.
    check->OnCollisionEnter(platformCollider);
    EXPECT_FALSE(ponta->grounded);
    ponta->body->Velocity = {0.0f, -3.0f};
    check->OnCollisionEnter(platformCollider);
    EXPECT_TRUE(ponta->grounded);
    EXPECT_EQ(ponta->groundObject, platform);
    ponta->Update();
    EXPECT_EQ(ponta->state, BouquetPlayable::Idle);
    EXPECT_EQ(timerAudio->AudioClip, "") << "the thud is the ground check's";
    EXPECT_EQ(ponta->groundAudio->AudioClip, "SFX_Thud_Light.wav");
    // Standing rides the platform.
    EXPECT_FLOAT_EQ(ponta->owner->transform.GetWorldPosition().y, 2.0f);
    // The player stands platformIncrease = 1 above the platform: 1.0 + 1.0 = 2.0 before the move
    // and 1.5 + 1.0 = 2.5 after it. The height is taken from the platform again in Update, not
    // kept from the landing.
    platform->transform.SetWorldPosition({0.0f, 1.5f});
    ponta->Update();
    EXPECT_FLOAT_EQ(ponta->owner->transform.GetWorldPosition().y, 2.5f);
    // Leaving the platform lets the player fall; leaving the floor does not.
    check->OnCollisionExit(platformCollider);
    // Gravity has to come back together with the loss of the ground, or the player would hang in
    // the air.
    EXPECT_FALSE(ponta->grounded);
    EXPECT_TRUE(ponta->body->AffectedByGravity);
}

TEST_F(BouquetTest, APlungeIntoAWallGoesStraightUpAndAMissLeavesThePlayerLying)
{
    Game();
    Collider2D* wall = Object("RightWall", {1.0f, 0.0f})->AddComponent<Collider2D>();
    ponta->sprite->sprite.facingRight = true;
    // The contact is remembered as a blocked side until the exit call, and the plunge looks at it
    // when it takes off.
    ponta->OnCollisionEnter(wall);
    EXPECT_TRUE(ponta->blockedRight);
    ponta->Plunge();
    EndAnimation(ponta);
    ponta->Update();
    EXPECT_EQ(ponta->state, BouquetPlayable::PlungeJump);
    EXPECT_FLOAT_EQ(ponta->body->Velocity.x, 0.0f);
    EXPECT_FLOAT_EQ(ponta->body->Velocity.y, 4.0f);
    // The cooldown of 1 s starts at take-off and the same Update already takes one frame from it.
    // The stun after a missed landing is counted the same way.
    EXPECT_FLOAT_EQ(ponta->plungeCooldownTimer, 1.0f - dt);
    EXPECT_TRUE(ponta->plunging);
    // Facing away from the wall the plunge goes forward.
    ponta->OnCollisionExit(wall);
    Stand(ponta, ground);
    // The first plunge's cooldown is still almost full and would refuse another one, so it is
    // cleared by hand.
    ponta->plungeCooldownTimer = 0.0f;
    ponta->sprite->sprite.facingRight = false;
    ponta->Plunge();
    EndAnimation(ponta);
    ponta->Update();
    // The forward speed is PlungeStrength0 = 6, with its sign taken from the way the sprite faces.
    EXPECT_FLOAT_EQ(ponta->body->Velocity.x, -6.0f);
    // Landing without a hit: lying for half a stun, turned, then up again.
    ponta->body->Velocity = {0.0f, -1.0f};
    ponta->SetGround(ground);
    // The player is on the ground by now, but the fall begins only once the plunge's clip has
    // ended as well.
    EndAnimation(ponta);
    ponta->Update();
    EXPECT_EQ(ponta->state, BouquetPlayable::Fall);
    EXPECT_NEAR(ponta->stunTimer, 0.5f - dt, eps);
    EXPECT_TRUE(ponta->sprite->sprite.facingRight);
    EXPECT_EQ(ponta->groundAudio->AudioClip, "SFX_Thud.wav");
    // After the Update above 31/64 s of the stun are left. Thirty-one steps bring it to 0 and the
    // last one goes past it, when the player gets up and the sprite is turned back.
    for (int i = 0; i < 32; ++i)
        ponta->Update();
    EXPECT_EQ(ponta->state, BouquetPlayable::Idle);
    EXPECT_FALSE(ponta->sprite->sprite.facingRight);
}

// ---- The knock ----

TEST_F(BouquetTest, APlungeKnocksOnlyAHolderWhoFliesOffAndDropsTheBouquet)
{
    Game();
    // Not holding: nothing happens.
    bridesmaid->body->Velocity = {6.0f, 4.0f};
    // Called on the one who plunges; the one who may be knocked is its other player. As nobody
    // holds the bouquet, neither of them is marked.
    bridesmaid->KnockHolder();
    EXPECT_FALSE(ponta->knocked);
    EXPECT_FALSE(bridesmaid->hit);

    CatchBy(ponta);
    ASSERT_TRUE(ponta->holdingFlower);
    struct Case
    {
        const char* what;
        bool groundless; // just after a drop: standing without ground
        Vector2 expected;
    };
    // The speeds come from the attacker's (6, 4). Standing on something, the holder leaves with
    // (12 / 7.5, 4.8 + 4.8) = (1.6, 9.6); with no ground object it is (12, 4.8 + 4) = (12, 8.8),
    // much faster sideways and a little lower.
    const Case cases[] = {
        {"standing", false, {2.0f * 6.0f / 7.5f, 1.2f * 4.0f + 4.0f * 1.2f}},
        {"just dropped", true, {2.0f * 6.0f, 1.2f * 4.0f + 4.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The second case needs a holder again, so the flags that the first knock changed are put
        // back by hand rather than through another catch.
        ponta->knocked = false;
        ponta->holdingFlower = true;
        ponta->grounded = true;
        ponta->groundObject = c.groundless ? nullptr : ground;
        bridesmaid->knocked = false;
        // Set again for each case, because a knock halves the attacker's own speed, here from 6 to
        // 3.
        bridesmaid->body->Velocity = {6.0f, 4.0f};
        bridesmaid->KnockHolder();
        EXPECT_TRUE(bridesmaid->hit);
        EXPECT_FLOAT_EQ(bridesmaid->body->Velocity.x, 3.0f);
        EXPECT_VEC_NEAR(ponta->body->Velocity, c.expected);
        EXPECT_TRUE(ponta->knocked);
        // Exactly 1 s, since no Update has run since the knock to count it down.
        EXPECT_FLOAT_EQ(ponta->stunTimer, 1.0f);
        EXPECT_EQ(ponta->state, BouquetPlayable::Knocked);
        EXPECT_FALSE(ponta->holdingFlower);
        EXPECT_TRUE(bouquet->rising);
        EXPECT_FALSE(bouquet->held);
    }
    // The knock effect sits between them with its sound.
    const Vector2 mid = (ponta->owner->transform.GetWorldPosition() + bridesmaid->owner->transform.GetWorldPosition()) * 0.5f;
    EXPECT_VEC_NEAR(root->transform.GetChildByName("Knock")->transform.GetWorldPosition(), mid);
    EXPECT_EQ(root->transform.GetChildByName("Knock")->GetComponent<AudioEmitter>()->AudioClip, "SFX_Boing.wav");
    // A knocked player cannot knock back.
    bridesmaid->holdingFlower = true;
    // The Bridesmaid is made a holder by hand, so that Ponta's own knocked state, left from the
    // last case, is the one reason for the refusal.
    ponta->KnockHolder();
    EXPECT_FALSE(bridesmaid->knocked);
}

TEST_F(BouquetTest, APlungeTakingOffBesideAHolderInFrontKnocksIt)
{
    Game();
    CatchBy(ponta); // Ponta at x -2
    // She now stands to the left of Ponta at -2, so he is in front of her only when she faces
    // right.
    bridesmaid->owner->transform.SetWorldPosition({-3.0f, 0.0f});
    bridesmaid->OnCollisionEnter(ColliderOf(ponta));
    // The contact began before the plunge, so no new one will report it. The flag keeps it, and
    // the take-off looks at the flag and at the side the other player is on.
    EXPECT_TRUE(bridesmaid->touchingOther);
    // Facing away: Ponta is behind her.
    bridesmaid->sprite->sprite.facingRight = false;
    bridesmaid->Plunge();
    EndAnimation(bridesmaid);
    bridesmaid->Update();
    EXPECT_FALSE(ponta->knocked);
    // Made ready for a second plunge without ending the contact, so only the facing differs
    // between the two tries.
    Stand(bridesmaid, ground);
    bridesmaid->plungeCooldownTimer = 0.0f;
    bridesmaid->sprite->sprite.facingRight = true;
    bridesmaid->Plunge();
    EndAnimation(bridesmaid);
    bridesmaid->Update();
    EXPECT_TRUE(ponta->knocked);
    EXPECT_TRUE(bridesmaid->hit);
}

TEST_F(BouquetTest, HoldingTheBouquetSwapsEveryStateThatHasAFlowerVariant)
{
    Game();
    struct Case
    {
        int plain;
        int flower;
        const char* flowerAnimation;
    };
    // States with no flower variant stay as they are and must not restart their clip either, which
    // a null animation stands for here.
    const Case cases[] = {
        {BouquetPlayable::Idle, BouquetPlayable::FlowerIdle, "FlowerIdle"},
        {BouquetPlayable::Walk, BouquetPlayable::FlowerWalk, "FlowerWalk"},
        {BouquetPlayable::Run, BouquetPlayable::FlowerRun, "FlowerRun"},
        {BouquetPlayable::Airborne, BouquetPlayable::FlowerAirborne, "StaticFlowerJumpFrame"},
        {BouquetPlayable::Knocked, BouquetPlayable::Knocked, nullptr},
        {BouquetPlayable::PlungeJump, BouquetPlayable::PlungeJump, nullptr},
        {BouquetPlayable::Fall, BouquetPlayable::Fall, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(BouquetPlayable::StateName(c.plain));
        ponta->holdingFlower = true;
        ponta->state = c.plain;
        // A marker clip: it has to be replaced where a flower variant exists and left running
        // where there is none.
        ponta->sprite->PlayAnimation("Knock");
        ponta->SwapFlowerAnimation();
        EXPECT_EQ(ponta->state, c.flower);
        EXPECT_EQ(ponta->sprite->GetCurrentAnimationName(), c.flowerAnimation != nullptr ? c.flowerAnimation : "Knock");
        // The way back: without the bouquet the flower state returns to its plain one, and a state
        // with no variant is again left alone.
        ponta->holdingFlower = false;
        ponta->SwapFlowerAnimation();
        EXPECT_EQ(ponta->state, c.plain);
    }
}

// ---- Catches and holds ----

TEST_F(BouquetTest, OnlyOnePlayerTouchingAloneAndNotStunnedCatches)
{
    Game();
    Touch(ponta);
    Touch(bridesmaid);
    Frame();
    // The two touches do not fall to whoever came first; the frame sees both and gives the bouquet
    // to neither.
    EXPECT_FALSE(bouquet->held) << "touches by both in one frame cancel";
    bridesmaid->stunTimer = 0.5f;
    // The frame in CatchBy takes only 1/64 s from the stun of 0.5 s, so she is still stunned when
    // the touch is settled.
    CatchBy(bridesmaid);
    EXPECT_FALSE(bouquet->held) << "a stunned player cannot catch";
    bridesmaid->stunTimer = 0.0f;
    CatchBy(bridesmaid);
    ASSERT_TRUE(bouquet->held);
    EXPECT_FALSE(bouquet->heldByPonta);
    EXPECT_TRUE(bridesmaid->holdingFlower);
    EXPECT_FALSE(bouquet->sprite->active) << "the holder shows it";
    // The bouquet's own body is switched off while it is held, so it is moved along by its holder
    // and not by physics.
    EXPECT_FALSE(bouquet->body->active);
    // The bouquet follows its holder, who shows it from the next frame.
    bridesmaid->owner->transform.SetWorldPosition({3.0f, -3.0f});
    Frame();
    EXPECT_EQ(bridesmaid->state, BouquetPlayable::FlowerIdle);
    EXPECT_EQ(bridesmaid->sprite->GetCurrentAnimationName(), "FlowerIdle");
    EXPECT_VEC_NEAR(bouquet->owner->transform.GetWorldPosition(), Vector2(3.0f, -3.0f));
}

TEST_F(BouquetTest, HoldsShrinkAndCountDownWithBeepsAndAOneSidedRatingToTheEnd)
{
    Game();
    CatchBy(ponta);
    // The frame of the catch already counts towards the hold. The next hold is set to 4.8 s at the
    // catch, 0.2 s shorter than this one.
    EXPECT_FLOAT_EQ(bouquet->holdTimer, 5.0f - dt);
    EXPECT_FLOAT_EQ(bouquet->nextHoldTime, 4.8f);
    std::vector<std::string> texts{TimerText()};
    std::vector<std::string> clips;
    std::vector<int> ratings{bouquet->lastRating};
    // Starts at 1 for the frame inside CatchBy. The bound of 400 keeps a countdown that does not
    // end from hanging the test.
    int frames = 1;
    while (GameResultCount == 0 && frames < 400)
    {
        Frame();
        ++frames;
        // Only changes are kept, so the lists show the order of texts, beeps and ratings without
        // depending on how many frames each one lasts.
        if (texts.back() != TimerText())
            texts.push_back(TimerText());
        if (!timerAudio->AudioClip.empty() && (clips.empty() || clips.back() != timerAudio->AudioClip))
            clips.push_back(timerAudio->AudioClip);
        if (ratings.back() != bouquet->lastRating)
            ratings.push_back(bouquet->lastRating);
    }
    // 1/64 has an exact binary form, so after 320 frames the time is exactly 0 and the hold goes
    // on; frame 321 takes it below 0.
    EXPECT_EQ(frames, 321) << "5 s of 1/64 s, ended in the frame the time goes below 0";
    EXPECT_EQ(texts, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
    EXPECT_EQ(clips, (std::vector<std::string>{"SFX_BeepD.wav", "SFX_BeepF.wav", "SFX_BeepG.wav", "SFX_Cheer4.wav"}));
    // One star from the first frame of the hold, one more each quarter.
    EXPECT_EQ(ratings, (std::vector<int>{-1, -2, -3, -4}));
    ASSERT_EQ(GameResultCount, 1);
    EXPECT_EQ(GameResults[0].MiniGameId, MiniGameId::Bouquet);
    // The result is 0 for Ponta here and 1 for the Bridesmaid in the test of holds of no time.
    EXPECT_EQ(GameResults[0].result, 0);
    EXPECT_TRUE(bouquet->finished);
    Frame();
    // The fifth star comes one frame after the result. The sign of lastRating names the side,
    // negative for Ponta, while the bar itself holds the plain count of 5.
    EXPECT_EQ(bouquet->lastRating, -5);
    EXPECT_EQ(ratingBar->rating, 5);
    // Finished: knocked free, but never caught again, and no second result.
    bridesmaid->KnockHolder();
    // Sixty frames are about 0.94 s, longer than the 0.75 s rise after a release. The touch that
    // follows is therefore refused because the game is over, not because the bouquet is still
    // rising.
    for (int i = 0; i < 60; ++i)
        Frame();
    CatchBy(bridesmaid);
    EXPECT_FALSE(bouquet->held);
    EXPECT_EQ(GameResultCount, 1);
}

TEST_F(BouquetTest, AHoldOf3Point4SecondsSkipsTheFirstBeep)
{
    Game();
    bouquet->nextHoldTime = 3.4f;
    CatchBy(bridesmaid);
    // A hold this short begins past the first stage, so SFX_BeepD is left out and SFX_BeepF is the
    // first sound, heard by the time 2.9 s are left.
    EXPECT_EQ(bouquet->beepStage, 1);
    while (bouquet->holdTimer > 2.9f)
        Frame();
    EXPECT_EQ(timerAudio->AudioClip, "SFX_BeepF.wav");
    // A quarter of this hold is 3.4 / 4 = 0.85 s, so the second star is not due until 2.55 s are
    // left. The rating is positive because the Bridesmaid holds.
    EXPECT_EQ(bouquet->lastRating, 1) << "the Bridesmaid fills from the right";
}

TEST_F(BouquetTest, AHoldOfNoTimeShowsZeroAllStarsAndEndsInTheFrameOfTheCatch)
{
    // Both zero and a negative time are tried: a hold that has nothing left must still give the
    // full display and one result, within the frame of the catch.
    for (float hold : {0.0f, -0.2f})
    {
        SCOPED_TRACE(hold);
        Game();
        bouquet->nextHoldTime = hold;
        CatchBy(bridesmaid);
        EXPECT_EQ(TimerText(), "0");
        EXPECT_EQ(bouquet->lastRating, 5);
        ASSERT_EQ(GameResultCount, 1);
        EXPECT_EQ(GameResults[0].result, 1);
        // Each round needs a new scene and cleared results, or the second one would find two
        // results and the old players still there. Game() then sets the fixture's pointers again.
        manager->End();
        manager = std::make_unique<ObjectManager>();
        ResetPlayerProfiles();
        ResetPlaythrough();
    }
    // The arguments are the time left and the length of a quarter. With 1.25 s quarters, 3.7 s
    // still holds two whole quarters, so two of the four stars are due. Just below 0 all four are,
    // and the fifth comes separately.
    EXPECT_EQ(MG_Bouquet::CountdownStars(5.0f, 1.25f), 0);
    EXPECT_EQ(MG_Bouquet::CountdownStars(3.7f, 1.25f), 2);
    EXPECT_EQ(MG_Bouquet::CountdownStars(-0.01f, 1.25f), 4);
    // A quarter of 0 cannot be divided by and gives all five stars.
    EXPECT_EQ(MG_Bouquet::CountdownStars(1.0f, 0.0f), 5);
    // The quotient, 1e60, is beyond the range of a float. It must still count as plenty of time
    // left and give no stars, not a number from a bad conversion.
    EXPECT_EQ(MG_Bouquet::CountdownStars(1.0e30f, 1.0e-30f), 0);
}

TEST_F(BouquetTest, InTheComicTheCountdownIsSilentAndItsEndRecordsNothing)
{
    Game();
    // The page change goes to the root, which passes the comic mode on to the bouquet.
    main->OnPageChange(-1);
    EXPECT_TRUE(bouquet->tutorialMode);
    CatchBy(ponta);
    // A full hold ends in frame 321, so 330 more frames are enough to see that its end is silent
    // too.
    for (int i = 0; i < 330; ++i)
        Frame();
    EXPECT_EQ(timerAudio->AudioClip, "");
    EXPECT_EQ(GameResultCount, 0);
    EXPECT_TRUE(bouquet->finished);
}

// ---- Releases and tosses ----

TEST_F(BouquetTest, AReleasedBouquetRisesToTheMiddleUncatchableThenBurstsAndFalls)
{
    Game();
    CatchBy(ponta);
    ponta->owner->transform.SetWorldPosition({-4.0f, -3.0f});
    // Lets the bouquet follow its holder to (-4, -3), the point from which the rise then starts.
    Frame();
    bridesmaid->holdingFlower = false;
    ponta->GetKnocked(0.0f, 0.0f);
    EXPECT_TRUE(bouquet->rising);
    EXPECT_EQ(TimerText(), "");
    EXPECT_EQ(ratingBar->rating, 0);
    Frame();
    // With the frame above this makes 24 frames, 0.375 s. A touch in each frame of the loop shows
    // that the rise ignores them all, not only the first.
    for (int i = 1; i < 24; ++i)
    {
        Touch(bridesmaid);
        Frame();
    }
    EXPECT_FALSE(bouquet->held);
    // Halfway through the 0.75 s, halfway there.
    EXPECT_VEC_NEAR(bouquet->owner->transform.GetWorldPosition(), Vector2(-2.0f, -1.0f));
    // 24 more frames make 48/64 = 0.75 s, the whole rise. From (-4, -3) to (0, 1) the halfway
    // point above was (-2, -1).
    for (int i = 0; i < 24; ++i)
        Frame();
    EXPECT_FALSE(bouquet->rising);
    EXPECT_VEC_NEAR(bouquet->owner->transform.GetWorldPosition(), Vector2(0.0f, 1.0f));
    EXPECT_TRUE(bouquet->body->active);
    EXPECT_TRUE(bouquet->body->AffectedByGravity);
    EXPECT_EQ(bouquet->effectAudio->AudioClip, "SFX_BouquetFireWork.wav");
    // The same touch that was ignored during the rise catches now.
    CatchBy(bridesmaid);
    EXPECT_TRUE(bouquet->held);
}

TEST_F(BouquetTest, EachReleaseMovesTheColoursAndTheTossStyleOn)
{
    Game();
    struct Stage
    {
        float trail[4];
        float effect[4];
    };
    const Stage stages[] = {{{0.25f, 0.8f, 1.0f, 0.5f}, {0.25f, 0.8f, 1.0f, 0.75f}},
                            {{1.0f, 0.25f, 1.0f, 0.5f}, {1.0f, 0.25f, 1.0f, 0.75f}},
                            {{1.0f, 0.5f, 0.5f, 0.5f}, {1.0f, 0.5f, 0.5f, 0.75f}}};
    // There are three stages and four rounds, so the last round shows stage 2 leading back to
    // stage 0. AdvanceEffectStage uses the colours of the stage it finds and then moves on, which
    // is why the stage is checked before the call.
    for (int i = 0; i < 4; ++i)
    {
        const Stage& stage = stages[i % 3];
        EXPECT_EQ(bouquet->effectStage, i % 3);
        bouquet->AdvanceEffectStage();
        for (int c = 0; c < 4; ++c)
        {
            EXPECT_FLOAT_EQ(bouquet->trail->particleColour[c], stage.trail[c]) << i << " " << c;
            EXPECT_FLOAT_EQ(bouquet->effect->particleColour[c], stage.effect[c]) << i << " " << c;
        }
    }
    // Style 2 alternates to the right end and the left end.
    bouquet->effectStage = 2;
    Collider2D* crowd = Object("Crowd", {0.0f, -5.0f})->AddComponent<Collider2D>();
    bouquet->OnCollisionEnter(crowd);
    // No release comes between the two hits, so the style stays at 2 and only the side changes.
    // The checks look at the direction alone, not at how far the toss goes.
    EXPECT_GT(bouquet->body->Velocity.x, 0.0f);
    bouquet->OnCollisionEnter(crowd);
    EXPECT_LT(bouquet->body->Velocity.x, 0.0f);
    EXPECT_EQ(bouquet->audio->AudioClip, "SFX_BouquetHit.wav");
    // The values are scaled once, at the start: mid 4.5 + (6 - 4.5) * 0.35.
    EXPECT_FLOAT_EQ(bouquet->body->Velocity.y, 4.5f + 1.5f * 0.35f);
}

TEST_F(BouquetTest, TheBouquetStaysInsideTheHallAndIsPutBackAboveTheBottom)
{
    Game();
    struct Case
    {
        Vector2 at;
        Vector2 expected;
    };
    // The sides and the top hold the bouquet at the limit: 9.1 to either side and 4.3 above. The
    // bottom works differently: -5.9 is left alone, but from -6.5 it is put back up at -4, not at
    // the limit.
    const Case cases[] = {{{-9.5f, 0.0f}, {-9.1f, 0.0f}}, {{12.0f, 0.0f}, {9.1f, 0.0f}},
                          {{0.0f, -6.5f}, {0.0f, -4.0f}}, {{0.0f, -5.9f}, {0.0f, -5.9f}},
                          {{0.0f, 5.0f}, {0.0f, 4.3f}}};
    for (const Case& c : cases)
    {
        bouquet->owner->transform.SetWorldPosition(c.at);
        bouquet->Update();
        EXPECT_VEC_NEAR(bouquet->owner->transform.GetWorldPosition(), c.expected);
    }
}

TEST_F(BouquetTest, TheRootHoldsEverythingStillForAQuarterSecondThenLetsItFall)
{
    Game();
    EXPECT_FALSE(bouquet->body->AffectedByGravity);
    // The root introduces the two players to each other. The knock depends on this, as it looks
    // for its victim through the other player.
    EXPECT_EQ(ponta->other, bridesmaid);
    EXPECT_EQ(bridesmaid->otherName, "Ponta");
    EXPECT_EQ(root->GetComponent<AudioEmitter>()->AudioClip, "AMB_Restaurant_Med.wav");
    EXPECT_TRUE(root->GetComponent<AudioEmitter>()->Loop);
    // Ponta in the air: standing players keep their gravity off.
    ponta->groundObject = nullptr;
    ponta->grounded = false;
    ponta->body->AffectedByGravity = false;
    Frames(14); // 0.234 s so far
    EXPECT_FALSE(bouquet->body->AffectedByGravity);
    // The sixteenth frame brings the time to exactly 0.25 s and the seventeenth goes past it, so
    // the result does not depend on how the exact quarter second is treated.
    Frames(2);
    EXPECT_TRUE(bouquet->body->AffectedByGravity);
    // Ponta has no ground and is let go to fall; gravity is not simply switched on for everyone.
    EXPECT_TRUE(ponta->body->AffectedByGravity);
    EXPECT_EQ(bouquet->effectAudio->AudioClip, "SFX_BouquetFireWork.wav");
    EXPECT_TRUE(main->done);
}

// ---- The comic ----

TEST_F(BouquetTest, InTheComicACatchAndAKnockEachEndTheGameplayPanel)
{
    Game();
    GameObject* comic = Object("Comic");
    InstructionPage* page = comic->AddBehaviour<InstructionPage>();
    // One page with one panel is the least that a catch or a knock needs to have a gameplay panel
    // to end.
    page->pages.resize(1);
    page->pages[0].panels.resize(1);
    InstructionPage::current = page;
    for (BouquetPlayable* player : {ponta, bridesmaid})
        player->OnPageChange(-1);
    EXPECT_EQ(ponta->pageMode, BouquetPlayable::ComicFrozen);
    ponta->RunRight();
    EXPECT_TRUE(ponta->body->GetTimedForces().empty()) << "frozen";

    for (BouquetPlayable* player : {ponta, bridesmaid})
        player->OnPageChange(1);
    EXPECT_EQ(ponta->pageMode, BouquetPlayable::ComicPlay);
    EXPECT_TRUE(ponta->body->AffectedByGravity);
    EXPECT_FALSE(ponta->grounded);
    // Set by hand so that the check after the catch can see it being cleared. It is set again
    // below for the knock, which ends the panel on its own.
    page->pages[0].panels[0].gamePlay = true;
    CatchBy(ponta);
    EXPECT_FALSE(page->pages[0].panels[0].gamePlay) << "the catch ends the panel";
    EXPECT_EQ(ponta->pageMode, BouquetPlayable::ComicFrozen);

    page->pages[0].panels[0].gamePlay = true;
    // She needs a page of play of her own, since the catch above froze only Ponta. He still holds
    // the bouquet, so her knock has a victim.
    bridesmaid->OnPageChange(2);
    bridesmaid->KnockHolder();
    EXPECT_FALSE(page->pages[0].panels[0].gamePlay) << "the knock ends the panel";
    EXPECT_EQ(bridesmaid->pageMode, BouquetPlayable::ComicFrozen);
    // The page belongs to this scene, so the global pointer is cleared before the scene ends.
    InstructionPage::current = nullptr;
}

TEST_F(BouquetTest, TheComicTextShowsThePlayersKeyAndNothingForAPlayerThatIsNotThere)
{
    struct Case
    {
        int player;
        int key;
        bool shown;
    };
    // Players 0 and 1 are there; 4 and -1 lie outside the range on either side and must give an
    // empty text, not a key name.
    for (const Case& c : {Case{0, 0, true}, Case{1, 1, true}, Case{4, 0, false}, Case{-1, 1, false}})
    {
        GameObject* object = Object("Key");
        TextRenderer* text = object->AddComponent<TextRenderer>();
        BouquetComicText* key = object->AddBehaviour<BouquetComicText>();
        key->Deserialize(Element("<player>" + std::to_string(c.player) + "</player><playerKey>" +
                                 std::to_string(c.key) + "</playerKey>"));
        EXPECT_EQ(key->KeyActionName(), c.key != 0 ? "ActionRight" : "ActionDown");
        Frame();
        // The text may be null when nothing was written, which counts the same as an empty one.
        const std::string shown = text->GetText() != nullptr ? text->GetText() : "";
        if (c.shown)
            EXPECT_EQ(shown, Input::GetBoundKeyName(c.player, key->KeyActionName()));
        else
            EXPECT_EQ(shown, "");
    }
    // Reading stored values needs no owner, so the behaviour can stand alone here. The key starts
    // at 1 to show that a missing one resets it to 0, unlike the player's style keys, which keep
    // their values.
    BouquetComicText reread(nullptr);
    reread.playerKey = 1;
    reread.Deserialize(Element("<player>1</player>"));
    EXPECT_EQ(reread.playerKey, 0) << "a missing key means the jump";
}

// ---- Stored forms ----

TEST_F(BouquetTest, AMissingStyleKeyLeavesThatStyleAsItWas)
{
    BouquetPlayable* player = Player("Ponta", true, 0.0f);
    // These two are not in the stored text and must come through unchanged. The other two swap
    // their values: the stored 1 is a plunge and the stored 2 a jump.
    player->aLeft = BouquetPlayable::ActionJump;
    player->aUp = BouquetPlayable::ActionPlunge;
    player->Deserialize(Element("<IsPonta>false</IsPonta><jumpStrength>9.5</jumpStrength><aDown>1</aDown>"
                                "<aRight>2</aRight>"));
    EXPECT_FALSE(player->IsPonta);
    EXPECT_FLOAT_EQ(player->jumpStrength, 9.5f);
    EXPECT_EQ(player->aLeft, BouquetPlayable::ActionJump);
    EXPECT_EQ(player->aDown, BouquetPlayable::ActionPlunge);
    EXPECT_EQ(player->aRight, BouquetPlayable::ActionJump);
    EXPECT_EQ(player->aUp, BouquetPlayable::ActionPlunge);
    // Written whole, in the stored order, and read back the same.
    tinyxml2::XMLDocument written;
    tinyxml2::XMLElement* behaviour = written.NewElement("Behavior");
    // The document owns the element it made, but the element becomes part of the tree only when it
    // is inserted.
    written.InsertEndChild(behaviour);
    player->Serialize(written, behaviour);
    std::vector<std::string> keys;
    for (auto* e = behaviour->FirstChildElement(); e != nullptr; e = e->NextSiblingElement())
        keys.emplace_back(e->Name());
    // Both the names and their order are compared, so a field that is added, renamed or moved in
    // Serialize has to be changed here as well.
    EXPECT_EQ(keys, (std::vector<std::string>{"IsPonta", "Max_Hori_Velo", "Base_Hori_Spd", "baseAirSpd",
                                              "Turn_Modifier", "Brake_Modifier", "LowerThreshold", "platformIncrease",
                                              "isStunTimer", "jumpStrength", "PlungeStrength0", "PlungeStrength1",
                                              "aLeft", "aDown", "aRight", "aUp"}));
    // A style number outside the known ones is given the name of no action.
    EXPECT_STREQ(BouquetPlayable::ActionStyleName(7), "ActionNone");
}
} // namespace
