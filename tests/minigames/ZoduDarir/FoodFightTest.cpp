// The restaurant game's controller, tables, dishes, guests and players on
// small scenes built in code and driven by the object manager at 1/64 s.
// Contacts are handed to the players directly, as the physics would in a
// frame of contact; the whole game with its input plays in the scripted-play
// tests.
#include "gameplay/BehaviourTestSupport.h"
#include "gameplay/StoredKeys.h"

#include "audio/AudioEmitter.h"
#include "engine/Messaging.h"
#include "engine/Random.h"
#include "gameplay/Footsteps.h"
#include "gameplay/InputHandler.h"
#include "gameplay/Playthrough.h"
#include "gameplay/RatingBar.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "minigames/ZoduDarir/FoodFight_Food.h"
#include "minigames/ZoduDarir/FoodFight_FoodSpawn.h"
#include "minigames/ZoduDarir/FoodFight_GameLogic.h"
#include "minigames/ZoduDarir/FoodFight_NPCLogic.h"
#include "minigames/ZoduDarir/FoodFight_PlayerLogic.h"
#include "physics/Collider2D.h"
#include "physics/RigidBody2D.h"
#include "screens/VictoryDisplay.h"

#include <cfloat>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

using namespace behaviourtest;

namespace
{
// Exact in binary at 1/64 s.
void SetPlayerTunables()
{
    // At 1/64 s a step, the stun lasts 32 frames, a whack or a pick-up 16 and the whack cooldown
    // 64. The frame counts in the player cases, such as the 17 that wait out a pick-up, follow
    // from these values, so changing one here means changing those counts too.
    FoodFight_PlayerLogic::StunDuration = 0.5f;
    FoodFight_PlayerLogic::AttackDuration = 0.25f;
    FoodFight_PlayerLogic::PickUpDuration = 0.25f;
    FoodFight_PlayerLogic::WalkDuration = 2.0f;
    FoodFight_PlayerLogic::RunDuration = 4.0f;
    FoodFight_PlayerLogic::AttackCooldown = 1.0f;
    FoodFight_PlayerLogic::InvulnerabilityDuration = 1.0f;
}

// The tunables are static, shared by the whole process and not tied to a scene, so a value set by
// one test would still be there in the next. A new tunable has to join this list, or it escapes
// both the reset and the zero defaults that the stored-form test expects.
void ClearTunables()
{
    for (float* value : {&FoodFight_PlayerLogic::StunDuration, &FoodFight_PlayerLogic::AttackDuration,
                         &FoodFight_PlayerLogic::PickUpDuration, &FoodFight_PlayerLogic::WalkDuration,
                         &FoodFight_PlayerLogic::RunDuration, &FoodFight_PlayerLogic::AttackCooldown,
                         &FoodFight_PlayerLogic::InvulnerabilityDuration, &FoodFight_FoodSpawn::foodAlertSpnScl,
                         &FoodFight_FoodSpawn::foodAlertMaxScl, &FoodFight_FoodSpawn::foodAlertMinScl,
                         &FoodFight_FoodSpawn::foodAlertGrwScl})
        *value = 0.0f;
}

// Fixture with builders for the scene's parts. Objects are put together first, and the first
// Frame() after that starts their scripts. Pointers such as the controller's guest list or a
// table's food are therefore read only after a frame has run.
class FoodFightTest : public BehaviourTest
{
public:
    // For the cases of the players' table.
    using BehaviourTest::Frame;
    using BehaviourTest::Frames;
    using BehaviourTest::Object;

protected:
    // The base class comes first because it makes the object manager that the builders fill. The
    // fixed seed makes the random guest draws repeat from run to run. All tunables are zeroed
    // before the wanted ones are set, so one that is not named here is 0.
    void SetUp() override
    {
        BehaviourTest::SetUp();
        messaging = std::make_unique<Messaging>();
        SeedRand(1);
        ClearTunables();
        SetPlayerTunables();
        // The start scale lies inside the band from 0.45 to 0.55. Growth is 0.5 per second, which
        // makes 0.0078125 a frame.
        FoodFight_FoodSpawn::foodAlertSpnScl = 0.5f;
        FoodFight_FoodSpawn::foodAlertMaxScl = 0.55f;
        FoodFight_FoodSpawn::foodAlertMinScl = 0.45f;
        FoodFight_FoodSpawn::foodAlertGrwScl = 0.5f;
        ResetPlaythrough();
        // No character has this value, so a test can tell that a victory screen was shown during
        // its own run.
        VictoryDisplay::lastShownCharacter = -1;
        Time::scaledFrameTime = dt;
    }

    // The reverse of the set-up: the base class finishes first, and the messaging is released only
    // after that, so it is still there while the base winds down. The static state is then reset
    // for whichever test follows.
    void TearDown() override
    {
        BehaviourTest::TearDown();
        messaging.reset();
        ResetPlaythrough();
        ClearTunables();
    }

    // A fresh scene in place of the one built so far.
    void NewScene()
    {
        // The scripts are ended while their manager still exists. The pointers a test holds into
        // the old scene are dead after this, so a case has to build its parts again.
        manager->End();
        manager.reset(); // before the next one registers as the object manager
        manager = std::make_unique<ObjectManager>();
        // Results are kept outside the scene. Without this reset the second case of a table would
        // start with the first one's result already counted.
        ResetPlaythrough();
        // A game that has ended can leave the time scale changed, and the next scene counts on
        // frames of a full step.
        Time::timeScale = 1.0f;
    }

    // Builds the controller and, if asked, the objects it looks up by name. The time and the
    // rating are set before the first frame, so the controller starts from them. Leaving out the
    // bar or the timer gives the scene with missing parts.
    FoodFight_GameLogic* Game(float time, int rating, bool withBar = true, bool withTimer = true)
    {
        GameObject* game = Object("Game");
        FoodFight_GameLogic* logic = game->AddBehaviour<FoodFight_GameLogic>();
        logic->GameTime = time;
        if (withTimer)
            Object("Timer", {}, Object("UI"))->AddComponent<TextRenderer>();
        if (withBar)
            Object("RatingBar")->AddBehaviour<RatingBar>()->rating = rating;
        return logic;
    }

    // Builds a table with its dish, poof, alert and spawn position as children. Without the
    // children only the collider and the script are there, and the spawn's food pointer stays
    // null. The type goes to the dish and decides which set of carrying animations a player uses.
    FoodFight_FoodSpawn* Table(const std::string& name, float x, int type, bool withChildren = true)
    {
        GameObject* table = Object(name, {x, 0.0f});
        table->AddComponent<Collider2D>();
        FoodFight_FoodSpawn* spawn = table->AddBehaviour<FoodFight_FoodSpawn>();
        if (!withChildren)
            return spawn;
        // The dish is deliberately not at the spawn position: it sits 0.25 to the side and 0.25
        // lower. A dish found exactly there after the first frame must have been moved by the
        // scripts.
        GameObject* food = Object("Food", {x + 0.25f, 0.5f}, table);
        food->AddComponent<SpriteRenderer>();
        food->AddComponent<RigidBody2D>();
        food->AddComponent<Collider2D>();
        food->AddBehaviour<FoodFight_Food>()->Type = type;
        AddAnimations(Object("FoodPoof", {x, 1.0f}, table)->AddComponent<SpriteRenderer>(), {"Poof"});
        // One alert carries both symbols as children, so they travel with it when it moves over to
        // a guest. Which of them is active depends on the player who carries a dish.
        GameObject* alert = Object("FoodAlert", {x, 3.0f}, table);
        alert->AddComponent<SpriteRenderer>();
        Object("PontaSymbol", {x, 3.0f}, alert)->AddComponent<SpriteRenderer>();
        Object("ChefSymbol", {x, 3.0f}, alert)->AddComponent<SpriteRenderer>();
        Object("SpawnPosition", {x, 0.75f}, table);
        return spawn;
    }

