// The room-rental game's rules on their own, and its controller, doors,
// luggage, countdown and players on small scenes built in code and driven by
// the object manager at 1/64 s. Contacts are handed to the behaviours
// directly, as the physics would; the whole game with its input plays in
// the scripted-play tests.
#include "gameplay/BehaviourTestSupport.h"
#include "gameplay/StoredKeys.h"

#include "audio/AudioEmitter.h"
#include "gameplay/ActionPlayable.h"
#include "gameplay/Footsteps.h"
#include "gameplay/Icon.h"
#include "gameplay/InputHandler.h"
#include "gameplay/Playthrough.h"
#include "gameplay/WaypointEntity.h"
#include "gameplay/WaypointNode.h"
#include "gameplay/WaypointSystem.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "minigames/DuveZiradi/RentalDoor.h"
#include "minigames/DuveZiradi/RentalGuest.h"
#include "minigames/DuveZiradi/RentalLuggage.h"
#include "minigames/DuveZiradi/RentalPlayable.h"
#include "minigames/DuveZiradi/RentalTutorial.h"
#include "minigames/DuveZiradi/RentalUI.h"
#include "minigames/DuveZiradi/RoomRental.h"
#include "physics/Collider2D.h"
#include "physics/PhysicsSystem.h"
#include "physics/RigidBody2D.h"
#include "screens/VictoryDisplay.h"

#include <imgui.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

using namespace behaviourtest;

namespace
{
// Exact in binary at 1/64 s.
void SetPlayerTunables()
{
    // These are static members shared by every player, so a value one test changes would stay for
    // the next. SetUp writes them again before each fixture test, which lets the look test set
    // BrakeModifier to 1 without restoring it. The frame counts below follow from them:
    // JumpAnticipation 0.25 s is 16 frames, StunTime 2 s is 128.
    RentalPlayable::MaxHoriSpd = 4.0f;
    RentalPlayable::BaseHoriSpd = 20.0f;
    RentalPlayable::TurnModifier = 1.5f;
    RentalPlayable::BrakeModifier = 0.5f;
    RentalPlayable::LowerThreshold = 0.5f;
    RentalPlayable::JumpXForce = 6.0f;
    RentalPlayable::JumpYForce = 3.0f;
    RentalPlayable::JumpAnticipation = 0.25f;
    RoomRental::StunTime = 2.0f;
}

// The guests' floors and columns; rows lie 3.2 apart.
constexpr float ColumnX[5] = {-6.4f, -3.2f, 0.0f, 3.2f, 6.4f};
// Row 0 is the lobby, where guests enter and choose a stair column; the doors are on rows 1 and 2.
constexpr float RowY[3] = {-3.5f, -0.3f, 2.9f};

// Lets the cases write draws as signed numbers although the rules take unsigned 32-bit ones. The
// cast wraps modulo 2^32, so -3 becomes 4294967293, which PatternOfDraw then has to read as -3
// again. The 64-bit parameter also lets a case give a value above INT_MAX without a narrowing
// error.
std::vector<std::uint32_t> Draws(std::initializer_list<std::int64_t> values)
{
    std::vector<std::uint32_t> draws;
    for (std::int64_t value : values)
        draws.push_back(static_cast<std::uint32_t>(value));
    return draws;
}

// Builds the scenes for the game tests and puts shared static state back around each one. Most
// tests call BuildHotel, clear the game's roundSequence so that the scripted round no longer
// interferes, and then call the behaviours' methods themselves. Tests that leave the sequence in
// place either follow its timing or run no further frames.
class RoomRentalTest : public BehaviourTest
{
protected:
    void SetUp() override
    {
        BehaviourTest::SetUp();
        SetPlayerTunables();
        // Tests expect GameResultCount to be exactly 1 after a game ends, so results recorded
        // earlier in the same process must be gone before the scene starts.
        ResetPlaythrough();
        VictoryDisplay::lastShownCharacter = -1;
        Time::timeScale = 1.0f;
    }

    void TearDown() override
    {
        BehaviourTest::TearDown();
        // Runs after the base teardown, so that whatever this test recorded does not carry over
        // into other suites of the same test program.
        ResetPlaythrough();
    }

    // ---- Scene parts ----

    RentalDoor* Door(GameObject* object)
    {
        // The sprite, the trigger collider and the child named Icon are added before the door
        // itself. The tests reach the sprite and the child through door.sprite and door.icon, so a
        // door built without either could not be checked.
        AddAnimations(object->AddComponent<SpriteRenderer>(), {});
        object->AddComponent<Collider2D>()->IsTrigger = true;
        GameObject* icon = Object("Icon", object->transform.GetWorldPosition(), object);
        icon->AddComponent<SpriteRenderer>();
        icon->AddBehaviour<Icon>();
        return object->AddBehaviour<RentalDoor>();
    }

    // Builds one piece of luggage with body, collider, particles and sound. The type is not set
    // here: the game's start or the tutorial's waking gives it, and the tests check both. Without
    // a parent it becomes a root object.
    RentalLuggage* Luggage(const std::string& name, Vector2 at, GameObject* parent = nullptr)
    {
        GameObject* object = Object(name, at, parent);
        object->AddComponent<SpriteRenderer>();
        RigidBody2D* body = object->AddComponent<RigidBody2D>();
        body->RecomputeWeight();
        object->AddComponent<Collider2D>();
        object->AddComponent<ParticleEmitter>();
        object->AddComponent<AudioEmitter>();
        return object->AddBehaviour<RentalLuggage>();
    }

    RentalPlayable* Player(const std::string& name, Vector2 at, bool ponta, GameObject* parent = nullptr)
    {
        GameObject* player = Object(name, at, parent);
        player->AddBehaviour<InputHandler>();
        AddAnimations(player->AddComponent<SpriteRenderer>(), {"Idle", "Walk", "Run", "Squat", "Jump", "Dizzy"});
        player->AddComponent<Collider2D>();
        RigidBody2D* body = player->AddComponent<RigidBody2D>();
        // The floors of the built scenes have no colliders, so a player under gravity would fall
        // while frames run. It would also spoil exact velocities, such as the (-6, 3) expected on
        // the frame of the leap.
        body->AffectedByGravity = false;
        player->AddComponent<AudioEmitter>();
        player->AddComponent<ParticleEmitter>();
        Object("Footsteps", at, player)->AddBehaviour<Footsteps>();
        GameObject* icon = Object("Icon", at, player);
        icon->AddComponent<SpriteRenderer>();
        icon->AddBehaviour<Icon>();
        RentalPlayable* playable = player->AddBehaviour<RentalPlayable>();
        // Set before the first frame, because the game sorts its players by this flag when it
        // starts: players[0] is Ponta and players[1] the staff.
        playable->IsPonta = ponta;
        return playable;
    }

    // Plain pointers into the scene, which do not keep anything alive. A test that replaces the
    // manager must call BuildHotel again and drop the old Hotel. The two player pointers stay null
    // when the hotel is built without players.
    struct Hotel
    {
        RoomRental* game = nullptr;
        WaypointSystem* system = nullptr;
        RentalUI* ui = nullptr;
        RentalPlayable* ponta = nullptr;
        RentalPlayable* staff = nullptr;
    };

