/*
 * Holds a two-page brochure as constant data and passes it to the shared Build at Start. Places,
 * sizes and button kinds come from InstructionBrochure, so only wording, pictures and their
 * positions are decided here. The pages are linked by their buttons: the first leads on, the
 * second leads back or starts the game.
 */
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
    // Line breaks are written by hand, so reworded text has to be broken again to fit its column.
    // On the second page the seven newlines after "Attack" leave six empty lines, and FF_5.png at
    // y = 160 sits in that gap; changing the newlines or bodySize means moving the picture too.
    // Two file names end in upper-case PNG, which matters where file names are case-sensitive. The
    // right button goes forward on both pages, as NextPage and then as Play.
    static const Brochure brochure{
        {
         {"FF_Page01",
          false,
          "Data/Assets/Instructions/Instructional Brochure_FoodFight-01.png",
          {titlePlace, "Zodu Darir", titleSize},
          {
              {leftHeading, "Instructions", headingSize},
              {leftBody, "Both Ponta and the Chef have 60 seconds to\nwith one another to deliver the food to the\ncustomers! The hotel rating will drop/increase\ndepending on who delivers the food. Rating\ndrops if Ponta delivers the food, increases if\nChef delivers the food.", bodySize},
              {rightHeading, "How to play", headingSize},
              {rightBody, "Bring the food from the left corner of the room\nto the customers! You can knock the food out of\nthe other players hand by attacking them while\nthey are carrying food!\n\nNote that you move slower if you are carrying food.", bodySize}
          },
          {
              {"Data/Assets/Instructions/FoodFight/FF_4.png", Vector2{-470.0f, -180.0f}, 0.75f, pictureLayer},
              {"Data/Assets/Instructions/FoodFight/FF_6.png", Vector2{470.0f, -180.0f}, 0.75f, pictureLayer}
          },
          {{ButtonKind::NextPage, rightButton}}},
         {"FF_Page02",
          true,
          "Data/Assets/Instructions/Instructional Brochure_FoodFight-01.png",
          {titlePlace, "Zodu Darir", titleSize},
          {
              {leftHeading, "Controls", headingSize},
              {leftBody, "ACTION RIGHT : Attack \n\n\n\n\n\n\nACTION DOWN : Pickup/Drop", bodySize},
              {rightHeading, "Win conditions", headingSize},
              {rightBody, "The player with the most stars at the end of the\nround wins!", bodySize}
          },
          {
              // Between the two lines of the controls, and under them.
              {"Data/Assets/Instructions/FoodFight/FF_5.png", Vector2{-700.0f, 160.0f}, 0.5f, pictureLayer},
              {"Data/Assets/Instructions/FoodFight/FF_1.PNG", Vector2{-650.0f, -190.0f}, 0.7f, pictureLayer},
              {"Data/Assets/Instructions/FoodFight/FF_3.PNG", Vector2{470.0f, -150.0f}, 0.7f, pictureLayer}
          },
          {{ButtonKind::Play, rightButton}, {ButtonKind::PrevPage, leftButton}}}
        },
        {},
        "FoodFight"};
    return brochure;
}
}

Instructions_FF::Instructions_FF(GameObject* owner) : ScriptableBehaviour(owner, "Instructions_FF") {}

void Instructions_FF::Start() { Build(Pages(), playRequested); }

// The new component is built from scratch on the new owner and takes over no field values.
ScriptableBehaviour* Instructions_FF::Clone(GameObject* newOwner) { return newOwner->AddBehaviour<Instructions_FF>(); }
