// The towel game's controller, rooms, towels, stairs, guests and players on
// small scenes built in code and driven by the object manager at 1/64 s.
// Contacts are handed to the behaviours directly, as the physics would in a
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
#include "minigames/ZuvuzEruv/TowelTime_GameLogic.h"
#include "minigames/ZuvuzEruv/TowelTime_JanitorRoomLogic.h"
#include "minigames/ZuvuzEruv/TowelTime_NPCLogic.h"
#include "minigames/ZuvuzEruv/TowelTime_PlayerLogic.h"
#include "minigames/ZuvuzEruv/TowelTime_Stairs.h"
#include "minigames/ZuvuzEruv/TowelTime_Towel.h"
#include "physics/Collider2D.h"
#include "physics/RigidBody2D.h"
#include "screens/VictoryDisplay.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

using namespace behaviourtest;

namespace
{
// Exact in binary at 1/64 s.
void SetTunables()
{
    // Positional, in the order the player's keys are stored: Ponta's speed 4, jump force 0 and 1 s
    // untouchable, then the Janitor's minimum speed 2, maximum 4, charge speed 10 and the 0.5 s
    // his dash takes to reach it. The expected positions and frame counts in the player tests are
    // worked out from these numbers.
    TowelTime_PlayerLogic::tunables = {4.0f, 0.0f, 1.0f, 2.0f, 4.0f, 10.0f, 0.5f};
    TowelTime_JanitorRoomLogic::TowelCapacity = 5;
    TowelTime_Towel::AlertSpeed = 1.0f;
    TowelTime_Towel::AlertMaxHeight = 0.5f;
    TowelTime_Towel::AlertMinHeight = 0.25f;
    TowelTime_Towel::smallScaleX = 0.5f;
    TowelTime_Towel::smallScaleY = 0.5f;
    TowelTime_Towel::bigScaleX = 1.0f;
    TowelTime_Towel::bigScaleY = 1.0f;
}

// These values are statics shared by every instance, so they outlive a scene and a test. SetUp
// clears them before setting its own and TearDown clears them again, so no test inherits another's
// numbers.
void ClearTunables()
{
    TowelTime_PlayerLogic::tunables = {};
    TowelTime_JanitorRoomLogic::TowelCapacity = 0;
    for (float* value : {&TowelTime_Towel::AlertSpeed, &TowelTime_Towel::AlertMaxHeight,
                         &TowelTime_Towel::AlertMinHeight, &TowelTime_Towel::smallScaleX, &TowelTime_Towel::smallScaleY,
                         &TowelTime_Towel::bigScaleX, &TowelTime_Towel::bigScaleY})
        *value = 0.0f;
}

// Builds scenes piece by piece under the object names the behaviours search for. A test puts its
// objects together, runs a first Frame so that the behaviours find their parts, then calls methods
// or hands in contacts and reads the public fields. Values such as texts, animations and lights
// are refreshed by a further Frame.
class TowelTimeTest : public BehaviourTest
{
protected:
    void SetUp() override
    {
        BehaviourTest::SetUp();
        messaging = std::make_unique<Messaging>();
        // A fixed seed repeats the same random choices in each run; the tests still check only
        // what holds for any draw, such as two different doors or a sideways push within its
        // limits.
        SeedRand(7);
        ClearTunables();
        SetTunables();
        ResetPlaythrough();
        VictoryDisplay::lastShownCharacter = -1;
        // Gives methods a valid step of 1/64 s even when they are called before the first Frame.
        Time::scaledFrameTime = dt;
    }

    void TearDown() override
    {
        // The base class tears down first, while the messaging still exists, so whatever it ends
        // can still reach it. Resetting the messaging earlier would turn that order round.
        BehaviourTest::TearDown();
        messaging.reset();
        ResetPlaythrough();
        ClearTunables();
    }

    // Starts over inside one test, for loops over cases. All pointers into the previous scene are
    // dead afterwards. The result count starts at 0 again, but the tunables, the random sequence
    // and VictoryDisplay::lastShownCharacter carry over, so a case that reads the last one resets
    // it itself.
    void NewScene()
    {
        manager->End();
        // The old manager is destroyed before the new one is made. A plain assignment would
        // construct the new one first, and the two would exist side by side for a moment.
        manager.reset();
        manager = std::make_unique<ObjectManager>();
        ResetPlaythrough();
        Time::timeScale = 1.0f;
    }

    // Adds the controller with its timer text and rating bar. The controller's timerText and
    // ratingBar are read only after a first Frame; with withParts false they stay null, which is a
    // case the game has to survive.
    TowelTime_GameLogic* Game(float time, int winTowels, float noSpawn, bool withParts = true)
    {
        TowelTime_GameLogic* logic = Object("Game")->AddBehaviour<TowelTime_GameLogic>();
        logic->GameTime = time;
        logic->pontaWinTowel = winTowels;
        logic->noSpawnTime = noSpawn;
        if (withParts)
        {
            Object("GameTimer", {}, Object("UI"))->AddComponent<TextRenderer>();
            Object("RatingBar")->AddBehaviour<RatingBar>();
        }
        return logic;
    }

    // The position is local to the parent when there is one, so a towel at (1, 0) under a shelf at
    // (50, 50) lies at (51, 50). The Alert child hangs 0.3 above the towel until the bobbing takes
    // it over.
    TowelTime_Towel* Towel(const std::string& name, Vector2 at, GameObject* parent = nullptr)
    {
        GameObject* towel = Object(name, at, parent);
        towel->AddComponent<SpriteRenderer>();
        towel->AddComponent<RigidBody2D>();
        towel->AddComponent<Collider2D>();
        Object("Alert", {0.0f, 0.3f}, towel)->AddComponent<SpriteRenderer>();
        return towel->AddBehaviour<TowelTime_Towel>();
    }

    // Spare towels far off and doors along a corridor, as the level has them.
    void SparesAndDoors(int spares, int doors)
    {
        GameObject* spare = Object("SpareTowel", {50.0f, 50.0f});
        for (int i = 0; i < spares; ++i)
            Towel("Spare" + std::to_string(i), {static_cast<float>(i), 0.0f}, spare);
        // Doors stand at x = 0, 2, 4 and so on, all at y = 1. A towel's x therefore tells which
        // door it came through, and its y that it came through a door at all.
        GameObject* row = Object("Doors");
        for (int i = 0; i < doors; ++i)
            AddAnimations(Object("Door" + std::to_string(i), {2.0f * static_cast<float>(i), 1.0f}, row)
                              ->AddComponent<SpriteRenderer>(),
                          {"Close", "Open"});
    }

