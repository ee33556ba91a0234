/*
 * Holds a two-page brochure as constant data and passes it to the shared Build at Start. The first
 * page is composed of separate texts and pictures, while the second relies on its background
 * image. Buttons link the two and start the game from the second.
 */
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
    // The right half of the first page is split into two columns, all placed from rightHeading:
    // two texts below each other at -0.6 and -1.6, and a third moved 4.8 to the right at the
    // height of the first. A longer first text would run into the second, which starts 1.0 lower.
    // The second page lists no texts or pictures, so apart from title and buttons its content
    // changes only with RR_02.png.
    static const Brochure brochure{
        {
         {"RR_Page01",
          false,
          "Data/Assets/Instructions/Instructional Brochure_RoomRental-01.png",
          {titlePlace, "Duve Ziradi", titleSize},
          {
              {leftHeading, "Instructions", headingSize},
              {leftBody, "Guests are flooding in to the hotel!\nThe Bellgirl has to escort each guest to their\nroom as quickly as possible. However, Ponta's\naround to mess things up, bringing guests\nto the wrong doors or leaving them stranded\nall around the hotel.", bodySize},
              {rightHeading + Vector2{0.0f, -0.6f}, "Each guest's assigned room is\nindicated by the icons\nabove each door.", bodySize},
              {rightHeading + Vector2{0.0f, -1.6f}, "Guests get angry if they are\nleft behind or brought to\nthe wrong door.", bodySize},
              {rightHeading + Vector2{4.8f, -0.6f}, "Angry guests will make\ntheir way to the hotel\ncounter. If they get\nthere, the hotel's rating\ngoes down by one.", bodySize}
          },
          {
              {"Data/Assets/Instructions/RR_Splash.png", Vector2{-470.0f, -190.0f}, 0.75f, pictureLayer},
              {"Data/Assets/Instructions/RR_DeliverToRooms.png", Vector2{260.0f, -190.0f}, 0.0f, pictureLayer},
              {"Data/Assets/Instructions/RR_QuestionAndAlert.png", Vector2{700.0f, -190.0f}, 0.0f, pictureLayer}
          },
          {{ButtonKind::NextPage, rightButton}}},
         {"RR_Page02",
          true,
          "Data/Assets/Instructions/RR_02.png",
          {titlePlace, "Duve Ziradi", titleSize},
          {},
          {},
          {{ButtonKind::Play, rightButton}, {ButtonKind::PrevPage, leftButton}}}
        },
        {},
        "RoomRental"};
    return brochure;
}
}

Instructions_RR::Instructions_RR(GameObject* owner) : ScriptableBehaviour(owner, "Instructions_RR") {}

void Instructions_RR::Start() { Build(Pages(), playRequested); }

// Adds a fresh component to the new owner without copying playRequested.
ScriptableBehaviour* Instructions_RR::Clone(GameObject* newOwner) { return newOwner->AddBehaviour<Instructions_RR>(); }
