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
    static const Brochure brochure{
        {
         {"MM_Page01",
          false,
          "Data/Assets/Instructions/MM/bg.png",
          {Vector2{-8.0f, 3.0f}, "Dovuve Zaride", 24.0f},
          {
              {Vector2{-8.0f, 1.3f}, "Instructions", 24.0f},
              {Vector2{-7.75f, -2.0f}, "Everyone wants to feel beautiful \nat the end of a long day.It is your job \nto apply makeup to the best of your abilities!", 18.0f},
              {Vector2{0.8f, 0.0f}, "There are many different tools\nat your disposal.\n\nPick them up and \napply them accordingly!", 18.0f}
          },
          {
              {"Data/Assets/Instructions/MM/1.png", Vector2{-440.0f, -20.0f}, 0.0f, 80},
              {"Data/Assets/Instructions/MM/2.png", Vector2{700.0f, -100.0f}, 0.0f, 80},
              {"Data/Assets/Instructions/MM/5.png", Vector2{600.0f, -350.0f}, 0.0f, 80}
          },
          {{ButtonKind::NextPage, Vector2{6.5f, -4.8f}}}},
         {"MM_Page02",
          true,
          "Data/Assets/Instructions/MM/bg.png",
          {Vector2{-8.0f, 3.0f}, "Dovuve Zaride", 24.0f},
          {
              {Vector2{-7.75f, -3.0f}, "Try your best to meet the look\nthat you've been assigned.", 18.0f},
              {Vector2{1.5f, -1.0f}, "But look out, she doesn't\nlike too many hands on her face!\n\nYou don't like her when she's angry!", 18.0f}
          },
          {
              {"Data/Assets/Instructions/MM/4.png", Vector2{-440.0f, -40.0f}, 0.0f, 80},
              {"Data/Assets/Instructions/MM/3.png", Vector2{500.0f, 100.0f}, 0.0f, 80}
          },
          {{ButtonKind::Play, Vector2{6.5f, -4.8f}}, {ButtonKind::PrevPage, Vector2{-6.5f, -4.8f}}}}
        },
        {},
        "MakeUpMayhem"};
    return brochure;
}
}

Instructions_MM::Instructions_MM(GameObject* owner) : ScriptableBehaviour(owner, "Instructions_MM") {}

void Instructions_MM::Start() { Build(Pages(), playRequested); }

ScriptableBehaviour* Instructions_MM::Clone(GameObject* newOwner) { return newOwner->AddBehaviour<Instructions_MM>(); }