    // The level's shape: the grid with its six doors and three guests, the
    // countdown, the luggage, the floors and both players. Woken and started
    // by one frame.
    Hotel BuildHotel(int rounds, bool withPlayers = true)
    {
        Hotel hotel;
        GameObject* root = Object("RoomRental");
        root->AddComponent<AudioEmitter>();
        hotel.game = root->AddBehaviour<RoomRental>();
        // Has to be set before the frame at the end, because starting already uses it: 3 becomes 2
        // for the first round, and 0 ends the game at once.
        hotel.game->NumOfRounds = rounds;
        GameObject* grid = Object("WaypointSystem", {}, root);
        hotel.system = grid->AddBehaviour<WaypointSystem>();
        // The order of creation gives the nodes their numbers, row * 5 + column, and both
        // NodeOfDoor and PathNodes count on it. Columns 1 to 3 of the upper two rows also become
        // doors, which makes them nodes 6, 7, 8, 11, 12 and 13; row 2, column 1 is 2 * 5 + 1 = 11.
        // Swapping the loops would put doors and routes at the wrong nodes.
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 5; ++column)
            {
                GameObject* node = Object("Node", {ColumnX[column], RowY[row]}, grid);
                WaypointNode* waypoint = node->AddBehaviour<WaypointNode>();
                waypoint->CoordinatesX = static_cast<float>(column);
                waypoint->CoordinatesY = static_cast<float>(row);
                if (row > 0 && column >= 1 && column <= 3)
                    Door(node);
            }
        // The guests' types follow this order: Man 0, Girl 1, Uncle 2. They begin at x -15, left
        // of the leftmost column at -6.4, and so stand clear of every node until a round places
        // them.
        for (const char* name : {"GuestMan", "GuestGirl", "GuestUncle"})
        {
            GameObject* guest = Object(name, {-15.0f, 0.0f}, grid);
            AddAnimations(guest->AddComponent<SpriteRenderer>(), {"Idle", "Walk"});
            guest->AddBehaviour<WaypointEntity>();
            guest->AddBehaviour<RentalGuest>();
        }
        GameObject* ui = Object("RentalUI", {}, root);
        hotel.ui = ui->AddBehaviour<RentalUI>();
        Object("BigText", {}, ui)->AddComponent<TextRenderer>();
        Object("CountdownSprite", {}, ui)->AddComponent<SpriteRenderer>();
        // Parented to the game's object on purpose: starting the game must take the luggage out
        // from under it and deactivate it, which the start test checks.
        for (const char* name : {"LuggageMan", "LuggageGirl", "LuggageUncle"})
            Luggage(name, {-15.0f, 0.0f}, root);
        // The floors lie one unit below their row of nodes. They get no tag here, since the game
        // tags them when it starts, and no collider, so the landing test adds one to the floor it
        // uses.
        for (int floor = 0; floor < 3; ++floor)
            Object("Floor" + std::to_string(floor), {0.0f, RowY[floor] - 1.0f}, root);
        if (withPlayers)
        {
            hotel.ponta = Player("Ponta", {-5.0f, RowY[0]}, true);
            hotel.staff = Player("Staff", {5.0f, RowY[0]}, false);
        }
        Frame();
        return hotel;
    }

    Vector2 Position(const RentalGuest* guest) const { return guest->owner->transform.GetWorldPosition(); }
};

// ---- The rules on their own ----

TEST(RoomRentalRules, APatternIsTheDrawsMagnitudeModuloFour)
{
    struct Case
    {
        std::int64_t draw;
        int pattern;
    };
    // The draw's bits are read as a signed number before the magnitude is taken: -6 gives 6, and 6
    // % 4 = 2. 0xFFFFFFFF has the same bits as -1 and so gives 1, not the 3 that an unsigned
    // modulo would. INT_MIN is the edge, as its magnitude 2147483648 does not fit an int; the
    // expected result is 0.
    for (const Case& c : {Case{0, 0}, Case{5, 1}, Case{-1, 1}, Case{-6, 2}, Case{INT_MAX, 3}, Case{-INT_MAX, 3},
                          Case{INT_MIN, 0}, Case{0xFFFFFFFFll, 1}})
        EXPECT_EQ(RoomRental::PatternOfDraw(static_cast<std::uint32_t>(c.draw)), c.pattern) << c.draw;
}

TEST(RoomRentalRules, APatternIsRedrawnUntilItDiffersAndFallsBackToZero)
{
    struct Case
    {
        const char* what;
        int current;
        std::vector<std::uint32_t> draws;
        int pattern;
        std::size_t used;
    };
    // Eleven is the limit: one draw and up to ten redraws. After eleven draws equal to the current
    // pattern the picker gives up and returns 0, even if 0 is the current pattern, so a repeat is
    // possible in that one case. A differing eleventh draw still counts, which tenThenOne checks.
    const std::vector<std::uint32_t> elevenTwos(11, 2u);
    std::vector<std::uint32_t> tenThenOne(10, 3u);
    tenThenOne.push_back(1u);
    const Case cases[] = {
        {"a first draw that differs", 0, Draws({2}), 2, 1},
        {"a redraw", 1, Draws({5, -3, 2}), 3, 2},
        {"eleven equal draws of a pattern other than 0", 2, elevenTwos, 0, 11},
        {"eleven zeros while at 0", 0, std::vector<std::uint32_t>(11, 0u), 0, 11},
        {"the eleventh draw differs", 3, tenThenOne, 1, 11},
    };
    for (const Case& c : cases)
    {
        std::size_t used = 0;
        // The lambda counts the draws as it hands them out. Using at() makes a picker that asks
        // for one draw too many throw, which fails the test instead of reading past the end of the
        // list. In the redraw case 5 gives 1, equal to the current pattern, then -3 gives 3, so
        // two draws are used and the last is left.
        const int pattern = RoomRental::PickPattern(c.current, [&] { return c.draws.at(used++); });
        EXPECT_EQ(pattern, c.pattern) << c.what;
        EXPECT_EQ(used, c.used) << c.what;
    }
}

