// The shipped restaurant level played through the whole program at 1/64 s
// with pushed keys only: left alone, Ponta wins when the time runs out; a bot
// steering the Chef (arrows, Numpad2) serves guests until the rating is 3 and
// the Chef wins. Each run records one result and asks for the elevator scene
// after the victory screen.
#include "harness/DrawnFrame.h"
#include "harness/PlayProbes.h"
#include "harness/ScriptedPlay.h"
#include "minigames/ZoduDarir/FoodFightBots.h"

#include "gameplay/Playthrough.h"
#include "minigames/ZoduDarir/FoodFight_Food.h"
#include "minigames/ZoduDarir/FoodFight_GameLogic.h"
#include "minigames/ZoduDarir/FoodFight_NPCLogic.h"
#include "minigames/ZoduDarir/FoodFight_PlayerLogic.h"
#include "scene/GameObject.h"
#include "screens/VictoryDisplay.h"

#include "graphics/SpriteRenderer.h"
#include "minigames/ZoduDarir/FoodFight_FoodSpawn.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace foodfightbots;

namespace
{
// 60 s of play, the victory screen and the curtain.
ScriptedPlay::Options At64() { return PlayProbes::At64(5200); }

// The shipped level straight after start-up; the curtain's label is the
// shipped elevator scene's.
void PlayShippedLevel(ScriptedPlay& play) { PlayProbes::PlayShippedLevel(play, "FoodFight"); }
} // namespace

TEST(FoodFightPlay, TheGamesLabelLeadsToTheRestaurant)
{
    EXPECT_EQ(FilesOfLabel("FoodFight"), std::vector<std::string>{"FoodFight"});
}

TEST(FoodFightPlay, LeftAloneTheTimeRunsOutAndPontaWins)
{
    ScriptedPlay play(At64());
    PlayShippedLevel(play);
    StopAtTheElevator(play);
    int endFrame = 0;
    play.AtFrameEnd([&endFrame](ScriptedPlay& p) {
        if (endFrame == 0 && GameResultCount > 0)
            endFrame = p.Frame();
    });
    ASSERT_TRUE(play.Run());
    ASSERT_EQ(GameResultCount, 1);
    EXPECT_EQ(GameResults[0].MiniGameId, MiniGameId::ZoduDarir);
    EXPECT_EQ(GameResults[0].result, 0);
    EXPECT_EQ(VictoryDisplay::lastShownCharacter, VictoryCharacter::Ponta);
    // 60 s are 3840 frames of 1/64 s; the end follows one frame after the
    // time is out.
    EXPECT_NEAR(endFrame, 3841, 2);
    EXPECT_GT(ElevatorRequest(play), endFrame);
}

TEST(FoodFightPlay, AChefServingGuestsToThreeStarsWins)
{
    ScriptedPlay play(At64());
    PlayShippedLevel(play);
    StopAtTheElevator(play);
    ChefBot bot;
    int threeStars = 0;
    play.EveryFrame([&bot](ScriptedPlay& p) { bot.Frame(p); });
    play.AtFrameEnd([&threeStars](ScriptedPlay& p) {
        if (threeStars == 0 && Rating(p) >= 3)
            threeStars = p.Frame();
    });
    ASSERT_TRUE(play.Run());
    EXPECT_GT(threeStars, 0) << "the Chef never reached three stars (" << bot.presses() << " presses)";
    ASSERT_EQ(GameResultCount, 1);
    EXPECT_EQ(GameResults[0].MiniGameId, MiniGameId::ZoduDarir);
    EXPECT_EQ(GameResults[0].result, 1);
    EXPECT_EQ(VictoryDisplay::lastShownCharacter, VictoryCharacter::Chef);
    EXPECT_GT(ElevatorRequest(play), threeStars);
}

TEST(FoodFightPlay, PontaWhacksTheCarryingChefWhoDropsTheDishAndIsDizzy)
{
    ScriptedPlay play(At64());
    PlayShippedLevel(play);
    ChefBot bot;
    FoodFight_Food* dropped = nullptr;
    bool pontaWalking = false;
    play.EveryFrame([&](ScriptedPlay& p) {
        bot.Frame(p);
        FoodFight_PlayerLogic* chef = PlayerOf(p, "Chef");
        FoodFight_PlayerLogic* ponta = PlayerOf(p, "Ponta");
        if (chef == nullptr || ponta == nullptr)
            return;
        if (bot.enabled && chef->state == FoodFight_PlayerLogic::Carrying && chef->actionTimer <= 0.0f)
        {
            bot.enabled = false; // he stands with the dish
            dropped = chef->carriedFood;
        }
    });
    play.When([&bot](ScriptedPlay&) { return !bot.enabled; },
              [&](ScriptedPlay& p) {
                  const bool right = PlayerOf(p, "Chef")->owner->transform.GetWorldPosition().x >
                                     PlayerOf(p, "Ponta")->owner->transform.GetWorldPosition().x;
                  p.KeyDown(right ? KeyCode::D : KeyCode::A);
                  pontaWalking = true;
              },
              "the Chef carrying a dish")
        .When(
            [](ScriptedPlay& p) {
                return std::fabs(PlayerOf(p, "Chef")->owner->transform.GetWorldPosition().x -
                                 PlayerOf(p, "Ponta")->owner->transform.GetWorldPosition().x) < 0.6f;
            },
            [](ScriptedPlay& p) {
                p.KeyUp(KeyCode::D);
                p.KeyUp(KeyCode::A);
            },
            "Ponta beside the Chef")
        .After(2, [](ScriptedPlay& p) { p.Tap(KeyCode::H); })
        .After(4, [&](ScriptedPlay& p) {
            FoodFight_PlayerLogic* chef = PlayerOf(p, "Chef");
            EXPECT_EQ(chef->state, FoodFight_PlayerLogic::Dizzy);
            EXPECT_TRUE(chef->isInvulnerable);
            EXPECT_EQ(chef->carriedFood, nullptr);
            ASSERT_NE(dropped, nullptr);
            EXPECT_EQ(dropped->carrier, nullptr);
            EXPECT_TRUE(dropped->owner->active);
            EXPECT_EQ(dropped->owner->transform.GetParent(), nullptr);
            EXPECT_NE(WaitingFor(dropped).size(), 0u) << "its guest still waits for it";
            EXPECT_EQ(PlayerOf(p, "Ponta")->state, FoodFight_PlayerLogic::Whack);
        })
        .After(64, [&](ScriptedPlay& p) {
            // The dish hopped and fell to the floor, below the carrying height.
            EXPECT_LT(dropped->owner->transform.GetWorldPosition().y, -3.0f);
            EXPECT_EQ(GameResultCount, 0);
        });
    ASSERT_TRUE(play.Run());
    EXPECT_TRUE(pontaWalking);
}

