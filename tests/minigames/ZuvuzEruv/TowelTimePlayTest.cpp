// The shipped towel game played through the whole program at 1/64 s with
// pushed keys only. Left alone, the spare towels that come out of the doors
// are enough for Ponta; a bot steering Ponta (WASD, G, H) throws towels about
// and wins by more; a bot steering the Janitor (arrows, Numpad2, Numpad3)
// carries every towel back and wins. Each run records one result and asks
// for the elevator scene after the victory screen.
#include "harness/DrawnFrame.h"
#include "harness/PlayProbes.h"
#include "harness/ScriptedPlay.h"

#include "gameplay/Playthrough.h"
#include "gameplay/RatingBar.h"
#include "graphics/SpriteRenderer.h"
#include "minigames/ZuvuzEruv/TowelTime_Stairs.h"
#include "physics/RigidBody2D.h"
#include "screens/VictoryDisplay.h"
#include "TowelTimeBots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace towelbot;
using namespace PlayProbes;

namespace
{
constexpr int PlayFrames = 60 * 64;

// The play, the victory screen and the curtain.
ScriptedPlay::Options At64() { return PlayProbes::At64(PlayFrames + 1400); }

void PlayShippedLevel(ScriptedPlay& play) { PlayProbes::PlayShippedLevel(play, "TowelTime"); }

struct Ending
{
    int frame = 0;
    int towelsOut = -1;
    int rating = -1;
};

void WatchTheEnd(ScriptedPlay& play, Ending& ending)
{
    play.AtFrameEnd([&ending](ScriptedPlay& p) {
        if (ending.frame == 0 && GameResultCount > 0)
        {
            ending.frame = p.Frame();
            ending.towelsOut = TowelsOut();
            ending.rating = Rating(p);
        }
    });
}
} // namespace

TEST(TowelTimePlay, TheGamesLabelLeadsToTheHotel)
{
    EXPECT_EQ(FilesOfLabel("TowelTime"), std::vector<std::string>{"TowelTime"});
}

TEST(TowelTimePlay, LeftAloneTheSpareTowelsAloneGivePontaTheGame)
{
    ScriptedPlay play(At64());
    PlayShippedLevel(play);
    StopAtTheElevator(play);
    Ending ending;
    WatchTheEnd(play, ending);
    ASSERT_TRUE(play.Run());
    ASSERT_EQ(GameResultCount, 1);
    EXPECT_EQ(GameResults[0].MiniGameId, MiniGameId::ZuvuzEruv);
    EXPECT_EQ(GameResults[0].result, 0);
    EXPECT_EQ(VictoryDisplay::lastShownCharacter, VictoryCharacter::Ponta);
    // All five spare towels came out of five doors; nothing else moved.
    EXPECT_EQ(ending.towelsOut, 5);
    EXPECT_EQ(ending.rating, 0) << "a star off for each";
    // The track plays at its own level, and the ambience under it.
    EXPECT_TRUE(Called(play, "SetBGM", "BGM_TowelTime.wav"));
    EXPECT_TRUE(Called(play, "SetBGMVolume", "0.5"));
    EXPECT_TRUE(Played(play, "AMB_Restaurant_Med.wav"));
    // 60 s are 3840 frames of 1/64 s; the end follows one frame after the
    // time is out.
    EXPECT_NEAR(ending.frame, PlayFrames + 1, 2);
    EXPECT_GT(ElevatorRequest(play), ending.frame);
}

TEST(TowelTimePlay, PontaThrowingTowelsAboutWinsWithMoreOut)
{
    ScriptedPlay play(At64());
    PlayShippedLevel(play);
    StopAtTheElevator(play);
    PontaBot bot(6);
    Ending ending;
    WatchTheEnd(play, ending);
    play.EveryFrame([&bot](ScriptedPlay& p) { bot.Frame(p); });
    ASSERT_TRUE(play.Run());
    EXPECT_EQ(bot.thrown, 6);
    ASSERT_EQ(GameResultCount, 1);
    EXPECT_EQ(GameResults[0].result, 0);
    EXPECT_EQ(VictoryDisplay::lastShownCharacter, VictoryCharacter::Ponta);
    EXPECT_EQ(ending.towelsOut, 5 + 6);
    EXPECT_GT(ElevatorRequest(play), ending.frame);
}