    // A guest plays "Eating" while it waits for a dish and "SlowEating" once it no longer does,
    // and the tests read the waiting state off these names. The parent is there for the sorting
    // test, where local and world positions differ.
    FoodFight_NPCLogic* Guest(const std::string& name, float x, GameObject* parent = nullptr)
    {
        GameObject* guest = Object(name, {x, 0.0f}, parent);
        AddAnimations(guest->AddComponent<SpriteRenderer>(), {"SlowEating", "Eating"});
        guest->AddComponent<ParticleEmitter>();
        guest->AddComponent<Collider2D>()->IsTrigger = true;
        return guest->AddBehaviour<FoodFight_NPCLogic>();
    }

    // Both characters share one script, and IsPonta alone picks the rules for serving and for the
    // alert symbols. The animations ending in 2 belong to a dish of type 2. The ones without a
    // number are for the other type.
    FoodFight_PlayerLogic* Player(const std::string& name, float x, bool isPonta, bool withChildren = true)
    {
        GameObject* player = Object(name, {x, 0.0f});
        player->AddBehaviour<InputHandler>();
        AddAnimations(player->AddComponent<SpriteRenderer>(),
                      {"Idle", "Run", "Whack", "Pickup", "FoodPickup", "FoodWalk", "FoodIdle", "FoodPickup2",
                       "FoodWalk2", "FoodIdle2", "Dizzy"});
        player->AddComponent<Collider2D>();
        player->AddComponent<RigidBody2D>()->Type = RigidBody2D::KINEMATIC;
        player->AddComponent<ParticleEmitter>();
        FoodFight_PlayerLogic* logic = player->AddBehaviour<FoodFight_PlayerLogic>();
        logic->IsPonta = isPonta;
        if (withChildren)
        {
            // A carried dish is attached here, 1.5 above the player, and a dropped one starts its
            // fall from the same point.
            Object("FoodHolder", {x, 1.5f}, player);
            Object("Footsteps", {x, 0.0f}, player)->AddBehaviour<Footsteps>();
        }
        return logic;
    }

    // Two tables and four guests, the Chef and Ponta; every dish out.
    struct Restaurant
    {
        // Plain pointers into the object manager's scene; nothing here owns anything. They hold
        // until NewScene() or the end of the test. Tables and guests are in the order they were
        // built, which is also left to right in Build().
        FoodFight_GameLogic* game = nullptr;
        std::vector<FoodFight_FoodSpawn*> tables;
        std::vector<FoodFight_NPCLogic*> guests;
        FoodFight_PlayerLogic* chef = nullptr;
        FoodFight_PlayerLogic* ponta = nullptr;
    };
    // Tables stand at x 0, 2, 4 and so on with types 1, 2, 1, and the guests at 4, 6, 8 and 10.
    // With two tables, two guests wait and two stay free after the start, and the wrong-dish and
    // drop cases need both kinds.
    Restaurant Build(int tableCount = 2, int rating = 2)
    {
        Restaurant scene;
        scene.game = Game(60.0f, rating);
        for (int i = 0; i < tableCount; ++i)
            scene.tables.push_back(Table("Table" + std::to_string(i), 2.0f * static_cast<float>(i), 1 + i % 2));
        for (int i = 0; i < 4; ++i)
            scene.guests.push_back(Guest("Guest" + std::to_string(i), 4.0f + 2.0f * static_cast<float>(i)));
        scene.chef = Player("Chef", 0.0f, false);
        scene.ponta = Player("Ponta", 1.0f, true);
        // This frame starts the scripts: dishes go to their spawn positions and each table draws
        // its guest. The scene that is returned is already in play.
        Frame();
        return scene;
    }

    // Both conditions are needed: a guest keeps its expectedFood after it has been served, so the
    // pointer alone would also find guests that are done.
    static std::vector<FoodFight_NPCLogic*> WaitingFor(const Restaurant& scene, const FoodFight_Food* dish)
    {
        std::vector<FoodFight_NPCLogic*> found;
        for (FoodFight_NPCLogic* guest : scene.guests)
            if (guest->isWaiting && guest->expectedFood == dish)
                found.push_back(guest);
        return found;
    }

    static Collider2D* ColliderOf(ScriptableBehaviour* behaviour)
    {
        return behaviour->owner->GetComponent<Collider2D>();
    }

    // A pick-up press and the dish's contact in the next frame.
    static void PickUp(FoodFight_PlayerLogic* player, FoodFight_Food* dish)
    {
        // The press has to come first, because the dish is taken by a contact that falls into a
        // running pick-up. No frame passes between the two, so the player's timer has not moved
        // when this returns.
        player->OnActionDown();
        player->OnCollisionStay(ColliderOf(dish));
    }

    // The drop's one-step push upwards.
    static bool Hopped(const FoodFight_Food* dish)
    {
        // A single force is required, so a drop that pushed twice would fail here. The remaining
        // time of 0 is what limits the push to one step. Ask right after the drop, before another
        // frame runs.
        const std::vector<RigidBody2D::TimedForce>& forces = dish->body->GetTimedForces();
        return forces.size() == 1 && Near(forces[0].force, {0.0f, 250.0f}) && forces[0].remaining == 0.0f;
    }

    // Needs a scene with a rating bar; the pointer is not checked.
    static int Rating(const Restaurant& scene) { return scene.game->ratingBar->rating; }

    std::unique_ptr<Messaging> messaging;
};
} // namespace

// ---- The controller ----

TEST_F(FoodFightTest, GuestsAreSortedByWorldXKeepingTheLevelOrderOnTies)
{
    // The guests are built in the order A, B, C, D, E at world x 5, 1, 5, 3, 5. The two smaller
    // ones move to the front, and the three at 5 keep their order, which a sort that is not stable
    // would not guarantee.
    FoodFight_GameLogic* game = Game(60.0f, 0);
    GameObject* row = Object("Row", {10.0f, 0.0f});
    FoodFight_NPCLogic* a = Guest("A", 5.0f);
    FoodFight_NPCLogic* b = Guest("B", 1.0f);
    FoodFight_NPCLogic* c = Guest("C", 5.0f);
    // The position is local to the row: 10 - 7 = 3. Sorting by local x would put this guest first,
    // ahead of B at 1.
    FoodFight_NPCLogic* d = Guest("D", -7.0f, row); // world x 3
    FoodFight_NPCLogic* e = Guest("E", 5.0f);
    Frame();
    EXPECT_EQ(game->guests, (std::vector<FoodFight_NPCLogic*>{b, d, a, c, e}));
}

