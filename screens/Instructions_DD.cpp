/*
 * Describes a one-page brochure as data and hands it to the shared Build when the level starts.
 */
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
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The values are positional: the empty braces hold a place between the page list and
    // the level name. With a single page there is only a Play button; a second page would need
    // NextPage here and PrevPage there.
    static const Brochure brochure{
        {
         {"DD_Page01",
          false,
          "Data/Assets/Instructions/DD_bg.png",
          {titlePlace, "Zared Erazezor", titleSize},
          {
              {leftBody, "Use your directional keys to match\nthe inputs as they appear.", bodySize},
              {rightBody, "When prompted, input dance moves\nfor your opponent.", bodySize},
              {leftHeading, "Win the crowd to win the game!", headingSize}
          },
          {
              {"Data/Assets/Instructions/DD_1.png", Vector2{-470.0f, -150.0f}, 0.0f, pictureLayer},
              {"Data/Assets/Instructions/DD_2.png", Vector2{470.0f, -150.0f}, 0.0f, pictureLayer}
          },
          {{ButtonKind::Play, rightButton}}}
        },
        {},
        "DiscoDanceoff"};
    return brochure;
}
}

Instructions_DD::Instructions_DD(GameObject* owner) : ScriptableBehaviour(owner, "Instructions_DD") {}

void Instructions_DD::Start() { Build(Pages(), playRequested); }

// Takes over no field values.
ScriptableBehaviour* Instructions_DD::Clone(GameObject* newOwner) { return newOwner->AddBehaviour<Instructions_DD>(); }
