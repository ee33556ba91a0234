// The whole campaign by two players (campaign/CampaignRun.h), played to its
// planned results, and the same record from two processes.
#include "campaign/CampaignRun.h"

#include "harness/LeftBehind.h"

#include "gameplay/Playthrough.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

using namespace campaign;
namespace fs = std::filesystem;

TEST(Campaign, TwoPlayersPlayTheWholeCampaignToItsPlannedResults)
{
    CampaignRecord record;
    CampaignOutcome outcome;
    PlayTheCampaign(record, outcome);
    // The levels in order: the lobby, each game's comic, pages, game and the
    // elevator, and the lobby again.
    std::vector<std::string> labels;
    for (const std::string& line : record.lines)
    {
        std::istringstream words(line);
        std::string frame;
        std::string number;
        std::string label;
        if (words >> frame >> number >> label && frame == "frame")
            labels.push_back(label);
    }
    const std::vector<std::string> expected = {
        "EntryLevel",        "LevelMainMenu",     "Comic_BB",          "BouquetBlitz",      "TransitionLevelv2",
        "Comic_TT",          "Instructions_TT",   "TowelTime",         "TransitionLevelv2", "Comic_DD",
        "Instructions_DD",   "DiscoDanceoff",     "TransitionLevelv2", "Comic_FF",          "Instructions_FF",
        "FoodFight",         "TransitionLevelv2", "Comic_RR",          "Instructions_RR",   "RoomRental",
        "TransitionLevelv2", "Comic_MM",          "Instructions_MM",   "MakeUpMayhem",      "TransitionLevelv2",
        "LevelMainMenu",     "Comic_FF",          "Instructions_FF",   "FoodFight",         "TransitionLevelv2",
        "Comic_BB",          "BouquetBlitz",      "TransitionLevelv2", "LevelMainMenu"};
    EXPECT_EQ(labels, expected);
    EXPECT_EQ(outcome.quickplaySelection, (std::vector<int>{MiniGameId::ZoduDarir, MiniGameId::Bouquet}));
    EXPECT_GT(outcome.masterBefore, 0.0f);
    EXPECT_LT(outcome.masterAfter, outcome.masterBefore) << "the pause's options change holds to the end";
    // The program ended itself at the quit, leaving the files of what the run
    // changed: the master volume the slider set and no game's music level.
    EXPECT_GT(outcome.quitAt, 0);
    // A picture of every level of the run, the entry level's too.
    EXPECT_EQ(outcome.pictures.size(), expected.size()) << ::testing::PrintToString(outcome.pictures);
    // Every volume as its slider left it: the master a step down, the music
    // and the effects untouched, whatever the games' music levels, the
    // elevator's reset and the fades did on the way.
    const std::string sound = outcome.files["Sound.xml"];
    EXPECT_EQ(SoundSettings(sound),
              (std::vector<std::pair<std::string, std::string>>{{"Master", "0.5"}, {"BGM", "1.0"}, {"SFX", "1.0"}}))
        << sound;
    EXPECT_NE(outcome.files["Inputs.xml"].find("Keycode"), std::string::npos);
    EXPECT_NE(outcome.files["Window.xml"], "(missing)");
    EXPECT_NE(outcome.log.find("END OF ENGINE"), std::string::npos);
    if (const char* path = std::getenv(RecordVariable); path != nullptr && *path != '\0' && !HasFailure())
        std::ofstream(path) << record.Text();
    else if (path == nullptr)
        std::cout << record.Text();
}

// Two processes, so that nothing a first campaign leaves in the process (the
// playthrough, the profiles, the caches) can make a second one look alike:
// a second process plays the campaign while this one plays it too.
TEST(Campaign, TwoProcessesPlayItToTheSameRecord)
{
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const fs::path folder = fs::temp_directory_path() / ("hv-campaign-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path recordFile = folder / "record.txt";
    const fs::path logFile = folder / "run.log";
    const std::string command = std::string(RecordVariable) + "='" + recordFile.string() + "' '" + self.string() +
                                "' --gtest_filter=" + CampaignTest + " > '" + logFile.string() + "' 2>&1";
    FILE* other = ::popen(command.c_str(), "r");
    ASSERT_NE(other, nullptr);
    CampaignRecord record;
    CampaignOutcome outcome;
    PlayTheCampaign(record, outcome);
    const int status = ::pclose(other);
    const std::string theirs = left_behind::ReadFile(recordFile.string());
    const std::string log = left_behind::ReadFile(logFile.string());
    fs::remove_all(folder);
    EXPECT_EQ(status, 0);
    ASSERT_NE(theirs, "(missing)") << "the other run kept no record:\n" << log.substr(0, log.find("Pool Allocator"));
    EXPECT_NE(theirs.find("hash "), std::string::npos);
    EXPECT_EQ(record.Text(), theirs);
}
