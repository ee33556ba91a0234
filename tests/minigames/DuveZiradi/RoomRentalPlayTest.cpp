// The shipped hotel level played through the whole program at 1/64 s with
// pushed keys only. Left alone, nobody scores and the tie goes to the staff;
// a bot steering Ponta (WASD, G, H) carries each guest's luggage to the room
// showing that guest's face and wins; a bot steering the staff (arrows,
// Numpad2, Numpad3) carries luggage to the reserved rooms. Each run records
// one result and asks for the elevator scene after the victory screen.
#include "harness/KeyAxis.h"
#include "harness/PlayProbes.h"
#include "harness/ScriptedPlay.h"

#include "gameplay/Playthrough.h"
#include "gameplay/Stairs.h"
#include "gameplay/WaypointEntity.h"
#include "minigames/DuveZiradi/RentalDoor.h"
#include "minigames/DuveZiradi/RentalGuest.h"
#include "minigames/DuveZiradi/RentalLuggage.h"
#include "minigames/DuveZiradi/RentalPlayable.h"
#include "minigames/DuveZiradi/RentalUI.h"
#include "minigames/DuveZiradi/RoomRental.h"
#include "physics/RigidBody2D.h"
#include "scene/GameObject.h"
#include "screens/VictoryDisplay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace PlayProbes;

namespace
{
// Three rounds, the victory screen and the curtain.
ScriptedPlay::Options At64() { return PlayProbes::At64(9000); }

void PlayShippedLevel(ScriptedPlay& play) { PlayProbes::PlayShippedLevel(play, "RoomRental"); }

// ---- Probes for bots ----

RoomRental* Game(const ScriptedPlay& play) { return BehaviourOf<RoomRental>(play, "RoomRental"); }

RentalPlayable* PlayerOf(const ScriptedPlay& play, const char* name) { return BehaviourOf<RentalPlayable>(play, name); }

// The floor a point stands on: the floors' tops are at -4.4, -1.2 and 2.0.
int FloorOf(float y) { return y < -2.8f ? 0 : (y < 0.4f ? 1 : 2); }

// The luggage lies at the door, free: what the scoring counts.
bool LiesAt(const RentalLuggage* luggage, const RentalDoor* door)
{
    return luggage != nullptr && door != nullptr && !luggage->taken && door->LuggageOfItsGuest() == luggage;
}

// The door of the round showing that guest in that state, or null.
RentalDoor* DoorFor(RoomRental& game, int type, int state)
{
    for (RentalDoor* door : game.doors)
        if (door != nullptr && door->guestType == type && door->state == state)
            return door;
    return nullptr;
}

// Steers one player with its keys, once the guests walk: to a round guest's
// luggage that is not yet at its goal, picks it up, takes the stairs to the
// goal's floor, walks to the goal door and drops the luggage there. Ponta's
// goal is the room showing that guest's face, the staff's that guest's
// reserved room.
class LuggageBot
{
public:
    struct Keys
    {
        KeyCode up, down, left, right, interact, tackle;
    };
    LuggageBot(const char* playerName, Keys keys, int goalState)
        : name(playerName), keys(keys), walk(keys.left, keys.right), goalState(goalState)
    {
    }

    void Frame(ScriptedPlay& play)
    {
        RoomRental* game = Game(play);
        RentalPlayable* player = PlayerOf(play, name);
        const bool playing = game != nullptr && (game->phase == RoomRental::GuestsWalking ||
                                                 game->phase == RoomRental::ClosingCountdown);
        if (player == nullptr || !enabled || !playing || player->state != RentalPlayable::FreeState)
            return Hold(play, 0);
        if (wait > 0)
        {
            --wait;
            return;
        }
        if (player->carriedLuggage != nullptr)
        {
            RentalDoor* goal = DoorFor(*game, player->carriedLuggage->type, goalState);
            if (goal == nullptr)
                return Press(play, keys.interact);
            if (GoTo(play, *player, At(goal->owner)))
            {
                Press(play, keys.interact);
                ++drops;
            }
            return;
        }
        RentalLuggage* next = nullptr;
        for (int type : game->roundGuests)
        {
            RentalLuggage* luggage = game->luggage[static_cast<std::size_t>(type)];
            RentalDoor* goal = DoorFor(*game, type, goalState);
            if (luggage == nullptr || goal == nullptr || !luggage->owner->active || luggage->taken ||
                !luggage->pickable || LiesAt(luggage, goal))
                continue;
            next = luggage;
            break;
        }
        if (next == nullptr)
            return Hold(play, 0);
        if (GoTo(play, *player, At(next->owner)))
            Press(play, keys.interact);
    }

