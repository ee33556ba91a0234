#pragma once
// The physics wiring a level file must get right, checked on the file alone.
// Every issue that ships levels runs it on them (and on its fixtures):
//
//     EXPECT_EQ(CheckLevelPhysics("Data/Levels/LobbyMainMenu.xml"), std::vector<std::string>{});
//
// What it reports, one line per problem, naming the object by its path
// ("Parent/Child"):
//   - a zone a player walks into (an object with one of rules.zones, or
//     named one of rules.zoneObjects) whose
//     collider is missing, switched off or not a trigger: a solid zone on the
//     "Default" layer pushes the players out instead of letting them in;
//   - a detector (an object with one of rules.detectors) whose collider has
//     no body, a switched-off body or a static one beside it: only colliders
//     with an active, non-static body are tested against static colliders,
//     so it would never hear of them;
//   - a collider entry that stores a layer: layers are never read from a
//     file (every loaded collider starts on "Default"), so whatever relies
//     on it is wrong; scripts set layers when they wake.
#include <string>
#include <vector>

struct LevelCheckRules
{
    // Behaviour names whose object is a zone: its collider must be a trigger.
    std::vector<std::string> zones = {"Item", "Hidable", "Stairs", "LobbyInteractable", "FoodFight_NPCLogic",
                                      "MakeupMayhem_Face", "MakeupMayhem_Prop", "Instructions_MakeupMayhem_Face",
                                      "TowelTime_JanitorRoomLogic", "TowelTime_Stairs", "RentalDoor"};
    // Behaviour names whose collider must meet static colliders (a dish must
    // also land on its table and the floor, a towel on its floor, a luggage
    // item on its floor and in a door; a guest meets the stairs and the
    // corridor's ends).
    // A prop is both: it passes over faces without pushing and must meet them.
    std::vector<std::string> detectors = {"ActionPlayable", "FoodFight_PlayerLogic", "FoodFight_Food",
                                          "MakeupMayhem_PlayerLogic", "MakeupMayhem_Prop",
                                          "Instructions_MakeupMayhem_PlayerLogic", "TowelTime_PlayerLogic",
                                          "Instructions_TowelTime_PlayerLogic", "TowelTime_NPCLogic",
                                          "TowelTime_Towel", "RentalPlayable", "RentalLuggage",
                                          "BouquetPlayable", "BouquetGroundCheck", "MG_Bouquet"};
    // Object names whose object is a zone whatever it carries: the bouquet
    // players stand on these by script, so a solid one would push them off.
    std::vector<std::string> zoneObjects = {"PlatformCollider", "Ground"};
};

// The problems of a level file; a file that cannot be read is one problem.
std::vector<std::string> CheckLevelPhysics(const std::string& levelPath, const LevelCheckRules& rules = {});
// The same for the text of a level file.
std::vector<std::string> CheckLevelPhysicsText(const std::string& levelText, const LevelCheckRules& rules = {});