// The draw is random, so each case is repeated 40 times. A guest that must not be drawn would
// hardly stay hidden over that many tries, while a case with one free guest has to give the same
// one each time.
TEST_F(FoodFightTest, AssignRandomNPCDrawsOnlyAFreeGuest)
{
    FoodFight_GameLogic* game = Game(60.0f, 0);
    std::vector<FoodFight_NPCLogic*> guests;
    for (int i = 0; i < 4; ++i)
        guests.push_back(Guest("Guest" + std::to_string(i), static_cast<float>(i)));
    // Stands in for an alert left over from an earlier wait. With a non-null pointer on every
    // guest, the test can see that a draw clears the drawn guest's alert, and that a failed draw
    // leaves them alone.
    SpriteRenderer* mark = Object("Mark")->AddComponent<SpriteRenderer>();
    Frame();

    struct Case
    {
        std::vector<bool> waiting;
        int only; // the one guest that may be drawn; -1: any free one; -2: none
    };
    const Case cases[] = {
        {{false, false, true, false}, -1},
        {{true, true, false, true}, 2},
        {{false, true, true, true}, 0},
        {{true, true, true, true}, -2},
    };
    for (const Case& c : cases)
        for (int draw = 0; draw < 40; ++draw)
        {
            // A draw marks its guest as waiting, so the state is set again before each one.
            // Without this the first case would run out of its three free guests after three
            // draws.
            for (std::size_t i = 0; i < guests.size(); ++i)
            {
                guests[i]->isWaiting = c.waiting[i];
                guests[i]->alert = mark;
            }
            FoodFight_NPCLogic* drawn = game->AssignRandomNPC();
            if (c.only == -2)
            {
                EXPECT_EQ(drawn, nullptr);
                for (FoodFight_NPCLogic* guest : guests)
                    EXPECT_NE(guest->alert, nullptr) << "nothing drawn, nothing touched";
                continue;
            }
            ASSERT_NE(drawn, nullptr);
            // The last character of the name is the index, so "Guest2" gives 2. This works for up
            // to ten guests.
            const std::size_t index = static_cast<std::size_t>(drawn->owner->name.back() - '0');
            EXPECT_FALSE(c.waiting[index]) << "drew a guest already waiting";
            if (c.only >= 0)
            {
                EXPECT_EQ(index, static_cast<std::size_t>(c.only));
            }
            EXPECT_TRUE(drawn->isWaiting);
            EXPECT_EQ(drawn->alert, nullptr);
            EXPECT_EQ(drawn->sprite->GetCurrentAnimationName(), "Eating");
        }
}

// Everything checked here comes from the one frame inside Build(); no player has acted yet.
TEST_F(FoodFightTest, StartPutsEveryDishOnItsTableWithAGuestWaitingUnderItsAlert)
{
    const Restaurant scene = Build();
    EXPECT_TRUE(scene.game->isRunning);
    EXPECT_EQ(scene.game->ratingBar->displayMode, 1);
    EXPECT_EQ(Rating(scene), 2) << "the bar's starting rating stays";
    for (FoodFight_FoodSpawn* table : scene.tables)
    {
        SCOPED_TRACE(table->owner->name);
        ASSERT_NE(table->food, nullptr);
        // Compared with the table's own spawn position and not with fixed numbers, so the check
        // holds for a table at any x.
        EXPECT_VEC_NEAR(table->food->owner->transform.GetWorldPosition(),
                        table->spawnPosition->transform.GetWorldPosition());
        EXPECT_EQ(table->food->sprite->GetLayer(), 4);
        EXPECT_TRUE(table->poofSprite->active);
        EXPECT_EQ(table->poofSprite->GetCurrentAnimationName(), "Poof");
        EXPECT_EQ(table->emitter->AudioClip, "SFX_BellDoor.wav");
        EXPECT_EQ(table->food->spawn, table);
        EXPECT_FALSE(table->pontaSymbol->active);
        EXPECT_FALSE(table->chefSymbol->active);

        const std::vector<FoodFight_NPCLogic*> waiting = WaitingFor(scene, table->food);
        // Exactly one guest per dish: none would leave the dish without a receiver, and two would
        // mean that the table drew twice.
        ASSERT_EQ(waiting.size(), 1u);
        EXPECT_EQ(waiting[0]->alert, table->alertSprite);
        EXPECT_EQ(waiting[0]->sprite->GetCurrentAnimationName(), "Eating");
        const Vector2 alert = table->alertSprite->owner->transform.GetWorldPosition();
        // The alert is still a child of the table, but it has been moved above the guest. Only x
        // changes; y stays at the 3 it was built with.
        EXPECT_FLOAT_EQ(alert.x, waiting[0]->owner->transform.GetWorldPosition().x);
        EXPECT_FLOAT_EQ(alert.y, 3.0f) << "the alert keeps its height";
        EXPECT_TRUE(table->alertSprite->active);
    }
}

TEST_F(FoodFightTest, TheAlertPulsesBetweenItsBoundsInWorldScale)
{
    FoodFight_GameLogic* game = Game(60.0f, 0);
    // The controller has to be in the scene for the table to get its guest, but the test itself
    // does not read it. The cast keeps the compiler from warning about an unused variable.
    static_cast<void>(game);
    FoodFight_FoodSpawn* table = Table("Table", 0.0f, 1);
    // A child's world scale includes its parent's. Under a table scaled by 2, an alert of 0.5 in
    // the world needs a local scale of 0.25, so a script that wrote the bounds as local values
    // would show up at twice the size.
    table->owner->transform.SetLocalScale({2.0f, 2.0f});
    Guest("Guest", 3.0f);
    Frame();
    Transform& alert = table->alertSprite->owner->transform;
    // The growth of one frame: 0.5 / 64 = 0.0078125. The first frame therefore already shows
    // 0.5078125.
    const float step = dt * FoodFight_FoodSpawn::foodAlertGrwScl;
    // Shown at the start scale, whatever the table's scale, and grown once.
    EXPECT_NEAR(alert.GetWorldScale().x, 0.5f + step, eps);
    // The start values lie on the wrong sides on purpose, so the first scale measured replaces
    // both.
    float low = 1.0f, high = 0.0f;
    // Crossing the band of 0.1 takes about 13 frames, so 200 frames take in both turning points
    // many times.
    for (int frame = 0; frame < 200; ++frame)
    {
        Frame();
        const Vector2 scale = alert.GetWorldScale();
        EXPECT_NEAR(scale.x, scale.y, eps);
        low = std::min(low, scale.x);
        high = std::max(high, scale.x);
    }
    // The direction turns only once a bound has been reached, so the scale may pass it by up to
    // one step. The pairs of checks say that each bound is reached and that it is not passed by
    // more than that.
    EXPECT_GE(low, 0.45f - step - eps);
    EXPECT_LE(low, 0.45f + eps);
    EXPECT_GE(high, 0.55f - eps);
    EXPECT_LE(high, 0.55f + step + eps);
}