    bool enabled = true;
    int drops = 0;

private:
    // True once the player stands still beside the place, on its floor.
    bool GoTo(ScriptedPlay& play, RentalPlayable& player, Vector2 place)
    {
        const Vector2 at = At(player.owner);
        const int floor = FloorOf(at.y);
        const int goalFloor = FloorOf(place.y);
        float targetX = place.x;
        if (floor != goalFloor)
        {
            // The flight whose way round is shorter.
            const float left = std::fabs(at.x + 8.4f) + std::fabs(place.x + 8.4f);
            const float right = std::fabs(at.x - 8.4f) + std::fabs(place.x - 8.4f);
            targetX = left <= right ? -8.4f : 8.4f;
        }
        const float dx = targetX - at.x;
        const float speed = player.body != nullptr ? std::fabs(player.body->Velocity.x) : 0.0f;
        if (std::fabs(dx) > 0.45f)
        {
            Hold(play, dx > 0.0f ? 1 : -1);
            return false;
        }
        Hold(play, 0);
        if (speed > 0.3f)
            return false;
        if (floor != goalFloor)
        {
            if (player.stairsAtHand != nullptr)
                Press(play, goalFloor > floor ? keys.up : keys.down);
            return false;
        }
        return true;
    }

    // -1 left, 1 right, 0 neither held.
    void Hold(ScriptedPlay& play, int direction) { walk.Hold(play, direction); }

    // A press, then a few frames for it to take effect (a key must be up a
    // frame before it counts again, and the stairs' contact needs a frame).
    void Press(ScriptedPlay& play, KeyCode key)
    {
        Hold(play, 0);
        play.Tap(key);
        wait = 3;
    }

    const char* name;
    Keys keys;
    KeyAxis walk;
    int goalState;
    int wait = 0;
};

const LuggageBot::Keys PontaKeys{KeyCode::W, KeyCode::S, KeyCode::A, KeyCode::D, KeyCode::G, KeyCode::H};
const LuggageBot::Keys StaffKeys{KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::LeftArrow, KeyCode::RightArrow,
                                 KeyCode::Numpad2, KeyCode::Numpad3};

// What each round's scoring will count, read as the round turns to scoring:
// luggage lying at its guest's door in that state.
class RoundTally
{
public:
    explicit RoundTally(int state) : state(state) {}
    void Frame(ScriptedPlay& play)
    {
        RoomRental* game = Game(play);
        if (game == nullptr)
            return;
        if (game->phase == RoomRental::Scoring && lastPhase != RoomRental::Scoring)
        {
            int count = 0;
            for (int type : game->roundGuests)
                if (LiesAt(game->luggage[static_cast<std::size_t>(type)], DoorFor(*game, type, state)))
                    ++count;
            perRound.push_back(count);
        }
        lastPhase = game->phase;
    }
    int Total() const
    {
        int total = 0;
        for (int count : perRound)
            total += count;
        return total;
    }
    std::vector<int> perRound;

private:
    int state;
    int lastPhase = -1;
};
} // namespace

TEST(RoomRentalPlay, TheGamesLabelLeadsToTheHotel)
{
    EXPECT_EQ(FilesOfLabel("RoomRental"), std::vector<std::string>{"RoomRental"});
}

TEST(RoomRentalPlay, LeftAloneNobodyScoresAndTheTieGoesToTheStaff)
{
    ScriptedPlay play(At64());
    PlayShippedLevel(play);
    StopAtTheElevator(play);
    int endFrame = 0;
    std::vector<int> patterns;
    play.AtFrameEnd([&](ScriptedPlay& p) {
        RoomRental* game = Game(p);
        if (game != nullptr && game->phase == RoomRental::GuestsWalking &&
            static_cast<int>(patterns.size()) < game->roundsStarted)
            patterns.push_back(game->pattern);
        if (endFrame == 0 && GameResultCount > 0)
            endFrame = p.Frame();
    });
    ASSERT_TRUE(play.Run());
    ASSERT_EQ(GameResultCount, 1);
    EXPECT_EQ(GameResults[0].MiniGameId, MiniGameId::DuveZiradi);
    EXPECT_EQ(GameResults[0].result, 1);
    EXPECT_EQ(VictoryDisplay::lastShownCharacter, VictoryCharacter::Bellgirl);
    // Three rounds of about 23 s each.
    EXPECT_EQ(patterns.size(), 3u);
    EXPECT_GT(endFrame, 3 * 20 * 64);
    EXPECT_LT(endFrame, 3 * 30 * 64);
    for (std::size_t i = 1; i < patterns.size(); ++i)
        EXPECT_NE(patterns[i], patterns[i - 1]) << "a pattern never follows itself";
    // The music and the lobby's ambience from the start; the music fades once the game ends.
    EXPECT_GE(FirstCall(play, "SetBGM", "BGM_RoomRental.wav"), 0);
    EXPECT_GE(FirstCall(play, "PlaySound", "AMB_Indoor_Light.wav"), 0);
    EXPECT_EQ(FirstCall(play, "FadeOutBGM", "BGM_RoomRental.wav"), endFrame);
    EXPECT_TRUE(Played(play, "SFX_Thud.wav")) << "the luggage lands on the lobby's floor";
    EXPECT_FALSE(Played(play, "SFX_Sparkle_1.wav")) << "no star without a delivery";
}

