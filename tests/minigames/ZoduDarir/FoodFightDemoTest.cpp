// The restaurant game's demo inside its comic, on a small scene built in code
// at 1/64 s: which page allows which action, a delivery ending the panel, the
// panel of whacks ending once both players have landed one, and the demo's
// tunables kept apart from the game's.
#include "gameplay/BehaviourTestSupport.h"
#include "gameplay/StoredKeys.h"

#include "audio/AudioEmitter.h"
#include "engine/Messaging.h"
#include "gameplay/Footsteps.h"
#include "gameplay/InputHandler.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
#include "minigames/ZoduDarir/FoodFight_PlayerLogic.h"
#include "minigames/ZoduDarir/Instructions_FoodFight_Food.h"
#include "minigames/ZoduDarir/Instructions_FoodFight_GameLogic.h"
#include "minigames/ZoduDarir/Instructions_FoodFight_NPCLogic.h"
#include "minigames/ZoduDarir/Instructions_FoodFight_PlayerLogic.h"
#include "physics/Collider2D.h"
#include "physics/RigidBody2D.h"

#include <functional>
#include <initializer_list>
#include <string>

using namespace behaviourtest;

namespace
{
using Demo = Instructions_FoodFight_PlayerLogic;

// These are static, shared by both players and by later tests, so TearDown has to put them back.
// At 1/64 s the 0.25 s durations last 16 frames and the cooldown of 1 s lasts 64.
void SetDemoTunables(float stun)
{
    Demo::StunDuration = stun;
    Demo::AttackDuration = 0.25f;
    Demo::PickUpDuration = 0.25f;
    Demo::WalkDuration = 2.0f;
    Demo::RunDuration = 4.0f;
    Demo::AttackCooldown = 1.0f;
    Demo::InvulnerabilityDuration = 1.0f;
}

// Players, dish and guest are real behaviours, but the tests call their press and contact handlers
// directly, so no key is pushed and nobody has to walk.
class FoodFightDemoTest : public BehaviourTest
{
public:
    using BehaviourTest::Frame;
    using BehaviourTest::Frames;

protected:
    void SetUp() override
    {
        BehaviourTest::SetUp();
        messaging = std::make_unique<Messaging>();
        // Tunables and frame time are set before Build, which creates the behaviours and already
        // runs a frame with them.
        SetDemoTunables(0.5f);
        Time::scaledFrameTime = dt;
        Build();
    }

    void TearDown() override
    {
        // Runs before the messaging is released, so the base class still has it while tearing
        // down.
        BehaviourTest::TearDown();
        messaging.reset();
        SetDemoTunables(0.0f);
        // SetDemoTunables takes only the stun as a parameter, so the other values it has just set
        // are zeroed here.
        Demo::AttackDuration = Demo::PickUpDuration = Demo::WalkDuration = Demo::RunDuration = 0.0f;
        Demo::AttackCooldown = Demo::InvulnerabilityDuration = 0.0f;
    }

    // The components are added before the logic that works with them, and IsPonta is set before
    // the first frame runs in Build.
    Demo* Player(const std::string& name, float x, bool isPonta)
    {
        GameObject* player = Object(name, {x, 0.0f});
        player->AddBehaviour<InputHandler>();
        AddAnimations(player->AddComponent<SpriteRenderer>(),
                      {"Idle", "Run", "Whack", "Pickup", "FoodPickup", "FoodWalk", "FoodIdle", "Dizzy"});
        player->AddComponent<Collider2D>();
        player->AddComponent<RigidBody2D>()->Type = RigidBody2D::KINEMATIC;
        Demo* logic = player->AddBehaviour<Demo>();
        logic->IsPonta = isPonta;
        Object("Footsteps", {x, 0.0f}, player)->AddBehaviour<Footsteps>();
        return logic;
    }

    // Everything stands on one line: Chef at 0, Ponta at 1, dish at 2, guest at 4. The Chef is
    // therefore left of Ponta, which decides how they must face to whack each other.
    void Build()
    {
        controller = Object("Comic")->AddBehaviour<Instructions_FoodFight_GameLogic>();
        chef = Player("Chef", 0.0f, false);
        ponta = Player("Ponta", 1.0f, true);
        GameObject* dishSpot = Object("DishSpot", {2.0f, 0.0f});
        // The dish's alert hangs under an icon beside the dish, not under the dish itself, so it
        // can show while the dish is carried off or hidden.
        Object("Alert", {2.0f, 1.0f}, Object("Icon", {2.0f, 1.0f}, dishSpot))->AddComponent<SpriteRenderer>();
        GameObject* dishObject = Object("Dish", {2.0f, 0.0f}, dishSpot);
        dishObject->AddComponent<SpriteRenderer>();
        dishObject->AddComponent<RigidBody2D>();
        dishObject->AddComponent<Collider2D>();
        dish = dishObject->AddBehaviour<Instructions_FoodFight_Food>();
        GameObject* guestSpot = Object("GuestSpot", {4.0f, 0.0f});
        guestAlert = Object("Alert", {4.0f, 2.0f}, guestSpot);
        guestAlert->AddComponent<SpriteRenderer>();
        GameObject* guestObject = Object("Guest", {4.0f, 0.0f}, guestSpot);
        AddAnimations(guestObject->AddComponent<SpriteRenderer>(), {"SlowEating", "FastEating"});
        guestObject->AddComponent<ParticleEmitter>();
        guestObject->AddComponent<Collider2D>()->IsTrigger = true;
        guest = guestObject->AddBehaviour<Instructions_FoodFight_NPCLogic>();
        // One frame runs so that the behaviours have found each other; the tests read links such
        // as controller->chefPlayer straight away.
        Frame();
    }

