// The room-rental comic played through the whole program at 1/64 s with
// pushed keys only: on its second page the staff carries the Uncle's
// luggage to his reserved room, on its fourth Ponta carries it to the room
// he occupies, on its sixth each player tackles the other; each page goes
// on 2 s after its task, and the comic then opens the instruction pages.
#include "minigames/DuveZiradi/RentalTutorialBots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace rental_tutorial_bots;
using namespace PlayProbes;

TEST(RentalTutorialPlay, TheThreeTasksOfTheComicPlayedWithTheKeys)
{
    ScriptedPlay play(At64(9000));
    play.Data().WriteLevelOrder({{"EntryLevel", "Comic_RR"}, {"Instructions_RR", "Instructions_RR"}});
    TutorialBot bot;
    play.EveryFrame([&bot](ScriptedPlay& p) { bot.Frame(p); });
    play.When([](ScriptedPlay& p) { return p.LevelLabel() == "Instructions_RR"; },
              [](ScriptedPlay& p) { p.Stop(); }, "the instruction pages");
    ASSERT_TRUE(play.Run());
    EXPECT_EQ(bot.pages, (std::vector<int>{1, 3, 5}));
    const std::string output = play.Output();
    std::size_t completions = 0;
    for (std::size_t at = output.find("EventCompletePage"); at != std::string::npos;
         at = output.find("EventCompletePage", at + 1))
        ++completions;
    EXPECT_EQ(completions, 3u) << "each page completes once";
    EXPECT_NE(output.find("Staff alerted tutorial that it has been tackled"), std::string::npos);
    EXPECT_NE(output.find("Ponta alerted tutorial that it has been tackled"), std::string::npos);
    // The tutorial's music, stopped as the comic goes.
    EXPECT_TRUE(Called(play, "SetBGM", "BGM_RentalTutorial.wav"));
    EXPECT_TRUE(Called(play, "StopBGM", "BGM_RentalTutorial.wav"));
}