TEST(RoomRentalPlay, PontaCarryingLuggageToTheOccupiedRoomsWins)
{
    ScriptedPlay play(At64());
    PlayShippedLevel(play);
    StopAtTheElevator(play);
    LuggageBot bot("Ponta", PontaKeys, RentalDoor::Occupied);
    RoundTally tally(RentalDoor::Occupied);
    int pontaScore = -1;
    int staffScore = -1;
    play.EveryFrame([&bot](ScriptedPlay& p) { bot.Frame(p); });
    play.AtFrameEnd([&](ScriptedPlay& p) {
        tally.Frame(p);
        if (RoomRental* game = Game(p))
        {
            pontaScore = game->pontaScore;
            staffScore = game->staffScore;
        }
    });
    ASSERT_TRUE(play.Run());
    ASSERT_EQ(tally.perRound.size(), 3u);
    for (int count : tally.perRound)
        EXPECT_GE(count, 1) << "a round without a delivery (" << bot.drops << " drops)";
    EXPECT_EQ(pontaScore, tally.Total());
    EXPECT_EQ(staffScore, 0);
    ASSERT_EQ(GameResultCount, 1);
    EXPECT_EQ(GameResults[0].MiniGameId, MiniGameId::DuveZiradi);
    EXPECT_EQ(GameResults[0].result, 0);
    EXPECT_EQ(VictoryDisplay::lastShownCharacter, VictoryCharacter::Ponta);
    EXPECT_TRUE(Played(play, "SFX_Pickup.wav"));
    EXPECT_TRUE(Played(play, "SFX_Pop.wav"));
    EXPECT_TRUE(Played(play, "SFX_Shatter_1.wav")) << "Ponta's first star of a round";
    EXPECT_FALSE(Played(play, "SFX_Sparkle_1.wav"));
}

TEST(RoomRentalPlay, TheStaffScoresTheLuggageItDelivers)
{
    ScriptedPlay play(At64());
    PlayShippedLevel(play);
    StopAtTheElevator(play);
    LuggageBot bot("Staff", StaffKeys, RentalDoor::Reserved);
    RoundTally tally(RentalDoor::Reserved);
    int pontaScore = -1;
    int staffScore = -1;
    play.EveryFrame([&bot](ScriptedPlay& p) { bot.Frame(p); });
    play.AtFrameEnd([&](ScriptedPlay& p) {
        tally.Frame(p);
        if (RoomRental* game = Game(p))
        {
            pontaScore = game->pontaScore;
            staffScore = game->staffScore;
        }
    });
    ASSERT_TRUE(play.Run());
    ASSERT_EQ(tally.perRound.size(), 3u);
    for (int count : tally.perRound)
        EXPECT_GE(count, 1) << "a round without a delivery (" << bot.drops << " drops)";
    EXPECT_EQ(staffScore, tally.Total());
    EXPECT_GE(staffScore, 3);
    EXPECT_EQ(pontaScore, 0);
    ASSERT_EQ(GameResultCount, 1);
    EXPECT_EQ(GameResults[0].result, 1);
    EXPECT_EQ(VictoryDisplay::lastShownCharacter, VictoryCharacter::Bellgirl);
    EXPECT_TRUE(Played(play, "SFX_Sparkle_1.wav")) << "the staff's first star of a round";
}