    // Makes a room whose starting towels are its children; the first Frame takes them into
    // storedTowels and unparents them. The two sprites carry animations named by number, 0 to 3
    // for the fill and 0 to 7 for the count, which the room picks from its stack.
    TowelTime_JanitorRoomLogic* Room(const std::string& name, float x, int towels, bool withParts = true)
    {
        GameObject* room = Object(name, {x, 0.0f});
        AddAnimations(room->AddComponent<SpriteRenderer>(), {"0", "1", "2", "3"});
        room->AddComponent<Collider2D>()->IsTrigger = true;
        TowelTime_JanitorRoomLogic* logic = room->AddBehaviour<TowelTime_JanitorRoomLogic>();
        if (withParts)
        {
            AddAnimations(Object("Inventory", {0.0f, 1.0f}, room)->AddComponent<SpriteRenderer>(),
                          {"0", "1", "2", "3", "4", "5", "6", "7"});
            Object("WashingMachine", {0.0f, -1.0f}, room)->AddComponent<Collider2D>();
            // The foot of the stack: a towel stored at index n rests at this point plus 0.2 n
            // upwards, so index 4 lies at -0.5 + 0.8 = 0.3.
            Object("PlacePosition", {0.0f, -0.5f}, room);
            Object("Light", {}, room)->AddComponent<SpriteRenderer>();
        }
        for (int i = 0; i < towels; ++i)
            Towel("Towel", {0.0f, -0.5f + 0.2f * static_cast<float>(i)}, room);
        return logic;
    }

    // The two names say which stairs lie above and below; "NIL" stands for no link. The links
    // themselves are made in the first Frame, so stairs may name others that are created later.
    TowelTime_Stairs* Stairs(const std::string& name, Vector2 at, const char* top, const char* bottom)
    {
        GameObject* object = Object(name, at);
        object->AddComponent<Collider2D>()->IsTrigger = true;
        TowelTime_Stairs* stairs = object->AddBehaviour<TowelTime_Stairs>();
        // snprintf cuts the text to the buffer and always terminates it, so a long name cannot run
        // past NameSize.
        std::snprintf(stairs->StairsTOP, TowelTime_Stairs::NameSize, "%s", top);
        std::snprintf(stairs->StairsBOT, TowelTime_Stairs::NameSize, "%s", bottom);
        return stairs;
    }

    // Builds either player; isPonta decides which one the logic plays. The towel spots and the
    // DeathParticle are looked up in the scene and have to be added by the test, as Build does.
    // Without its children the player has no text, trolley, dash particles or footsteps.
    TowelTime_PlayerLogic* Player(const std::string& name, Vector2 at, bool isPonta, int capacity,
                                  bool withChildren = true)
    {
        GameObject* player = Object(name, at);
        player->AddBehaviour<InputHandler>();
        AddAnimations(player->AddComponent<SpriteRenderer>(),
                      {"Idle", "Run", "KnockBack", "Idle2", "Run2", "Tired", "TiredIdle", "Dash"});
        player->AddComponent<Collider2D>();
        RigidBody2D* body = player->AddComponent<RigidBody2D>();
        // Kinematic and without gravity, so that the player stays at the height he is put at and
        // only his own movement shifts him in these scenes.
        body->Type = RigidBody2D::KINEMATIC;
        body->AffectedByGravity = false;
        player->AddComponent<ParticleEmitter>();
        TowelTime_PlayerLogic* logic = player->AddBehaviour<TowelTime_PlayerLogic>();
        logic->IsPonta = isPonta;
        logic->TowelCapacity = capacity;
        if (withChildren)
        {
            Object("Inventory", {0.0f, 1.0f}, player)->AddComponent<TextRenderer>();
            AddAnimations(Object("Trolley", {1.0f, 0.0f}, player)->AddComponent<SpriteRenderer>(),
                          {"SlowEmpty", "SlowFilled", "MediumEmpty", "MediumFilled"});
            Object("Particle", {}, player)->AddComponent<ParticleEmitter>();
            Object("Footsteps", {}, player)->AddBehaviour<Footsteps>();
        }
        return logic;
    }

    // A contact handler receives the other object's collider, so a test passes the collider of
    // whatever the player or guest is meant to have touched.
    static Collider2D* ColliderOf(ScriptableBehaviour* behaviour)
    {
        return behaviour->owner->GetComponent<Collider2D>();
    }

    static Vector2 At(const ScriptableBehaviour* behaviour) { return behaviour->owner->transform.GetWorldPosition(); }

    // A hotel: the game (60 s, 5 to win, no spares), a room with three
    // towels, the towel spots, Ponta and the Janitor.
    struct Hotel
    {
        TowelTime_GameLogic* game = nullptr;
        TowelTime_JanitorRoomLogic* room = nullptr;
        TowelTime_PlayerLogic* ponta = nullptr;
        TowelTime_PlayerLogic* janitor = nullptr;
    };
    // Ponta stands on the room's spot, yet neither he nor the room knows it until a test hands in
    // the contact. The closing Frame lets every behaviour find its parts, so the returned pointers
    // and their fields can be used at once.
    Hotel Build(int roomTowels = 3)
    {
        Hotel hotel;
        hotel.game = Game(60.0f, 5, 15.0f);
        hotel.room = Room("Room", 0.0f, roomTowels);
        Object("p1TowelSpawn", {-40.0f, 40.0f});
        Object("p2TowelSpawn", {40.0f, 40.0f});
        Object("DeathParticle")->AddComponent<ParticleEmitter>();
        hotel.ponta = Player("Ponta", {0.0f, 0.0f}, true, 3);
        hotel.janitor = Player("Janitor", {6.0f, 0.0f}, false, 5);
        Frame();
        return hotel;
    }

    // Reads through the controller's own pointer to the bar, so it needs the first Frame that
    // Build has already run.
    static int Rating(const Hotel& hotel) { return hotel.game->ratingBar->rating; }

    std::unique_ptr<Messaging> messaging;
};
} // namespace

// ---- The controller ----

TEST_F(TowelTimeTest, SpareTowelsComeOutOneByOneThroughDifferentDoorsDuringTheSpawnWindow)
{
    // 10 s, spares until 4 s are left: two towels in a window of 6 s, one
    // every 2 s, each one frame after its countdown ran out.
    TowelTime_GameLogic* game = Game(10.0f, 2, 4.0f);
    SparesAndDoors(2, 3);
    Frame();
    // The window of 10 - 4 = 6 s is divided by the spares plus one: 6 / 3 = 2 s.
    EXPECT_FLOAT_EQ(game->spawnInterval, 2.0f);
    ASSERT_EQ(game->closedDoors.size(), 3u);
    EXPECT_EQ(game->ratingBar->rating, 5);
    EXPECT_EQ(game->ratingBar->displayMode, 2);
    for (SpriteRenderer* door : game->closedDoors)
        EXPECT_EQ(door->GetCurrentAnimationName(), "Close");
    // A copy, because the controller removes each towel from its own list as it comes out.
    const std::vector<TowelTime_Towel*> spares = game->spareTowels;

    struct Spawn
    {
        int frame;
        TowelTime_Towel* towel;
        Vector2 at;
        int out;
        int rating;
    };
    // Towels leave from the back of the list, so after a spawn the size that is left is the index
    // of the towel just gone: size 1 means spares[1], then size 0 means spares[0].
    std::vector<Spawn> spawns;
    float timerAtWindowEnd = -1.0f;
    // Counting starts at 2 because the Frame above was the first. At 64 frames a second, 700
    // frames are about 10.9 s, enough to run past the end of the game.
    for (int frame = 2; frame <= 700; ++frame)
    {
        const int before = game->towelsOut;
        Frame();
        if (game->towelsOut != before)
            spawns.push_back({frame, spares[game->spareTowels.size()], At(spares[game->spareTowels.size()]),
                              game->towelsOut, game->ratingBar->rating});
        // Frame 400 is 6.25 s in, so 3.75 s are left and the spawn window is closed. The value
        // taken here has to be unchanged at the end of the run.
        if (frame == 400)
            timerAtWindowEnd = game->spawnTimer;
    }
    ASSERT_EQ(spawns.size(), 2u);
    // 2 s are 128 frames, and the towel comes out one frame later, at 129. The countdown then
    // starts anew, which puts the second towel at 2 * 129 = 258.
    EXPECT_EQ(spawns[0].frame, 129);
    EXPECT_EQ(spawns[1].frame, 258);
    // The last spare first, each at a door of its own.
    EXPECT_EQ(spawns[0].towel, spares[1]);
    EXPECT_EQ(spawns[1].towel, spares[0]);
    EXPECT_NE(spawns[0].at.x, spawns[1].at.x);
    for (const Spawn& spawn : spawns)
    {
        EXPECT_FLOAT_EQ(spawn.at.y, 1.0f) << "at a door";
    }
    EXPECT_EQ(spawns[0].out, 1);
    // One star goes for each towel out: 5 - 1 = 4, then 3.
    EXPECT_EQ(spawns[0].rating, 4);
    EXPECT_EQ(spawns[1].out, 2);
    EXPECT_EQ(spawns[1].rating, 3);
    // A door that has let a towel out leaves the list, which is why two spawns never share one: 3
    // - 2 = 1 remains.
    EXPECT_EQ(game->closedDoors.size(), 1u);
    // After the window the countdown stands still.
    EXPECT_FLOAT_EQ(game->spawnTimer, timerAtWindowEnd);
    EXPECT_EQ(GameResultCount, 1) << "the game ended at 10 s";
}