TEST(TowelTimePlay, AJanitorCarryingEveryTowelBackWins)
{
    ScriptedPlay play(At64());
    PlayShippedLevel(play);
    StopAtTheElevator(play);
    JanitorBot bot;
    Ending ending;
    WatchTheEnd(play, ending);
    // At the end every stored towel rests in its room, on the stack.
    std::vector<std::string> strays;
    int stored = 0;
    play.AtFrameEnd([&](ScriptedPlay& p) {
        if (ending.frame != p.Frame())
            return;
        for (TowelTime_JanitorRoomLogic* room : All<TowelTime_JanitorRoomLogic>())
            for (TowelTime_Towel* towel : room->storedTowels)
            {
                ++stored;
                const Vector2 d = At(towel) - At(room);
                if (std::fabs(d.x) > 1.2f || std::fabs(d.y) > 1.6f)
                    strays.push_back(room->owner->name + " (" + std::to_string(d.x) + ", " + std::to_string(d.y) + ")");
            }
    });
    play.EveryFrame([&bot](ScriptedPlay& p) { bot.Frame(p); });
    ASSERT_TRUE(play.Run());
    ASSERT_EQ(GameResultCount, 1);
    EXPECT_EQ(GameResults[0].MiniGameId, MiniGameId::ZuvuzEruv);
    EXPECT_EQ(GameResults[0].result, 1) << ending.towelsOut << " towels out, " << bot.stores << " stores";
    EXPECT_EQ(VictoryDisplay::lastShownCharacter, VictoryCharacter::LaundryLady);
    EXPECT_EQ(ending.towelsOut, 0);
    EXPECT_GT(bot.stores, 0);
    // Both rooms full; what did not fit stays carried, which is not lying about.
    EXPECT_EQ(stored, 2 * TowelTime_JanitorRoomLogic::TowelCapacity);
    EXPECT_EQ(strays, std::vector<std::string>{});
    EXPECT_GT(ElevatorRequest(play), ending.frame);
}