TEST_F(FoodFightTest, TheRightDishRaisesTheRatingAndAnotherGuestWaitsForIt)
{
    // One table and two guests: the receiver still waits while the next
    // guest is drawn, so only the other one can be.
    Restaurant scene;
    // From 2 the six right dishes give 3, 4, 5, 5, 5 and 5, so the run also covers the top of the
    // scale, where another right dish changes nothing.
    scene.game = Game(60.0f, 2);
    scene.tables.push_back(Table("Table", 0.0f, 1));
    scene.guests = {Guest("A", 3.0f), Guest("B", 5.0f)};
    Frame();
    // The same dish object goes back to the table after each delivery, so this pointer stays good
    // for all six.
    FoodFight_Food* dish = scene.tables[0]->food;
    for (int delivery = 0; delivery < 6; ++delivery)
    {
        SCOPED_TRACE(delivery);
        const std::vector<FoodFight_NPCLogic*> waiting = WaitingFor(scene, dish);
        ASSERT_EQ(waiting.size(), 1u);
        FoodFight_NPCLogic* receiver = waiting[0];
        FoodFight_NPCLogic* other = receiver == scene.guests[0] ? scene.guests[1] : scene.guests[0];
        // The dish is moved away and the poof switched off, so that finding both back in place
        // afterwards can only be the work of this delivery.
        dish->owner->transform.SetWorldPosition({9.0f, 9.0f});
        scene.tables[0]->poofSprite->active = false;
        const int before = Rating(scene);
        receiver->ReceiveFood(dish);
        EXPECT_EQ(Rating(scene), std::min(before + 1, 5));
        EXPECT_FALSE(receiver->isWaiting);
        EXPECT_EQ(receiver->alert, nullptr);
        EXPECT_EQ(receiver->sprite->GetCurrentAnimationName(), "SlowEating");
        EXPECT_EQ(receiver->expectedFood, dish) << "kept after the wait";
        EXPECT_TRUE(other->isWaiting);
        EXPECT_EQ(other->expectedFood, dish);
        // The table stands at x 0, so its spawn position is (0, 0.75).
        EXPECT_VEC_NEAR(dish->owner->transform.GetWorldPosition(), Vector2(0.0f, 0.75f));
        EXPECT_TRUE(scene.tables[0]->poofSprite->active);
    }
}

TEST_F(FoodFightTest, AWrongDishLowersTheRatingAndEveryOtherDishGetsAnotherGuest)
{
    // Two dishes and four guests: two wait, two are free. The draw after the first wrong dish
    // therefore has two guests to choose from, and the checks below only rule out the two it must
    // not take.
    const Restaurant scene = Build(2, 2);
    FoodFight_Food* first = scene.tables[0]->food;
    FoodFight_Food* second = scene.tables[1]->food;
    FoodFight_NPCLogic* wantsFirst = WaitingFor(scene, first).at(0);
    FoodFight_NPCLogic* wantsSecond = WaitingFor(scene, second).at(0);
    first->owner->transform.SetWorldPosition({9.0f, 9.0f});
    // Putting a dish on its table sets the bell sound. With the clip emptied first, a dish put
    // back by mistake would show as a clip that is set again.
    scene.tables[1]->emitter->AudioClip.clear();

    // The guest of the second dish gets the first one. The first dish returns to its table and
    // keeps its guest; the second has lost its guest without being served, so a new one is drawn
    // for it.
    wantsSecond->ReceiveFood(first);
    EXPECT_EQ(Rating(scene), 1);
    EXPECT_FALSE(wantsSecond->isWaiting);
    EXPECT_EQ(wantsSecond->sprite->GetCurrentAnimationName(), "SlowEating");
    EXPECT_VEC_NEAR(first->owner->transform.GetWorldPosition(), Vector2(0.0f, 0.75f));
    EXPECT_EQ(WaitingFor(scene, first), std::vector<FoodFight_NPCLogic*>{wantsFirst})
        << "the wrong dish's guest keeps waiting and no other is drawn for it";
    const std::vector<FoodFight_NPCLogic*> nowSecond = WaitingFor(scene, second);
    ASSERT_EQ(nowSecond.size(), 1u);
    EXPECT_NE(nowSecond[0], wantsFirst);
    EXPECT_NE(nowSecond[0], wantsSecond) << "drawn while the receiver still waited";
    EXPECT_EQ(scene.tables[1]->emitter->AudioClip, "") << "the other table's dish stays where it is";

    // Waiting guests pile up: the first dish's old guest is handed the wrong
    // dish too; the other waiters stay and a new one joins for the second.
    FoodFight_NPCLogic* thirdWaiter = nowSecond[0];
    // The same with the roles swapped. The second dish returns and keeps its third waiter, and the
    // first dish, whose guest has just gone, gets a new one. The rating has gone 2, 1, 0.
    wantsFirst->ReceiveFood(second);
    EXPECT_EQ(Rating(scene), 0);
    EXPECT_TRUE(thirdWaiter->isWaiting);
    EXPECT_EQ(WaitingFor(scene, first).size(), 1u) << "a new guest for the first dish";
    EXPECT_EQ(WaitingFor(scene, second), std::vector<FoodFight_NPCLogic*>{thirdWaiter});
}

// The winner is read from the rating alone: 3 and above is the Chef's win with result 1, 2 and
// below is Ponta's with result 0. The cases take both sides of that border and both ends of the
// scale.
TEST_F(FoodFightTest, TheEndRecordsOneResultAndShowsTheWinnerByTheRating)
{
    struct Case
    {
        int rating;
        int result;
        int character;
    };
    const Case cases[] = {{3, 1, VictoryCharacter::Chef},
                          {5, 1, VictoryCharacter::Chef},
                          {2, 0, VictoryCharacter::Ponta},
                          {0, 0, VictoryCharacter::Ponta}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.rating);
        NewScene();
        // NewScene() does not touch this value, so the previous case's winner would otherwise
        // still be here and could pass for this one's.
        VictoryDisplay::lastShownCharacter = -1;
        Restaurant scene;
        // Two steps of time take three frames to end. The first leaves 1/64 s, the second leaves
        // 0, and the third finds no time left and ends the game, which is why the game still runs
        // after two.
        scene.game = Game(2 * dt, c.rating);
        scene.tables.push_back(Table("Table", 0.0f, 1));
        scene.guests = {Guest("A", 3.0f), Guest("B", 5.0f)};
        Frame(); // 1/64 s left
        Frame(); // none left
        EXPECT_TRUE(scene.game->isRunning);
        EXPECT_EQ(GameResultCount, 0);
        Frame(); // the end
        EXPECT_FALSE(scene.game->isRunning);
        ASSERT_EQ(GameResultCount, 1);
        EXPECT_EQ(GameResults[0].MiniGameId, MiniGameId::ZoduDarir);
        EXPECT_EQ(GameResults[0].result, c.result);
        EXPECT_EQ(VictoryDisplay::lastShownCharacter, c.character);
        EXPECT_NE(manager->FindObject("VictoryScreen(Clone)"), nullptr);
        // Guests still waiting at the end are released, so no wait goes on behind the victory
        // screen.
        for (FoodFight_NPCLogic* guest : scene.guests)
        {
            EXPECT_FALSE(guest->isWaiting);
            EXPECT_EQ(guest->sprite->GetCurrentAnimationName(), "SlowEating");
        }
        EXPECT_STREQ(scene.game->timerText->GetText(), "0");
        // Ended by hand after the clock has already done so. The call must add no second result,
        // and neither must the frames that follow with the time used up.
        scene.game->EndGame();
        Frames(5);
        EXPECT_EQ(GameResultCount, 1) << "a game ends once";
        EXPECT_STREQ(scene.game->timerText->GetText(), "0");
    }
}

TEST_F(FoodFightTest, AGameEndedEarlyKeepsShowingTheTimeItEndedWith)
{
    // The first frame leaves 30.484 s, shown as 30. The rating of 4 makes it a win for the Chef,
    // result 1.
    FoodFight_GameLogic* game = Game(30.5f, 4);
    Frame();
    EXPECT_STREQ(game->timerText->GetText(), "30");
    game->EndGame();
    Time::timeScale = 1.0f; // even with the game running on behind the screen
    // 80 frames are 1.25 s. A clock still running would be at about 29.2 and show 29, so the
    // unchanged 30 proves that it stands still.
    Frames(80);
    EXPECT_STREQ(game->timerText->GetText(), "30");
    EXPECT_EQ(GameResults[0].result, 1);
}