TEST_F(TowelTimeTest, SpawnsNeedBothASpareTowelAndAClosedDoor)
{
    struct Case
    {
        int spares;
        int doors;
        int out;
    };
    // No spares with doors, more spares than doors, and spares without doors. The number out is
    // always the smaller of the two counts.
    for (const Case c : {Case{0, 3, 0}, Case{3, 1, 1}, Case{2, 0, 0}})
    {
        // Labels a failure with both numbers in one, such as 31 for three spares and one door.
        SCOPED_TRACE(c.spares * 10 + c.doors);
        NewScene();
        TowelTime_GameLogic* game = Game(10.0f, 2, 4.0f);
        SparesAndDoors(c.spares, c.doors);
        Frames(700);
        // The interval depends on the spares alone: 6 s for none, 1.5 s for three, 2 s for two.
        // The added one also keeps an empty shelf from dividing by zero.
        EXPECT_FLOAT_EQ(game->spawnInterval, 6.0f / static_cast<float>(c.spares + 1));
        EXPECT_EQ(game->towelsOut, c.out);
        // A spawn that finds no door must leave its towel on the shelf: with three spares and one
        // door, two stay.
        EXPECT_EQ(game->spareTowels.size(), static_cast<std::size_t>(c.spares - c.out));
    }
}

TEST_F(TowelTimeTest, TheGameEndsInTheFrameAfterTheTimeCrossesZero)
{
    // 1 s is exactly 64 frames of 1/64 s with no rounding error, so the frame in which the time
    // reaches zero can be named.
    TowelTime_GameLogic* game = Game(1.0f, 2, 0.5f);
    TextRenderer* timer = manager->FindObject("GameTimer")->GetComponent<TextRenderer>();
    Frame();
    EXPECT_STREQ(timer->GetText(), "0") << "0.98 s shows 0";
    Frames(63); // exactly 0 left
    EXPECT_TRUE(game->isRunning);
    EXPECT_EQ(GameResultCount, 0);
    // The 64th frame left exactly 0 and the game still ran; this 65th one ends it.
    Frame();
    EXPECT_FALSE(game->isRunning);
    EXPECT_EQ(GameResultCount, 1);
    Frames(10);
    EXPECT_EQ(GameResultCount, 1) << "a game ends once";
}

TEST_F(TowelTimeTest, ExactlyPontaWinTowelOutIsAPontaWin)
{
    struct Case
    {
        int out;
        int result;
        int character;
    };
    // The cases sit on both sides of the limit of 5: reaching it is enough for Ponta, result 0,
    // while 4 is still the Janitor's win, result 1, shown as the LaundryLady.
    for (const Case c : {Case{5, 0, VictoryCharacter::Ponta}, Case{9, 0, VictoryCharacter::Ponta},
                         Case{4, 1, VictoryCharacter::LaundryLady}, Case{0, 1, VictoryCharacter::LaundryLady}})
    {
        SCOPED_TRACE(c.out);
        NewScene();
        // NewScene leaves this value alone, so without the reset a case could pass on the
        // character the previous one showed.
        VictoryDisplay::lastShownCharacter = -1;
        TowelTime_GameLogic* game = Game(30.0f, 5, 15.0f);
        Frame();
        // Set by hand, as the verdict is taken from this count and not from the towels in the
        // scene.
        game->towelsOut = c.out;
        game->EndGame();
        // The second call has to be ignored; otherwise the count below would be 2.
        game->EndGame();
        ASSERT_EQ(GameResultCount, 1);
        EXPECT_EQ(GameResults[0].MiniGameId, MiniGameId::ZuvuzEruv);
        EXPECT_EQ(GameResults[0].result, c.result);
        EXPECT_EQ(VictoryDisplay::lastShownCharacter, c.character);
        EXPECT_NE(manager->FindObject("VictoryScreen(Clone)"), nullptr);
    }
}

TEST_F(TowelTimeTest, TheTimerShowsWholeSecondsAndCopesWithTheEndlessTime)
{
    EXPECT_EQ(TowelTime_GameLogic::TimerSeconds(59.99f), 59);
    EXPECT_EQ(TowelTime_GameLogic::TimerSeconds(-0.01f), 0);
    // The largest float does not fit an int, and converting it directly would be undefined. The
    // result is clamped to the largest float below 2^31, which is 2^31 - 128 = 2147483520.
    EXPECT_EQ(TowelTime_GameLogic::TimerSeconds(std::numeric_limits<float>::max()), 2147483520);
    // A NaN fails every ordered comparison and so slips through a plain clamp; it needs its own
    // way to 0.
    EXPECT_EQ(TowelTime_GameLogic::TimerSeconds(std::numeric_limits<float>::quiet_NaN()), 0);
}

TEST_F(TowelTimeTest, AGameWithoutItsPartsStillRunsAndEnds)
{
    TowelTime_GameLogic* game = Game(0.5f, 1, 0.25f, false);
    // Half a second is 32 frames, so 40 reach the end and a few frames beyond it without a timer
    // text or a rating bar.
    Frames(40);
    EXPECT_FALSE(game->isRunning);
    EXPECT_EQ(GameResultCount, 1);
    EXPECT_EQ(game->timerText, nullptr);
    EXPECT_EQ(game->ratingBar, nullptr);
}

// ---- Rooms ----

