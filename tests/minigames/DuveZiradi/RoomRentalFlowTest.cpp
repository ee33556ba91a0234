// The whole leg of Duve Ziradi with pushed input only, from the start-up:
// both players on the keyboard, the lobby, a quick play of this one game,
// its comic with the three tutorial pages played, the instruction pages,
// the hotel left alone to its end, the victory screen and the curtain, the
// elevator and back to the lobby.
#include "minigames/DuveZiradi/RentalTutorialBots.h"

#include "harness/FrontEndSteps.h"

#include "gameplay/Playthrough.h"
#include "scene/GameObject.h"
#include "screens/LevelTransition.h"
#include "screens/VictoryDisplay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace FrontEndSteps;
using namespace rental_tutorial_bots;

namespace
{
ScriptedPlay::Condition InLevel(const char* label)
{
    return [label](ScriptedPlay& p) { return p.LevelLabel() == label && p.PendingLevel().empty(); };
}
} // namespace

TEST(RoomRentalFlow, FromTheLobbyThroughTheComicAndTheHotelBackToTheLobby)
{
    FreshFrontEnd();
    ScriptedPlay::Options options;
    options.frameTime = 1.0f / 64.0f;
    options.maxFrames = 16000;
    ScriptedPlay play(options);
    TutorialBot bot;
    bool inComic = false;
    play.EveryFrame([&](ScriptedPlay& p) {
        if (inComic)
            bot.Frame(p);
    });
    std::vector<std::string> levels;
    play.AtFrameEnd([&levels](ScriptedPlay& p) {
        if (levels.empty() || levels.back() != p.LevelLabel())
            levels.push_back(p.LevelLabel());
    });
    play.At(192, Press(KeyCode::Space))
        .When(MenuOpen("Player1_Init"), [](ScriptedPlay&) {}, "player 1's device")
        .When(MenusReady, Press(KeyCode::Return), "player 1 on the keyboard")
        .When(MenuOpen("Player2_Init"), [](ScriptedPlay&) {}, "player 2's device")
        .When(MenusReady, Press(KeyCode::Return), "player 2 on the keyboard")
        .When(InLevel("LevelMainMenu"), [](ScriptedPlay&) {}, "the lobby")
        .After(2, [](ScriptedPlay& p) { p.KeyDown(KeyCode::D); })
        .When(PlayStandLit, [](ScriptedPlay& p) { p.KeyUp(KeyCode::D); }, "Ponta at the play stand")
        .After(4, Press(KeyCode::G))
        .When(MenuOpen("PlaythroughSelect"), [](ScriptedPlay&) {}, "the playthrough menu")
        .When(MenusReady, Press(KeyCode::RightArrow), "the menu ready")
        .When(MenusReady, Press(KeyCode::Return), "on Quickplay")
        .When(MenuOpen("Quickplay"), [](ScriptedPlay&) {}, "quick play")
        // The fifth game of the row is Duve Ziradi.
        .When(MenusReady, Press(KeyCode::RightArrow), "on the first game")
        .When(MenusReady, Press(KeyCode::RightArrow), "on the second game")
        .When(MenusReady, Press(KeyCode::RightArrow), "on the third game")
        .When(MenusReady, Press(KeyCode::RightArrow), "on the fourth game")
        .When(MenusReady, Press(KeyCode::Return), "on Duve Ziradi")
        .When(MenusReady, Press(KeyCode::DownArrow), "ticked")
        .When(MenusReady, Press(KeyCode::Return), "on play")
        .When(InLevel("Comic_RR"), [&inComic](ScriptedPlay&) { inComic = true; }, "the comic")
        .When(InLevel("Instructions_RR"),
              [&](ScriptedPlay&) {
                  inComic = false;
                  EXPECT_EQ(bot.pages, (std::vector<int>{1, 3, 5})) << "the three tutorial pages played";
              },
              "the instruction pages")
        .After(10, [](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), "RR_Page01");
            p.Tap(KeyCode::Return);
        })
        .After(14, [](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), "RR_Page02");
            p.Tap(KeyCode::Return);
        })
        .When(InLevel("RoomRental"),
              [](ScriptedPlay&) {
                  EXPECT_EQ(PlaythroughLevelCount, 1);
                  EXPECT_EQ(PlaythroughOrder[0], MiniGameId::DuveZiradi);
              },
              "the hotel")
        .When([](ScriptedPlay&) { return GameResultCount > 0; },
              [](ScriptedPlay&) {
                  EXPECT_EQ(GameResults[0].MiniGameId, MiniGameId::DuveZiradi);
                  EXPECT_EQ(GameResults[0].result, 1) << "0 : 0 goes to the staff";
                  EXPECT_EQ(VictoryDisplay::lastShownCharacter, VictoryCharacter::Bellgirl);
              },
              "the end of the game")
        .When(InLevel("TransitionLevelv2"), [](ScriptedPlay&) {}, "the elevator")
        .When(
            [](ScriptedPlay& p) {
                GameObject* scene = p.Find("Elevator Scene");
                return scene != nullptr &&
                       scene->GetBehaviour<LevelTransition>()->phase == LevelTransition::Phase::Choice;
            },
            Press(KeyCode::Return), "the elevator's choice")
        .When(InLevel("LevelMainMenu"), [](ScriptedPlay& p) { p.Stop(); }, "back in the lobby");
    ASSERT_TRUE(play.Run());
    EXPECT_EQ(GameResultCount, 0) << "the lobby starts the next playthrough afresh";
    const std::vector<std::string> expected = {"EntryLevel",      "LevelMainMenu", "Comic_RR",
                                               "Instructions_RR", "RoomRental",    "TransitionLevelv2",
                                               "LevelMainMenu"};
    EXPECT_EQ(levels, expected);
}