// Converting a float to int is undefined in C++ when the value does not fit, so the time has to be
// limited before the conversion.
TEST_F(FoodFightTest, TheTimerShowsWholeSecondsAndNeverConvertsOutOfRange)
{
    struct Case
    {
        float seconds;
        int shown;
    };
    // 2147483520 is the largest float below 2^31, since floats of that size lie 128 apart. The
    // highest int would itself round up to 2^31 as a float and no longer fit, so it cannot serve
    // as the limit. NaN gives 0, as negative times do.
    const Case cases[] = {
        {0.0f, 0},
        {-0.01f, 0},
        {0.99f, 0},
        {59.99f, 59},
        {60.0f, 60},
        {2147483520.0f, 2147483520},
        {std::numeric_limits<float>::max(), 2147483520},
        {std::numeric_limits<float>::infinity(), 2147483520},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FoodFight_GameLogic::TimerSeconds(c.seconds), c.shown) << c.seconds;
}

TEST_F(FoodFightTest, MissingPartsAreSkippedAndNoBarIsAPontaWin)
{
    // No bar, no timer, a table without children, a guest with nothing but its script and players
    // without holder or footsteps. The test goes through the calls that would use these parts, and
    // a null pointer followed anywhere would end the run.
    FoodFight_GameLogic* game = Game(60.0f, 0, false, false);
    FoodFight_FoodSpawn* bare = Table("BareTable", 0.0f, 1, false);
    GameObject* plain = Object("PlainGuest", {3.0f, 0.0f});
    plain->AddBehaviour<FoodFight_NPCLogic>();
    FoodFight_PlayerLogic* chef = Player("Chef", 0.0f, false, false);
    FoodFight_PlayerLogic* ponta = Player("Ponta", 0.5f, true, false);
    // The capture starts before the first frame, so that it includes what the scripts report while
    // they start and look for their parts.
    testing::internal::CaptureStdout();
    Frame();
    EXPECT_EQ(bare->food, nullptr);
    EXPECT_TRUE(plain->GetBehaviour<FoodFight_NPCLogic>()->isWaiting) << "a table without a dish still draws a guest";
    // Called directly, because in this scene nothing else would lead to these with a missing dish,
    // spawn position and alert.
    bare->RespawnFood(true);
    bare->ResetFood();
    EXPECT_EQ(bare->ShowAlert(), nullptr);
    plain->GetBehaviour<FoodFight_NPCLogic>()->ReceiveFood(nullptr);
    chef->OnActionDown();
    chef->OnCollisionStay(ColliderOf(ponta));
    // 40 frames are 0.625 s, well past the 0.25 s of the Chef's pick-up, so he is idle again when
    // the whack comes.
    Frames(40);
    // Ponta stands at 0.5 and the Chef at 0. That is farther than the 0.2 within which facing does
    // not matter, so Ponta has to look left to hit.
    ponta->sprite->sprite.facingRight = false;
    ponta->Attack();
    Frame();
    ponta->OnCollisionStay(ColliderOf(chef));
    Frames(3);
    game->EndGame();
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(game->isRunning);
    ASSERT_EQ(GameResultCount, 1);
    // Without a bar there is no rating to reach 3, so the result is Ponta's.
    EXPECT_EQ(GameResults[0].result, 0);
    EXPECT_NE(output.find("no \"RatingBar\""), std::string::npos) << output;
    // Three frames have passed since the hit, and the stun lasts 32.
    EXPECT_EQ(chef->state, FoodFight_PlayerLogic::Dizzy) << "players without their children still play";
}

TEST_F(FoodFightTest, ALevelWithoutAlertScalesKeepsItsAlertsAsTheyAre)
{
    // The set-up gave these values, so they are taken back here, as in a level whose file does not
    // have them.
    FoodFight_FoodSpawn::foodAlertSpnScl = 0.0f;
    FoodFight_FoodSpawn::foodAlertMinScl = 0.0f;
    FoodFight_FoodSpawn::foodAlertMaxScl = 0.0f;
    FoodFight_FoodSpawn::foodAlertGrwScl = 0.0f;
    const Restaurant scene = Build();
    Frames(10);
    // A start scale of 0 must not be applied, as it would shrink the alert to nothing. It keeps
    // the scale of 1 it was built with, also after ten frames of possible pulsing.
    EXPECT_VEC_NEAR(scene.tables[0]->alertSprite->owner->transform.GetWorldScale(), Vector2(1.0f, 1.0f));
}

// ---- The players ----