TEST_F(TowelTimeTest, TheRoomShowsItsStackAndItsLightFollowsTheOccupants)
{
    TowelTime_JanitorRoomLogic* room = Room("Room", 0.0f, 0);
    std::vector<TowelTime_Towel*> towels;
    for (int i = 0; i < 6; ++i)
        towels.push_back(Towel("Loose" + std::to_string(i), {5.0f, 0.0f}));
    // Raised above the usual 5 so that all six towels fit and the highest fill picture is reached.
    TowelTime_JanitorRoomLogic::TowelCapacity = 10;
    Frame();
    // Indexed by the number of towels: two towels share a picture, (count + 1) / 2 in whole
    // numbers. Three towels give 4 / 2 = 2, and six give 7 / 2 = 3.
    const char* fill[] = {"0", "1", "1", "2", "2", "3", "3"};
    for (int count = 0; count <= 6; ++count)
    {
        // The round for 0 checks the empty room before anything is stored, so towel number count
        // has the index count - 1.
        SCOPED_TRACE(count);
        if (count > 0)
        {
            ASSERT_TRUE(room->StoreTowel(towels[static_cast<std::size_t>(count - 1)], count - 1));
        }
        Frame();
        EXPECT_EQ(room->roomSprite->GetCurrentAnimationName(), fill[count]);
        EXPECT_EQ(room->inventorySprite->GetCurrentAnimationName(), std::to_string(count));
    }
    EXPECT_FALSE(room->lightSprite->active);
    // Written directly, without a player's contact. The light follows the count in the next Frame,
    // not at the moment the count changes.
    room->occupantCount = 2;
    Frame();
    EXPECT_TRUE(room->lightSprite->active);
    room->occupantCount = 0;
    Frame();
    EXPECT_FALSE(room->lightSprite->active);
}

TEST_F(TowelTimeTest, TheRoomStacksItsTowelsAndRefusesOneAtCapacity)
{
    TowelTime_JanitorRoomLogic* room = Room("Room", 3.0f, 2);
    TowelTime_Towel* loose = Towel("Loose", {8.0f, 0.0f});
    TowelTime_Towel* other = Towel("Other", {9.0f, 0.0f});
    TowelTime_JanitorRoomLogic::TowelCapacity = 3;
    Frame();
    // The level's towels are stacked, in the room's state, and left the room.
    ASSERT_EQ(room->storedTowels.size(), 2u);
    // Stored towels belong to the room through this list alone. They lose their parent, and their
    // colliders move to the background layer together with the washing machine's.
    for (TowelTime_Towel* towel : room->storedTowels)
    {
        EXPECT_FALSE(towel->inHotel);
        EXPECT_EQ(towel->collider->GetLayer(), "BackGround");
        EXPECT_EQ(towel->owner->transform.GetParent(), nullptr);
    }
    EXPECT_EQ(manager->FindObject("WashingMachine")->GetComponent<Collider2D>()->GetLayer(), "BackGround");
    // The caller's index, not the stack, sets the height.
    ASSERT_TRUE(room->StoreTowel(loose, 4));
    // Index 4 gives 4 * 0.2 = 0.8 above the place at -0.5, although this is only the third towel
    // in the room.
    EXPECT_VEC_NEAR(At(loose), (Vector2{3.0f, -0.5f + 0.8f}));
    EXPECT_FALSE(loose->inHotel);
    EXPECT_EQ(room->storedTowels.back(), loose);
    // Full: refused, nothing moves.
    EXPECT_FALSE(room->StoreTowel(other, 0));
    // A refusal must leave the list, the towel's place and its state alone, because the caller
    // goes on holding the towel.
    EXPECT_EQ(room->storedTowels.size(), 3u);
    EXPECT_VEC_NEAR(At(other), (Vector2{9.0f, 0.0f}));
    EXPECT_TRUE(other->inHotel);
}

TEST_F(TowelTimeTest, ARoomStockedAboveCapacityTakesEveryFurtherTowel)
{
    TowelTime_JanitorRoomLogic* room = Room("Room", 0.0f, 4);
    TowelTime_Towel* loose = Towel("Loose", {8.0f, 0.0f});
    TowelTime_JanitorRoomLogic::TowelCapacity = 3;
    Frame();
    // The refusal applies when the count equals the capacity, as in the test above. Here 4 are
    // stored against a capacity of 3, so the towel goes in and makes 5.
    EXPECT_TRUE(room->StoreTowel(loose, 0));
    EXPECT_EQ(room->storedTowels.size(), 5u);
}

TEST_F(TowelTimeTest, ARoomWithoutItsPartsIsSkippedWhereTheyWouldBeUsed)
{
    TowelTime_JanitorRoomLogic* room = Room("Room", 2.0f, 0, false);
    TowelTime_Towel* loose = Towel("Loose", {8.0f, 0.0f});
    Frame();
    // An occupant in a room that has no light: the next Frame must simply pass over the missing
    // sprite.
    room->occupantCount = 1;
    Frame();
    ASSERT_TRUE(room->StoreTowel(loose, 1));
    // With no PlacePosition the stack starts at the room itself, at y = 0, so index 1 lies at 0.2.
    EXPECT_VEC_NEAR(At(loose), (Vector2{2.0f, 0.2f})) << "the room's own place stands in";
    EXPECT_EQ(room->inventorySprite, nullptr);
    EXPECT_EQ(room->lightSprite, nullptr);
}

// ---- Towels ----

TEST_F(TowelTimeTest, SetForegroundReachesTheWorldScaleUnderAScaledParent)
{
    GameObject* parent = Object("Shelf", {1.0f, 1.0f});
    // Uneven on purpose, so that a mix-up of the two axes would show.
    parent->transform.SetLocalScale({2.0f, 4.0f});
    TowelTime_Towel* towel = Towel("Towel", {}, parent);
    Frame();
    EXPECT_TRUE(towel->inHotel);
    EXPECT_VEC_NEAR(towel->owner->transform.GetWorldScale(), (Vector2{1.0f, 1.0f}));
    // The local scale is the wanted world scale divided by the parent's: 1 / 2 = 0.5 and 1 / 4 =
    // 0.25.
    EXPECT_VEC_NEAR(towel->owner->transform.GetLocalScale(), (Vector2{0.5f, 0.25f}));
    EXPECT_EQ(towel->sprite->GetLayer(), 4);
    EXPECT_TRUE(towel->alertSprite->active);
    EXPECT_EQ(towel->owner->tag, "TOWEL");
    // Out of the hotel the towel takes the small scale, a lower sprite layer and the background
    // collider layer, and its alert is hidden.
    towel->SetForeground(false);
    EXPECT_VEC_NEAR(towel->owner->transform.GetWorldScale(), (Vector2{0.5f, 0.5f}));
    EXPECT_EQ(towel->collider->GetLayer(), "BackGround");
    EXPECT_EQ(towel->sprite->GetLayer(), 1);
    EXPECT_FALSE(towel->alertSprite->active);
}

TEST_F(TowelTimeTest, TowelsOfALevelWithoutScalesKeepTheirSize)
{
    // Leaves all scales at 0, which is taken as not given. Applied as they stand, they would
    // shrink the towels to nothing.
    ClearTunables();
    GameObject* parent = Object("Shelf");
    parent->transform.SetLocalScale({2.0f, 2.0f});
    TowelTime_Towel* towel = Towel("Towel", {}, parent);
    // Taken before the first Frame, so that the comparison covers the towel's start in the
    // foreground as well as the later change.
    const Vector2 size = towel->owner->transform.GetWorldScale();
    Frame();
    towel->SetForeground(false);
    EXPECT_VEC_NEAR(towel->owner->transform.GetWorldScale(), size);
    EXPECT_FALSE(towel->inHotel);
}

