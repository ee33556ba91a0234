#include "screens/Instructions_RR.h"

#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "screens/InstructionBrochure.h"

namespace
{
const BehaviourRegistration<Instructions_RR> registration("Instructions_RR");

using namespace InstructionBrochure;

// The texts are the brochure's own, spacing and all.
const Brochure& Pages()
{
    static const Brochure brochure{
        {
         {"RR_Page01",
          false,
          "Data/Assets/Instructions/Instructional Brochure_RoomRental-01.png",
          {Vector2{-8.0f, 3.0f}, "Duve Ziradi", 24.0f},
          {
              {Vector2{-8.0f, 1.3f}, "Instructions", 24.0f},
              {Vector2{-7.75f, -2.0f}, "Guests are flooding in to the hotel!\nThe Bellgirl has to escort each guest to their\nroom as quickly as possible. However, Ponta's\naround to mess things up, bringing guests\nto the wrong doors or leaving them stranded\nall around the hotel.", 18.0f},
              {Vector2{0.8f, 1.4f}, "Each guest's assigned room is\nindicated by the icons\nabove each door.", 18.0f},
              {Vector2{0.8f, -0.2f}, "Guests get angry if they are\nleft behind or brought to\nthe wrong door.", 18.0f},
              {Vector2{5.5f, -2.0f}, "Angry guests will make\ntheir way to the hotel\ncounter. If they get\nthere, the hotel's rating\ngoes down by one.", 18.0f}
          },
          {
              {"Data/Assets/Instructions/RR_Splash.png", Vector2{-440.0f, -20.0f}, 0.0f, 80},
              {"Data/Assets/Instructions/RR_DeliverToRooms.png", Vector2{700.0f, 40.0f}, 0.0f, 80},
              {"Data/Assets/Instructions/RR_QuestionAndAlert.png", Vector2{300.0f, -250.0f}, 0.0f, 80}
          },
          {{ButtonKind::NextPage, Vector2{6.5f, -4.8f}}}},
         {"RR_Page02",
          true,
          "Data/Assets/Instructions/RR_02.png",
          {Vector2{-8.0f, 3.0f}, "Duve Ziradi", 24.0f},
          {},
          {},
          {{ButtonKind::Play, Vector2{6.5f, -4.8f}}, {ButtonKind::PrevPage, Vector2{-6.5f, -4.8f}}}}
        },
        {},
        "RoomRental"};
    return brochure;
}
}

Instructions_RR::Instructions_RR(GameObject* owner) : ScriptableBehaviour(owner, "Instructions_RR") {}

void Instructions_RR::Start() { Build(Pages(), playRequested); }

ScriptableBehaviour* Instructions_RR::Clone(GameObject* newOwner) { return newOwner->AddBehaviour<Instructions_RR>(); }
