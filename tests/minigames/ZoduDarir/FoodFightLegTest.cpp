// The restaurant game's whole leg on the shipped levels at 1/64 s with pushed
// keys only: the comic's demo played by bots (a delivery on each of its two
// delivery pages, then a whack each), and the leg from the lobby's quick play
// through the comic, the instruction pages and the game won by the Chef to
// the elevator and back to the lobby.
#include "harness/DrawnFrame.h"
#include "harness/FrontEndSteps.h"
#include "harness/PlayProbes.h"
#include "harness/ScriptedPlay.h"
#include "minigames/ZoduDarir/FoodFightBots.h"

#include "gameplay/Playthrough.h"
#include "graphics/SpriteRenderer.h"
#include "minigames/ZoduDarir/Instructions_FoodFight_Food.h"
#include "minigames/ZoduDarir/Instructions_FoodFight_GameLogic.h"
#include "minigames/ZoduDarir/Instructions_FoodFight_NPCLogic.h"
#include "minigames/ZoduDarir/Instructions_FoodFight_PlayerLogic.h"
#include "scene/GameObject.h"
#include "screens/InstructionPage.h"
#include "screens/LevelTransition.h"
#include "screens/VictoryDisplay.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <array>
#include <string>
#include <vector>

using namespace foodfightbots;
using namespace FrontEndSteps;

namespace
{
// The shipped level order, with the run starting in the given level.
void StartIn(ScriptedPlay& play, const std::string& entry)
{
    std::vector<TestData::LevelEntry> entries{{"EntryLevel", entry}};
    tinyxml2::XMLDocument order;
    ASSERT_EQ(order.LoadFile((play.Data().Root() + "/Data/Levels/LevelOrder.xml").c_str()), tinyxml2::XML_SUCCESS);
    for (const tinyxml2::XMLElement* level = order.RootElement()->FirstChildElement("Level"); level != nullptr;
         level = level->NextSiblingElement("Level"))
        if (level->Attribute("label") != std::string("EntryLevel"))
            entries.push_back({level->Attribute("label"), level->Attribute("filename")});
    play.Data().WriteLevelOrder(entries);
}

void ExpectColour(const std::array<int, 3>& seen, int r, int g, int b, const char* what)
{
    EXPECT_NEAR(seen[0], r, 24) << what;
    EXPECT_NEAR(seen[1], g, 24) << what;
    EXPECT_NEAR(seen[2], b, 24) << what;
}

// What the comic's demo left behind, taken at every frame's end while it runs.
struct DemoWatch
{
    void Frame(ScriptedPlay& play)
    {
        if (FoodFightComic(play) == nullptr)
            return;
        if (auto* controller = BehaviourOf<Instructions_FoodFight_GameLogic>(play, "Comic"))
            releases = controller->releases;
        const bool holds = DemoHolds(play);
        if (holds && !holding)
            heldPages.push_back(FoodFightComic(play)->currentPage);
        holding = holds;
        // The guests of the delivery pages, each served once.
        served.clear();
        for (Instructions_FoodFight_NPCLogic* guest : All<Instructions_FoodFight_NPCLogic>())
            served.push_back(!guest->isWaiting);
        if (auto* player = DemoPlayerOf(play, "Chef"))
            chefPage = player->page;
    }

    int releases = 0;
    std::vector<int> heldPages;
    std::vector<bool> served;
    int chefPage = -2;
    bool holding = false;
};
} // namespace

