// The towel game's comic played through the whole program at 1/64 s with
// pushed keys only: Ponta takes three towels and throws them, the Janitor
// collects and stores them and dashes into Ponta, each on its own page, and
// the comic goes on to the instruction pages. A count spent where no panel
// waits leaves a page waiting, which the comic's skip still gets out of.
#include "harness/ScriptedPlay.h"

#include "gameplay/Playthrough.h"
#include "minigames/ZuvuzEruv/Instructions_TowelTime_GameLogic.h"
#include "minigames/ZuvuzEruv/Instructions_TowelTime_PlayerLogic.h"
#include "scene/GameObject.h"
#include "scene/LevelManagerSystem.h"
#include "screens/InstructionPage.h"
#include "TowelTimeProbes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace towelprobe;

namespace
{
ScriptedPlay::Options At64()
{
    ScriptedPlay::Options options;
    options.frameTime = 1.0f / 64.0f;
    options.maxFrames = 6000;
    return options;
}

void StartInTheComic(ScriptedPlay& play)
{
    play.Data().WriteLevelOrder(
        {{"EntryLevel", "Comic_TT"}, {"Instructions_TT", "Instructions_TT"}, {"TowelTime", "TowelTime"}});
}

InstructionPage* Comic(const ScriptedPlay& p)
{
    GameObject* root = p.Find("Comic");
    return root != nullptr ? root->GetBehaviour<InstructionPage>() : nullptr;
}

Instructions_TowelTime_GameLogic* DemoOf(const ScriptedPlay& p)
{
    GameObject* root = p.Find("Comic");
    return root != nullptr ? root->GetBehaviour<Instructions_TowelTime_GameLogic>() : nullptr;
}

// The page whose gameplay panel waits now; -1 while none waits.
int WaitingPage(const ScriptedPlay& p)
{
    InstructionPage* comic = p.LevelFile() == "Comic_TT" ? Comic(p) : nullptr;
    const InstructionPage::Panel* panel = comic != nullptr ? comic->CurrentPanel() : nullptr;
    return panel != nullptr && panel->gamePlay ? comic->currentPage : -1;
}

// One player's keys; a tap needs a frame up before the next one counts.
struct Keys
{
    KeyCode left, right, actionDown, actionRight;
    int held = 0;
    int lastTap = -10;

    void Hold(ScriptedPlay& play, int direction)
    {
        if (direction == held)
            return;
        if (held != 0)
            play.KeyUp(held < 0 ? left : right);
        if (direction != 0)
            play.KeyDown(direction < 0 ? left : right);
        held = direction;
    }
    bool WalkTo(ScriptedPlay& play, float from, float to, float reach = 0.15f)
    {
        if (std::fabs(to - from) <= reach)
        {
            Hold(play, 0);
            return true;
        }
        Hold(play, to > from ? 1 : -1);
        return false;
    }
    void Tap(ScriptedPlay& play, KeyCode key)
    {
        if (play.Frame() <= lastTap + 1)
            return;
        play.Tap(key);
        lastTap = play.Frame();
    }
};

Instructions_TowelTime_PlayerLogic* PlayerOf(const ScriptedPlay& p, bool ponta)
{
    Instructions_TowelTime_GameLogic* demo = DemoOf(p);
    if (demo == nullptr)
        return nullptr;
    return ponta ? demo->pontaPlayer : demo->janitorPlayer;
}

// Plays the page that waits, with the move that page teaches.
class DemoBot
{
public:
    void Frame(ScriptedPlay& play)
    {
        Instructions_TowelTime_PlayerLogic* ponta = PlayerOf(play, true);
        Instructions_TowelTime_PlayerLogic* janitor = PlayerOf(play, false);
        const int page = WaitingPage(play);
        if (ponta == nullptr || janitor == nullptr || page < 0)
        {
            pontaKeys.Hold(play, 0);
            janitorKeys.Hold(play, 0);
            return;
        }
        pages.push_back(page);
        const float px = At(ponta).x;
        const float jx = At(janitor).x;
        TowelTime_JanitorRoomLogic* room = All<TowelTime_JanitorRoomLogic>().front();
        switch (page)
        {
        case 0: // into the room, three presses of G
            if (pontaKeys.WalkTo(play, px, At(room).x, 0.3f) && ponta->currentRoom == room)
                pontaKeys.Tap(play, pontaKeys.actionDown);
            break;
        case 1: // out of the room, three presses of H
            if (pontaKeys.WalkTo(play, px, throwSpot))
                pontaKeys.Tap(play, pontaKeys.actionRight);
            break;
        case 2: // the Janitor walks into every towel lying about
        {
            const std::vector<TowelTime_Towel*> lying = LyingTowels(play);
            if (!lying.empty())
                janitorKeys.WalkTo(play, jx, At(lying.front()).x, 0.1f);
            else
                janitorKeys.Hold(play, 0);
            break;
        }
        case 3: // into the room, Numpad 2
            if (janitorKeys.WalkTo(play, jx, At(room).x, 0.3f) && janitor->currentRoom == room)
                janitorKeys.Tap(play, janitorKeys.actionDown);
            break;
        case 5: // face Ponta from a few steps off and dash
            if (jx > px - 2.5f)
                janitorKeys.Hold(play, -1);
            else if (janitor->facing < 0 || jx < px - 3.2f)
                janitorKeys.Hold(play, 1);
            else
            {
                janitorKeys.Hold(play, 0);
                if (!janitor->isDashing)
                    janitorKeys.Tap(play, janitorKeys.actionRight);
            }
            break;
        default:
            break;
        }
    }

    // The demo's towels out in the room, neither stored nor carried nor away.
    static std::vector<TowelTime_Towel*> LyingTowels(const ScriptedPlay& p)
    {
        std::vector<TowelTime_Towel*> lying;
        Instructions_TowelTime_GameLogic* demo = DemoOf(p);
        if (demo == nullptr)
            return lying;
        for (TowelTime_Towel* towel : demo->towels)
        {
            bool held = false;
            for (Instructions_TowelTime_PlayerLogic* player : {demo->pontaPlayer, demo->janitorPlayer})
                for (TowelTime_Towel* carried : player->carriedTowels)
                    held = held || carried == towel;
            for (TowelTime_JanitorRoomLogic* room : All<TowelTime_JanitorRoomLogic>())
                for (TowelTime_Towel* stored : room->storedTowels)
                    held = held || stored == towel;
            if (!held && towel->owner->active)
                lying.push_back(towel);
        }
        return lying;
    }

    Keys pontaKeys{KeyCode::A, KeyCode::D, KeyCode::G, KeyCode::H};
    Keys janitorKeys{KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::Numpad2, KeyCode::Numpad3};
    float throwSpot = -1.0f;
    std::vector<int> pages;
};

std::vector<int> Distinct(const std::vector<int>& pages)
{
    std::vector<int> seen;
    for (int page : pages)
        if (seen.empty() || seen.back() != page)
            seen.push_back(page);
    return seen;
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