// Ponta takes two towels and comes down the stairs; the Janitor dashes into
// him: both towels fly out and count, Ponta is knocked back, then untouchable
// at half alpha, then himself again; a second dash in between passes through.
TEST(TowelTimePlay, AJanitorDashKnocksTheTowelsOutOfACarryingPonta)
{
    ScriptedPlay play(At64());
    PlayShippedLevel(play);
    Keys ponta(Keys::Ponta);
    Keys janitor(Keys::Janitor);
    int tackleFrame = 0;
    int outBefore = -1;
    int outAfter = -1;
    std::vector<int> states;
    play.EveryFrame([&](ScriptedPlay& p) {
        TowelTime_PlayerLogic* pl = Player(true);
        TowelTime_PlayerLogic* jl = Player(false);
        if (pl == nullptr || jl == nullptr || tackleFrame != 0)
            return;
        TowelTime_JanitorRoomLogic* room = RoomOn(0);
        const float px = At(pl).x;
        if (FloorOf(pl) == 0 && pl->carriedTowels.size() < 2)
        {
            if (ponta.WalkTo(p, px, At(room).x, 0.3f) && pl->currentRoom == room)
                ponta.Tap(p, ponta.map.actionDown);
            return;
        }
        if (!GoToFloor(p, ponta, pl, 1))
            return;
        ponta.Hold(p, 0);
        // The Janitor walks up to within dash reach and dashes.
        const float jx = At(jl).x;
        if (jx - px > 3.0f)
            janitor.Hold(p, -1);
        else if (!jl->isDashing)
        {
            janitor.Hold(p, 0);
            if (janitor.taps == 0)
            {
                outBefore = TowelsOut();
                janitor.Tap(p, janitor.map.actionRight);
            }
        }
    });
    play.AtFrameEnd([&](ScriptedPlay& p) {
        TowelTime_PlayerLogic* pl = Player(true);
        if (pl == nullptr)
            return;
        if (tackleFrame == 0 && pl->state == TowelTime_PlayerLogic::KnockedBack)
        {
            tackleFrame = p.Frame();
            outAfter = TowelsOut();
            EXPECT_TRUE(pl->carriedTowels.empty());
            EXPECT_FALSE(Player(false)->isDashing);
        }
        if (tackleFrame != 0 && (states.empty() || states.back() != pl->state))
            states.push_back(pl->state);
        if (tackleFrame != 0 && pl->state == TowelTime_PlayerLogic::Untouchable)
        {
            EXPECT_FLOAT_EQ(pl->sprite->sprite.colour[3], 0.5f);
        }
    });
    play.When([&](ScriptedPlay&) { return tackleFrame != 0; },
              [&](ScriptedPlay& p) {
                  // A second dash while Ponta is down passes through him.
                  janitor.Tap(p, janitor.map.actionRight);
              },
              "the tackle")
        .After(200, [&](ScriptedPlay& p) {
            TowelTime_PlayerLogic* pl = Player(true);
            EXPECT_EQ(pl->state, TowelTime_PlayerLogic::Normal);
            EXPECT_FLOAT_EQ(pl->sprite->sprite.colour[3], 1.0f);
            // Still on his floor, inside the corridor.
            EXPECT_EQ(FloorOf(pl), 1);
            EXPECT_GT(At(pl).x, -9.0f);
            p.Stop();
        });
    ASSERT_TRUE(play.Run());
    ASSERT_GT(tackleFrame, 0);
    EXPECT_EQ(outAfter, outBefore + 2) << "both towels knocked out count as thrown";
    EXPECT_EQ(states, (std::vector<int>{TowelTime_PlayerLogic::KnockedBack, TowelTime_PlayerLogic::Untouchable,
                                         TowelTime_PlayerLogic::Normal}));
    EXPECT_EQ(GameResultCount, 0);
}

TEST(TowelTimePlay, CtrlF2EndsTheGameAtOnce)
{
    ScriptedPlay play(At64());
    PlayShippedLevel(play);
    CtrlKeyAt(play, 100, KeyCode::F2, [](ScriptedPlay&) { EXPECT_EQ(GameResultCount, 1); });
    StopAtTheElevator(play);
    ASSERT_TRUE(play.Run());
    ASSERT_EQ(GameResultCount, 1);
    EXPECT_EQ(GameResults[0].result, 1) << "no towel is out yet";
    EXPECT_EQ(VictoryDisplay::lastShownCharacter, VictoryCharacter::LaundryLady);
    EXPECT_LT(play.Frame(), 1500);
}

TEST(TowelTimePlay, CtrlF3KeepsTheGameRunningPastItsTime)
{
    ScriptedPlay play(At64());
    PlayShippedLevel(play);
    CtrlKeyAt(play, 100, KeyCode::F3).At(PlayFrames + 200, [](ScriptedPlay& p) {
            TowelTime_GameLogic* game = Game();
            ASSERT_NE(game, nullptr);
            EXPECT_TRUE(game->isRunning);
            EXPECT_EQ(GameResultCount, 0);
            // Clamped before it became an integer.
            EXPECT_EQ(TextOf(p, "GameTimer"), "2147483520");
            p.Stop();
        });
    ASSERT_TRUE(play.Run());
}

