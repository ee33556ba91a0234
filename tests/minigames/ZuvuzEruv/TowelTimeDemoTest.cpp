// The towel game's demo inside its comic, on a small scene built in code at
// 1/64 s: which page allows which move, each counter releasing the comic's
// panel once at three, the tackle releasing at once, and the demo's tunables
// kept apart from the game's.
#include "gameplay/BehaviourTestSupport.h"
#include "gameplay/StoredKeys.h"

#include "engine/Messaging.h"
#include "gameplay/Footsteps.h"
#include "gameplay/InputHandler.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "minigames/ZuvuzEruv/Instructions_TowelTime_GameLogic.h"
#include "minigames/ZuvuzEruv/Instructions_TowelTime_PlayerLogic.h"
#include "minigames/ZuvuzEruv/TowelTime_JanitorRoomLogic.h"
#include "minigames/ZuvuzEruv/TowelTime_Towel.h"
#include "physics/Collider2D.h"
#include "physics/RigidBody2D.h"

#include <initializer_list>
#include <string>
#include <vector>

using namespace behaviourtest;

namespace
{
using Demo = Instructions_TowelTime_PlayerLogic;

// Each test gets a freshly built scene and calls the players' moves, contacts and page changes
// directly instead of pushing keys. The tunables, the room's capacity and the towel scales are
// static, so they outlive a test: SetUp gives them known values and TearDown puts them back to
// zero.
class TowelTimeDemoTest : public BehaviourTest
{
protected:
    void SetUp() override
    {
        BehaviourTest::SetUp();
        messaging = std::make_unique<Messaging>();
        // The demo gets working values while the game's own set is cleared, so a demo player that
        // read the wrong set would not move as expected.
        Demo::demoTunables = {4.0f, 0.0f, 1.0f, 2.0f, 4.0f, 10.0f, 0.5f};
        TowelTime_PlayerLogic::tunables = {};
        TowelTime_JanitorRoomLogic::TowelCapacity = 5;
        TowelTime_Towel::smallScaleX = TowelTime_Towel::smallScaleY = 0.5f;
        TowelTime_Towel::bigScaleX = TowelTime_Towel::bigScaleY = 1.0f;
        // Tests call MoveRight outside a frame and compare the distance with speed times dt, so
        // the frame time has to be fixed beforehand.
        Time::scaledFrameTime = dt;
        // Build comes last because it already runs a frame and a room contact, which have to see
        // the values above.
        Build();
    }

    void TearDown() override
    {
        // The base class tears down first, so the messaging object still exists while that
        // happens.
        BehaviourTest::TearDown();
        messaging.reset();
        Demo::demoTunables = {};
        TowelTime_JanitorRoomLogic::TowelCapacity = 0;
        TowelTime_Towel::smallScaleX = TowelTime_Towel::smallScaleY = 0.0f;
        TowelTime_Towel::bigScaleX = TowelTime_Towel::bigScaleY = 0.0f;
    }

    // Role and capacity are set per player, unlike the room's static capacity, and before Build
    // runs its first frame. The caller has to run that frame before using the player.
    Demo* Player(const std::string& name, float x, bool isPonta, int capacity)
    {
        GameObject* player = Object(name, {x, 0.0f});
        player->AddBehaviour<InputHandler>();
        AddAnimations(player->AddComponent<SpriteRenderer>(),
                      {"Idle", "Run", "KnockBack", "Idle2", "Run2", "Tired", "TiredIdle", "Dash"});
        player->AddComponent<Collider2D>();
        player->AddComponent<RigidBody2D>()->Type = RigidBody2D::KINEMATIC;
        player->AddComponent<ParticleEmitter>();
        Demo* logic = player->AddBehaviour<Demo>();
        logic->IsPonta = isPonta;
        logic->TowelCapacity = capacity;
        Object("Inventory", {0.0f, 1.0f}, player)->AddComponent<TextRenderer>();
        Object("Particle", {}, player)->AddComponent<ParticleEmitter>();
        Object("Footsteps", {}, player)->AddBehaviour<Footsteps>();
        return logic;
    }

    TowelTime_Towel* Towel(const std::string& name, Vector2 at, GameObject* parent = nullptr)
    {
        GameObject* towel = Object(name, at, parent);
        towel->AddComponent<SpriteRenderer>();
        towel->AddComponent<RigidBody2D>();
        towel->AddComponent<Collider2D>();
        return towel->AddBehaviour<TowelTime_Towel>();
    }

