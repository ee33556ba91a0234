// The whole leg of Duve Ziradi with pushed input only, from the start-up:
// both players on the keyboard, the lobby, a quick play of this one game,
// its comic with the three tutorial pages played, the instruction pages,
// the hotel left alone to its end, the victory screen and the curtain, the
// elevator and back to the lobby.
#include "minigames/DuveZiradi/RentalTutorialBots.h"

#include "harness/FrontEndSteps.h"
#include "harness/PlayProbes.h"

#include "gameplay/Playthrough.h"
#include "scene/GameObject.h"
#include "screens/VictoryDisplay.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace FrontEndSteps;
using namespace rental_tutorial_bots;
using namespace PlayProbes;

TEST(RoomRentalFlow, FromTheLobbyThroughTheComicAndTheHotelBackToTheLobby)
{
    FreshFrontEnd();
    ScriptedPlay play(At64(16000));
    TutorialBot bot;
    bool inComic = false;
    play.EveryFrame([&](ScriptedPlay& p) {
        if (inComic)
            bot.Frame(p);
    });
    std::vector<std::string> levels;
    WatchLabels(play, levels);
    ThroughTheSplash(play, {KeyCode::Return}, {KeyCode::Return});
    ToQuickPlay(play);
    // The fifth game of the row is Duve Ziradi.
    PickQuickPlayGame(play, 4);
    play.When(InLabel("Comic_RR"), [&inComic](ScriptedPlay&) { inComic = true; }, "the comic")
        .When(InLabel("Instructions_RR"),
              [&](ScriptedPlay&) {
                  inComic = false;
                  EXPECT_EQ(bot.pages, (std::vector<int>{1, 3, 5})) << "the three tutorial pages played";
              },
              "the instruction pages");
    TurnTheInstructionPages(play, "RR");
    play.When(InLabel("RoomRental"),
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
        .When(InLabel("TransitionLevelv2"), [](ScriptedPlay&) {}, "the elevator");
    BackToTheLobby(play);
    ASSERT_TRUE(play.Run());
    EXPECT_EQ(GameResultCount, 0) << "the lobby starts the next playthrough afresh";
    const std::vector<std::string> expected = {"EntryLevel",      "LevelMainMenu", "Comic_RR",
                                               "Instructions_RR", "RoomRental",    "TransitionLevelv2",
                                               "LevelMainMenu"};
    EXPECT_EQ(levels, expected);
}
