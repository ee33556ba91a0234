/*
 * Holds a two-page brochure as constant data and passes it to the shared Build at Start. Both
 * pages share one background and title, while texts, pictures and buttons are listed page by page.
 * The first page leads on to the second, which leads back or starts the game.
 */
#include "screens/Instructions_MM.h"

#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "screens/InstructionBrochure.h"

namespace
{
const BehaviourRegistration<Instructions_MM> registration("Instructions_MM");

using namespace InstructionBrochure;

// The texts are the brochure's own, spacing and all.
const Brochure& Pages()
{
    // The second page has no headings: its body texts hang from the heading places, lowered by
    // 0.6. Text offsets and picture positions use different scales, 0.6 against hundreds, so
    // numbers can't be carried from one to the other. On the first page the right half holds two
    // pictures, at x = 300 and 700; on the second, one on each side at -470 and 470.
    static const Brochure brochure{
        {
         {"MM_Page01",
          false,
          "Data/Assets/Instructions/MM/bg.png",
          {titlePlace, "Dovuve Zaride", titleSize},
          {
              {leftHeading, "Instructions", headingSize},
              {leftBody, "Everyone wants to feel beautiful \nat the end of a long day.It is your job \nto apply makeup to the best of your abilities!", bodySize},
              {rightBody, "There are many different tools\nat your disposal.\n\nPick them up and \napply them accordingly!", bodySize}
          },
          {
              {"Data/Assets/Instructions/MM/1.png", Vector2{-470.0f, -170.0f}, 0.8f, pictureLayer},
              {"Data/Assets/Instructions/MM/2.png", Vector2{300.0f, -160.0f}, 0.8f, pictureLayer},
              {"Data/Assets/Instructions/MM/5.png", Vector2{700.0f, -160.0f}, 0.8f, pictureLayer}
          },
          {{ButtonKind::NextPage, rightButton}}},
         {"MM_Page02",
          true,
          "Data/Assets/Instructions/MM/bg.png",
          {titlePlace, "Dovuve Zaride", titleSize},
          {
              {leftHeading + Vector2{0.0f, -0.6f}, "Try your best to meet the look\nthat you've been assigned.", bodySize},
              {rightHeading + Vector2{0.0f, -0.6f}, "But look out, she doesn't\nlike too many hands on her face!\n\nYou don't like her when she's angry!", bodySize}
          },
          {
              {"Data/Assets/Instructions/MM/4.png", Vector2{-470.0f, -170.0f}, 0.8f, pictureLayer},
              {"Data/Assets/Instructions/MM/3.png", Vector2{470.0f, -170.0f}, 0.8f, pictureLayer}
          },
          {{ButtonKind::Play, rightButton}, {ButtonKind::PrevPage, leftButton}}}
        },
        {},
        "MakeUpMayhem"};
    return brochure;
}
}

Instructions_MM::Instructions_MM(GameObject* owner) : ScriptableBehaviour(owner, "Instructions_MM") {}

void Instructions_MM::Start() { Build(Pages(), playRequested); }

// Nothing is copied from this component; the new one starts with its own defaults.
ScriptableBehaviour* Instructions_MM::Clone(GameObject* newOwner) { return newOwner->AddBehaviour<Instructions_MM>(); }