    // The comic's object with the controller, a room with four towels, the
    // towel holder and both players.
    void Build()
    {
        controller = Object("Comic")->AddBehaviour<Instructions_TowelTime_GameLogic>();
        GameObject* roomObject = Object("Janitor Room", {-5.0f, 0.0f});
        roomObject->AddComponent<Collider2D>()->IsTrigger = true;
        room = roomObject->AddBehaviour<TowelTime_JanitorRoomLogic>();
        Object("PlacePosition", {0.0f, -0.5f}, roomObject);
        // The four towels are stacked 0.2 apart, at heights -0.5, -0.3, -0.1 and 0.1.
        for (int i = 0; i < 4; ++i)
            Towel("Towel", {0.0f, -0.5f + 0.2f * static_cast<float>(i)}, roomObject);
        Object("TowelHolder", {30.0f, 30.0f});
        Object("DeathParticle")->AddComponent<ParticleEmitter>();
        ponta = Player("Ponta", -5.0f, true, 3);
        janitor = Player("Janitor", 4.0f, false, 5);
        // The whole scene has to exist before this frame, since afterwards the controller is
        // expected to know both players and all four towels.
        Frame();
        controller->OnPageChange(-1);
        // Ponta's contact with the room is reported by hand, so taking towels can work from the
        // start of a test. The Janitor gets no such contact here, so a test that stores towels has
        // to report it first.
        ponta->OnCollisionEnter(room->owner->GetComponent<Collider2D>());
    }

    void Page(int page) { controller->OnPageChange(page); }

    // These point into the scene and are filled by Build; the fixture itself owns just the
    // messaging object.
    Instructions_TowelTime_GameLogic* controller = nullptr;
    TowelTime_JanitorRoomLogic* room = nullptr;
    Demo* ponta = nullptr;
    Demo* janitor = nullptr;
    std::unique_ptr<Messaging> messaging;
};
} // namespace

TEST_F(TowelTimeDemoTest, TheControllerFindsBothPlayersAndEveryTowel)
{
    EXPECT_EQ(controller->pontaPlayer, ponta);
    EXPECT_EQ(controller->janitorPlayer, janitor);
    EXPECT_EQ(controller->towels.size(), 4u);
    EXPECT_EQ(ponta->controller, controller);
    EXPECT_EQ(ponta->page, -1);
    EXPECT_EQ(ponta->gameLogic, nullptr) << "no game: no towel count, no rating";
    EXPECT_EQ(ponta->towelSpawn, manager->FindObject("TowelHolder"));
    EXPECT_EQ(janitor->towelSpawn, manager->FindObject("TowelHolder"));
    // Bound in Awake: walking, taking and throwing, no stairs.
    InputHandler* input = ponta->inputHandler;
    // The checks below dereference the handler, so the test has to stop here if it is null.
    ASSERT_NE(input, nullptr);
    EXPECT_FALSE(input->actionCallbacks[InputAction::ActionDown].empty());
    EXPECT_TRUE(input->actionCallbacks[InputAction::Up].empty());
}

TEST_F(TowelTimeDemoTest, BeforeTheFirstGameplayPanelNoMoveWorks)
{
    // Ponta already touches a room with four towels, so it is page -1 that refuses the take, not a
    // missing room or an empty one.
    ponta->TakeTowelFromRoom();
    janitor->StartDash();
    EXPECT_TRUE(ponta->carriedTowels.empty());
    EXPECT_FALSE(janitor->isDashing);
    // Walking works on every page.
    ponta->MoveRight();
    Frame();
    EXPECT_GT(ponta->owner->transform.GetWorldPosition().x, -5.0f);
}

// The counters run on across page changes, so the expected totals build up through the test and
// the order of its steps matters. Releases go 1, 2, 3, 4 for taking, throwing, collecting and
// storing.
TEST_F(TowelTimeDemoTest, EachCounterReleasesOnceAtThree)
{
    // Page 0: three taken release; a fourth (after a throw made room) does not.
    Page(0);
    // A throw on the taking page must leave no trace: if it counted, the total after page 1 would
    // be 4 instead of 3.
    ponta->ThrowTowel();
    for (int i = 0; i < 3; ++i)
        ponta->TakeTowelFromRoom();
    EXPECT_EQ(controller->towelsTaken, 3);
    EXPECT_EQ(controller->releases, 1);
    EXPECT_EQ(ponta->carriedTowels.size(), 3u);
    EXPECT_EQ(room->storedTowels.size(), 1u);

    // Page 1: throwing, no taking.
    Page(1);
    // Throwing one first leaves Ponta with two of three towels and one still in the room, so the
    // refused take below can only be due to the page.
    ponta->ThrowTowel();
    ponta->TakeTowelFromRoom();
    EXPECT_EQ(controller->towelsTaken, 3);
    ponta->ThrowTowel();
    ponta->ThrowTowel();
    EXPECT_EQ(controller->towelsThrown, 3);
    EXPECT_EQ(controller->releases, 2);
    Page(0);
    // This takes the room's last towel, which leaves it empty for the storing step.
    ponta->TakeTowelFromRoom();
    EXPECT_EQ(controller->towelsTaken, 4);
    EXPECT_EQ(controller->releases, 2) << "the fourth take releases nothing";

    // Collecting counts on any page; Ponta walks through towels.
    std::vector<TowelTime_Towel*> lying;
    for (int i = 0; i < 4; ++i)
    {
        lying.push_back(Towel("Lying" + std::to_string(i), {4.0f, 0.0f}));
        Frame();
    }
    ponta->OnCollisionEnter(lying[0]->owner->GetComponent<Collider2D>());
    EXPECT_EQ(controller->towelsCollected, 0);
    Page(2);
    // The third contact releases the panel and the fourth only raises the count. The Janitor's
    // capacity of 5 leaves space for all four.
    for (TowelTime_Towel* towel : lying)
        janitor->OnCollisionEnter(towel->owner->GetComponent<Collider2D>());
    EXPECT_EQ(controller->towelsCollected, 4);
    EXPECT_EQ(controller->releases, 3);
    EXPECT_EQ(janitor->carriedTowels.size(), 4u);
    EXPECT_TRUE(janitor->touchedTowels.empty());

    // Page 3: no dash; storing three releases and clears every towel away.
    Page(3);
    janitor->StartDash();
    EXPECT_FALSE(janitor->isDashing);
    janitor->OnCollisionEnter(room->owner->GetComponent<Collider2D>());
    // All four towels are stored in one call, so the count passes three within it and ends at 4,
    // yet the panel is released just once.
    janitor->PlaceTowelsInRoom();
    EXPECT_EQ(controller->towelsStored, 4);
    EXPECT_EQ(controller->releases, 4);
    for (TowelTime_Towel* towel : controller->towels)
        EXPECT_FALSE(towel->owner->active);
}