TEST(FoodFightComicPlay, BotsPlayTheDemosThreePanelsAndTheComicGoesOnToTheInstructions)
{
    ScriptedPlay play(At64(6000));
    StartIn(play, "LobbyMainMenu");
    DemoBot bot;
    DemoWatch watch;
    play.EveryFrame([&bot](ScriptedPlay& p) { bot.Frame(p); });
    play.AtFrameEnd([&watch](ScriptedPlay& p) { watch.Frame(p); });
    PlayComicOf(play, MiniGameId::ZoduDarir, "Comic_FF")
        .When(InLevel("Instructions_FF"), [](ScriptedPlay&) {}, "the instruction pages");
    ASSERT_TRUE(play.Run());
    EXPECT_EQ(watch.heldPages, (std::vector<int>{0, 3, 5}));
    EXPECT_EQ(bot.pagesPlayed, (std::vector<int>{0, 3, 5}));
    EXPECT_EQ(watch.releases, 3) << "one release a delivery, one for the two whacks";
    EXPECT_EQ(watch.served, (std::vector<bool>{true, true})) << "each delivery page's guest served";
    EXPECT_EQ(watch.chefPage, 5) << "the page index keeps its last value after the last panel";
}

// The demo's first page drawn while the Chef carries its dish: the dish
// gone from the table into his hands, the sign over the guest shown, and
// every text in front of what is drawn after it. The picture is kept in the
// folder HV_SCREENSHOTS names (the Xvfb run's screenshots).
TEST(FoodFightComicPlay, TheDemoOnScreenWithADishCarried)
{
    ScriptedPlay play(At64(2000));
    play.Settings().drawFrames = true; // reads pixels
    StartIn(play, "LobbyMainMenu");
    DemoBot bot;
    bool stopped = false;
    int heldFrames = 0;
    std::array<int, 3> sign{};
    std::array<int, 3> table{};
    std::vector<std::string> problems;
    play.EveryFrame([&](ScriptedPlay& p) {
        if (!stopped)
            bot.Frame(p);
    });
    play.AtFrameEnd([&](ScriptedPlay& p) {
        Instructions_FoodFight_PlayerLogic* chef = DemoPlayerOf(p, "Chef");
        if (!DemoHolds(p) || chef == nullptr || chef->carriedFood == nullptr || chef->actionTimer > 0.0f)
            return;
        // The bot lets go of the keys once the Chef carries; a few frames
        // standing, so the holding picture is up.
        stopped = true;
        if (++heldFrames != 8)
            return;
        GameObject* alert = chef->carriedFood->alertSprite->owner;
        ASSERT_TRUE(chef->carriedFood->alertSprite->active);
        sign = PixelAt(alert->transform.GetWorldPosition() + Vector2(0.2f, 0.2f));
        // Where the dish stood on its table, the table's brown shows now.
        table = PixelAt({-5.6f, 0.45f});
        problems = LayoutProblems(DrawnFrame());
        KeepPicture("comic_FF_demo_carried");
    });
    PlayComicOf(play, MiniGameId::ZoduDarir, "Comic_FF")
        .When([&heldFrames](ScriptedPlay&) { return heldFrames >= 8; }, [](ScriptedPlay& p) { p.Stop(); },
              "the Chef holding the dish on screen");
    ASSERT_TRUE(play.Run());
    ASSERT_GE(heldFrames, 8) << "the Chef never carried the demo's dish";
    EXPECT_EQ(problems, std::vector<std::string>{});
    // The white "serve" sign (#e0e0e0) over the guest; the empty spot above
    // the table shows the page's cream paper (#fffaf0), not the soup (#e8a040).
    ExpectColour(sign, 0xe0, 0xe0, 0xe0, "the serve sign over the guest");
    ExpectColour(table, 0xff, 0xfa, 0xf0, "no dish left on the table");
}