TEST(RoomRentalRules, EachPatternBringsItsGuestsInDoorOrder)
{
    // The order is that in which guests first appear along the doors. Pattern 3's doors name
    // guests 2, 0, 1, 0, 1, 2, so its list is 2, 0, 1. Patterns 0 and 1 bring only two guests.
    EXPECT_EQ(RoomRental::GuestsOf(0), (std::vector<int>{0, 1}));
    EXPECT_EQ(RoomRental::GuestsOf(1), (std::vector<int>{2, 1}));
    EXPECT_EQ(RoomRental::GuestsOf(2), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(RoomRental::GuestsOf(3), (std::vector<int>{2, 0, 1}));
    // Every guest of a round has one reserved and one occupied door.
    for (int p = 0; p < 4; ++p)
        for (int type : RoomRental::GuestsOf(p))
        {
            // State 0 is a reserved door, and any other state counts as occupied here. A plain
            // door that named a guest would therefore raise that guest's occupied count to 2 and
            // fail the check.
            int reserved = 0;
            int occupied = 0;
            for (int d = 0; d < RoomRental::DoorCount; ++d)
                if (RoomRental::GuestPerDoor[p][d] == type)
                    (RoomRental::StatePerDoor[p][d] == 0 ? reserved : occupied) += 1;
            EXPECT_EQ(reserved, 1) << p << " " << type;
            EXPECT_EQ(occupied, 1) << p << " " << type;
        }
    // Doors run left to right, the middle floor first. Door d sits on row 1 + d / 3 and column 1 +
    // d % 3, so door 5 is at row 2, column 3, node 2 * 5 + 3 = 13.
    EXPECT_EQ(RoomRental::NodeOfDoor(0), 6);
    EXPECT_EQ(RoomRental::NodeOfDoor(2), 8);
    EXPECT_EQ(RoomRental::NodeOfDoor(3), 11);
    EXPECT_EQ(RoomRental::NodeOfDoor(5), 13);
}

TEST(RoomRentalRules, RoutesGoThroughTheLobbyToAStairColumnAndAlongTheFloor)
{
    struct Case
    {
        const char* what;
        int start;
        std::uint32_t draw;
        int target;
        std::vector<int> nodes;
    };
    // Guest t waits at lobby node t + 1, and the route leaves that start node out. It runs along
    // the lobby to the stair column, up that column to the target's row, then along the floor.
    // From node 2 with an even draw to node 11 that is 3, 4, then 9, 14, then 13, 12, 11. The draw
    // matters for the Girl alone: odd goes to column 0, even to column 4, while the Man takes the
    // left stairs and the Uncle the right ones.
    const Case cases[] = {
        {"the Man to door 4", 1, 0, 12, {0, 5, 10, 11, 12}},
        {"the Man to door 2", 1, 7, 8, {0, 5, 6, 7, 8}},
        {"the Uncle to door 5", 3, 0, 13, {4, 9, 14, 13}},
        {"the Uncle to door 0", 3, 1, 6, {4, 9, 8, 7, 6}},
        {"the Girl, odd draw, to door 0", 2, 3, 6, {1, 0, 5, 6}},
        {"the Girl, even draw, to door 2", 2, 8, 8, {3, 4, 9, 8}},
        {"the Girl, even draw, to door 3", 2, 0, 11, {3, 4, 9, 14, 13, 12, 11}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoomRental::PathNodes(c.start, RoomRental::StairColumnFor(c.start, c.draw), c.target), c.nodes)
            << c.what;
}

TEST(RoomRentalRules, TheStoredFormHoldsTheRoundsAndTheSharedTunables)
{
    GameObject owner("Game");
    RoomRental game(&owner);
    game.NumOfRounds = 5;
    RoomRental::StunTime = 1.5f;
    WaypointSystem::GuestWalkSpd = 2.5f;
    RoomRental::GuestEnterSpd = 3.0f;
    RoomRental::GuestTeleportTime = 0.25f;
    RoomRental::GuestPauseTime = 0.75f;
    // NumOfRounds belongs to this game object, while the other five values are statics.
    // GuestWalkSpd is even a static of WaypointSystem, yet it is stored along with the game. The
    // whole numbers appear as floats because the helper compares stored values in that form.
    EXPECT_EQ(stored_keys::Written(&game),
              (stored_keys::Values{{"NumOfRounds", 5.0f}, {"StunTime", 1.5f}, {"GuestWalkSpd", 2.5f},
                                   {"GuestEnterSpd", 3.0f}, {"GuestTeleportTime", 0.25f},
                                   {"GuestPauseTime", 0.75f}}));
    stored_keys::Read(&game, {{"NumOfRounds", 3.0f}, {"GuestTeleportTime", 1.0f}});
    EXPECT_EQ(game.NumOfRounds, 3);
    EXPECT_EQ(RoomRental::GuestTeleportTime, 1.0f);
    // This test runs without the fixture, whose SetUp would rewrite only StunTime of these values.
    // The walking, entering and pausing times must be put back by hand, or the tests that count
    // frames through a round would run at the wrong speeds. GuestTeleportTime needs no line, since
    // the read above left it at 1.
    RoomRental::StunTime = 2.0f;
    WaypointSystem::GuestWalkSpd = 2.0f;
    RoomRental::GuestEnterSpd = 4.0f;
    RoomRental::GuestPauseTime = 1.0f;

    GameObject playerObject("Ponta");
    RentalPlayable player(&playerObject);
    player.IsPonta = true;
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* root = document.NewElement("Behavior");
    document.InsertEndChild(root);
    player.Serialize(document, root);
    std::vector<std::string> keys;
    for (const tinyxml2::XMLElement* e = root->FirstChildElement(); e != nullptr; e = e->NextSiblingElement())
        keys.emplace_back(e->Name());
    // Both the names and their order are compared. IsPonta is the player's own setting; the eight
    // keys after it are statics, so both players share one value for each.
    EXPECT_EQ(keys, (std::vector<std::string>{"IsPonta", "MaxHoriSpd", "BaseHoriSpd", "TurnModifier",
                                              "BrakeModifier", "LowerThreshold", "JumpXForce", "JumpYForce",
                                              "JumpAnticipation"}));
}

// ---- The game ----

TEST_F(RoomRentalTest, NoRoundsEndsTheGameRightAfterStartAsAStaffWin)
{
    Hotel hotel = BuildHotel(0);
    EXPECT_EQ(GameResultCount, 1);
    EXPECT_EQ(GameResults[0].MiniGameId, MiniGameId::DuveZiradi);
    // Result 0 means that Ponta won, 1 that the staff did. Without rounds the score is 0 : 0, and
    // a tie goes to the staff.
    EXPECT_EQ(GameResults[0].result, 1);
    EXPECT_EQ(hotel.game->phase, RoomRental::Over);
    EXPECT_FALSE(hotel.game->IsActive());
    // The phase is already Over, so this second call must leave the recorded results alone.
    hotel.game->EndGame();
    EXPECT_EQ(GameResultCount, 1) << "the game ends once";
}

TEST_F(RoomRentalTest, TheHigherScoreWinsAndATieGoesToTheStaff)
{
    struct Case
    {
        int ponta;
        int staff;
        int result;
    };
    for (const Case& c : {Case{0, 0, 1}, Case{2, 2, 1}, Case{3, 2, 0}, Case{1, 4, 1}})
    {
        // Each case needs a hotel that has not ended, because a finished game ignores EndGame. The
        // old manager is ended and destroyed before the next is made, so the two scenes do not
        // exist together. The recorded results live outside the manager and need their own reset,
        // or the count would reach 2 on the second case.
        manager->End();
        manager.reset();
        manager = std::make_unique<ObjectManager>();
        ResetPlaythrough();
        Hotel hotel = BuildHotel(1, false);
        hotel.game->pontaScore = c.ponta;
        hotel.game->staffScore = c.staff;
        hotel.game->EndGame();
        ASSERT_EQ(GameResultCount, 1);
        EXPECT_EQ(GameResults[0].result, c.result) << c.ponta << " : " << c.staff;
    }
}

TEST_F(RoomRentalTest, StartTakesTheDoorsGuestsLuggageAndPlayersAndResets)
{
    Hotel hotel = BuildHotel(3);
    RoomRental& game = *hotel.game;
    for (RentalDoor* door : game.doors)
    {
        ASSERT_NE(door, nullptr);
        EXPECT_EQ(door->state, RentalDoor::Plain);
        EXPECT_EQ(door->guestType, RoomRental::NoGuest);
    }
    for (int t = 0; t < 3; ++t)
    {
        ASSERT_NE(game.guests[static_cast<std::size_t>(t)], nullptr);
        // The index in the game's arrays doubles as the guest type, for guests and luggage alike.
        // Scoring compares the luggage's type with the door's guest type, so a mismatch here would
        // give points to the wrong guests.
        EXPECT_EQ(game.guests[static_cast<std::size_t>(t)]->type, t);
        RentalLuggage* luggage = game.luggage[static_cast<std::size_t>(t)];
        ASSERT_NE(luggage, nullptr);
        EXPECT_EQ(luggage->type, t);
        EXPECT_EQ(luggage->owner->transform.GetParent(), nullptr) << "unparented";
        EXPECT_FALSE(luggage->owner->active);
    }
    EXPECT_EQ(game.players[0], hotel.ponta);
    EXPECT_EQ(game.players[1], hotel.staff);
    EXPECT_EQ(game.NumOfRounds, 2) << "counted down before the first round";
    EXPECT_EQ(game.ui, hotel.ui);
    EXPECT_EQ(game.owner->transform.GetChildByName("Floor1")->tag, "Floor");
}

TEST_F(RoomRentalTest, PatternsZeroAndOneLeaveAGuestWhereTheResetPutIt)
{
    struct Case
    {
        int pattern;
        int leftOut;
    };
    for (const Case& c : {Case{0, RentalGuest::Uncle}, Case{1, RentalGuest::Man}})
    {
        manager->End();
        manager.reset();
        manager = std::make_unique<ObjectManager>();
        Hotel hotel = BuildHotel(1, false);
        RoomRental& game = *hotel.game;
        // Starting the game has already queued the first round. Unless that sequence is emptied,
        // the frames below would draw another pattern and place the guests again over the ones set
        // by hand.
        game.roundSequence.Clear();
        game.pattern = c.pattern;
        // PlaceGuests works from roundGuests, so the list must match the pattern before the call.
        // It is set by hand here because the sequence that would have filled it was cleared.
        game.roundGuests = RoomRental::GuestsOf(c.pattern);
        game.PlaceGuests();
        // Guests of the round line up one unit apart, five units left of column 0: the Man at
        // -11.4, the Girl at -12.4 and the Uncle at -13.4. The spacing follows the type, not the
        // place in the round's list, so a guest left out leaves a gap.
        for (int t = 0; t < 3; ++t)
        {
            const Vector2 at = Position(game.guests[static_cast<std::size_t>(t)]);
            if (t == c.leftOut)
                EXPECT_VEC_NEAR(at, (Vector2{-15.0f, 0.0f}));
            else
                EXPECT_VEC_NEAR(at, (Vector2{ColumnX[0] - 5.0f - static_cast<float>(t), RowY[0] - 0.14f}));
        }
        // They walk in to the lobby's columns 1 to 3 at the entering speed.
        Frames(5 * 64);
        // Five seconds are enough for the longest way in. The Uncle goes from -13.4 to column 3 at
        // 3.2, which is 16.6 units or about 4.2 s at 4 units a second.
        for (int t : game.roundGuests)
            EXPECT_NEAR(Position(game.guests[static_cast<std::size_t>(t)]).x, ColumnX[t + 1], 0.01f) << t;
        EXPECT_TRUE(game.AllWalkersIdle());
    }
}

TEST_F(RoomRentalTest, ARoundShowsTheSignsRoutesTheGuestsAndPutsTheLuggageBesideThem)
{
    Hotel hotel = BuildHotel(1, false);
    RoomRental& game = *hotel.game;
    // Pattern drawn, 1 s, then the guests enter.
    Frames(2);
    EXPECT_EQ(game.phase, RoomRental::GuestsEntering);
    const int pattern = game.pattern;
    // The first pattern is redrawn while it equals 0, so 0 can come out only through the fallback
    // after eleven draws that all give 0. The checks below rely on this, as pattern 0 has a plain
    // door.
    ASSERT_NE(pattern, 0) << "the first round compares against 0";
    while (game.phase == RoomRental::GuestsEntering)
        Frame();
    ASSERT_EQ(game.phase, RoomRental::Countdown);
    for (int d = 0; d < RoomRental::DoorCount; ++d)
    {
        EXPECT_EQ(game.doors[static_cast<std::size_t>(d)]->guestType, RoomRental::GuestPerDoor[pattern][d]) << d;
        EXPECT_EQ(game.doors[static_cast<std::size_t>(d)]->state, RoomRental::StatePerDoor[pattern][d]) << d;
    }
    for (int t : game.roundGuests)
    {
        RentalGuest* guest = game.guests[static_cast<std::size_t>(t)];
        // The routes are laid as soon as the countdown phase begins but walked only after it. This
        // is the moment to look at them, since a guest's queue empties as it walks and is expected
        // to be empty on arrival.
        ASSERT_FALSE(guest->entity->nodeQueue.empty());
        // The route ends at the guest's reserved door.
        for (int d = 0; d < RoomRental::DoorCount; ++d)
        {
            if (RoomRental::GuestPerDoor[pattern][d] == t && RoomRental::StatePerDoor[pattern][d] == 0)
            {
                EXPECT_EQ(guest->entity->nodeQueue.back(),
                          game.doors[static_cast<std::size_t>(d)]->owner->GetBehaviour<WaypointNode>());
            }
        }
        RentalLuggage* luggage = game.luggage[static_cast<std::size_t>(t)];
        EXPECT_TRUE(luggage->owner->active);
        EXPECT_VEC_NEAR(luggage->owner->transform.GetWorldPosition(), (Position(guest) - Vector2{1.0f, 0.0f}));
    }
    // 1 s on, the first countdown: it ends in "cd_start", the routes not yet walked.
    Frames(64);
    EXPECT_TRUE(hotel.ui->IsCounting());
    EXPECT_EQ(hotel.ui->closingImage, RentalUI::ClosingStart);
    // 3 s later the guests set off at their walking speed.
    Frames(3 * 64);
    EXPECT_EQ(game.phase, RoomRental::GuestsWalking);
    for (int t : game.roundGuests)
        EXPECT_EQ(game.guests[static_cast<std::size_t>(t)]->entity->speed, WaypointSystem::GuestWalkSpd);
    // Once every guest is in its room, the second countdown ends in "cd_over".
    int frames = 0;
    // The limit of 40 s keeps a guest that gets stuck from hanging the test: the loop ends and the
    // phase check below fails instead.
    while (game.phase == RoomRental::GuestsWalking && frames++ < 40 * 64)
        Frame();
    EXPECT_EQ(game.phase, RoomRental::ClosingCountdown);
    EXPECT_EQ(hotel.ui->closingImage, RentalUI::ClosingOver);
    for (int t : game.roundGuests)
        EXPECT_TRUE(game.guests[static_cast<std::size_t>(t)]->entity->nodeQueue.empty());
    // 3 s on, the luggage is locked and the round scored.
    Frames(3 * 64 + 2);
    EXPECT_EQ(game.phase, RoomRental::Scoring);
    for (RentalLuggage* luggage : game.luggage)
        EXPECT_FALSE(luggage->pickable);
}

TEST_F(RoomRentalTest, ScoringCountsOnlyFreeLuggageOfTheDoorsGuest)
{
    // Pattern 2: guests 0, 1, 2, 0, 1, 2; states 1, 0, 1, 0, 1, 0. Pattern 0's door 1 is plain.
    struct Lying
    {
        int type;
        int door;
        bool carried;
    };
    struct Case
    {
        const char* what;
        int pattern;
        std::vector<Lying> lying;
        int ponta;
        int staff;
    };
    // Luggage scores at a door showing the same guest type, and the door's state decides for whom:
    // reserved gives the staff a point, occupied gives Ponta one. In the last case the doors of
    // pattern 3 hold guest 2 reserved, guest 0 occupied and guest 1 occupied, which makes 2 : 1
    // for Ponta. Luggage in someone's hands counts for nobody, even inside the right room.
    const Case cases[] = {
        {"at the Man's reserved room", 2, {{0, 3, false}}, 0, 1},
        {"at the room showing the Man", 2, {{0, 0, false}}, 1, 0},
        {"carried into the Man's reserved room", 2, {{0, 3, true}}, 0, 0},
        {"the Girl's at the Man's room", 2, {{1, 3, false}}, 0, 0},
        {"at a plain door", 0, {{0, 1, false}}, 0, 0},
        {"another guest's luggage first does not hide the right one", 2, {{1, 3, false}, {0, 3, false}}, 0, 1},
        {"one of each kind", 3, {{2, 0, false}, {0, 3, false}, {1, 4, false}}, 2, 1},
    };
    for (const Case& c : cases)
    {
        manager->End();
        manager.reset();
        manager = std::make_unique<ObjectManager>();
        // Built with players, unlike other rule checks, because the carried case needs the staff
        // to pick the luggage up.
        Hotel hotel = BuildHotel(1);
        RoomRental& game = *hotel.game;
        game.roundSequence.Clear();
        game.pattern = c.pattern;
        game.ShowDoorSigns();
        for (const Lying& l : c.lying)
        {
            RentalLuggage* luggage = game.luggage[static_cast<std::size_t>(l.type)];
            luggage->owner->active = true;
            if (l.carried)
            {
                ASSERT_TRUE(luggage->Interact(hotel.staff));
            }
            game.doors[static_cast<std::size_t>(l.door)]->OnCollisionEnter(luggage->owner->GetComponent<Collider2D>());
        }
        // No frame runs between this call and the checks, so the points must be counted at once.
        // The stars are only queued in starRooms, one for each point, and appear later through the
        // sequence.
        game.ScoreRound();
        EXPECT_EQ(game.pontaScore, c.ponta) << c.what;
        EXPECT_EQ(game.staffScore, c.staff) << c.what;
        EXPECT_EQ(game.starRooms.size(), static_cast<std::size_t>(c.ponta + c.staff)) << c.what;
    }
}

TEST_F(RoomRentalTest, StarsHalfASecondApartCountTheirVariantsPerSign)
{
    Hotel hotel = BuildHotel(1);
    RoomRental& game = *hotel.game;
    game.roundSequence.Clear();
    game.pattern = 3; // guests 2, 0, 1, 0, 1, 2; states 0, 0, 0, 1, 1, 1
    game.ShowDoorSigns();
    // The Man's luggage touches two of his doors and counts at both, once for each side. None of
    // the luggage is made active here, as scoring goes by the doors' contact lists.
    const int lying[][2] = {{2, 0}, {0, 1}, {0, 3}};
    for (const auto& [type, door] : lying)
    {
        RentalLuggage* luggage = game.luggage[static_cast<std::size_t>(type)];
        game.doors[static_cast<std::size_t>(door)]->OnCollisionEnter(luggage->owner->GetComponent<Collider2D>());
    }
    game.ScoreRound();
    // Staff stars at doors 0 and 1, then Ponta's at door 3.
    Frame();
    // A shown star holds the door, the sign (1 for the staff, -1 for Ponta) and a variant counted
    // separately for each sign. That is why the star at door 1 has variant 1, while Ponta's at
    // door 3 begins again at 0.
    EXPECT_EQ(game.shownStars, (std::vector<RoomRental::ShownStar>{{0, 1, 0}}));
    // Half a second is 32 frames, so the stars appear on frames 1, 33 and 65 after scoring. These
    // 31 frames end on frame 32, the last one with a single star.
    Frames(31);
    EXPECT_EQ(game.shownStars.size(), 1u);
    Frame();
    EXPECT_EQ(game.shownStars.size(), 2u);
    Frames(32);
    EXPECT_EQ(game.shownStars, (std::vector<RoomRental::ShownStar>{{0, 1, 0}, {1, 1, 1}, {3, -1, 0}}));
    EXPECT_EQ(game.staffScore, 2);
    EXPECT_EQ(game.pontaScore, 1);
    EXPECT_EQ(game.plusStarsShown, 2);
    EXPECT_EQ(game.minusStarsShown, 1);
    EXPECT_TRUE(game.starRooms.empty());
}

// ---- The countdown ----

TEST_F(RoomRentalTest, TheCountdownShowsThreeTwoOneAndTheClosingPictureFading)
{
    Hotel hotel = BuildHotel(1, false);
    // The round would start a countdown of its own, and StartCountdown refuses while one is
    // running, so the sequence has to go first.
    hotel.game->roundSequence.Clear();
    RentalUI& ui = *hotel.ui;
    ASSERT_NE(ui.countdownSprite, nullptr);
    EXPECT_EQ(ui.countdownSprite->sprite.colour[3], 0.0f);
    EXPECT_EQ(ui.bigText->fontColour[3], 0.0f);
    ASSERT_TRUE(ui.StartCountdown());
    ui.closingImage = RentalUI::ClosingStart;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(ui.StartCountdown()) << "refused while counting";
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(RentalUI::RefusalText) + "\n");
    // The refused caller still chooses the running countdown's last picture.
    ui.closingImage = RentalUI::ClosingOver;
    struct Sample
    {
        int frame; // since the start
        const char* picture;
        float alpha;
    };
    // Each number lasts 64 frames and loses 1/64 of its alpha per frame: 0.5 at frame 32, 0 at
    // frame 64, and the next picture at 63/64 on frame 65. The closing picture differs. It stays
    // at full alpha from frame 193 to 256, then fades until frame 320. The countdown is still
    // running on that invisible frame and ends on the next.
    const Sample samples[] = {
        {1, "cd_3.png", 63.0f / 64.0f},  {32, "cd_3.png", 0.5f},       {64, "cd_3.png", 0.0f},
        {65, "cd_2.png", 63.0f / 64.0f}, {129, "cd_1.png", 63.0f / 64.0f}, {193, "cd_over.png", 1.0f},
        {256, "cd_over.png", 1.0f},      {257, "cd_over.png", 63.0f / 64.0f}, {320, "cd_over.png", 0.0f},
    };
    int frame = 0;
    for (const Sample& s : samples)
    {
        // Sample frames count from the start, so only the difference from the last sample is run.
        // The samples must therefore stay in rising order.
        Frames(s.frame - frame);
        frame = s.frame;
        const std::string& path = ui.countdownSprite->sprite.texturePath;
        // Compares the file name alone, so the folder does not matter. Without a slash rfind
        // returns npos, and adding 1 wraps to 0, which keeps the whole string.
        EXPECT_EQ(path.substr(path.rfind('/') + 1), s.picture) << s.frame;
        EXPECT_NEAR(ui.countdownSprite->sprite.colour[3], s.alpha, 1e-5f) << s.frame;
        EXPECT_TRUE(ui.IsCounting()) << s.frame;
    }
    Frame();
    EXPECT_FALSE(ui.IsCounting()) << "five seconds in all";
    EXPECT_TRUE(ui.StartCountdown());
}

// ---- Doors ----

TEST_F(RoomRentalTest, ADoorShowsItsSignOrHeadAndResetsToPlain)
{
    Hotel hotel = BuildHotel(1, false);
    hotel.game->roundSequence.Clear();
    RentalDoor& door = *hotel.game->doors[0];
    auto picture = [](const SpriteRenderer* sprite) {
        const std::string& path = sprite->sprite.texturePath;
        return path.substr(path.rfind('/') + 1);
    };
    door.SetState(RentalGuest::Girl, RentalDoor::Reserved);
    EXPECT_EQ(picture(door.sprite), "RR_ClosedShutter.png");
    EXPECT_TRUE(door.icon->owner->active);
    EXPECT_EQ(picture(door.icon->sprite), "RR_Sign_Girl.png");
    EXPECT_VEC_NEAR(door.icon->owner->transform.GetLocalPosition(), (Vector2{0.05f, -0.18f}));
    door.SetState(RentalGuest::Man, RentalDoor::Occupied);
    EXPECT_EQ(picture(door.sprite), "RR_OpenShutter.png");
    EXPECT_EQ(picture(door.icon->sprite), "HeadIcon_Man.png");
    EXPECT_VEC_NEAR(door.icon->owner->transform.GetLocalPosition(), (Vector2{0.075f, 0.2f}));
    // Plain, or no guest, changes nothing on screen.
    door.SetState(RentalGuest::Uncle, RentalDoor::Plain);
    EXPECT_EQ(picture(door.sprite), "RR_OpenShutter.png");
    EXPECT_EQ(picture(door.icon->sprite), "HeadIcon_Man.png");
    // With no guest the shutter still follows the state and closes again. Only the icon is left
    // alone: it keeps the Man's head and stays visible, so a door must be Reset to lose it.
    door.SetState(RoomRental::NoGuest, RentalDoor::Reserved);
    EXPECT_EQ(picture(door.sprite), "RR_ClosedShutter.png");
    EXPECT_EQ(picture(door.icon->sprite), "HeadIcon_Man.png");
    EXPECT_TRUE(door.icon->owner->active);

    RentalLuggage* luggage = hotel.game->luggage[0];
    Collider2D* collider = luggage->owner->GetComponent<Collider2D>();
    door.OnCollisionEnter(collider);
    door.OnCollisionEnter(hotel.game->luggage[1]->owner->GetComponent<Collider2D>());
    door.OnCollisionEnter(collider);
    door.OnCollisionExit(collider);
    // Contacts are listed as often as they are reported, and one exit removes only the first entry
    // of that luggage. The list 0, 1, 0 becomes 1, 0, so luggage that entered twice still counts
    // as touching until its second exit.
    EXPECT_EQ(door.luggageTouching, (std::vector<RentalLuggage*>{hotel.game->luggage[1], luggage}));
    door.Reset();
    EXPECT_EQ(door.guestType, RoomRental::NoGuest);
    EXPECT_EQ(door.state, RentalDoor::Plain);
    EXPECT_FALSE(door.icon->owner->active);
    EXPECT_TRUE(door.luggageTouching.empty());
    EXPECT_EQ(picture(door.sprite), "RR_ClosedShutter.png");
}

// ---- Luggage ----

TEST_F(RoomRentalTest, LuggageIsCarriedFrozenAndDroppedWithAHop)
{
    Hotel hotel = BuildHotel(1);
    hotel.game->roundSequence.Clear();
    RentalLuggage& luggage = *hotel.game->luggage[1];
    luggage.owner->active = true;
    RigidBody2D& body = *luggage.body;
    // A starting velocity shows that picking up really stops the body; from rest the zero check
    // below would prove nothing.
    body.Velocity = {1.0f, -2.0f};
    EXPECT_EQ(luggage.owner->GetComponent<Collider2D>()->GetLayer(), "Object");

    ASSERT_TRUE(luggage.Interact(hotel.staff));
    EXPECT_TRUE(luggage.taken);
    EXPECT_EQ(hotel.staff->carriedLuggage, &luggage);
    EXPECT_EQ(luggage.owner->transform.GetParent(), hotel.staff->owner);
    EXPECT_VEC_NEAR(luggage.owner->transform.GetWorldPosition(), hotel.staff->owner->transform.GetWorldPosition());
    // Gravity scale, weight, velocity and net force all have to be cleared. A leftover force or
    // weight would pull the luggage away from its carrier on the next physics step.
    EXPECT_EQ(body.GravityScale, 0.0f);
    EXPECT_VEC_NEAR(body.Weight, (Vector2{0.0f, 0.0f}));
    EXPECT_VEC_NEAR(body.Velocity, (Vector2{0.0f, 0.0f}));
    EXPECT_VEC_NEAR(body.GetNetForce(), (Vector2{0.0f, 0.0f}));
    EXPECT_EQ(luggage.audio->AudioClip, "SFX_Pickup.wav");
    // Taken: refused to everyone, the carrier too.
    EXPECT_FALSE(luggage.Interact(hotel.ponta));
    EXPECT_FALSE(luggage.Interact(hotel.staff));

    EXPECT_EQ(hotel.staff->DropLuggage(), &luggage);
    EXPECT_FALSE(luggage.taken);
    EXPECT_EQ(luggage.owner->transform.GetParent(), nullptr);
    EXPECT_EQ(body.GravityScale, 1.0f);
    EXPECT_VEC_NEAR(body.Weight, (Vector2{0.0f, body.Mass * PhysicsSystem::Gravity()}));
    // No frame has passed since the drop, so the net force still shows what the drop applied: the
    // restored weight plus the upward hop. Losing either part would leave the luggage floating or
    // make it fall without the hop.
    EXPECT_VEC_NEAR(body.GetNetForce(), (Vector2{0.0f, RentalLuggage::DropHop + body.Mass * PhysicsSystem::Gravity()}));
    EXPECT_EQ(luggage.audio->AudioClip, "SFX_Pop.wav");
    EXPECT_EQ(hotel.staff->DropLuggage(), nullptr) << "nothing left to drop";

    // Locked, or for a playable of another game, it stays where it is.
    luggage.pickable = false;
    EXPECT_FALSE(luggage.Interact(hotel.ponta));
    luggage.pickable = true;
    GameObject* other = Object("Lobby Ponta");
    // A plain ActionPlayable is not a RentalPlayable and has no place to hold luggage, so the
    // request must be refused before anything about the luggage changes.
    ActionPlayable* stranger = other->AddBehaviour<ActionPlayable>();
    EXPECT_FALSE(luggage.Interact(stranger));
    EXPECT_FALSE(luggage.taken);
}

TEST_F(RoomRentalTest, ResetFreesTheLuggageAndACarriedOneFallsAgain)
{
    Hotel hotel = BuildHotel(1);
    hotel.game->roundSequence.Clear();
    RentalLuggage& luggage = *hotel.game->luggage[0];
    luggage.owner->active = true;
    ASSERT_TRUE(luggage.Interact(hotel.ponta));
    luggage.pickable = false;
    luggage.Reset();
    EXPECT_FALSE(luggage.taken);
    EXPECT_TRUE(luggage.pickable);
    EXPECT_EQ(luggage.owner->transform.GetParent(), nullptr);
    EXPECT_EQ(luggage.body->GravityScale, 1.0f) << "a luggage reset in a carrier's hands must not float";
    EXPECT_VEC_NEAR(luggage.body->Weight, (Vector2{0.0f, luggage.body->Mass * PhysicsSystem::Gravity()}));
    // Lying free, its gravity scale is left as it is.
    luggage.body->GravityScale = 0.5f;
    luggage.body->Velocity = {3.0f, 1.0f};
    luggage.Reset();
    EXPECT_EQ(luggage.body->GravityScale, 0.5f);
    EXPECT_VEC_NEAR(luggage.body->Velocity, (Vector2{0.0f, 0.0f}));
}

TEST_F(RoomRentalTest, LuggageThudsOnEveryLandingOnAFloor)
{
    Hotel hotel = BuildHotel(1, false);
    RentalLuggage& luggage = *hotel.game->luggage[2];
    GameObject* floor = hotel.game->owner->transform.GetChildByName("Floor0");
    Collider2D* floorCollider = floor->AddComponent<Collider2D>();
    GameObject* wall = Object("Wall");
    Collider2D* wallCollider = wall->AddComponent<Collider2D>();
    luggage.OnCollisionEnter(wallCollider);
    EXPECT_EQ(luggage.audio->AudioClip, "");
    for (int landing = 0; landing < 2; ++landing)
    {
        // Emptied before each landing so that the second one has to set the sound again. Otherwise
        // the clip left from the first would satisfy the check.
        luggage.audio->AudioClip.clear();
        luggage.OnCollisionEnter(floorCollider);
        EXPECT_EQ(luggage.audio->AudioClip, "SFX_Thud.wav") << landing;
    }
}

// ---- Players ----

TEST_F(RoomRentalTest, APlayerPushesTurnsHarderAndIsCappedAtTopSpeed)
{
    Hotel hotel = BuildHotel(1);
    hotel.game->roundSequence.Clear();
    RentalPlayable& player = *hotel.ponta;
    EXPECT_EQ(player.owner->GetComponent<Collider2D>()->GetLayer(), "Player");
    EXPECT_FLOAT_EQ(player.body->frictionCoeffK, 0.01f);
    struct Case
    {
        int direction;
        float vx;
        float force; // the push's x, 0 for none
        float vxAfter;
    };
    // At 4 or faster in the wanted direction there is no push, and the speed is cut to 4. Below
    // that the push is 20. Under LowerThreshold it is 20 * 1.5 = 30, so at -0.49 it is 30 but at
    // -0.5 only 20. Moving the opposite way, however slowly, it is 60. The cases for both
    // directions must mirror each other.
    const Case cases[] = {
        {-1, -4.0f, 0.0f, -4.0f},  {-1, -5.0f, 0.0f, -4.0f}, {-1, 1.0f, -60.0f, 1.0f},
        {-1, 0.0f, -30.0f, 0.0f},  {-1, -0.49f, -30.0f, -0.49f}, {-1, -0.5f, -20.0f, -0.5f},
        {-1, -2.0f, -20.0f, -2.0f}, {1, 4.0f, 0.0f, 4.0f},  {1, 6.0f, 0.0f, 4.0f},
        {1, -0.01f, 60.0f, -0.01f}, {1, 0.0f, 30.0f, 0.0f}, {1, 0.5f, 20.0f, 0.5f},
    };
    for (const Case& c : cases)
    {
        // Pushes add up in the body and no frame runs to use them, so the force of the previous
        // case has to be cleared first.
        player.body->SetForce({0.0f, 0.0f}, 0.0f);
        player.body->Velocity = {c.vx, 0.0f};
        c.direction < 0 ? player.MoveLeft() : player.MoveRight();
        EXPECT_FLOAT_EQ(player.body->GetNetForce().x, c.force) << c.direction << " at " << c.vx;
        EXPECT_FLOAT_EQ(player.body->Velocity.x, c.vxAfter) << c.direction << " at " << c.vx;
        EXPECT_EQ(player.facing, c.direction);
        EXPECT_EQ(player.sprite->sprite.facingRight, c.direction > 0);
    }
}

TEST_F(RoomRentalTest, WithoutDirectionsAPlayerBrakesAndStops)
{
    Hotel hotel = BuildHotel(1);
    hotel.game->roundSequence.Clear();
    RentalPlayable& player = *hotel.ponta;
    player.body->Velocity = {2.0f, 0.0f};
    player.LateUpdate();
    // One LateUpdate multiplies the speed by BrakeModifier: 2 * 0.5 = 1. Halving alone would never
    // quite reach zero, so a very small speed such as 0.00009 is set to exactly 0 instead.
    EXPECT_FLOAT_EQ(player.body->Velocity.x, 1.0f);
    player.body->Velocity = {0.00009f, 0.0f};
    player.LateUpdate();
    EXPECT_EQ(player.body->Velocity.x, 0.0f);
    // A direction this frame: no braking.
    player.body->Velocity = {2.0f, 0.0f};
    // Moving marks that a direction was given this frame, and LateUpdate then skips the brake. The
    // push itself goes into the force, so the velocity stays at 2 until physics runs.
    player.MoveRight();
    player.LateUpdate();
    EXPECT_FLOAT_EQ(player.body->Velocity.x, 2.0f);
}

TEST_F(RoomRentalTest, TheMoveLookWalksFromOneAndRunsAboveThree)
{
    EXPECT_EQ(RentalPlayable::LookFor(0.99f), RentalPlayable::IdleLook);
    EXPECT_EQ(RentalPlayable::LookFor(1.0f), RentalPlayable::WalkLook);
    EXPECT_EQ(RentalPlayable::LookFor(3.0f), RentalPlayable::WalkLook);
    EXPECT_EQ(RentalPlayable::LookFor(3.01f), RentalPlayable::RunLook);
    Hotel hotel = BuildHotel(1);
    hotel.game->roundSequence.Clear();
    RentalPlayable& player = *hotel.staff;
    RentalPlayable::BrakeModifier = 1.0f; // the speed holds without pushes
    // Negative on purpose: the look must follow the size of the speed, or a player running left
    // would appear idle.
    player.body->Velocity = {-3.5f, 0.0f};
    player.UpdateMoveLook();
    EXPECT_EQ(player.moveLook, RentalPlayable::RunLook);
    EXPECT_EQ(player.sprite->GetCurrentAnimationName(), "Run");
    // The steps start 0.04 s after the look changes.
    Frames(2);
    // 0.04 s is 2.56 frames, so after two frames the steps must still be silent, and by the fourth
    // they must have begun.
    EXPECT_FALSE(player.footsteps->wantsPlaying);
    Frames(2);
    EXPECT_TRUE(player.footsteps->wantsPlaying);
    EXPECT_EQ(player.footsteps->emitter->AudioClip, "SFX_Footsteps_Run.wav");
}

TEST_F(RoomRentalTest, ATackleSquatsLeapsAndGivesTheControlsBack)
{
    Hotel hotel = BuildHotel(1);
    hotel.game->roundSequence.Clear();
    RentalPlayable& player = *hotel.ponta;
    player.MoveLeft();
    player.body->Velocity = {-2.0f, 0.0f};
    // The call only queues the tackle; its first step runs in the next frame. MoveLeft came before
    // it because the leap takes its direction from the facing, and the squat clears the velocity.
    player.Tackle();
    Frame(); // the squat
    EXPECT_TRUE(player.ControlsRemoved());
    EXPECT_EQ(player.sprite->GetCurrentAnimationName(), "Squat");
    EXPECT_VEC_NEAR(player.body->Velocity, (Vector2{0.0f, 0.0f}));
    // The squat is not yet a tackle. The state changes only with the leap, so touching the other
    // player while squatting does not knock them over.
    EXPECT_EQ(player.state, RentalPlayable::FreeState);
    Frames(15);
    EXPECT_EQ(player.state, RentalPlayable::FreeState);
    Frame(); // JumpAnticipation later: the leap, facing left
    EXPECT_EQ(player.state, RentalPlayable::TacklingState);
    EXPECT_EQ(player.sprite->GetCurrentAnimationName(), "Jump");
    EXPECT_VEC_NEAR(player.body->Velocity, (Vector2{-6.0f, 3.0f}));
    player.body->Velocity = {0.0f, 0.0f};
    // The time in the air is 32 frames, counted by the sequence and not by landing. The velocity
    // can therefore be zeroed by hand to keep the player in place without ending the leap early.
    Frames(31);
    EXPECT_EQ(player.state, RentalPlayable::TacklingState);
    Frame(); // 0.5 s in the air, hitting nobody
    EXPECT_EQ(player.state, RentalPlayable::FreeState);
    EXPECT_FALSE(player.ControlsRemoved());
    EXPECT_TRUE(player.lookFollowsSpeed);
}

TEST_F(RoomRentalTest, ALeapingPlayerTacklesTheOtherWhoIsDizzyAndDropsItsLuggage)
{
    Hotel hotel = BuildHotel(1);
    hotel.game->roundSequence.Clear();
    RentalLuggage& luggage = *hotel.game->luggage[0];
    luggage.owner->active = true;
    ASSERT_TRUE(luggage.Interact(hotel.staff));
    Collider2D* staffCollider = hotel.staff->owner->GetComponent<Collider2D>();
    // Not leaping: a touch is no tackle.
    hotel.ponta->OnCollisionEnter(staffCollider);
    EXPECT_EQ(hotel.staff->state, RentalPlayable::FreeState);
    // Set by hand to skip the squat and leap, since contact looks only at whether this player is
    // in the tackling state.
    hotel.ponta->state = RentalPlayable::TacklingState;
    hotel.ponta->OnCollisionEnter(staffCollider);
    // The luggage falls and the sound plays within the contact itself, before any frame runs. The
    // dizzy state comes one frame later, as the first step of the victim's sequence.
    EXPECT_EQ(hotel.staff->carriedLuggage, nullptr);
    EXPECT_FALSE(luggage.taken);
    EXPECT_EQ(hotel.ponta->owner->GetComponent<AudioEmitter>()->AudioClip, "SFX_Boing.wav");
    Frame();
    EXPECT_EQ(hotel.staff->state, RentalPlayable::DizzyState);
    EXPECT_TRUE(hotel.staff->ControlsRemoved());
    EXPECT_EQ(hotel.staff->sprite->GetCurrentAnimationName(), "Dizzy");
    // Dizzy: a second tackle changes nothing.
    hotel.staff->GetTackled();
    // With StunTime 2 s the player recovers 128 frames after becoming dizzy. Had the second tackle
    // started the time over, the player would still be dizzy at the last check.
    Frames(127);
    EXPECT_EQ(hotel.staff->state, RentalPlayable::DizzyState);
    Frame(); // StunTime later
    EXPECT_EQ(hotel.staff->state, RentalPlayable::FreeState);
    EXPECT_FALSE(hotel.staff->ControlsRemoved());
}

TEST_F(RoomRentalTest, InteractNextToLockedLuggageDropsWhatThePlayerCarries)
{
    Hotel hotel = BuildHotel(1);
    hotel.game->roundSequence.Clear();
    RentalLuggage& carried = *hotel.game->luggage[0];
    RentalLuggage& locked = *hotel.game->luggage[1];
    carried.owner->active = true;
    locked.owner->active = true;
    ASSERT_TRUE(carried.Interact(hotel.ponta));
    locked.pickable = false;
    hotel.ponta->OnCollisionEnter(locked.owner->GetComponent<Collider2D>());
    EXPECT_TRUE(hotel.ponta->icon->owner->active) << "the inspect prompt";
    // The touched luggage is tried first. Because it is locked and refuses, the same press drops
    // what the player carries. The contact stays in force, so the next press can pick up the other
    // piece once it is unlocked.
    hotel.ponta->Interact();
    EXPECT_EQ(hotel.ponta->carriedLuggage, nullptr);
    EXPECT_FALSE(carried.taken);
    EXPECT_FALSE(locked.taken);
    // Free luggage is picked up, and the prompt hides at once.
    locked.pickable = true;
    hotel.ponta->Interact();
    EXPECT_EQ(hotel.ponta->carriedLuggage, &locked);
    EXPECT_FALSE(hotel.ponta->icon->owner->active);
}

// ---- The tutorial ----

class RentalTutorialTest : public RoomRentalTest
{
protected:
    // Pointers into one tutorial scene, valid only until the manager is replaced. Both doors are
    // kept because each page uses a different one: the guest door for the staff, the shady door
    // for Ponta.
    struct Demo
    {
        RentalTutorial* tutorial = nullptr;
        RentalPlayable* ponta = nullptr;
        RentalPlayable* staff = nullptr;
        RentalLuggage* luggage = nullptr;
        RentalDoor* guestDoor = nullptr;
        RentalDoor* shadyDoor = nullptr;
    };

    Demo BuildDemo()
    {
        Demo demo;
        GameObject* comic = Object("Comic");
        demo.tutorial = comic->AddBehaviour<RentalTutorial>();
        // The demo's parts hang under this object, one level below the tutorial. Unlike the
        // luggage of the real game, the demo's luggage must stay its child after waking.
        GameObject* game = Object("Game", {}, comic);
        Object("LobbySpot", {-3.0f, -2.0f}, game);
        Object("HelpText", {}, game)->AddComponent<TextRenderer>();
        Object("Background", {}, game)->AddComponent<SpriteRenderer>();
        demo.guestDoor = Door(Object("GuestDoor", {3.0f, 1.0f}, game));
        demo.shadyDoor = Door(Object("ShadyDoor", {6.0f, 1.0f}, game));
        demo.ponta = Player("Ponta", {0.0f, 0.0f}, true, game);
        demo.staff = Player("Staff", {0.0f, 0.0f}, false, game);
        demo.luggage = Luggage("Luggage", {0.0f, 0.0f}, game);
        for (const char* name : {"InstructionSet1", "InstructionSet2", "InstructionSet3", "Floor0", "Floor1"})
            Object(name, {}, game);
        Frame();
        return demo;
    }

    // The frames from now until the tutorial says it released the page; -1
    // when it did not within the limit.
    int FramesUntilRelease(int limit)
    {
        // Counts from 1, so the result is the number of frames run, including the one that printed
        // the message. Output is captured anew for each frame, which ties the message to its
        // frame; every capture is closed again before the next begins.
        for (int frame = 1; frame <= limit; ++frame)
        {
            testing::internal::CaptureStdout();
            Frame();
            if (testing::internal::GetCapturedStdout().find("Tutorial sending gameplay success to IP") !=
                std::string::npos)
                return frame;
        }
        return -1;
    }
};

TEST_F(RentalTutorialTest, WakingHidesEverythingAndTheLuggageIsTheUncles)
{
    Demo demo = BuildDemo();
    EXPECT_EQ(RentalTutorial::current, demo.tutorial);
    EXPECT_EQ(demo.luggage->type, RentalGuest::Uncle);
    for (GameObject* object : {demo.ponta->owner, demo.staff->owner, demo.luggage->owner, demo.guestDoor->owner})
        EXPECT_FALSE(object->active) << object->name;
    EXPECT_EQ(demo.luggage->owner->transform.GetParent()->name, "Game");
}

TEST_F(RentalTutorialTest, PageOneTheStaffTakesTheUnclesLuggageToHisRoom)
{
    Demo demo = BuildDemo();
    demo.tutorial->OnPageChange(1);
    EXPECT_TRUE(demo.staff->owner->active);
    EXPECT_FALSE(demo.ponta->owner->active);
    EXPECT_VEC_NEAR(demo.staff->owner->transform.GetWorldPosition(), (Vector2{-3.0f, -2.0f}));
    EXPECT_EQ(demo.guestDoor->state, RentalDoor::Reserved);
    EXPECT_EQ(demo.guestDoor->guestType, RentalGuest::Uncle);
    EXPECT_EQ(demo.shadyDoor->state, RentalDoor::Plain);
    EXPECT_VEC_NEAR(demo.luggage->owner->transform.GetWorldPosition(), (Vector2{-3.0f, -1.5f}));
    Frames(10);
    EXPECT_EQ(demo.tutorial->completedPages, 0);
    // Carried into the door, it does not count until it is dropped there.
    ASSERT_TRUE(demo.luggage->Interact(demo.staff));
    // The luggage is now in the door's contact list but still in the staff's hands. No further
    // contact is reported after the drop, so the tutorial has to notice on a later frame that the
    // listed luggage has become free.
    demo.guestDoor->OnCollisionEnter(demo.luggage->owner->GetComponent<Collider2D>());
    Frames(10);
    EXPECT_EQ(demo.tutorial->completedPages, 0);
    demo.staff->DropLuggage();
    Frames(2);
    EXPECT_EQ(demo.tutorial->completedPages, 1);
    EXPECT_FALSE(demo.luggage->pickable);
    const int release = FramesUntilRelease(200);
    // Two seconds are 128 frames. The range allows for the frames already run after the drop and
    // for the exact frame on which the task was noticed.
    EXPECT_GE(release, 127);
    EXPECT_LE(release, 130) << "2 s after the task";
}

TEST_F(RentalTutorialTest, PageThreePontaTakesItToTheShadyRoom)
{
    Demo demo = BuildDemo();
    demo.tutorial->OnPageChange(3);
    EXPECT_TRUE(demo.ponta->owner->active);
    EXPECT_FALSE(demo.staff->owner->active);
    EXPECT_VEC_NEAR(demo.ponta->owner->transform.GetWorldPosition(), (Vector2{6.0f, 1.0f}));
    EXPECT_EQ(demo.shadyDoor->state, RentalDoor::Occupied);
    EXPECT_EQ(demo.guestDoor->state, RentalDoor::Plain);
    EXPECT_VEC_NEAR(demo.luggage->owner->transform.GetWorldPosition(), (Vector2{3.0f, 1.3f}));
    // At the guest door it is not the task here.
    demo.guestDoor->OnCollisionEnter(demo.luggage->owner->GetComponent<Collider2D>());
    Frames(5);
    EXPECT_EQ(demo.tutorial->completedPages, 0);
    // The luggage is lying free, so contact with the right door is enough and nobody has to carry
    // it first. It still touches the guest door as well, which must not get in the way.
    demo.shadyDoor->OnCollisionEnter(demo.luggage->owner->GetComponent<Collider2D>());
    Frames(2);
    EXPECT_EQ(demo.tutorial->completedPages, 1);
}

TEST_F(RentalTutorialTest, PageFiveNeedsBothTacklesInEitherOrder)
{
    for (bool pontaFirst : {true, false})
    {
        manager->End();
        manager.reset();
        manager = std::make_unique<ObjectManager>();
        Demo demo = BuildDemo();
        demo.tutorial->OnPageChange(5);
        EXPECT_TRUE(demo.ponta->owner->active);
        EXPECT_TRUE(demo.staff->owner->active);
        RentalPlayable* first = pontaFirst ? demo.ponta : demo.staff;
        RentalPlayable* second = pontaFirst ? demo.staff : demo.ponta;
        testing::internal::CaptureStdout();
        first->GetTackled();
        EXPECT_NE(testing::internal::GetCapturedStdout().find(first->owner->name +
                                                              " alerted tutorial that it has been tackled"),
                  std::string::npos);
        // No frame runs between the tackles, so the tutorial has to count each one inside
        // GetTackled. One tackle is not enough on this page, and the loop tries both orders so
        // that neither player has to be first.
        EXPECT_EQ(demo.tutorial->completedPages, 0) << pontaFirst;
        second->GetTackled();
        EXPECT_EQ(demo.tutorial->completedPages, 1) << pontaFirst;
    }
}

TEST_F(RentalTutorialTest, ATackleOnPageOneOrThreeCompletesThatPageToo)
{
    for (int page : {1, 3})
    {
        manager->End();
        manager.reset();
        manager = std::make_unique<ObjectManager>();
        Demo demo = BuildDemo();
        demo.tutorial->OnPageChange(page);
        // Ponta is not even active on page one, yet the tackle counts, since the tutorial listens
        // to the report itself. Here a single tackle completes the page, unlike on page five.
        demo.ponta->GetTackled();
        EXPECT_EQ(demo.tutorial->completedPages, 1) << page;
    }
}

TEST_F(RentalTutorialTest, AGoneTutorialIsNoLongerTheCurrentOne)
{
    Demo demo = BuildDemo();
    ASSERT_EQ(RentalTutorial::current, demo.tutorial);
    // Removed in the editor: gone at the end of the frame.
    demo.tutorial->RemoveFromOwner();
    Frame();
    EXPECT_EQ(RentalTutorial::current, nullptr);
    // Players report a tackle through the static pointer. Had it kept its old value, this call
    // would use freed memory, so clearing the pointer when the tutorial goes is what makes a later
    // tackle harmless.
    demo.staff->GetTackled(); // must not reach the freed tutorial
}
} // namespace