// Under Xvfb (the xvfb test runs it in a real X window) and offscreen: the
// hotel mid-game with towels lying about, looked at as drawn (every text
// inside the window and in front of what is drawn after it) and kept as a
// picture in the folder HV_SCREENSHOTS names.
TEST(TowelTimePlay, TheHotelOnScreenWithTowelsLyingAbout)
{
    ScriptedPlay play(At64());
    play.Settings().drawFrames = true;
    PlayShippedLevel(play);
    PontaBot bot(3);
    bool look = false;
    bool looked = false;
    play.EveryFrame([&bot](ScriptedPlay& p) { bot.Frame(p); });
    // The frame just drawn, at its end.
    play.AtFrameEnd([&](ScriptedPlay&) {
        if (!look || looked)
            return;
        looked = true;
        LookAtDrawnFrame("towel_time_mid_game");
        // Every towel lying about is on a floor, where the Janitor reaches it.
        for (TowelTime_Towel* towel : Lying())
        {
            const float y = At(towel).y;
            EXPECT_TRUE(std::fabs(y - 0.75f) < 0.1f || std::fabs(y + 4.25f) < 0.1f) << y;
        }
    });
    play.When([&bot](ScriptedPlay&) { return bot.thrown >= 3 && Lying().size() >= 5; },
              [](ScriptedPlay&) {}, "towels lying about")
        .After(90, [&look](ScriptedPlay&) { look = true; })
        .After(1, [](ScriptedPlay& p) { p.Stop(); });
    ASSERT_TRUE(play.Run());
    EXPECT_TRUE(looked);
}

// The shipped hotel as the game finds it once started: what the controller,
// the rooms and the players look for, with the values the instruction pages
// promise (60 seconds; more than 4 towels lying about and Ponta wins).
TEST(TowelTimePlay, TheShippedHotelHoldsWhatTheGameNeeds)
{
    ScriptedPlay play(At64());
    PlayShippedLevel(play);
    play.At(3, [](ScriptedPlay& p) {
        TowelTime_GameLogic* game = Game();
        ASSERT_NE(game, nullptr);
        EXPECT_NEAR(game->GameTime, 60.0f, 0.1f);
        EXPECT_EQ(game->pontaWinTowel, 5);
        EXPECT_FLOAT_EQ(game->noSpawnTime, 15.0f);
        EXPECT_NE(game->timerText, nullptr);
        ASSERT_NE(game->ratingBar, nullptr);
        EXPECT_EQ(game->ratingBar->rating, 5);
        // Enough spare towels, each with a door, so the Janitor must work.
        EXPECT_GE(static_cast<int>(game->spareTowels.size()), game->pontaWinTowel);
        EXPECT_GE(game->closedDoors.size(), game->spareTowels.size());
        const auto offScreen = [](Vector2 at) { return std::fabs(at.x) > 9.6f || std::fabs(at.y) > 5.4f; };
        for (TowelTime_Towel* spare : game->spareTowels)
            EXPECT_TRUE(offScreen(At(spare))) << spare->owner->name << " is within reach";
        for (const char* spot : {"p1TowelSpawn", "p2TowelSpawn"})
        {
            ASSERT_NE(p.Find(spot), nullptr) << spot;
            EXPECT_TRUE(offScreen(p.Find(spot)->transform.GetWorldPosition())) << spot;
        }
        EXPECT_NE(p.Find("DeathParticle"), nullptr);
        // Two rooms at most at capacity, with their parts.
        EXPECT_EQ(TowelTime_JanitorRoomLogic::TowelCapacity, 5);
        const std::vector<TowelTime_JanitorRoomLogic*> rooms = All<TowelTime_JanitorRoomLogic>();
        EXPECT_GE(rooms.size(), 2u);
        for (TowelTime_JanitorRoomLogic* room : rooms)
        {
            EXPECT_GT(room->storedTowels.size(), 0u);
            EXPECT_LE(static_cast<int>(room->storedTowels.size()), TowelTime_JanitorRoomLogic::TowelCapacity);
            EXPECT_NE(room->inventorySprite, nullptr);
            EXPECT_NE(room->lightSprite, nullptr);
            EXPECT_NE(room->placePosition, nullptr);
            EXPECT_NE(room->owner->transform.GetChildByName("WashingMachine"), nullptr);
        }
        // Two floors, every stairs leading to the other.
        const std::vector<TowelTime_Stairs*> stairs = All<TowelTime_Stairs>();
        EXPECT_GE(stairs.size(), 2u);
        for (TowelTime_Stairs* flight : stairs)
        {
            const TowelTime_Stairs* to = flight->topStairs != nullptr ? flight->topStairs : flight->bottomStairs;
            ASSERT_NE(to, nullptr) << flight->owner->name;
            EXPECT_NE(FloorOf(to), FloorOf(flight));
        }
        // Both players with what they use.
        for (bool ponta : {true, false})
        {
            TowelTime_PlayerLogic* player = Player(ponta);
            ASSERT_NE(player, nullptr);
            EXPECT_EQ(player->TowelCapacity, ponta ? 3 : 5);
            EXPECT_NE(player->inputHandler, nullptr);
            EXPECT_NE(player->body, nullptr);
            EXPECT_FALSE(player->body->AffectedByGravity);
            EXPECT_NE(player->dustParticle, nullptr);
            EXPECT_NE(player->inventoryText, nullptr);
            EXPECT_NE(player->dashParticle, nullptr);
            EXPECT_NE(player->footsteps, nullptr);
            EXPECT_NE(player->owner->transform.GetChildByName("Trolley"), nullptr);
            EXPECT_EQ(player->towelSpawn, p.Find(ponta ? "p1TowelSpawn" : "p2TowelSpawn"));
        }
        EXPECT_NE(Player(false)->trolleySprite, nullptr);
        EXPECT_FLOAT_EQ(TowelTime_PlayerLogic::tunables.PontaSpeed, 4.0f);
        p.Stop();
    });
    ASSERT_TRUE(play.Run());
}