    static Collider2D* ColliderOf(ScriptableBehaviour* behaviour)
    {
        return behaviour->owner->GetComponent<Collider2D>();
    }

    // The press starts the pick-up and the contact then attaches the dish, so the order matters.
    // The player must be idle and on a page that allows picking up, such as 0 or 3. The distance
    // between them does not count, as the contact is reported by hand.
    void Carry(Demo* player)
    {
        player->OnActionDown();
        player->OnCollisionStay(ColliderOf(dish));
    }

    std::unique_ptr<Messaging> messaging;
    // Plain pointers into the scene, set by Build; the fixture does not delete them.
    Instructions_FoodFight_GameLogic* controller = nullptr;
    Demo* chef = nullptr;
    Demo* ponta = nullptr;
    Instructions_FoodFight_Food* dish = nullptr;
    Instructions_FoodFight_NPCLogic* guest = nullptr;
    GameObject* guestAlert = nullptr;
};
} // namespace

TEST_F(FoodFightDemoTest, EachPageAllowsOnlyItsTask)
{
    EXPECT_EQ(controller->chefPlayer, chef);
    EXPECT_EQ(controller->pontaPlayer, ponta);
    EXPECT_TRUE(guest->isWaiting) << "demo guests wait from the start";
    EXPECT_EQ(guest->sprite->GetCurrentAnimationName(), "FastEating");
    EXPECT_FALSE(dish->alertSprite->active);

    struct Case
    {
        int page;
        bool actionDown; // else "ActionRight"
        int state;       // of the Chef after the press
    };
    // Pages 0 and 3 are for deliveries and 5 for whacks. A press the page does not allow leaves
    // the Chef Idle.
    const Case cases[] = {
        {0, true, Demo::PickUp}, {3, true, Demo::PickUp}, {5, true, Demo::Idle},
        {0, false, Demo::Idle},  {3, false, Demo::Idle},  {5, false, Demo::Whack},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "page " << c.page << (c.actionDown ? " ActionDown" : " ActionRight"));
        // A successful press leaves him in PickUp or Whack with timers running, which would block
        // the next case, so each case starts from a clean Idle.
        chef->state = Demo::Idle;
        chef->actionTimer = 0.0f;
        chef->attackCooldownTimer = 0.0f;
        // The real page comes first, so a -1 that was stored would overwrite it and fail the
        // checks below.
        controller->OnPageChange(c.page);
        controller->OnPageChange(-1);
        EXPECT_EQ(chef->page, c.page) << "the comic's opening -1 changes nothing";
        EXPECT_EQ(ponta->page, c.page);
        if (c.actionDown)
            chef->OnActionDown();
        else
            chef->Attack();
        EXPECT_EQ(chef->state, c.state);
    }
}

TEST_F(FoodFightDemoTest, HandingTheDishToTheWaitingGuestEndsThePanel)
{
    controller->OnPageChange(0);
    Carry(chef);
    ASSERT_EQ(chef->carriedFood, dish);
    EXPECT_EQ(dish->carrier, chef);
    EXPECT_EQ(dish->owner->transform.GetParent(), chef->owner);
    // A zero offset under the Chef means the dish has left its place at x 2 and now moves with
    // him.
    EXPECT_VEC_NEAR(dish->owner->transform.GetLocalPosition(), Vector2(0.0f, 0.0f));
    EXPECT_FALSE(dish->sprite->active);
    EXPECT_FALSE(dish->collider->active);
    EXPECT_TRUE(dish->alertSprite->active) << "the dish's icon shows while carried";
    EXPECT_EQ(chef->sprite->GetCurrentAnimationName(), "FoodPickup");
    EXPECT_EQ(dish->emitter->AudioClip, "") << "the demo's dishes make no sound";
    // The pick-up lasts 16 frames; one more lets it end, so that the Chef can deliver.
    Frames(17);

    // Here the contact comes before the press, the reverse of a pick-up: the Chef must know the
    // guest before the action can hand over the dish.
    chef->OnCollisionStay(ColliderOf(guest));
    chef->OnActionDown();
    EXPECT_EQ(controller->releases, 1) << "released with no rating in the demo";
    EXPECT_FALSE(guest->isWaiting);
    EXPECT_EQ(guest->sprite->GetCurrentAnimationName(), "SlowEating");
    EXPECT_FALSE(guestAlert->active);
    EXPECT_EQ(chef->carriedFood, nullptr);
    EXPECT_EQ(chef->state, Demo::Idle);
    EXPECT_FALSE(dish->owner->active) << "a delivered dish is gone";
    // Detached as well as inactive, so the dish no longer belongs to the Chef's hierarchy.
    EXPECT_EQ(dish->owner->transform.GetParent(), nullptr);
    EXPECT_FALSE(dish->alertSprite->active);

    // The guest served, a second press has nothing to deliver.
    Frames(2);
    // The guest is no longer waiting and the Chef's hands are empty, so the count must stay at 1.
    chef->OnActionDown();
    EXPECT_EQ(controller->releases, 1);
}