TEST_F(FoodFightTest, TheAlertSymbolsShowWhichGuestEachPlayerIsAfter)
{
    struct Case
    {
        const char* what;
        int tables;
        bool ponta;
        int dishTable;
        int symbolTable; // whose symbol shows; -1 none
    };
    // The Chef is after the guest who wants his dish, so the symbol is on that dish's own alert.
    // Ponta is after a guest who wants something else: with the dish of table 0 the first other
    // table is 1, with the dish of table 2 it is 0, and with one table there is none.
    const Case cases[] = {
        {"the Chef: his own table's chef symbol", 2, false, 1, 1},
        {"Ponta: the first other table's symbol", 3, true, 0, 1},
        {"Ponta with a later table's dish", 3, true, 2, 0},
        {"Ponta with one table: no symbol", 1, true, 0, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        NewScene();
        const Restaurant scene = Build(c.tables);
        FoodFight_PlayerLogic* player = c.ponta ? scene.ponta : scene.chef;
        FoodFight_Food* dish = scene.tables[static_cast<std::size_t>(c.dishTable)]->food;
        PickUp(player, dish);
        ASSERT_EQ(player->carriedFood, dish);
        for (int t = 0; t < c.tables; ++t)
        {
            const FoodFight_FoodSpawn* table = scene.tables[static_cast<std::size_t>(t)];
            EXPECT_EQ(table->pontaSymbol->active, c.ponta && t == c.symbolTable) << t;
            EXPECT_EQ(table->chefSymbol->active, !c.ponta && t == c.symbolTable) << t;
        }
        // Hidden on a drop, and again after a pick-up and a delivery.
        Frames(17);
        // The pick-up takes 16 frames and 17 have passed, so this press counts as a new action.
        // With a dish in hand and no guest tracked, it is a drop.
        player->OnActionDown();
        EXPECT_EQ(player->carriedFood, nullptr);
        for (const FoodFight_FoodSpawn* table : scene.tables)
            EXPECT_FALSE(table->pontaSymbol->active || table->chefSymbol->active);
        Frames(2);
        PickUp(player, dish);
        ASSERT_EQ(player->carriedFood, dish);
        FoodFight_NPCLogic* target = nullptr;
        // Picks the guest this player can deliver to. For the Chef that is one who expects the
        // dish, since true differs from his false; for Ponta it is a waiting guest who expects
        // another, since false differs from the true.
        for (FoodFight_NPCLogic* guest : scene.guests)
            if (guest->isWaiting && (guest->expectedFood == dish) != c.ponta)
                target = guest;
        if (target == nullptr)
            continue; // Ponta with one table: every waiting guest wants this dish
        Frames(17);
        // The contact makes the guest the tracked one, and the press then delivers to it. The
        // other way round, the press would find no guest and drop the dish.
        player->OnCollisionStay(ColliderOf(target));
        player->OnActionDown();
        EXPECT_EQ(player->carriedFood, nullptr);
        for (const FoodFight_FoodSpawn* table : scene.tables)
            EXPECT_FALSE(table->pontaSymbol->active || table->chefSymbol->active);
    }
}

TEST_F(FoodFightTest, PlayerCases)
{
    // Each case gets the fixture, for running frames and adding objects, and a fresh two-table
    // scene with a rating of 2.
    struct Case
    {
        const char* what;
        std::function<void(FoodFightTest&, const Restaurant&)> run;
    };
    // Finds a waiting guest whose order is this dish, or with wants false one whose order is
    // another dish. Two tables give one of each right after the start. The cast gives both returns
    // the same type, without which the lambda's return type could not be deduced.
    const auto guestWanting = [](const Restaurant& scene, const FoodFight_Food* dish, bool wants) {
        for (FoodFight_NPCLogic* guest : scene.guests)
            if (guest->isWaiting && (guest->expectedFood == dish) == wants)
                return guest;
        return static_cast<FoodFight_NPCLogic*>(nullptr);
    };
    const Case cases[] = {
        {"a pick-up near no dish plays the pick-up and ends idle",
         [](FoodFightTest& t, const Restaurant& s) {
             s.chef->OnActionDown();
             t.Frame();
             EXPECT_EQ(s.chef->state, FoodFight_PlayerLogic::PickUp);
             EXPECT_EQ(s.chef->sprite->GetCurrentAnimationName(), "Pickup");
             // Together with the frame above this makes 16, the 0.25 s of the pick-up to the
             // frame.
             t.Frames(15);
             EXPECT_EQ(s.chef->state, FoodFight_PlayerLogic::Idle);
             EXPECT_EQ(s.chef->carriedFood, nullptr);
         }},
        {"a dish touched during the pick-up is carried at the holder",
         [](FoodFightTest& t, const Restaurant& s) {
             // Table 1 has a dish of type 2, which is why the animation expected below is
             // "FoodPickup2".
             FoodFight_Food* dish = s.tables[1]->food;
             PickUp(s.chef, dish);
             EXPECT_EQ(s.chef->state, FoodFight_PlayerLogic::Carrying);
             EXPECT_EQ(dish->carrier, s.chef);
             EXPECT_EQ(dish->owner->transform.GetParent(), s.chef->owner);
             // The Chef stands at x 0 with his holder at 1.5. The dish is now his child, so it
             // follows him from here on.
             EXPECT_VEC_NEAR(dish->owner->transform.GetWorldPosition(), Vector2(0.0f, 1.5f));
             EXPECT_FALSE(dish->owner->active);
             EXPECT_FALSE(s.tables[1]->tableCollider->active);
             EXPECT_EQ(dish->emitter->AudioClip, "SFX_GlassCups.wav");
             EXPECT_EQ(s.chef->sprite->GetCurrentAnimationName(), "FoodPickup2");
             // No frame has run yet, so the timer is still at the full 0.25 s.
             EXPECT_FLOAT_EQ(s.chef->actionTimer, 0.25f);
             // Ponta cannot take a carried dish.
             PickUp(s.ponta, dish);
             EXPECT_EQ(dish->carrier, s.chef);
             EXPECT_EQ(s.ponta->carriedFood, nullptr);
         }},
        {"the Chef at a guest waiting for another dish keeps his",
         [guestWanting](FoodFightTest& t, const Restaurant& s) {
             FoodFight_Food* dish = s.tables[0]->food;
             PickUp(s.chef, dish);
             t.Frames(17);
             // The Chef neither serves nor drops here: a press beside a waiting guest with another
             // order does nothing, so he cannot spoil an order by mistake.
             s.chef->OnCollisionStay(ColliderOf(guestWanting(s, dish, false)));
             s.chef->OnActionDown();
             EXPECT_EQ(s.chef->carriedFood, dish);
             EXPECT_EQ(Rating(s), 2);
         }},
        {"Ponta at the guest waiting for this dish keeps it",
         [guestWanting](FoodFightTest& t, const Restaurant& s) {
             FoodFight_Food* dish = s.tables[0]->food;
             PickUp(s.ponta, dish);
             t.Frames(17);
             // The mirror of the Chef's case. Delivering here would raise the rating, which is
             // against Ponta's side, so the press leaves the dish in hand.
             s.ponta->OnCollisionStay(ColliderOf(guestWanting(s, dish, true)));
             s.ponta->OnActionDown();
             EXPECT_EQ(s.ponta->carriedFood, dish);
             EXPECT_EQ(Rating(s), 2);
         }},
        {"the Chef serves the guest waiting for his dish",
         [guestWanting](FoodFightTest& t, const Restaurant& s) {
             FoodFight_Food* dish = s.tables[0]->food;
             PickUp(s.chef, dish);
             t.Frames(17);
             FoodFight_NPCLogic* guest = guestWanting(s, dish, true);
             s.chef->OnCollisionStay(ColliderOf(guest));
             s.chef->OnActionDown();
             EXPECT_EQ(Rating(s), 3);
             EXPECT_EQ(s.chef->carriedFood, nullptr);
             EXPECT_EQ(s.chef->state, FoodFight_PlayerLogic::Idle);
             EXPECT_EQ(s.chef->sprite->GetCurrentAnimationName(), "Run");
             EXPECT_EQ(dish->carrier, nullptr);
             EXPECT_EQ(dish->owner->transform.GetParent(), nullptr);
             // A delivered dish goes back to its table's spawn position at once, ready for the
             // next guest, and not to the floor as a dropped one does.
             EXPECT_VEC_NEAR(dish->owner->transform.GetWorldPosition(), Vector2(0.0f, 0.75f));
             EXPECT_FALSE(guest->isWaiting);
         }},
        {"Ponta spoils the order of a guest waiting for another dish",
         [guestWanting](FoodFightTest& t, const Restaurant& s) {
             FoodFight_Food* dish = s.tables[0]->food;
             PickUp(s.ponta, dish);
             t.Frames(17);
             s.ponta->OnCollisionStay(ColliderOf(guestWanting(s, dish, false)));
             s.ponta->OnActionDown();
             // Handing over the wrong dish takes the rating from 2 to 1, and the dish leaves
             // Ponta's hands just as it does after a right delivery.
             EXPECT_EQ(Rating(s), 1);
             EXPECT_EQ(s.ponta->carriedFood, nullptr);
         }},
        {"a press next to a guest that does not wait drops the dish",
         [](FoodFightTest& t, const Restaurant& s) {
             FoodFight_Food* dish = s.tables[0]->food;
             PickUp(s.chef, dish);
             t.Frames(17);
             FoodFight_NPCLogic* idle = nullptr;
             for (FoodFight_NPCLogic* guest : s.guests)
                 if (!guest->isWaiting)
                     idle = guest;
             // Four guests and two orders leave two guests that do not wait.
             ASSERT_NE(idle, nullptr);
             s.chef->OnCollisionStay(ColliderOf(idle));
             // A guest is tracked whether or not it waits; the press is what looks at the waiting.
             // This one gets nothing, and the dish is dropped beside it.
             EXPECT_EQ(s.chef->trackedGuest, idle);
             s.chef->OnActionDown();
             EXPECT_EQ(s.chef->carriedFood, nullptr);
             EXPECT_EQ(s.chef->state, FoodFight_PlayerLogic::Idle);
             EXPECT_EQ(dish->carrier, nullptr);
             EXPECT_TRUE(dish->owner->active);
             EXPECT_TRUE(dish->body->AffectedByGravity);
             EXPECT_EQ(dish->owner->transform.GetParent(), nullptr);
             // The dish is let go at the holder's height and falls from there, now without a
             // parent and with gravity on.
             EXPECT_VEC_NEAR(dish->owner->transform.GetWorldPosition(), Vector2(0.0f, 1.5f));
             EXPECT_TRUE(Hopped(dish));
             EXPECT_EQ(dish->emitter->AudioClip, "SFX_GlassBottle.wav");
             EXPECT_FALSE(s.tables[0]->tableCollider->active) << "the table stays empty";
             EXPECT_EQ(Rating(s), 2);
         }},
        {"a nearer contact without a guest ends the tracking",
         [guestWanting](FoodFightTest& t, const Restaurant& s) {
             FoodFight_Food* dish = s.tables[0]->food;
             PickUp(s.chef, dish);
             t.Frames(17);
             FoodFight_NPCLogic* guest = guestWanting(s, dish, true);
             s.chef->OnCollisionStay(ColliderOf(guest));
             EXPECT_EQ(s.chef->trackedGuest, guest);
             // Ponta stands 1 away and the guest at least 4, so this contact is the nearer one. It
             // has no guest to offer, and the tracking ends instead of staying on something
             // farther off.
             s.chef->OnCollisionStay(ColliderOf(s.ponta));
             EXPECT_EQ(s.chef->trackedGuest, nullptr);
             s.chef->OnCollisionStay(ColliderOf(guest));
             s.chef->OnCollisionExit(ColliderOf(guest));
             EXPECT_EQ(s.chef->trackedGuest, nullptr) << "leaving the guest forgets it";
         }},
        {"a whack from behind beyond 0.2 misses",
         [](FoodFightTest& t, const Restaurant& s) {
             // 0.5 to the left of a Chef who looks right, so he is both behind and out of the 0.2
             // that would count anyway.
             s.ponta->owner->transform.SetWorldPosition({-0.5f, 0.0f});
             s.chef->sprite->sprite.facingRight = true;
             s.chef->Attack();
             EXPECT_EQ(s.chef->state, FoodFight_PlayerLogic::Whack);
             EXPECT_EQ(s.chef->emitter->AudioClip, "SFX_Whoosh.wav");
             s.chef->OnCollisionStay(ColliderOf(s.ponta));
             EXPECT_EQ(s.ponta->state, FoodFight_PlayerLogic::Idle);
             EXPECT_FALSE(s.ponta->isInvulnerable);
         }},
        {"a whack within 0.2 hits whatever the facing",
         [](FoodFightTest& t, const Restaurant& s) {
             // Still behind, but at 0.15, inside the 0.2.
             s.ponta->owner->transform.SetWorldPosition({-0.15f, 0.0f});
             s.chef->sprite->sprite.facingRight = true;
             s.chef->Attack();
             s.chef->OnCollisionStay(ColliderOf(s.ponta));
             EXPECT_EQ(s.ponta->state, FoodFight_PlayerLogic::Dizzy);
             EXPECT_TRUE(s.ponta->isInvulnerable);
         }},
        {"a whack in front hits from afar",
         [](FoodFightTest& t, const Restaurant& s) {
             s.chef->sprite->sprite.facingRight = true; // Ponta stands 1 to the right
             s.chef->Attack();
             s.chef->OnCollisionStay(ColliderOf(s.ponta));
             EXPECT_EQ(s.ponta->state, FoodFight_PlayerLogic::Dizzy);
         }},
        {"a whacked carrier drops the dish, which hops",
         [](FoodFightTest& t, const Restaurant& s) {
             FoodFight_Food* dish = s.tables[0]->food;
             PickUp(s.ponta, dish);
             // Waits out Ponta's pick-up, so that the whack meets a player who is simply carrying.
             t.Frames(17);
             s.chef->Attack();
             s.chef->OnCollisionStay(ColliderOf(s.ponta));
             EXPECT_EQ(s.ponta->carriedFood, nullptr);
             EXPECT_EQ(dish->carrier, nullptr);
             EXPECT_TRUE(Hopped(dish));
             EXPECT_EQ(s.ponta->state, FoodFight_PlayerLogic::Dizzy);
         }},
        {"dizzy, then half speed and half transparent until the untouchable time ends",
         [](FoodFightTest& t, const Restaurant& s) {
             s.chef->Attack();
             s.chef->OnCollisionStay(ColliderOf(s.ponta));
             s.chef->OnCollisionStay(ColliderOf(s.ponta)); // every frame of contact; counts once
             // Untouchable for the stored 1 s plus one stun per player of the level.
             EXPECT_FLOAT_EQ(s.ponta->invulnerableTimer, 2.0f);
             EXPECT_FLOAT_EQ(FoodFight_PlayerLogic::InvulnerabilityDuration, 1.0f);
             float x = s.ponta->owner->transform.GetWorldPosition().x;
             // The right key is held throughout, so what changes is how far it moves him: not at
             // all for 32 frames, 2/64 = 0.03125 a frame up to 128, then 4/64 = 0.0625. Frame 129,
             // where the untouchable time runs out, is left unchecked.
             for (int frame = 1; frame <= 140; ++frame)
             {
                 s.ponta->MoveRight();
                 t.Frame();
                 const float now = s.ponta->owner->transform.GetWorldPosition().x;
                 const float moved = now - x;
                 x = now;
                 if (frame <= 32) // dizzy for 0.5 s
                 {
                     EXPECT_FLOAT_EQ(moved, 0.0f) << frame;
                     EXPECT_FLOAT_EQ(s.ponta->sprite->sprite.colour[3], 1.0f) << frame;
                 }
                 else if (frame <= 128)
                 {
                     EXPECT_NEAR(moved, 2.0f * dt, 1e-5f) << frame; // half the run speed
                     EXPECT_FLOAT_EQ(s.ponta->sprite->sprite.colour[3], 0.5f) << frame;
                 }
                 else if (frame >= 130)
                 {
                     EXPECT_NEAR(moved, 4.0f * dt, 1e-5f) << frame;
                     EXPECT_FLOAT_EQ(s.ponta->sprite->sprite.colour[3], 1.5f) << frame;
                 }
             }
             EXPECT_FALSE(s.ponta->isInvulnerable);
         }},
        {"an untouchable player cannot pick up or whack",
         [](FoodFightTest& t, const Restaurant& s) {
             s.chef->Attack();
             s.chef->OnCollisionStay(ColliderOf(s.ponta));
             // 40 frames are 0.625 s: the 0.5 s of stun are over, but most of the 2 s of
             // untouchable time remain. Being idle is therefore not enough to act.
             t.Frames(40);
             ASSERT_EQ(s.ponta->state, FoodFight_PlayerLogic::Idle);
             s.ponta->OnActionDown();
             s.ponta->Attack();
             EXPECT_EQ(s.ponta->state, FoodFight_PlayerLogic::Idle);
         }},
        {"a second whack waits for the cooldown",
         [](FoodFightTest& t, const Restaurant& s) {
             s.chef->Attack();
             t.Frames(16); // the whack's 0.25 s
             t.Frame();
             ASSERT_EQ(s.chef->state, FoodFight_PlayerLogic::Idle);
             s.chef->Attack();
             EXPECT_EQ(s.chef->state, FoodFight_PlayerLogic::Idle) << "0.27 s after the first";
             // 17 frames have gone by, and 47 more make 64, exactly 1 s. The cooldown counts from
             // the start of the first whack and not from its end.
             t.Frames(64 - 17);
             s.chef->Attack();
             EXPECT_EQ(s.chef->state, FoodFight_PlayerLogic::Whack) << "1 s after the first";
         }},
        {"walls stop the walk on their side only",
         [](FoodFightTest& t, const Restaurant& s) {
             // The wall's name tells the player which side is closed.
             GameObject* wall = t.Object("LeftBoundary", {-1.0f, 0.0f});
             Collider2D* collider = wall->AddComponent<Collider2D>();
             s.chef->OnCollisionEnter(collider);
             const float x = s.chef->owner->transform.GetWorldPosition().x;
             s.chef->MoveLeft();
             EXPECT_FLOAT_EQ(s.chef->owner->transform.GetWorldPosition().x, x);
             s.chef->MoveRight();
             EXPECT_GT(s.chef->owner->transform.GetWorldPosition().x, x);
             EXPECT_TRUE(s.chef->sprite->sprite.facingRight);
             s.chef->OnCollisionExit(collider);
             // The step to the right put the Chef one step beyond x. The first step left only
             // brings him back to x, and it takes the second to get below it.
             s.chef->MoveLeft();
             s.chef->MoveLeft();
             EXPECT_LT(s.chef->owner->transform.GetWorldPosition().x, x);
             EXPECT_FALSE(s.chef->sprite->sprite.facingRight);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        NewScene();
        // Seeding again for each case gives all of them the same guest draws, so a case can be
        // added, removed or run in another order without changing the others.
        SeedRand(1);
        const Restaurant scene = Build();
        c.run(*this, scene);
    }
}

TEST_F(FoodFightTest, RunningStartsTheFootstepsAfterAMoment)
{
    const Restaurant scene = Build();
    Footsteps* steps = scene.chef->footsteps;
    ASSERT_NE(steps, nullptr);
    // A move counts for one frame, so a held key is one call before each frame.
    scene.chef->MoveRight();
    Frame();
    EXPECT_EQ(scene.chef->sprite->GetCurrentAnimationName(), "Run");
    EXPECT_FALSE(steps->wantsPlaying);
    // With the frame before, five frames of running, about 0.08 s. After one frame the steps were
    // still silent, so a short tap on a key makes no sound.
    for (int frame = 0; frame < 4; ++frame)
    {
        scene.chef->MoveRight();
        Frame();
    }
    EXPECT_TRUE(steps->wantsPlaying);
    EXPECT_EQ(steps->emitter->AudioClip, "SFX_Footsteps_Run.wav");
    // Three frames without a move are enough for the player to stand again and the footsteps to
    // stop.
    Frames(3);
    EXPECT_EQ(scene.chef->sprite->GetCurrentAnimationName(), "Idle");
    EXPECT_FALSE(steps->wantsPlaying);
}

// ---- Stored forms ----

TEST_F(FoodFightTest, StoredFormsKeepTheirKeysAndTheUntouchableTimeIsNotStored)
{
    // The set-up has filled the static tunables, and a script writes whatever they hold. They are
    // cleared before forms that contain them, so that the defaults expected here are 0.
    ClearTunables();
    stored_keys::ExpectStoredForm("FoodFight_GameLogic", {{"GameTime", 0.0f}});
    stored_keys::ExpectStoredForm("FoodFight_Food", {{"Type", 0.0f}});
    ClearTunables();
    stored_keys::ExpectStoredForm("FoodFight_FoodSpawn", {{"foodAlertSpnScl", 0.0f},
                                                          {"foodAlertMaxScl", 0.0f},
                                                          {"foodAlertMinScl", 0.0f},
                                                          {"foodAlertGrwScl", 0.0f}});
    ClearTunables();
    {
        // Two objects outside any scene: one script is written out, and the other starts fresh and
        // reads the text back.
        GameObject host("host"), copy("copy");
        auto* made = static_cast<FoodFight_PlayerLogic*>(BehaviourFactory::Find("FoodFight_PlayerLogic")(&host));
        using Texts = std::vector<std::pair<std::string, std::string>>;
        // Each tunable has a number of its own, so two keys that got swapped would show. The order
        // matters as well, since the written texts are compared as a list.
        const Texts keys = {{"IsPonta", "true"},        {"StunDuration", "1"}, {"AttackDuration", "2"},
                            {"PickUpDuration", "3"},    {"WalkDuration", "4"}, {"RunDuration", "5"},
                            {"AttackCooldown", "6"},    {"InvulnerabilityDuration", "7"}};
        Texts defaults = keys;
        for (auto& [key, text] : defaults)
            text = key == "IsPonta" ? "false" : "0";
        EXPECT_EQ(stored_keys::WrittenTexts(made), defaults);
        made->IsPonta = true;
        float value = 1.0f;
        // Must be in the same order as the keys above: the count gives StunDuration 1 and so on up
        // to InvulnerabilityDuration 7.
        for (float* tunable : {&FoodFight_PlayerLogic::StunDuration, &FoodFight_PlayerLogic::AttackDuration,
                               &FoodFight_PlayerLogic::PickUpDuration, &FoodFight_PlayerLogic::WalkDuration,
                               &FoodFight_PlayerLogic::RunDuration, &FoodFight_PlayerLogic::AttackCooldown,
                               &FoodFight_PlayerLogic::InvulnerabilityDuration})
            *tunable = value++;
        EXPECT_EQ(stored_keys::WrittenTexts(made), keys);
        // Read back into a fresh player, with the tunables cleared first.
        ClearTunables();
        // Makes the text of a stored script, one element after the other, beginning with
        // <IsPonta>true</IsPonta><StunDuration>1</StunDuration>.
        std::string body;
        for (const auto& [key, text] : keys)
            body += "<" + key + ">" + text + "</" + key + ">";
        // The two scripts share their static tunables, and only IsPonta is their own. Had the
        // tunables not been cleared, the values set through the first script would pass as read by
        // the second.
        auto* read = static_cast<FoodFight_PlayerLogic*>(BehaviourFactory::Find("FoodFight_PlayerLogic")(&copy));
        read->Deserialize(Element(body));
        EXPECT_EQ(stored_keys::WrittenTexts(read), keys);
        // A file without a key leaves it as it was.
        read->Deserialize(Element("<RunDuration>9</RunDuration>"));
        // Only RunDuration changes, from 5 to 9. The values read before stay, and the missing
        // IsPonta does not fall back to false.
        EXPECT_TRUE(read->IsPonta);
        EXPECT_FLOAT_EQ(FoodFight_PlayerLogic::StunDuration, 1.0f);
        EXPECT_FLOAT_EQ(FoodFight_PlayerLogic::RunDuration, 9.0f);
    }
    GameObject guest("guest");
    // A guest writes no fields at all.
    EXPECT_EQ(stored_keys::Written(BehaviourFactory::Find("FoodFight_NPCLogic")(&guest)), stored_keys::Values{});

    // A played level saved again holds the file's untouchable time.
    SetPlayerTunables();
    const Restaurant scene = Build();
    // The last key is the untouchable time. It is written as the stored 1 s while the game plays
    // with 2 s, because the stun per player is added apart from the stored value. Were the sum
    // written, saving and loading the level would make the time longer each time.
    EXPECT_EQ(stored_keys::WrittenTexts(scene.chef).back(),
              (std::pair<std::string, std::string>{"InvulnerabilityDuration", "1"}));
    EXPECT_FLOAT_EQ(FoodFight_PlayerLogic::UntouchableTime(), 2.0f);
}