TEST_F(TowelTimeTest, TheAlertBobsBetweenItsHeightsOnlyInTheHotel)
{
    TowelTime_Towel* towel = Towel("Towel", {});
    Frame();
    Transform& alert = towel->alertSprite->owner->transform;
    // Both start on the wrong side of the range, so the first frame already replaces them. A bob
    // that never reached one of its heights would then fail the check.
    float low = 1.0f;
    float high = 0.0f;
    for (int i = 0; i < 128; ++i)
    {
        Frame();
        low = std::min(low, alert.GetLocalPosition().y);
        high = std::max(high, alert.GetLocalPosition().y);
    }
    EXPECT_NEAR(low, 0.25f, 0.02f);
    EXPECT_NEAR(high, 0.5f, 0.02f);
    // Once the towel is out of the hotel the alert has to stay where it happened to be.
    towel->SetForeground(false);
    const float still = alert.GetLocalPosition().y;
    Frames(10);
    EXPECT_FLOAT_EQ(alert.GetLocalPosition().y, still);
}

TEST_F(TowelTimeTest, ATossStopsTheTowelAndPushesItUpAndSideways)
{
    TowelTime_Towel* towel = Towel("Towel", {});
    Frame();
    towel->SetForeground(false);
    // Leftover motion and a force meant to last 2 s. Both must be gone after the toss; if the old
    // force survived there would be three entries in the list below.
    towel->body->Velocity = {3.0f, -2.0f};
    towel->body->AddForce({5.0f, 5.0f}, 2.0f);
    towel->Toss();
    EXPECT_VEC_NEAR(towel->body->Velocity, (Vector2{0.0f, 0.0f}));
    // The stop leaves a zero force for one step; the push comes on top.
    const std::vector<RigidBody2D::TimedForce>& forces = towel->body->GetTimedForces();
    ASSERT_EQ(forces.size(), 2u);
    EXPECT_VEC_NEAR(forces[0].force, (Vector2{0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(forces[1].force.y, 25.0f);
    // The sideways part is random, so only its limit can be checked.
    EXPECT_LE(std::fabs(forces[1].force.x), 25.0f);
    // Nothing remaining means the push acts for a single step, as a kick and not as a steady pull.
    EXPECT_EQ(forces[1].remaining, 0.0f);
    EXPECT_TRUE(towel->inHotel);
}

// ---- Stairs and guests ----

TEST_F(TowelTimeTest, StairsLinkByNameAndMoveToTheLinkedStairs)
{
    TowelTime_Stairs* low = Stairs("Low", {0.0f, -4.0f}, "High", "NIL");
    TowelTime_Stairs* high = Stairs("High", {3.0f, 2.0f}, "NIL", "Low");
    TowelTime_Stairs* lost = Stairs("Lost", {9.0f, 0.0f}, "Nowhere", "NIL");
    GameObject* walker = Object("Walker", {0.0f, -4.0f});
    // Links the stairs by object name. Low names High, which was created after it, so the search
    // has to wait until all of them exist.
    Frame();
    EXPECT_EQ(low->owner->tag, "STAIRS");
    EXPECT_EQ(low->topStairs, high);
    EXPECT_EQ(low->bottomStairs, nullptr);
    EXPECT_EQ(high->bottomStairs, low);
    EXPECT_EQ(lost->topStairs, nullptr) << "a name no stairs carry";
    // Without stairs in that direction the move reports false and leaves the walker where he was.
    EXPECT_FALSE(low->MoveToBottom(walker));
    EXPECT_VEC_NEAR(walker->transform.GetWorldPosition(), (Vector2{0.0f, -4.0f}));
    EXPECT_TRUE(low->MoveToTop(walker));
    EXPECT_VEC_NEAR(walker->transform.GetWorldPosition(), (Vector2{3.0f, 2.0f}));
    EXPECT_FALSE(lost->MoveToTop(walker));
}

TEST_F(TowelTimeTest, StairsNamesAreReadAsBoundedTerminatedTexts)
{
    // Writes a text the way the level stores it: a Size and one attribute per byte holding its
    // decimal code, with 0 beyond the end of the name. "S2" becomes elem0="83", elem1="50",
    // elem2="0". Size and count are separate so that they can contradict each other.
    auto bytes = [](const std::string& name, int size, int count) {
        std::string attributes = " Size=\"" + std::to_string(size) + "\"";
        for (int i = 0; i < count; ++i)
            attributes += " elem" + std::to_string(i) + "=\"" +
                          std::to_string(i < static_cast<int>(name.size()) ? name[static_cast<std::size_t>(i)] : 0) +
                          "\"";
        return attributes;
    };
    struct Case
    {
        std::string element;
        std::string top;
    };
    // The text ends at whichever comes first: a zero byte, the given size, the last attribute
    // present or the buffer's 255 characters plus terminator. With no element at all the default
    // "NIL" stays.
    const Case cases[] = {
        {"<StairsTOP" + bytes("S2", 256, 256) + "/>", "S2"},
        // Unterminated, and the attributes stop early: the text ends there.
        {"<StairsTOP" + bytes("UPSTAIRS", 256, 3) + "/>", "UPS"},
        // A size below 0 counts as 0: the empty text, which names no stairs.
        {"<StairsTOP" + bytes("AB", -5, 3) + "/>", ""},
        {"<StairsTOP" + bytes("ABCD", 2, 4) + "/>", "AB"},
        {"<StairsTOP" + bytes(std::string(300, 'x'), 100000, 300) + "/>", std::string(255, 'x')},
        {"", "NIL"},
    };
    for (const Case& c : cases)
    {
        // The element with 300 attributes is far too long for a failure message, so the label is
        // cut.
        SCOPED_TRACE(c.element.substr(0, 40));
        GameObject host("host");
        TowelTime_Stairs stairs(&host);
        stairs.Deserialize(Element(c.element));
        EXPECT_EQ(std::string(stairs.StairsTOP), c.top);
        EXPECT_STREQ(stairs.StairsBOT, "NIL");
    }
    // Written as 256 bytes, read back the same.
    GameObject host("host");
    TowelTime_Stairs stairs(&host);
    std::snprintf(stairs.StairsBOT, TowelTime_Stairs::NameSize, "%s", "Stairs Left Bottom");
    tinyxml2::XMLDocument out;
    tinyxml2::XMLElement* root = out.NewElement("Behavior");
    out.InsertEndChild(root);
    stairs.Serialize(out, root);
    EXPECT_EQ(root->FirstChildElement("StairsBOT")->IntAttribute("Size"), 256);
    // The last of the 256 slots is written too, and holds 0. Comparing with a std::string compares
    // the characters and not the pointers.
    EXPECT_EQ(root->FirstChildElement("StairsBOT")->Attribute("elem255"), std::string("0"));
    // A fresh object, so that the name can only have come from the XML.
    TowelTime_Stairs read(&host);
    read.Deserialize(root);
    EXPECT_STREQ(read.StairsBOT, "Stairs Left Bottom");
    EXPECT_STREQ(read.StairsTOP, "NIL");
}

TEST_F(TowelTimeTest, GuestsWalkTurnAtTheCorridorsEndsAndTakeStairsOnceInThreeSeconds)
{
    TowelTime_Stairs* low = Stairs("Low", {0.0f, -4.0f}, "High", "NIL");
    Stairs("High", {3.0f, 2.0f}, "NIL", "Low");
    GameObject* wall = Object("RightBoundary", {9.0f, -4.0f});
    wall->AddComponent<Collider2D>()->IsTrigger = true;
    GameObject* guestObject = Object("Guest", {-2.0f, -4.0f});
    guestObject->AddComponent<SpriteRenderer>();
    guestObject->AddComponent<Collider2D>();
    TowelTime_NPCLogic* guest = guestObject->AddBehaviour<TowelTime_NPCLogic>();
    guest->Speed = 2.0f;
    guest->Direction = 1;
    Frame();
    EXPECT_EQ(guestObject->GetComponent<Collider2D>()->GetLayer(), "NPC");
    // The guest already walks in its first Frame: 2 units per second for 1/64 s is 0.03125.
    EXPECT_NEAR(At(guest).x, -2.0f + 2.0f * dt, eps);
    EXPECT_TRUE(guest->sprite->sprite.facingRight);
    guest->OnCollisionEnter(ColliderOf(low));
    EXPECT_VEC_NEAR(At(guest), (Vector2{3.0f, 2.0f}));
    EXPECT_FLOAT_EQ(guest->stairsCooldown, 3.0f);
    // Within 3 s the stairs are walked past; at 3 s they take it again.
    TowelTime_Stairs* high = manager->FindObject("High")->GetBehaviour<TowelTime_Stairs>();
    // With the 127 frames below this makes 191, or 2.98 s, just short of the 192 that are 3 s. The
    // guest keeps walking meanwhile, so only its height tells whether it took the stairs.
    Frames(64);
    guest->OnCollisionEnter(ColliderOf(high));
    EXPECT_NEAR(At(guest).y, 2.0f, eps);
    Frames(127);
    guest->OnCollisionEnter(ColliderOf(high));
    EXPECT_NEAR(At(guest).y, 2.0f, eps) << "a frame before the 3 s";
    Frame();
    guest->OnCollisionEnter(ColliderOf(high));
    EXPECT_VEC_NEAR(At(guest), (Vector2{0.0f, -4.0f}));
    // The corridor's end turns it.
    guest->OnCollisionEnter(wall->GetComponent<Collider2D>());
    EXPECT_EQ(guest->Direction, -1);
    // The direction turns at the contact, but the sprite faces the new way only after the next
    // Frame.
    Frame();
    EXPECT_FALSE(guest->sprite->sprite.facingRight);
}

// ---- Players ----

TEST_F(TowelTimeTest, PontaTakesThreeTowelsThenThrowsOne)
{
    Hotel hotel = Build(4);
    // Ponta can take towels only from the room he is in, and this contact is what sets
    // currentRoom.
    hotel.ponta->OnCollisionEnter(ColliderOf(hotel.room));
    EXPECT_EQ(hotel.ponta->currentRoom, hotel.room);
    // Nothing to throw yet.
    hotel.ponta->ThrowTowel();
    EXPECT_EQ(hotel.game->towelsOut, 0);
    // Four presses against a capacity of 3. The room still holds one afterwards, so it is Ponta's
    // limit that stops the fourth and not an empty room.
    for (int i = 0; i < 4; ++i)
    {
        hotel.ponta->TakeTowelFromRoom();
        Frame();
    }
    EXPECT_EQ(hotel.ponta->carriedTowels.size(), 3u) << "a fourth does not fit";
    EXPECT_EQ(hotel.room->storedTowels.size(), 1u);
    EXPECT_STREQ(hotel.ponta->inventoryText->GetText(), "3/3");
    // The towel taken last is the one thrown first, so its state is followed through the throw.
    TowelTime_Towel* top = hotel.ponta->carriedTowels.back();
    EXPECT_VEC_NEAR(At(top), (Vector2{-40.0f, 40.0f})) << "parked at Ponta's spot";
    EXPECT_FALSE(top->inHotel) << "still a room's towel while carried";
    hotel.ponta->ThrowTowel();
    EXPECT_EQ(hotel.ponta->carriedTowels.size(), 2u);
    EXPECT_EQ(hotel.game->towelsOut, 1);
    EXPECT_EQ(Rating(hotel), 4);
    EXPECT_TRUE(top->inHotel);
    // A thrown towel starts at Ponta's own position; its push only shows in later steps.
    EXPECT_VEC_NEAR(At(top), At(hotel.ponta));
    Frame();
    EXPECT_STREQ(hotel.ponta->inventoryText->GetText(), "2/3");
}

TEST_F(TowelTimeTest, TheJanitorCollectsSlowsDownAndStoresWhatTheRoomHasSpaceFor)
{
    Hotel hotel = Build(3);
    TowelTime_JanitorRoomLogic::TowelCapacity = 5;
    std::vector<TowelTime_Towel*> lying;
    for (int i = 0; i < 3; ++i)
        lying.push_back(Towel("Lying" + std::to_string(i), {6.0f, 0.0f}));
    // The new towels need a Frame of their own to start before anything touches them.
    Frame();
    // Six are counted although three lie there, so that collecting them crosses the limit of 5 and
    // shows where the stars begin to come back: 5 out gives none, 4 gives the second and 3 the
    // third.
    hotel.game->towelsOut = 6;
    hotel.game->ratingBar->SetRating(1);
    // Each carried towel costs an equal share of the range between the two speeds, 2 / 5 = 0.4, so
    // a full load ends exactly at the minimum speed.
    const float step = (4.0f - 2.0f) / 5.0f;
    EXPECT_FLOAT_EQ(hotel.janitor->speedStep, step);
    for (TowelTime_Towel* towel : lying)
        hotel.janitor->OnCollisionEnter(ColliderOf(towel));
    EXPECT_EQ(hotel.janitor->carriedTowels.size(), 3u);
    EXPECT_EQ(hotel.game->towelsOut, 3);
    // Up only while fewer than pontaWinTowel lie about: at 5 and 4 and 3, twice.
    EXPECT_EQ(Rating(hotel), 3);
    EXPECT_FLOAT_EQ(hotel.janitor->currentSpeed, 4.0f - 3.0f * step);
    EXPECT_VEC_NEAR(At(lying[0]), (Vector2{40.0f, 40.0f}));
    // Room for two more: two go in, one stays carried, two steps back.
    hotel.janitor->OnCollisionEnter(ColliderOf(hotel.room));
    // The room holds 3 of 5 and takes two. The Janitor gets back 0.4 for each one stored, going
    // from 2.8 to 3.6 with one towel still on the trolley.
    hotel.janitor->PlaceTowelsInRoom();
    EXPECT_EQ(hotel.room->storedTowels.size(), 5u);
    EXPECT_EQ(hotel.janitor->carriedTowels.size(), 1u);
    EXPECT_FLOAT_EQ(hotel.janitor->currentSpeed, 4.0f - step);
    // Each press stacks from index 0 again.
    EXPECT_NEAR(At(hotel.room->storedTowels[3]).y, -0.5f, eps);
    EXPECT_NEAR(At(hotel.room->storedTowels[4]).y, -0.3f, eps);
    Frame();
    EXPECT_STREQ(hotel.janitor->inventoryText->GetText(), "1/5");
}

TEST_F(TowelTimeTest, AFullJanitorIsSlowTiredAndCannotDash)
{
    Hotel hotel = Build(0);
    for (int i = 0; i < 6; ++i)
    {
        TowelTime_Towel* towel = Towel("Lying" + std::to_string(i), {6.0f, 0.0f});
        Frame();
        hotel.janitor->OnCollisionEnter(ColliderOf(towel));
    }
    EXPECT_EQ(hotel.janitor->carriedTowels.size(), 5u);
    // The sixth touch is remembered apart from the load and counts for nothing.
    EXPECT_EQ(hotel.janitor->touchedTowels.size(), 1u) << "touched while full: not taken later";
    // Five towels at 0.4 each bring him from 4 down to his minimum of 2.
    EXPECT_FLOAT_EQ(hotel.janitor->currentSpeed, 2.0f);
    hotel.janitor->StartDash();
    EXPECT_FALSE(hotel.janitor->isDashing);
    // A move call stands for a key held during one frame: the next Frame walks 2 / 64 units and
    // shows Tired, and the one after it, without a call, shows the idle picture.
    hotel.janitor->MoveLeft();
    Frame();
    EXPECT_EQ(hotel.janitor->sprite->GetCurrentAnimationName(), "Tired");
    EXPECT_EQ(hotel.janitor->trolleySprite->GetCurrentAnimationName(), "MediumFilled");
    EXPECT_NEAR(At(hotel.janitor).x, 6.0f - 2.0f * dt, eps);
    Frame();
    EXPECT_EQ(hotel.janitor->sprite->GetCurrentAnimationName(), "TiredIdle");
    EXPECT_EQ(hotel.janitor->trolleySprite->GetCurrentAnimationName(), "SlowFilled");
}

TEST_F(TowelTimeTest, TheDashRampsUpToTheChargeSpeedAndEndsThere)
{
    Hotel hotel = Build(0);
    hotel.janitor->StartDash(); // facing left since Awake
    ASSERT_TRUE(hotel.janitor->isDashing);
    hotel.janitor->StartDash();
    const float x0 = At(hotel.janitor).x;
    // Half of its 0.5 s: half way from 4 to 10 units per second, to the left.
    Frames(16);
    // 16 frames are 0.25 s, half of the ramp: 4 + (10 - 4) / 2 = 7, negative because he faces
    // left.
    EXPECT_NEAR(hotel.janitor->dashSpeed, -7.0f, 1e-4f);
    EXPECT_EQ(hotel.janitor->sprite->GetCurrentAnimationName(), "Dash");
    Frames(16);
    EXPECT_FALSE(hotel.janitor->isDashing);
    // The speed averages 7 over the half second, about 3.5 units in all. The bound of 2.5 leaves
    // slack for how the steps are summed.
    EXPECT_LT(At(hotel.janitor).x, x0 - 2.5f);
    // The way blocked: a dash towards a wall already touched is refused.
    GameObject* wall = Object("LeftBoundary", {-9.0f, 0.0f});
    wall->AddComponent<Collider2D>()->IsTrigger = true;
    Frame();
    // Touching the left boundary blocks that direction until the contact ends, and a dash checks
    // it before it starts.
    hotel.janitor->OnCollisionEnter(wall->GetComponent<Collider2D>());
    hotel.janitor->StartDash();
    EXPECT_FALSE(hotel.janitor->isDashing);
    hotel.janitor->OnCollisionExit(wall->GetComponent<Collider2D>());
    EXPECT_TRUE(hotel.janitor->canMoveLeft);
}

TEST_F(TowelTimeTest, ATackleThrowsEveryTowelPontaCarriesAndKnocksHimBack)
{
    Hotel hotel = Build(3);
    hotel.ponta->OnCollisionEnter(ColliderOf(hotel.room));
    for (int i = 0; i < 3; ++i)
        hotel.ponta->TakeTowelFromRoom();
    Frame();
    // Without a dash the Janitor passes through.
    hotel.janitor->OnCollisionEnter(ColliderOf(hotel.ponta));
    EXPECT_EQ(hotel.ponta->state, TowelTime_PlayerLogic::Normal);
    hotel.janitor->StartDash();
    Frame();
    hotel.janitor->OnCollisionEnter(ColliderOf(hotel.ponta));
    EXPECT_FALSE(hotel.janitor->isDashing);
    EXPECT_TRUE(hotel.ponta->carriedTowels.empty());
    // Every towel knocked loose counts as out, exactly as if Ponta had thrown it: three out, and 5
    // - 3 = 2 stars.
    EXPECT_EQ(hotel.game->towelsOut, 3);
    EXPECT_EQ(Rating(hotel), 2);
    EXPECT_EQ(hotel.ponta->state, TowelTime_PlayerLogic::KnockedBack);
    EXPECT_EQ(hotel.ponta->sprite->GetCurrentAnimationName(), "KnockBack");
    ASSERT_EQ(hotel.ponta->body->GetTimedForces().size(), 1u);
    // The push goes to the left, the way the Janitor was dashing, with a smaller part upwards.
    EXPECT_VEC_NEAR(hotel.ponta->body->GetTimedForces()[0].force, (Vector2{-500.0f, 100.0f}));
    // Knocked back: no walking, no second tackle.
    const float x = At(hotel.ponta).x;
    hotel.ponta->MoveRight();
    Frame();
    EXPECT_EQ(hotel.ponta->state, TowelTime_PlayerLogic::KnockedBack);
    // Set directly, so that the contact is tested without the conditions StartDash puts on a new
    // dash.
    hotel.janitor->isDashing = true;
    hotel.janitor->OnCollisionEnter(ColliderOf(hotel.ponta));
    EXPECT_TRUE(hotel.janitor->isDashing) << "passes through";
    hotel.janitor->isDashing = false;
    // The animation played out (the draw would end it): untouchable at half
    // alpha, back on his floor at rest.
    hotel.ponta->body->Velocity = {-3.0f, 1.0f};
    hotel.ponta->owner->transform.SetWorldPosition({x - 1.0f, 0.4f});
    // An empty animation name is how the logic learns that the knock-back has played out. Nothing
    // is drawn in this test, so it is emptied by hand.
    hotel.ponta->sprite->sprite.currentAnimation.clear();
    Frame();
    EXPECT_EQ(hotel.ponta->state, TowelTime_PlayerLogic::Untouchable);
    EXPECT_FLOAT_EQ(hotel.ponta->sprite->sprite.colour[3], 0.5f);
    EXPECT_VEC_NEAR(hotel.ponta->body->Velocity, (Vector2{0.0f, 0.0f}));
    EXPECT_VEC_NEAR(At(hotel.ponta), (Vector2{x - 1.0f, 0.0f}));
    // The untouchable time of 1 s is 64 frames after the one that started it: still untouchable
    // after 63, normal again after the next.
    Frames(63);
    EXPECT_EQ(hotel.ponta->state, TowelTime_PlayerLogic::Untouchable);
    Frame();
    EXPECT_EQ(hotel.ponta->state, TowelTime_PlayerLogic::Normal);
    EXPECT_FLOAT_EQ(hotel.ponta->sprite->sprite.colour[3], 1.0f);
}

TEST_F(TowelTimeTest, StairsClimbOnceAPressWhileUpIsHeld)
{
    Hotel hotel = Build(0);
    TowelTime_Stairs* low = Stairs("Low", {0.0f, 0.0f}, "Mid", "NIL");
    TowelTime_Stairs* mid = Stairs("Mid", {0.0f, 4.0f}, "High", "Low");
    Stairs("High", {0.0f, 8.0f}, "NIL", "Mid");
    Frame();
    hotel.ponta->OnCollisionEnter(ColliderOf(low));
    // A call in each frame is a key held down. Ten of them must climb only one flight, or Ponta
    // would run straight on to High.
    for (int i = 0; i < 10; ++i)
    {
        hotel.ponta->ClimbStairsUp();
        Frame();
    }
    EXPECT_NEAR(At(hotel.ponta).y, 4.0f, eps);
    // The climb itself sets the new stairs, as no contact with Mid has been handed in. The next
    // press can therefore go on from there.
    EXPECT_EQ(hotel.ponta->currentStairs, mid);
    Frame(); // let go
    hotel.ponta->ClimbStairsUp();
    Frame();
    EXPECT_NEAR(At(hotel.ponta).y, 8.0f, eps);
    // He already stands on High, so a late end of contact with the stairs he left must not clear
    // the current ones.
    hotel.ponta->OnCollisionExit(ColliderOf(mid)); // not the stairs stood on
    EXPECT_NE(hotel.ponta->currentStairs, nullptr);
}

TEST_F(TowelTimeTest, RoomsCountTheirOccupantsAndTheLightFollows)
{
    Hotel hotel = Build(0);
    hotel.ponta->OnCollisionEnter(ColliderOf(hotel.room));
    hotel.janitor->OnCollisionEnter(ColliderOf(hotel.room));
    // The room keeps a count and not a flag, so that the light stays on when only one of the two
    // leaves.
    EXPECT_EQ(hotel.room->occupantCount, 2);
    Frame();
    EXPECT_TRUE(hotel.room->lightSprite->active);
    hotel.ponta->OnCollisionExit(ColliderOf(hotel.room));
    Frame();
    EXPECT_TRUE(hotel.room->lightSprite->active);
    hotel.janitor->OnCollisionExit(ColliderOf(hotel.room));
    Frame();
    EXPECT_EQ(hotel.room->occupantCount, 0);
    EXPECT_FALSE(hotel.room->lightSprite->active);
    EXPECT_EQ(hotel.janitor->currentRoom, nullptr);
}

TEST_F(TowelTimeTest, PlayersWithoutTheirPartsAndCapacitiesOfZeroStayFinite)
{
    // Put together by hand instead of with Build, which would add the towel spots, the
    // DeathParticle and the player's children.
    Hotel hotel;
    hotel.game = Game(60.0f, 5, 15.0f);
    hotel.room = Room("Room", 0.0f, 2);
    hotel.janitor = Player("Janitor", {0.0f, 0.0f}, false, 0, false);
    Frame();
    // The step is a division by the capacity; for 0 it has to be 0, or the speed and then the
    // position would become infinite.
    EXPECT_EQ(hotel.janitor->speedStep, 0.0f);
    EXPECT_TRUE(std::isfinite(hotel.janitor->currentSpeed));
    hotel.janitor->MoveLeft();
    hotel.janitor->StartDash();
    // The dash takes 32 frames, so 40 cover all of it and the return to normal walking.
    Frames(40);
    EXPECT_TRUE(std::isfinite(At(hotel.janitor).x));
    EXPECT_EQ(hotel.janitor->towelSpawn, nullptr);
    EXPECT_EQ(hotel.janitor->deathParticle, nullptr);
    EXPECT_EQ(hotel.janitor->inventoryText, nullptr);
    TowelTime_Towel* towel = Towel("Lying", {0.0f, 0.0f});
    Frame();
    hotel.janitor->OnCollisionEnter(ColliderOf(towel));
    EXPECT_TRUE(hotel.janitor->carriedTowels.empty()) << "a capacity of 0 carries nothing";
}

TEST_F(TowelTimeTest, StoredKeysAndTheirOrder)
{
    // The forms below are compared with zeros, while SetUp has filled the shared statics. They are
    // cleared again between the checks for the same reason.
    ClearTunables();
    stored_keys::ExpectStoredForm("TowelTime_GameLogic", {{"GameTime", 0.0f}, {"pontaWinTowel", 0.0f},
                                                          {"noSpawnTime", 0.0f}});
    stored_keys::ExpectStoredForm("TowelTime_JanitorRoomLogic", {{"TowelCapacity", 0.0f}});
    ClearTunables();
    stored_keys::ExpectStoredForm("TowelTime_NPCLogic", {{"Speed", 0.0f}, {"Direction", 0.0f}});
    stored_keys::ExpectStoredForm("TowelTime_Towel",
                                  {{"AlertSpeed", 0.0f}, {"AlertMaxHeight", 0.0f}, {"AlertMinHeight", 0.0f},
                                   {"smallScaleX", 0.0f}, {"smallScaleY", 0.0f}, {"bigScaleX", 0.0f},
                                   {"bigScaleY", 0.0f}});
    ClearTunables();
    GameObject host("host");
    ScriptableBehaviour* player = BehaviourFactory::Find("TowelTime_PlayerLogic")(&host);
    std::vector<std::string> keys;
    // The order of the keys is part of what is checked, not just their presence. IsPonta and
    // TowelCapacity belong to each player; the seven between them are the shared tunables.
    for (const auto& [key, text] : stored_keys::WrittenTexts(player))
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"IsPonta", "PontaSpeed", "pontaJumpForce", "pontaInvulnerableTime",
                                              "JanitorMinSpeed", "JanitorMaxSpeed", "JanitorMaxChargeSpeed",
                                              "JanitorTimeToReachMax", "TowelCapacity"}));
    // Only some keys are given. PontaSpeed lands in the static tunables and so applies to every
    // player, while the other two change this one alone.
    player->Deserialize(Element("<IsPonta>true</IsPonta><PontaSpeed>4.5</PontaSpeed><TowelCapacity>3</TowelCapacity>"));
    EXPECT_TRUE(static_cast<TowelTime_PlayerLogic*>(player)->IsPonta);
    EXPECT_FLOAT_EQ(TowelTime_PlayerLogic::tunables.PontaSpeed, 4.5f);
    EXPECT_EQ(static_cast<TowelTime_PlayerLogic*>(player)->TowelCapacity, 3);
    ScriptableBehaviour* stairs = BehaviourFactory::Find("TowelTime_Stairs")(&host);
    // A newly made flight of stairs links nowhere until a level names its neighbours.
    EXPECT_STREQ(static_cast<TowelTime_Stairs*>(stairs)->StairsTOP, "NIL");
}
