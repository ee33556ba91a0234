// The level wiring check on a fixture with one object per kind of mistake,
// and on the fixtures and shipped levels that must pass it.
#include "PlayableTestSupport.h"

#include "harness/LevelChecks.h"
#include "harness/LevelWalks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using namespace playable_test;

TEST(LevelChecks, ReportsSolidZonesDetectorsWithoutBodiesAndStoredLayers)
{
    const std::string level = TestData::LevelText(
        "Mistakes",
        {
            ItemAt("Good item", {0, 0}),
            Character("Good walker", {0, 0}, true),
            ObjectSpec("Solid plant").Component("Collider2D", {{"IsTrigger", "false"}}).Behaviour("Hidable"),
            ObjectSpec("Bare stairs").Behaviour("Stairs"),
            ObjectSpec("Off item").Component("Collider2D", {{"Active", "false"}, {"IsTrigger", "true"}}).Behaviour("Item"),
            ObjectSpec("Lobby")
                .Child(ObjectSpec("Walker without body").Component("Collider2D").Behaviour("ActionPlayable"))
                .Child(ObjectSpec("Walker on a static body")
                           .Component("RigidBody2D", {{"Type", "2"}})
                           .Component("Collider2D")
                           .Behaviour("ActionPlayable")),
            ObjectSpec("Walker with its body off")
                .Component("RigidBody2D", {{"Active", "false"}})
                .Component("Collider2D")
                .Behaviour("ActionPlayable"),
            ObjectSpec("Layered").Component("Collider2D", {{"Layer", "Player"}}),
            // Bouquet players stand on these by script; a ground check needs a body.
            ObjectSpec("PlatformCollider").Component("Collider2D", {{"IsTrigger", "false"}}),
            ObjectSpec("Bouquet player").Child(ObjectSpec("GroundCheck")
                                                   .Component("Collider2D", {{"IsTrigger", "true"}})
                                                   .Behaviour("BouquetGroundCheck")),
            ObjectSpec("Door").Component("Collider2D").Behaviour("RentalDoor"),
        });
    const std::vector<std::string> expected = {
        "Solid plant: Hidable zone's collider is not a trigger, so it pushes players out",
        "Bare stairs: Stairs zone has no collider, so no player can touch it",
        "Off item: Item zone has its collider switched off",
        "Lobby/Walker without body: ActionPlayable has a collider but no body, so it meets no static collider",
        "Lobby/Walker on a static body: ActionPlayable has a static body, so it meets no static collider",
        "Walker with its body off: ActionPlayable has its body switched off, so it meets no static collider",
        "Layered: the collider stores a layer (Layer), which is never read from a file; set it from a script",
        "PlatformCollider: PlatformCollider zone's collider is not a trigger, so it pushes players out",
        "Bouquet player/GroundCheck: BouquetGroundCheck has a collider but no body, so it meets no static collider",
        "Door: RentalDoor zone's collider is not a trigger, so it pushes players out",
    };
    EXPECT_EQ(CheckLevelPhysicsText(level), expected);

    // A later game names its own zones.
    LevelCheckRules rules;
    rules.zones = {"Hidable"};
    const std::vector<std::string> plantsOnly = CheckLevelPhysicsText(level, rules);
    EXPECT_EQ(plantsOnly.front(), "Solid plant: Hidable zone's collider is not a trigger, so it pushes players out");
    EXPECT_EQ(std::count(plantsOnly.begin(), plantsOnly.end(),
                         "Door: RentalDoor zone's collider is not a trigger, so it pushes players out"),
              0);
}

TEST(LevelChecks, TheShippedLevelsAndTheWalkingFixturesPass)
{
    // Every level the game ships, so a new one is checked the day it lands.
    std::vector<std::string> shipped;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator("Data/Levels"))
        if (entry.path().extension() == ".xml" && entry.path().filename() != "LevelOrder.xml")
            shipped.push_back(entry.path().generic_string());
    EXPECT_GE(shipped.size(), 2u);
    for (const std::string& level : shipped)
        EXPECT_EQ(CheckLevelPhysics(level), std::vector<std::string>{}) << level;
    const std::string fixture = TestData::LevelText(
        "Walking", {Character("Ponta", {0, 0}, true), Character("Staff", {4, 0}, false), ItemAt("Cup", {1, 0}),
                    HidingPlaceAt("Plant", {2, 0}), StairsAt("Stairs", {3, 0}, 1, 0)});
    EXPECT_EQ(CheckLevelPhysicsText(fixture), std::vector<std::string>{});
    EXPECT_EQ(CheckLevelPhysics("Data/Levels/NoSuchLevel.xml").size(), 1u);
}

// Both characters of every shipped level with walking characters run each
// way along every floor they reach and stay where the camera can show them,
// so a new level cannot let them walk off its ends and fall for good.
TEST(LevelChecks, TheShippedLevelsKeepTheirRunningCharactersInsideTheCameraLimits)
{
    int walked = 0;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator("Data/Levels"))
    {
        if (entry.path().extension() != ".xml" || entry.path().filename() == "LevelOrder.xml")
            continue;
        const std::string level = entry.path().stem().string();
        if (!HasWalkingCharacters(level))
            continue;
        ++walked;
        EXPECT_EQ(WalkEveryWay(level), std::vector<std::string>{}) << level;
    }
    EXPECT_GE(walked, 1) << "the lobby at least";
}