TEST_F(FoodFightDemoTest, ThePanelOfWhacksEndsOnceBothHaveLandedOne)
{
    // The dish has to be picked up on page 0, because page 5 refuses the action; only then does
    // the page change to the whacks.
    controller->OnPageChange(0);
    Carry(chef);
    Frames(17);
    controller->OnPageChange(5);
    // The Chef at 0 and Ponta at 1 are turned towards each other, since a whack needs its target
    // in front.
    chef->sprite->sprite.facingRight = true;
    ponta->sprite->sprite.facingRight = false;

    // Ponta whacks the Chef twice: no release; the carrying Chef keeps his dish.
    for (int whack = 0; whack < 2; ++whack)
    {
        SCOPED_TRACE(whack);
        ponta->Attack();
        ASSERT_EQ(ponta->state, Demo::Whack);
        ponta->OnCollisionStay(ColliderOf(chef));
        EXPECT_EQ(chef->state, Demo::Dizzy);
        EXPECT_EQ(chef->carriedFood, dish);
        // Still 0 after the second hit: the panel waits for a hit from each player, not for two
        // hits.
        EXPECT_EQ(controller->releases, 0);
        EXPECT_TRUE(controller->pontaHasHit);
        // Untouchable for the demo's 1 s plus one stun of 0.5 s per demo player.
        EXPECT_FLOAT_EQ(chef->invulnerableTimer, 2.0f);
        // The 2 s of invulnerability are 128 frames, and two more make sure they are over. Ponta's
        // cooldown of 64 frames has passed by then too, so the next whack can start and land.
        Frames(130);
    }
    EXPECT_FALSE(controller->chefHasHit);

    // Over his dizziness the Chef stands idle with the dish still his, and
    // whacks back.
    EXPECT_EQ(chef->state, Demo::Idle);
    EXPECT_EQ(chef->carriedFood, dish);
    chef->Attack();
    ASSERT_EQ(chef->state, Demo::Whack);
    chef->OnCollisionStay(ColliderOf(ponta));
    EXPECT_EQ(ponta->state, Demo::Dizzy);
    // The Chef's first hit completes the pair and releases the panel once, although Ponta had
    // landed two.
    EXPECT_EQ(controller->releases, 1);
}

TEST_F(FoodFightDemoTest, TheDemoKeepsItsOwnTunablesUnderTheGamesKeys)
{
    // A value far from the demo's 0.5 shows at once if the demo read the game's static by mistake.
    // It is set back to 0 below, because it would outlive this test.
    FoodFight_PlayerLogic::StunDuration = 9.0f;
    controller->OnPageChange(5);
    ponta->sprite->sprite.facingRight = false;
    ponta->Attack();
    ponta->OnCollisionStay(ColliderOf(chef));
    EXPECT_FLOAT_EQ(chef->actionTimer, 0.5f) << "the demo's stun, not the game's";
    FoodFight_PlayerLogic::StunDuration = 0.0f;

    // The vectors are compared in order, so the sequence of the keys is checked along with their
    // text, such as "2" for 2.0.
    const std::vector<std::pair<std::string, std::string>> keys = {
        {"IsPonta", "true"},    {"StunDuration", "0.5"}, {"AttackDuration", "0.25"},
        {"PickUpDuration", "0.25"}, {"WalkDuration", "2"}, {"RunDuration", "4"},
        {"AttackCooldown", "1"}, {"InvulnerabilityDuration", "1"}};
    EXPECT_EQ(stored_keys::WrittenTexts(ponta), keys);
    // The 2 s a whacked player gets are worked out apart from this static; adding the stuns to it
    // would make it grow with each player that wakes.
    EXPECT_FLOAT_EQ(Demo::InvulnerabilityDuration, 1.0f) << "waking adds nothing to the stored value";
    // The other three demo behaviours are made by name on an empty object and must write no keys
    // of their own.
    GameObject bare("bare");
    for (const char* name : {"Instructions_FoodFight_GameLogic", "Instructions_FoodFight_NPCLogic",
                             "Instructions_FoodFight_Food"})
        EXPECT_EQ(stored_keys::WrittenTexts(BehaviourFactory::Find(name)(&bare)).size(), 0u) << name;
}
