// The towel game's comic played through the whole program at 1/64 s with
// pushed keys only: Ponta takes three towels and throws them, the Janitor
// collects and stores them and dashes into Ponta, each on its own page, and
// the comic goes on to the instruction pages. A count spent where no panel
// waits leaves a page waiting, which the comic's skip still gets out of.
#include "harness/DrawnFrame.h"
#include "harness/ScriptedPlay.h"

#include "gameplay/Playthrough.h"
#include "minigames/ZuvuzEruv/Instructions_TowelTime_GameLogic.h"
#include "minigames/ZuvuzEruv/Instructions_TowelTime_PlayerLogic.h"
#include "scene/GameObject.h"
#include "scene/LevelManagerSystem.h"
#include "screens/InstructionPage.h"
#include "TowelTimeBots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace towelbot;

namespace
{
ScriptedPlay::Options At64() { return PlayProbes::At64(6000); }

void StartInTheComic(ScriptedPlay& play)
{
    play.Data().WriteLevelOrder(
        {{"EntryLevel", "Comic_TT"}, {"Instructions_TT", "Instructions_TT"}, {"TowelTime", "TowelTime"}});
}

} // namespace

TEST(TowelTimeComicPlay, TheDemoIsPlayedPageByPageToTheInstructionPages)
{
    ScriptedPlay play(At64());
    StartInTheComic(play);
    DemoBot bot;
    int counts[4] = {-1, -1, -1, -1};
    play.EveryFrame([&bot](ScriptedPlay& p) { bot.Frame(p); });
    play.AtFrameEnd([&counts](ScriptedPlay& p) {
        if (Instructions_TowelTime_GameLogic* demo = p.LevelFile() == "Comic_TT" ? DemoOf(p) : nullptr)
        {
            counts[0] = demo->towelsTaken;
            counts[1] = demo->towelsThrown;
            counts[2] = demo->towelsCollected;
            counts[3] = demo->towelsStored;
        }
    });
    play.When([](ScriptedPlay& p) { return p.LevelFile() == "Instructions_TT"; },
              [](ScriptedPlay& p) { p.Stop(); }, "the instruction pages");
    ASSERT_TRUE(play.Run());
    EXPECT_EQ(Distinct(bot.pages), (std::vector<int>{0, 1, 2, 3, 5}));
    EXPECT_EQ(counts[0], 3);
    EXPECT_EQ(counts[1], 3);
    EXPECT_EQ(counts[2], 3);
    EXPECT_EQ(counts[3], 3);
    EXPECT_EQ(GameResultCount, 0);
}

// The Janitor stands where Ponta throws: each towel is collected as it lands,
// so the third collect comes while no collect panel waits and is lost. The
// collect page then waits for good, and two presses of Escape leave the comic.
TEST(TowelTimeComicPlay, SkippingLeavesTheComicEvenWhenACountWasLost)
{
    ScriptedPlay play(At64());
    StartInTheComic(play);
    DemoBot bot;
    bot.throwSpot = 1.5f;
    int lostOnPage = -1;
    play.EveryFrame([&bot](ScriptedPlay& p) {
        bot.Frame(p);
        Instructions_TowelTime_PlayerLogic* janitor = PlayerOf(p, false);
        if (janitor != nullptr && WaitingPage(p) == 1)
            bot.janitorKeys.WalkTo(p, At(janitor).x, 1.5f, 0.1f);
    });
    play.When([](ScriptedPlay& p) { return WaitingPage(p) == 2; },
              [&lostOnPage](ScriptedPlay& p) {
                  Instructions_TowelTime_GameLogic* demo = DemoOf(p);
                  EXPECT_EQ(demo->towelsCollected, 3);
                  EXPECT_TRUE(DemoBot::LyingTowels(p).empty()) << "nothing left to collect";
                  lostOnPage = Comic(p)->currentPage;
              },
              "the collect page, with nothing left to collect")
        .After(200, [](ScriptedPlay& p) {
            EXPECT_EQ(WaitingPage(p), 2) << "still waiting";
            p.Tap(KeyCode::Escape);
        })
        .After(20, [](ScriptedPlay& p) { p.Tap(KeyCode::Escape); })
        .When([](ScriptedPlay& p) { return p.PendingLevel() == "Instructions_TT" || p.LevelFile() == "Instructions_TT"; },
              [](ScriptedPlay& p) { p.Stop(); }, "the instruction pages");
    ASSERT_TRUE(play.Run());
    EXPECT_EQ(lostOnPage, 2);
}

// Under Xvfb and offscreen: the comic's collect page with the thrown towels
// lying about, looked at as drawn and kept as a picture in the folder
// HV_SCREENSHOTS names.
TEST(TowelTimeComicPlay, TheCollectPageOnScreenWithTowelsLyingAbout)
{
    ScriptedPlay play(At64());
    play.Settings().drawFrames = true;
    StartInTheComic(play);
    DemoBot bot;
    bool look = false;
    bool looked = false;
    play.EveryFrame([&bot](ScriptedPlay& p) {
        // The Janitor waits while the picture is taken.
        if (WaitingPage(p) != 2)
            bot.Frame(p);
    });
    play.AtFrameEnd([&](ScriptedPlay&) {
        if (!look || looked)
            return;
        looked = true;
        LookAtDrawnFrame("comic_TT_collect");
    });
    play.When([](ScriptedPlay& p) { return WaitingPage(p) == 2; }, [](ScriptedPlay&) {}, "the collect page")
        .After(60, [&look](ScriptedPlay&) { look = true; })
        .After(1, [](ScriptedPlay& p) {
            EXPECT_EQ(DemoBot::LyingTowels(p).size(), 3u);
            p.Stop();
        });
    ASSERT_TRUE(play.Run());
    EXPECT_TRUE(looked);
}