// Ponta walks into the top room, the Janitor comes up the stairs and joins
// him, Ponta leaves, then the Janitor: the switch clicks for the first one in
// and the last one out, and the light is on in between.
TEST(TowelTimePlay, TheLightSwitchClicksForTheFirstInAndTheLastOut)
{
    ScriptedPlay play(At64());
    PlayShippedLevel(play);
    Keys ponta(Keys::Ponta);
    Keys janitor(Keys::Janitor);
    int step = 0;
    std::vector<int> clicks; // switch clicks heard at each step's end
    play.EveryFrame([&](ScriptedPlay& p) {
        TowelTime_PlayerLogic* pl = Player(true);
        TowelTime_PlayerLogic* jl = Player(false);
        TowelTime_JanitorRoomLogic* room = RoomOn(0);
        if (pl == nullptr || jl == nullptr || room == nullptr)
            return;
        const float roomX = At(room).x;
        bool done = false;
        switch (step)
        {
        case 0:
            done = ponta.WalkTo(p, At(pl).x, roomX - 0.4f) && pl->currentRoom == room;
            break;
        case 1:
            done = GoToFloor(p, janitor, jl, 0) && janitor.WalkTo(p, At(jl).x, roomX + 0.4f) &&
                   jl->currentRoom == room;
            break;
        case 2:
            done = ponta.WalkTo(p, At(pl).x, roomX - 3.5f) && pl->currentRoom == nullptr;
            break;
        case 3:
            done = janitor.WalkTo(p, At(jl).x, roomX + 3.5f) && jl->currentRoom == nullptr;
            break;
        default:
            return;
        }
        if (!done)
            return;
        EXPECT_EQ(room->occupantCount, step == 0 ? 1 : step == 1 ? 2 : step == 2 ? 1 : 0);
        EXPECT_EQ(room->lightSprite->active, step < 3);
        clicks.push_back(TimesPlayed(p, "SFX_Lightswitch.wav"));
        ++step;
    });
    play.When([&step](ScriptedPlay&) { return step == 4; }, [](ScriptedPlay& p) { p.Stop(); }, "both out again");
    ASSERT_TRUE(play.Run());
    EXPECT_EQ(clicks, (std::vector<int>{1, 1, 1, 2}));
}
