#pragma once
// Behaviours made by name from level, prefab and clone documents
// (FileSystem::LoadBehaviours). Only the names of the table below can come
// from a file; each is exactly the class name of the behaviour it makes.
//
// To make a behaviour loadable, register it from its own source file:
//
//     #include "scene/BehaviourFactory.h"
//     static const BehaviourRegistration<InputHandler> registration("InputHandler");
//
// Nothing else needs editing. A name outside the table is refused with a log
// line (MenuTransition, for one, is made by the menu system alone).
#include "scene/GameObject.h"

#include <array>
#include <string>

class BehaviourFactory
{
public:
    // Gets or adds the behaviour on object (GameObject::AddBehaviour<T>).
    using Creator = ScriptableBehaviour* (*)(GameObject* object);

    static constexpr std::array<const char*, 86> Names = {
        "UnitTesting", "SplashScreen", "MainMenu", "InputHandler", "Item", "Hidable", "ActionPlayable", "LobbyMenu",
        "LobbyInteractable", "InstructionPage", "Icon", "RatingBar", "PercentageBar", "JitterController", "Jitter",
        "Bloom", "ColourFlash", "Pulsate", "WalkPuffRB2D", "TwoPanelFade", "VictoryDisplay", "InterpMovement",
        "ScoreStar", "Footsteps", "Stairs", "PlayerIcon", "DiscoCrowd", "DiscoTutorial", "Pathfinder",
        "PathfinderWaypoint", "LevelTransition", "LevelTransitionP2", "LevelTransitionObj", "Instructions_FF",
        "Instructions_RR", "Instructions_TT", "Instructions_DD", "Instructions_MM", "DiscoDanceoff", "DiscoPlayable",
        "DiscoDisplay", "InputBar", "InputButton", "RoomRental", "RentalDoor", "RentalPlayable", "RentalGuest",
        "RentalLuggage", "RentalUI", "RentalTutorial", "WaypointSystem", "WaypointEntity", "WaypointNode",
        "FoodFight_GameLogic", "FoodFight_PlayerLogic", "FoodFight_NPCLogic", "FoodFight_Food", "FoodFight_FoodSpawn",
        "Instructions_FoodFight_GameLogic", "Instructions_FoodFight_PlayerLogic", "Instructions_FoodFight_NPCLogic",
        "Instructions_FoodFight_Food", "TowelTime_GameLogic", "TowelTime_PlayerLogic", "TowelTime_JanitorRoomLogic",
        "TowelTime_Towel", "TowelTime_Stairs", "TowelTime_NPCLogic", "Instructions_TowelTime_GameLogic",
        "Instructions_TowelTime_PlayerLogic", "MakeupMayhem_GameLogic", "MakeupMayhem_Face", "MakeupMayhem_Prop",
        "MakeupMayhem_PlayerLogic", "MakeupMayhem_Score", "Instructions_MakeupMayhem_GameLogic",
        "Instructions_MakeupMayhem_PlayerLogic", "Instructions_MakeupMayhem_Face", "MG_Bouquet", "BouquetPlayable",
        "BouquetMain", "BouquetComicText", "BouquetGroundCheck", "MenuCam", "FunctionTester", "InstructionsText"};

    // Binds name to creator (a null creator unbinds it); false, with a log
    // line, for a name outside the table.
    static bool Register(const std::string& name, Creator creator);
    // Null when the name is outside the table or nothing registered it.
    static Creator Find(const std::string& name);
    // Binds a name outside the table: for the behaviours a test binary
    // defines for its fixture levels. The program itself never calls it.
    static void RegisterExtra(const std::string& name, Creator creator);
    static bool IsTableName(const std::string& name);
};

template <typename T>
struct BehaviourRegistration
{
    explicit BehaviourRegistration(const char* name)
    {
        BehaviourFactory::Register(name, [](GameObject* object) -> ScriptableBehaviour* {
            return object->AddBehaviour<T>();
        });
    }
};
