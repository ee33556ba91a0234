/*
 * Describes a two-page instruction brochure as one constant table of texts, pictures and buttons,
 * which Start hands to Build together with playRequested. The first page offers only the way
 * forward; the second lists the controls and the win condition and carries the play and back
 * buttons. Wording, layout and the level name to play are all changed in the table, with no other
 * logic in the class.
 */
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
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and later instances share the same pages. Second blocks of text are placed relative to
    // the first: the Janitor's rules sit 1.6 below rightBody, and his controls 4.4 to the right of
    // leftBody.
    static const Brochure brochure{
        {
         {"TT_Page01",
          false,
          "Data/Assets/Instructions/Instructional Brochure_FoodFight-01.png",
          {},
          {
              {leftHeading, "Instructions", headingSize},
              {leftBody, "Both Ponta and the Janitor have 60 seconds to\nwith one another in this minigame. Ponta goals\nis to go around messing up the hotel rooms\nwhile the Janitor have to go around cleaning up\nPonta's mess", bodySize},
              {rightHeading, "How to play", headingSize},
              {rightBody, "Ponta:\nPick up packed towels from the Janitor room and\ntoss them around the hotel! Don't get caught by\nthe Janitor or you will be brought back to the last\nJanitor room that you were in", bodySize},
              {rightBody + Vector2{0.0f, -1.6f}, "Janitor:\nClean up Ponta's mess by collecting the towels that\nare thrown on the ground and return them back into\nthe Janitor room. Additional towels will be spawn\nfrom the rooms. So do look out for them!", bodySize}
          },
          {},
          {{ButtonKind::NextPage, rightButton}}},
         {"TT_Page02",
          true,
          "Data/Assets/Instructions/Instructional Brochure_FoodFight-01.png",
          {},
          {
              {leftHeading, "Controls", headingSize},
              {leftBody, "Ponta: \nACTION DOWN  : \n  Pick up towel \n\n\nACTION RIGHT : \n  Throw towel", bodySize, 0},
              {leftBody + Vector2{4.4f, 0.0f}, "Janitor: \nACTION DOWN  : \n  Place towels \n\n\nACTION RIGHT : \n  Dash!", bodySize, 1},
              {rightHeading, "Win Conditions", headingSize},
              {rightBody, "Ponta wins when there are more than 4 towels\nleft lying around when the timer ends!", bodySize}
          },
          {
              {"Data/Assets/Instructions/TowelTime/3.png", Vector2{-700.0f, -240.0f}, 0.4f, pictureLayer},
              {"Data/Assets/Instructions/TowelTime/4.png", Vector2{-270.0f, -240.0f}, 0.4f, pictureLayer},
              {"Data/Assets/Instructions/TowelTime/1.png", Vector2{470.0f, -150.0f}, 0.7f, pictureLayer}
          },
          {{ButtonKind::Play, rightButton}, {ButtonKind::PrevPage, leftButton}}}
        },
        {titlePlace, "Zuvuz Eruv", titleSize},
        "TowelTime"};
    return brochure;
}
}

Instructions_TT::Instructions_TT(GameObject* owner) : ScriptableBehaviour(owner, "Instructions_TT") {}

void Instructions_TT::Start() { Build(Pages(), playRequested); }

// The copy is a freshly added behaviour; playRequested is not carried over and starts out false
// again.
ScriptableBehaviour* Instructions_TT::Clone(GameObject* newOwner) { return newOwner->AddBehaviour<Instructions_TT>(); }
