#include "screens/Instructions_TT.h"

#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "screens/InstructionBrochure.h"

namespace
{
const BehaviourRegistration<Instructions_TT> registration("Instructions_TT");

using namespace InstructionBrochure;

// The texts are the brochure's own, spacing and all.
const Brochure& Pages()
{
    static const Brochure brochure{
        {
         {"TT_Page01",
          false,
          "Data/Assets/Instructions/Instructional Brochure_FoodFight-01.png",
          {},
          {
              {Vector2{-8.0f, 1.25f}, "Instructions", 24.0f},
              {Vector2{-8.0f, 0.75f}, "Both Ponta and the Janitor have 60 seconds to\nwith one another in this minigame. Ponta goals\nis to go around messing up the hotel rooms\nwhile the Janitor have to go around cleaning up\nPonta's mess", 18.0f},
              {Vector2{1.0f, 1.25f}, "How to play", 24.0f},
              {Vector2{1.0f, 0.5f}, "Ponta:\nPick up packed towels from the Janitor room and\ntoss them around the hotel! Don't get caught by\nthe Janitor or you will be brought back to the last\nJanitor room that you were in", 18.0f},
              {Vector2{1.0f, -1.75f}, "Janitor:\nClean up Ponta's mess by collecting the towels that\nare thrown on the ground and return them back into\nthe Janitor room. Additional towels will be spawn\nfrom the rooms. So do look out for them!", 18.0f}
          },
          {},
          {{ButtonKind::NextPage, Vector2{6.5f, -4.5f}}}},
         {"TT_Page02",
          true,
          "Data/Assets/Instructions/Instructional Brochure_FoodFight-01.png",
          {},
          {
              {Vector2{-8.0f, 1.25f}, "Controls", 24.0f},
              {Vector2{-8.0f, 0.75f}, "Ponta: \nACTION DOWN  : \n  Pick up towel \n\n\nACTION RIGHT : \n  Throw towel", 18.0f},
              {Vector2{-4.0f, 0.75f}, "Janitor: \nACTION DOWN  : \n  Place towels \n\n\nACTION RIGHT : \n  Dash!", 18.0f},
              {Vector2{1.0f, 1.25f}, "Win Conditions", 24.0f},
              {Vector2{1.0f, 0.75f}, "Ponta wins when there are more than 4 towels\nleft lying around when the timer ends!", 18.0f}
          },
          {
              {"Data/Assets/Instructions/TowelTime/3.png", Vector2{-680.0f, -250.0f}, 0.4f, 50},
              {"Data/Assets/Instructions/TowelTime/4.png", Vector2{-250.0f, -250.0f}, 0.4f, 50},
              {"Data/Assets/Instructions/TowelTime/1.png", Vector2{500.0f, -100.0f}, 1.0f, 50}
          },
          {{ButtonKind::Play, Vector2{6.5f, -4.5f}}, {ButtonKind::PrevPage, Vector2{-6.5f, -4.5f}}}}
        },
        {Vector2{-8.5f, 3.0f}, "Zuvuz Eruv", 28.0f},
        "TowelTime"};
    return brochure;
}
}

Instructions_TT::Instructions_TT(GameObject* owner) : ScriptableBehaviour(owner, "Instructions_TT") {}

void Instructions_TT::Start() { Build(Pages(), playRequested); }

ScriptableBehaviour* Instructions_TT::Clone(GameObject* newOwner) { return newOwner->AddBehaviour<Instructions_TT>(); }
