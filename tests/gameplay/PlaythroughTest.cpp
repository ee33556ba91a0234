// The playthrough: the order of games, the results and the comic levels the
// next game starts with, requested from the running program's level manager.
#include "harness/ScriptedPlay.h"

#include "gameplay/Playthrough.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
std::vector<int> Order() { return std::vector<int>(std::begin(PlaythroughOrder), std::end(PlaythroughOrder)); }

// Every label the playthrough can request, each a copy of the shipped entry level.
void WritePlaythroughLevels(ScriptedPlay& play)
{
    std::vector<TestData::LevelEntry> entries;
    for (const char* label : {"Comic_BB", "Comic_TT", "Comic_DD", "Comic_FF", "Comic_RR", "Comic_MM"})
        entries.push_back({label, "EntryLevel"});
    entries.push_back({"LevelMainMenu", "EntryLevel"});
    play.Data().WriteLevelOrder(entries);
}
} // namespace

TEST(Playthrough, AnOrderCountsItsGamesUpToTheFirstEndMarker)
{
    struct Case
    {
        const char* name;
        std::array<int, 6> ids;
        int levelCount;
    };
    const Case cases[] = {
        {"one game", {3, 6, 6, 6, 6, 6}, 1},
        {"two games", {5, 0, 6, 6, 6, 6}, 2},
        {"six in a chosen order", {4, 2, 0, 1, 5, 3}, 6},
        {"the campaign", {0, 1, 2, 3, 4, 5}, 6},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ResetPlaythrough();
        RecordGameResult(0, 0);
        SetLevelOrder(c.ids[0], c.ids[1], c.ids[2], c.ids[3], c.ids[4], c.ids[5]);
        EXPECT_EQ(PlaythroughLevelCount, c.levelCount);
        EXPECT_EQ(GameResultCount, 0);
        std::vector<int> expected(c.ids.begin(), c.ids.end());
        expected.push_back(MiniGameId::EndMarker);
        EXPECT_EQ(Order(), expected);
    }
}

TEST(Playthrough, SixResultsAreKeptInPlayOrderAndASeventhIsIgnored)
{
    ResetPlaythrough();
    SetLevelOrder(0, 1, 2, 3, 4, 5);
    for (int game = 0; game < 6; ++game)
        RecordGameResult(game, game % 3);
    RecordGameResult(MiniGameId::Bouquet, 1);
    EXPECT_EQ(GameResultCount, 6);
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(GameResults[i].MiniGameId, i);
        EXPECT_EQ(GameResults[i].result, i % 3);
    }
}

TEST(Playthrough, TheNextLevelIsTheComicOfTheNextGameAndTheMainMenuAfterTheLast)
{
    ScriptedPlay play;
    WritePlaythroughLevels(play);
    // Requests noted with the result count right after each call.
    const auto next = [](ScriptedPlay& p) {
        LoadNextPlaythroughLevel();
        p.Note(p.PendingLevel() + " " + std::to_string(GameResultCount));
    };
    std::vector<std::string> expected;
    // Before any order: the first game of the initial order.
    play.At(1, next);
    expected.push_back("Comic_BB 0");
    // The campaign, one result after each game, then the way back.
    play.After(1, [](ScriptedPlay&) { SetLevelOrder(0, 1, 2, 3, 4, 5); });
    const char* const campaign[] = {"Comic_BB", "Comic_TT", "Comic_DD", "Comic_FF", "Comic_RR", "Comic_MM"};
    for (int game = 0; game < 6; ++game)
    {
        play.After(1, next);
        expected.push_back(std::string(campaign[game]) + " " + std::to_string(game));
        play.After(1, [game](ScriptedPlay&) { RecordGameResult(game, 0); });
    }
    play.After(1, next);
    expected.push_back("LevelMainMenu 0");
    // The count starts again: the same order plays from its first game.
    play.After(1, next);
    expected.push_back("Comic_BB 0");
    // A quick play of one game.
    play.After(1, [](ScriptedPlay& p) {
        SetLevelOrder(3, 6, 6, 6, 6, 6);
        LoadNextPlaythroughLevel();
        p.Note(p.PendingLevel() + " " + std::to_string(GameResultCount));
    });
    expected.push_back("Comic_FF 0");
    play.After(1, [](ScriptedPlay&) { RecordGameResult(MiniGameId::ZoduDarir, 1); });
    play.After(1, next);
    expected.push_back("LevelMainMenu 0");
    play.After(1, [](ScriptedPlay&) {});
    ASSERT_TRUE(play.Run());

    std::vector<std::string> requests;
    for (const ScriptedPlay::FrameRecord& record : play.Records())
        requests.insert(requests.end(), record.notes.begin(), record.notes.end());
    EXPECT_EQ(requests, expected);
    // A request is a real level switch.
    EXPECT_EQ(play.LevelLabel(), "LevelMainMenu");
    EXPECT_EQ(play.RecordOf(2)->level, "Comic_BB");
}
