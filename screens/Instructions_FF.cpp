#include "screens/Instructions_FF.h"

#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "screens/InstructionBrochure.h"

namespace
{
const BehaviourRegistration<Instructions_FF> registration("Instructions_FF");

using namespace InstructionBrochure;

// The texts are the brochure's own, spacing and all.
const Brochure& Pages()
{
    static const Brochure brochure{
        {
         {"FF_Page01",
          false,
          "Data/Assets/Instructions/Instructional Brochure_FoodFight-01.png",
          {Vector2{-8.5f, 3.0f}, "Zodu Darir", 28.0f},
          {
              {Vector2{-8.0f, 1.25f}, "Instructions", 24.0f},
              {Vector2{-8.0f, 0.75f}, "Both Ponta and the Chef have 60 seconds to\nwith one another to deliver the food to the\ncustomers! The hotel rating will drop/increase\ndepending on who delivers the food. Rating\ndrops if Ponta delivers the food, increases if\nChef delivers the food.", 18.0f},
              {Vector2{1.0f, 1.25f}, "How to play", 24.0f},
              {Vector2{1.0f, 0.75f}, "Bring the food from the left corner of the room\nto the customers! You can knock the food out of\nthe other players hand by attacking them while\nthey are carrying food!\n\nNote that you move slower if you are carrying food.", 18.0f}
          },
          {
              {"Data/Assets/Instructions/FoodFight/FF_4.png", Vector2{-500.0f, -275.0f}, 0.75f, 50},
              {"Data/Assets/Instructions/FoodFight/FF_6.png", Vector2{500.0f, -275.0f}, 0.75f, 50}
          },
          {{ButtonKind::NextPage, Vector2{6.5f, -4.5f}}}},
         {"FF_Page02",
          true,
          "Data/Assets/Instructions/Instructional Brochure_FoodFight-01.png",
          {Vector2{-8.5f, 3.0f}, "Zodu Darir", 28.0f},
          {
              {Vector2{-8.0f, 1.25f}, "Controls", 24.0f},
              {Vector2{-5.5f, 0.75f}, "ACTION RIGHT : Attack \n\n\n\n\n\n\nACTION DOWN : Pickup/Drop", 18.0f},
              {Vector2{1.0f, 1.25f}, "Win conditions", 24.0f},
              {Vector2{1.0f, 0.75f}, "The player with the most stars at the end of the\nround wins!", 18.0f}
          },
          {
              {"Data/Assets/Instructions/FoodFight/FF_5.png", Vector2{-710.0f, 0.0f}, 0.65f, 50},
              {"Data/Assets/Instructions/FoodFight/FF_1.PNG", Vector2{-710.0f, -250.0f}, 0.7f, 50},
              {"Data/Assets/Instructions/FoodFight/FF_3.PNG", Vector2{500.0f, -100.0f}, 0.7f, 50}
          },
          {{ButtonKind::Play, Vector2{6.5f, -4.5f}}, {ButtonKind::PrevPage, Vector2{-6.5f, -4.5f}}}}
        },
        {},
        "FoodFight"};
    return brochure;
}
}

Instructions_FF::Instructions_FF(GameObject* owner) : ScriptableBehaviour(owner, "Instructions_FF") {}

void Instructions_FF::Start() { Build(Pages(), playRequested); }

ScriptableBehaviour* Instructions_FF::Clone(GameObject* newOwner) { return newOwner->AddBehaviour<Instructions_FF>(); }