TEST(FoodFightLeg, FromTheLobbyThroughTheComicAndTheGameToTheElevatorAndBack)
{
    FreshFrontEnd();
    ScriptedPlay play(At64(14000));
    StartIn(play, "LobbyMainMenu");
    DemoBot demo;
    DemoWatch watch;
    ChefBot chef;
    bool badgeChecked = false;
    play.EveryFrame([&](ScriptedPlay& p) {
        demo.Frame(p);
        chef.enabled = p.LevelFile() == "FoodFight";
        if (chef.enabled)
            chef.Frame(p);
    });
    play.AtFrameEnd([&watch](ScriptedPlay& p) { watch.Frame(p); });
    // Straight into the lobby: the splash is not part of this leg. This empty
    // step does nothing but anchor the walk to the play stand: its first key
    // goes down two frames after it, on frame 3.
    play.At(1, [](ScriptedPlay&) {});
    ToQuickPlay(play);
    PickQuickPlayGame(play, 0);
    play.When(InLevel("Comic_FF"), [](ScriptedPlay&) {}, "the comic")
        .When(InLevel("Instructions_FF"), [](ScriptedPlay&) {}, "the instruction pages, the demo played");
    TurnTheInstructionPages(play, "FF");
    play.When(InLevel("FoodFight"), [](ScriptedPlay&) {}, "the restaurant")
        .When([](ScriptedPlay&) { return GameResultCount == 1; }, [](ScriptedPlay&) {}, "the game's end");
    BackToTheLobby(play, [&badgeChecked](ScriptedPlay& p) {
        GameObject* bar = p.Find("LevelBar1");
        ASSERT_NE(bar, nullptr);
        EXPECT_TRUE(bar->active);
        EXPECT_TRUE(bar->transform.GetChildByName("ScoreBadgeManager")->active) << "the Chef's badge";
        EXPECT_FALSE(bar->transform.GetChildByName("ScoreBadgePonta")->active);
        EXPECT_FALSE(p.Find("Elevator Scene")->GetBehaviour<LevelTransition>()->nextLevelButton->active)
            << "a one-game quick play ends at the main menu";
        // One result, the Chef's; the main menu starts the playthrough afresh.
        ASSERT_EQ(GameResultCount, 1);
        EXPECT_EQ(GameResults[0].MiniGameId, MiniGameId::ZoduDarir);
        EXPECT_EQ(GameResults[0].result, 1) << "the Chef wins";
        badgeChecked = true;
    });
    ASSERT_TRUE(play.Run());
    EXPECT_EQ(demo.pagesPlayed, (std::vector<int>{0, 3, 5}));
    EXPECT_EQ(watch.releases, 3);
    EXPECT_EQ(VictoryDisplay::lastShownCharacter, VictoryCharacter::Chef);
    EXPECT_TRUE(badgeChecked);
    EXPECT_EQ(GameResultCount, 0);
    EXPECT_GT(chef.presses(), 0);
}

// Ponta runs into the left wall while the Chef serves on the first demo
// page; on the next demo page, moved to its place by the comic, Ponta must
// still walk left to serve that page's guest.
TEST(FoodFightComicPlay, AWallTouchedOnOneDemoPageHoldsNoPlayerOnTheNext)
{
    ScriptedPlay play(At64(6000));
    StartIn(play, "LobbyMainMenu");
    DemoBot bot;
    bool blocked = false;
    bool holding = false;
    int freeOnTheNextPage = -1;
    play.EveryFrame([&](ScriptedPlay& p) {
        bot.Frame(p);
        InstructionPage* comic = FoodFightComic(p);
        Instructions_FoodFight_PlayerLogic* ponta = DemoPlayerOf(p, "Ponta");
        if (comic == nullptr || ponta == nullptr || !DemoHolds(p))
            return;
        if (comic->currentPage == 0 && !blocked)
        {
            if (!holding)
                p.KeyDown(KeyCode::A);
            holding = true;
            if (!ponta->canMoveLeft)
            {
                blocked = true;
                p.KeyUp(KeyCode::A);
            }
        }
        if (comic->currentPage == 3 && freeOnTheNextPage == -1)
            freeOnTheNextPage = ponta->canMoveLeft ? 1 : 0;
    });
    PlayComicOf(play, MiniGameId::ZoduDarir, "Comic_FF")
        .When(InLevel("Instructions_FF"), [](ScriptedPlay&) {}, "the instruction pages");
    ASSERT_TRUE(play.Run());
    EXPECT_TRUE(blocked) << "Ponta never reached the wall";
    EXPECT_EQ(freeOnTheNextPage, 1);
    EXPECT_EQ(bot.pagesPlayed, (std::vector<int>{0, 3, 5}));
}