TEST(RoomRentalPlay, PontasTackleMakesTheCarryingStaffDropTheLuggage)
{
    ScriptedPlay play(At64());
    PlayShippedLevel(play);
    LuggageBot staffBot("Staff", StaffKeys, RentalDoor::Reserved);
    RentalLuggage* carried = nullptr;
    int tackledAt = 0;
    play.EveryFrame([&](ScriptedPlay& p) {
        staffBot.Frame(p);
        RentalPlayable* staff = PlayerOf(p, "Staff");
        if (staffBot.enabled && staff != nullptr && staff->carriedLuggage != nullptr)
        {
            staffBot.enabled = false; // the staff stands with the luggage
            carried = staff->carriedLuggage;
        }
    });
    // Ponta steps back to a leap's distance, turns to the staff and tackles:
    // a leap from a standing overlap would meet nobody new.
    bool staffOnTheRight = false;
    auto apart = [](ScriptedPlay& p) {
        return std::fabs(At(PlayerOf(p, "Staff")->owner).x - At(PlayerOf(p, "Ponta")->owner).x);
    };
    play.When([&staffBot](ScriptedPlay&) { return !staffBot.enabled; },
              [&](ScriptedPlay& p) {
                  staffOnTheRight = At(PlayerOf(p, "Staff")->owner).x > At(PlayerOf(p, "Ponta")->owner).x;
                  p.KeyDown(staffOnTheRight ? KeyCode::A : KeyCode::D);
              },
              "the staff carrying luggage")
        .When([&](ScriptedPlay& p) { return apart(p) > 1.9f; },
              [&](ScriptedPlay& p) { p.KeyUp(staffOnTheRight ? KeyCode::A : KeyCode::D); }, "Ponta a leap away")
        .After(24, [&](ScriptedPlay& p) { p.Tap(staffOnTheRight ? KeyCode::D : KeyCode::A); })
        .After(2, [&](ScriptedPlay& p) {
            EXPECT_EQ(PlayerOf(p, "Ponta")->facing, staffOnTheRight ? 1 : -1);
            EXPECT_LT(apart(p), 3.0f);
            p.Tap(KeyCode::H);
        })
        .When([](ScriptedPlay& p) { return PlayerOf(p, "Staff")->state == RentalPlayable::DizzyState; },
              [&](ScriptedPlay& p) {
                  tackledAt = p.Frame();
                  RentalPlayable* staff = PlayerOf(p, "Staff");
                  EXPECT_EQ(staff->carriedLuggage, nullptr);
                  ASSERT_NE(carried, nullptr);
                  EXPECT_FALSE(carried->taken);
                  EXPECT_EQ(carried->owner->transform.GetParent(), nullptr);
                  EXPECT_EQ(PlayerOf(p, "Ponta")->state, RentalPlayable::TacklingState);
              },
              "the staff dizzy")
        // Dizzy for StunTime (2 s = 128 frames), then free again.
        .After(120, [](ScriptedPlay& p) { EXPECT_EQ(PlayerOf(p, "Staff")->state, RentalPlayable::DizzyState); })
        .After(16, [&](ScriptedPlay& p) {
            EXPECT_EQ(PlayerOf(p, "Staff")->state, RentalPlayable::FreeState);
            EXPECT_EQ(PlayerOf(p, "Ponta")->state, RentalPlayable::FreeState);
            EXPECT_EQ(GameResultCount, 0);
            p.Stop();
        });
    ASSERT_TRUE(play.Run());
    EXPECT_GT(tackledAt, 0);
    EXPECT_TRUE(Played(play, "SFX_Boing.wav"));
    EXPECT_TRUE(Played(play, "SFX_Pop.wav"));
}

TEST(RoomRentalPlay, CtrlF2EndsTheGameAtOnceWithTheScoresAsTheyStand)
{
    ScriptedPlay play(At64());
    PlayShippedLevel(play);
    CtrlKeyAt(play, 200, KeyCode::F2,
              [](ScriptedPlay& p) {
                  EXPECT_EQ(GameResultCount, 1);
                  EXPECT_EQ(Game(p)->phase, RoomRental::Over);
              });
    // A second Ctrl+F2 on the victory screen records nothing more.
    CtrlKeyAt(play, 212, KeyCode::F2);
    StopAtTheElevator(play);
    ASSERT_TRUE(play.Run());
    ASSERT_EQ(GameResultCount, 1);
    EXPECT_EQ(GameResults[0].result, 1) << "0 : 0 goes to the staff";
    EXPECT_EQ(VictoryDisplay::lastShownCharacter, VictoryCharacter::Bellgirl);
    EXPECT_LT(play.Frame(), 1200);
}
