#include "screens/Instructions_DD.h"

#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "screens/InstructionBrochure.h"

namespace
{
const BehaviourRegistration<Instructions_DD> registration("Instructions_DD");

using namespace InstructionBrochure;

// The texts are the brochure's own, spacing and all.
const Brochure& Pages()
{
    static const Brochure brochure{
        {
         {"DD_Page01",
          false,
          "Data/Assets/Instructions/DD_bg.png",
          {Vector2{-8.5f, 3.0f}, "Zared Erazezor", 28.0f},
          {
              {Vector2{-8.5f, 1.0f}, "Use your directional keys to match\nthe inputs as they appear.", 18.0f},
              {Vector2{1.0f, 1.0f}, "When prompted, input dance moves\nfor your opponent.", 18.0f},
              {Vector2{-8.5f, 1.5f}, "Win the crowd to win the game!", 18.0f}
          },
          {
              {"Data/Assets/Instructions/DD_1.png", Vector2{-550.0f, -150.0f}, 0.0f, 80},
              {"Data/Assets/Instructions/DD_2.png", Vector2{350.0f, -150.0f}, 0.0f, 80}
          },
          {{ButtonKind::Play, Vector2{6.5f, -4.5f}}}}
        },
        {},
        "DiscoDanceoff"};
    return brochure;
}
}

Instructions_DD::Instructions_DD(GameObject* owner) : ScriptableBehaviour(owner, "Instructions_DD") {}

void Instructions_DD::Start() { Build(Pages(), playRequested); }

ScriptableBehaviour* Instructions_DD::Clone(GameObject* newOwner) { return newOwner->AddBehaviour<Instructions_DD>(); }