TEST(FoodFightPlay, CtrlF2EndsTheGameAtOnce)
{
    ScriptedPlay play(At64());
    PlayShippedLevel(play);
    CtrlKeyAt(play, 100, KeyCode::F2, [](ScriptedPlay&) { EXPECT_EQ(GameResultCount, 1); });
    StopAtTheElevator(play);
    ASSERT_TRUE(play.Run());
    ASSERT_EQ(GameResultCount, 1);
    EXPECT_EQ(GameResults[0].result, 0) << "the level starts below three stars";
    EXPECT_EQ(VictoryDisplay::lastShownCharacter, VictoryCharacter::Ponta);
    EXPECT_LT(play.Frame(), 1000);
}

TEST(FoodFightPlay, CtrlF3KeepsTheGameRunningPastItsTime)
{
    ScriptedPlay play(At64());
    PlayShippedLevel(play);
    CtrlKeyAt(play, 100, KeyCode::F3).At(3840 + 200, [](ScriptedPlay& p) {
            FoodFight_GameLogic* game = BehaviourOf<FoodFight_GameLogic>(p, "Game");
            ASSERT_NE(game, nullptr);
            EXPECT_TRUE(game->isRunning);
            EXPECT_EQ(GameResultCount, 0);
            EXPECT_EQ(game->GameTime, std::numeric_limits<float>::max());
            EXPECT_EQ(TextOf(p, "Timer"), "2147483520");
            p.Stop();
        });
    ASSERT_TRUE(play.Run());
}

// Under Xvfb (the xvfb test runs it in a real X window) and offscreen: the
// Chef holding a soup, and the symbol that tells him which guest wants it.
TEST(FoodFightPlay, TheRestaurantOnScreenWithADishCarried)
{
    ScriptedPlay play(At64());
    play.Settings().drawFrames = true; // reads pixels
    PlayShippedLevel(play);
    ChefBot bot;
    // The view is 1920 x 1080 world pixels around (0, 0).
    std::array<int, 3> dish{};
    std::array<int, 3> symbol{};
    std::array<int, 3> body{};
    int carriedType = 0;
    int heldFrames = 0;
    play.EveryFrame([&bot](ScriptedPlay& p) { bot.Frame(p); });
    play.AtFrameEnd([&](ScriptedPlay& p) {
        FoodFight_PlayerLogic* chef = PlayerOf(p, "Chef");
        if (chef == nullptr || chef->carriedFood == nullptr || chef->actionTimer > 0.0f)
            return;
        bot.enabled = false;
        // A few frames standing, so the holding picture is up.
        if (++heldFrames != 8)
            return;
        carriedType = chef->carriedFood->Type;
        const Vector2 at = chef->owner->transform.GetWorldPosition();
        const float side = chef->sprite->sprite.facingRight ? 1.0f : -1.0f;
        dish = PixelAt({at.x + side * 0.40f, at.y + 0.14f});
        body = PixelAt({at.x, at.y - 0.05f});
        const SpriteRenderer* shown = chef->carriedFood->spawn->chefSymbol;
        ASSERT_TRUE(shown->active);
        const Vector2 place = shown->owner->transform.GetWorldPosition();
        // The alert pulses at about half size: off the symbol's centre and its
        // text, inside its edge.
        symbol = PixelAt({place.x + 0.1f, place.y + 0.1f});
    });
    play.When([&carriedType](ScriptedPlay&) { return carriedType != 0; }, [](ScriptedPlay& p) { p.Stop(); },
              "the Chef holding a dish on screen");
    ASSERT_TRUE(play.Run());
    ASSERT_NE(carriedType, 0);
    // The soup (#e8a040) or the cake (#d05090) in his hands, his white coat
    // (#e0e0e0) and the white "serve" symbol over the guest.
    const std::array<int, 3> expected = carriedType == 1 ? std::array<int, 3>{0xe8, 0xa0, 0x40}
                                                         : std::array<int, 3>{0xd0, 0x50, 0x90};
    for (int c = 0; c < 3; ++c)
    {
        EXPECT_NEAR(dish[static_cast<std::size_t>(c)], expected[static_cast<std::size_t>(c)], 24) << c;
        EXPECT_NEAR(body[static_cast<std::size_t>(c)], 0xe0, 24) << c;
        EXPECT_NEAR(symbol[static_cast<std::size_t>(c)], 0xe0, 24) << c;
    }
}