TEST_F(TowelTimeDemoTest, OnTheDashPageATackleThrowsPontasTowelsAndReleasesAtOnce)
{
    Page(0);
    ponta->TakeTowelFromRoom();
    ponta->TakeTowelFromRoom();
    // Two takes stay below three, so nothing has been released yet; the tackle is measured against
    // this value.
    const int released = controller->releases;
    Page(5);
    janitor->StartDash();
    ASSERT_TRUE(janitor->isDashing);
    Frame();
    // The players stand nine units apart, so the tackle's contact is reported by hand rather than
    // reached by dashing.
    janitor->OnCollisionEnter(ponta->owner->GetComponent<Collider2D>());
    EXPECT_FALSE(janitor->isDashing);
    EXPECT_TRUE(ponta->carriedTowels.empty());
    EXPECT_EQ(ponta->state, TowelTime_PlayerLogic::KnockedBack);
    EXPECT_EQ(controller->releases, released + 1);
    EXPECT_EQ(controller->towelsThrown, 0) << "knocked-out towels count toward nothing";
}

// Both objects have the same place and the same trigger collider and differ in name alone, so the
// test shows that the name decides what stops Ponta.
TEST_F(TowelTimeDemoTest, TheWallsAreLeftAndRightAndFreeTheWayOnLeaving)
{
    GameObject* left = Object("Left", {-9.0f, 0.0f});
    left->AddComponent<Collider2D>()->IsTrigger = true;
    GameObject* game = Object("LeftBoundary", {-9.0f, 0.0f});
    game->AddComponent<Collider2D>()->IsTrigger = true;
    Frame();
    ponta->OnCollisionEnter(game->GetComponent<Collider2D>());
    EXPECT_TRUE(ponta->canMoveLeft) << "the game's boundary is not the demo's wall";
    ponta->OnCollisionEnter(left->GetComponent<Collider2D>());
    EXPECT_FALSE(ponta->canMoveLeft);
    ponta->OnCollisionExit(left->GetComponent<Collider2D>());
    EXPECT_TRUE(ponta->canMoveLeft);
}

TEST_F(TowelTimeDemoTest, TheDemoKeepsItsTunablesApartFromTheGame)
{
    GameObject host("host");
    ScriptableBehaviour* made = BehaviourFactory::Find("Instructions_TowelTime_PlayerLogic")(&host);
    ASSERT_NE(made, nullptr);
    std::vector<std::string> keys;
    // The keys are kept in the order written, so the comparison below checks their order as well
    // as which ones exist; pontaJumpForce is not among them.
    for (const auto& [key, text] : stored_keys::WrittenTexts(made))
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"IsPonta", "PontaSpeed", "pontaInvulnerableTime", "JanitorMinSpeed",
                                              "JanitorMaxSpeed", "JanitorMaxChargeSpeed", "JanitorTimeToReachMax",
                                              "TowelCapacity"}));
    // The speed is read into the static set, so loading one instance changes it for all demo
    // players. The jump force is given as 3 but has to stay 0, because the demo does not read that
    // key.
    made->Deserialize(Element("<PontaSpeed>7</PontaSpeed><pontaJumpForce>3</pontaJumpForce>"));
    EXPECT_FLOAT_EQ(Demo::demoTunables.PontaSpeed, 7.0f);
    EXPECT_FLOAT_EQ(Demo::demoTunables.pontaJumpForce, 0.0f);
    EXPECT_FLOAT_EQ(TowelTime_PlayerLogic::tunables.PontaSpeed, 0.0f);
    // The demo's Ponta walks at the demo's speed.
    ponta->MoveRight();
    // Ponta was built while the speed was 4, so the new value must be looked up at the time of the
    // move: 7 / 64 is about 0.109, which takes it from -5 to about -4.891.
    EXPECT_NEAR(ponta->owner->transform.GetWorldPosition().x, -5.0f + 7.0f * dt, eps);
}