// ---- Factory entries and panels ----

TEST(RoomRentalPanels, EachClassIsMadeByItsNameAndItsPanelDrawsInAGuiFrame)
{
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Keeps ImGui from writing a settings file to disk during the test. The display size, the time
    // step and the built font atlas are set by hand because no platform or renderer backend is
    // running to supply them before NewFrame.
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1280.0f, 720.0f);
    io.DeltaTime = 1.0f / 60.0f;
    io.Fonts->Build();
    {
        // The inner scope destroys this object, and the behaviours with it, before the last check,
        // which expects the tutorial to have cleared the current pointer on its way out.
        GameObject owner("Hotel"); // owns what the factory adds to it
        std::vector<ScriptableBehaviour*> made;
        for (const char* name : {"RoomRental", "RentalGuest", "RentalDoor", "RentalLuggage", "RentalUI",
                                 "RentalPlayable", "RentalTutorial"})
        {
            BehaviourFactory::Creator create = BehaviourFactory::Find(name);
            ASSERT_NE(create, nullptr) << name;
            made.push_back(create(&owner));
            ASSERT_NE(made.back(), nullptr) << name;
            EXPECT_EQ(made.back()->name, name);
        }
        // The indices follow the order of the names above, so a new name inserted among them would
        // shift these checks. The cast of made[3] without a check is covered by the assertion
        // before it.
        EXPECT_NE(dynamic_cast<RoomRental*>(made[0]), nullptr);
        ASSERT_NE(dynamic_cast<RentalLuggage*>(made[3]), nullptr);
        EXPECT_NE(dynamic_cast<RentalPlayable*>(made[5]), nullptr);
        EXPECT_EQ(static_cast<RentalLuggage*>(made[3])->kind, Interactable::Use);
        EXPECT_EQ(RentalTutorial::current, made[6]) << "the newest tutorial is the current one";
        ImGui::NewFrame();
        ImGui::Begin("Inspector");
        // These behaviours have not been woken or started and have no scene around them, so each
        // panel has to draw while the parts it would normally find are absent.
        for (ScriptableBehaviour* behaviour : made)
            behaviour->Inspect();
        ImGui::End();
        ImGui::Render();
    }
    ImGui::DestroyContext();
    EXPECT_EQ(RentalTutorial::current, nullptr) << "gone with its object";
}
