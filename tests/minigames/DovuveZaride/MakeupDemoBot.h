#pragma once
// A bot for one hand of the make-up comic's demo, with that player's keys
// only: to the nearest prop that is on the shelf, takes it, carries it onto
// the demo face (each prop to its own spot) and puts it there, while the
// comic waits on its gameplay panel.
#include "MakeupBot.h"

#include "minigames/DovuveZaride/Instructions_MakeupMayhem_Face.h"
#include "minigames/DovuveZaride/Instructions_MakeupMayhem_GameLogic.h"
#include "minigames/DovuveZaride/Instructions_MakeupMayhem_PlayerLogic.h"
#include "screens/InstructionPage.h"

#include <cmath>

namespace makeupbot
{
class DemoBot
{
public:
    DemoBot(bool ponta, Keys keys) : ponta(ponta), steer(keys) {}

    void Frame(ScriptedPlay& play)
    {
        InstructionPage* comic = play.LevelFile() == "Comic_MM" ? InstructionPage::current : nullptr;
        Instructions_MakeupMayhem_PlayerLogic* hand = Hand(play);
        InstructionPage::Panel* panel = comic != nullptr ? comic->CurrentPanel() : nullptr;
        GameObject* faceObject = play.Find("DemoFace");
        if (hand == nullptr || panel == nullptr || !panel->gamePlay || comic->currentPage != 0 ||
            faceObject == nullptr)
        {
            steer.Stop(play);
            return;
        }
        if (pressedLastFrame)
        {
            pressedLastFrame = false;
            return;
        }
        Instructions_MakeupMayhem_Face* face = faceObject->GetBehaviour<Instructions_MakeupMayhem_Face>();
        const Vector2 at = hand->owner->transform.GetWorldPosition();
        if (hand->heldProp != nullptr)
        {
            // Spots in a ring on the face, one for each prop put on.
            const int spot = static_cast<int>(face->props.size()) + (ponta ? 0 : 5);
            const float turn = 0.6f * static_cast<float>(spot);
            const Vector2 target = faceObject->transform.GetWorldPosition() +
                                   Vector2{0.9f * std::cos(turn), 0.9f * std::sin(turn)};
            const Vector2 offset = hand->heldProp->owner->transform.GetWorldPosition() - at;
            if (steer.Towards(play, target - offset - at) && hand->face == face)
                Press(play);
            return;
        }
        MakeupMayhem_Prop* next = NearestOnShelf(at);
        if (next == nullptr)
        {
            steer.Stop(play);
            return;
        }
        if (steer.Towards(play, next->owner->transform.GetWorldPosition() - at) &&
            hand->highlightedProp == next)
            Press(play);
    }

    int presses = 0;

private:
    Instructions_MakeupMayhem_PlayerLogic* Hand(const ScriptedPlay& play) const
    {
        return PlayProbes::BehaviourOf<Instructions_MakeupMayhem_PlayerLogic>(play, ponta ? "DemoPonta" : "DemoGirl");
    }

    // Ponta takes from the left of the face, the Girl from the right.
    MakeupMayhem_Prop* NearestOnShelf(Vector2 at) const
    {
        MakeupMayhem_Prop* best = nullptr;
        float bestDistance = 0.0f;
        for (MakeupMayhem_Prop* prop : PlayProbes::All<MakeupMayhem_Prop>())
        {
            const Vector2 place = prop->owner->transform.GetWorldPosition();
            if (prop->demoFace != nullptr || prop->demoHolder != nullptr || (place.x < 0.0f) != ponta)
                continue;
            const float distance = (place - at).Length();
            if (best == nullptr || distance < bestDistance)
            {
                best = prop;
                bestDistance = distance;
            }
        }
        return best;
    }

    void Press(ScriptedPlay& play)
    {
        steer.Use(play);
        pressedLastFrame = true;
        ++presses;
    }

    bool ponta;
    Steering steer;
    bool pressedLastFrame = false;
};
} // namespace makeupbot
