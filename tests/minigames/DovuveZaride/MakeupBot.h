#pragma once
// A bot for one hand of the make-up game, steering it with that player's
// keys only: to the shelf prop its layout asks for next, takes it, carries it
// over the face to where its layout has that prop's sample, and puts it
// there; face after face. The probes it reads (the face in play, the
// player's layout and its samples, the hand's held and lit props) are the
// game's own fields.
#include "harness/KeyAxis.h"
#include "harness/PlayProbes.h"
#include "harness/ScriptedPlay.h"

#include "minigames/DovuveZaride/MakeupMayhem_Face.h"
#include "minigames/DovuveZaride/MakeupMayhem_GameLogic.h"
#include "minigames/DovuveZaride/MakeupMayhem_PlayerLogic.h"
#include "minigames/DovuveZaride/MakeupMayhem_Prop.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace makeupbot
{
struct Keys
{
    KeyCode left, right, up, down, use;
};

inline const Keys PontaKeys{KeyCode::A, KeyCode::D, KeyCode::W, KeyCode::S, KeyCode::G};
inline const Keys GirlKeys{KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::UpArrow, KeyCode::DownArrow,
                           KeyCode::Numpad2};

inline MakeupMayhem_GameLogic* Game(const ScriptedPlay& play)
{
    return PlayProbes::BehaviourOf<MakeupMayhem_GameLogic>(play, "Game");
}

inline MakeupMayhem_PlayerLogic* Hand(const ScriptedPlay& play, bool ponta)
{
    return PlayProbes::BehaviourOf<MakeupMayhem_PlayerLogic>(play, ponta ? "Player1" : "Player2");
}

// The player's layout for the face in play; null between faces.
inline GameObject* LayoutOf(MakeupMayhem_GameLogic* game, bool ponta)
{
    if (game == nullptr || game->currentFace == nullptr || !game->currentFace->inPlay)
        return nullptr;
    return ponta ? game->pontaLayout : game->girlLayout;
}

// The samples of a layout: (name, place in the layout's frame).
inline std::vector<std::pair<std::string, Vector2>> Samples(GameObject* layout)
{
    std::vector<std::pair<std::string, Vector2>> samples;
    if (layout != nullptr)
        for (GameObject* sample : layout->transform.GetChildren())
            samples.emplace_back(sample->name, sample->transform.GetLocalPosition());
    return samples;
}

inline MakeupMayhem_Prop* PropNamed(MakeupMayhem_GameLogic* game, const std::string& name)
{
    for (MakeupMayhem_Prop* prop : game->props)
        if (name == prop->PropName)
            return prop;
    return nullptr;
}

// Holds at most one key an axis of a player's keys towards a place.
class Steering
{
public:
    explicit Steering(Keys keys) : keys(keys), across(keys.left, keys.right), along(keys.down, keys.up) {}

    // True when within the tolerance on both axes: the hand is there.
    bool Towards(ScriptedPlay& play, Vector2 delta)
    {
        const int x = delta.x > Tolerance ? 1 : delta.x < -Tolerance ? -1 : 0;
        const int y = delta.y > Tolerance ? 1 : delta.y < -Tolerance ? -1 : 0;
        across.Hold(play, x);
        along.Hold(play, y);
        return x == 0 && y == 0;
    }

    void Stop(ScriptedPlay& play) { Towards(play, {0.0f, 0.0f}); }

    // A press of the player's ActionDown key: down now, up the next frame.
    void Use(ScriptedPlay& play) { play.Tap(keys.use); }

private:
    // Less than the step of a frame at the hands' speed, more than half of it.
    static constexpr float Tolerance = 0.06f;

    Keys keys;
    KeyAxis across;
    KeyAxis along;
};

class HandBot
{
public:
    HandBot(bool ponta, Keys keys) : ponta(ponta), steer(keys) {}

    void Frame(ScriptedPlay& play)
    {
        MakeupMayhem_GameLogic* game = Game(play);
        MakeupMayhem_PlayerLogic* hand = Hand(play, ponta);
        GameObject* layout = LayoutOf(game, ponta);
        if (!enabled || hand == nullptr || layout == nullptr || game->judging)
        {
            steer.Stop(play);
            return;
        }
        if (pressedLastFrame)
        {
            pressedLastFrame = false; // a press needs a frame up before the next
            return;
        }
        MakeupMayhem_Face* face = game->currentFace;
        const Vector2 at = hand->owner->transform.GetWorldPosition();
        if (hand->heldProp != nullptr)
        {
            const Vector2* sample = SampleFor(layout, hand->heldProp->PropName);
            if (sample == nullptr)
            {
                steer.Stop(play);
                return;
            }
            // Where the hand must be for the prop to sit on the sample's
            // place; the face is neither turned nor mirrored.
            const Vector2 scale = face->owner->transform.GetWorldScale();
            const Vector2 target =
                face->owner->transform.GetWorldPosition() + Vector2{sample->x * scale.x, sample->y * scale.y};
            const Vector2 offset = hand->heldProp->owner->transform.GetWorldPosition() - at;
            if (steer.Towards(play, target - offset - at) && hand->face == face)
                Press(play);
            return;
        }
        MakeupMayhem_Prop* next = NextProp(game, layout, face);
        if (next == nullptr)
        {
            steer.Stop(play);
            return;
        }
        if (steer.Towards(play, next->owner->transform.GetWorldPosition() - at) && hand->highlightedProp == next)
            Press(play);
    }

    bool enabled = true;
    int presses = 0;

private:
    static const Vector2* SampleFor(GameObject* layout, const char* name)
    {
        for (GameObject* sample : layout->transform.GetChildren())
            if (sample->name == name)
                return &sample->transform.localPosition;
        return nullptr;
    }

    // A prop the layout names that is not on the face yet.
    static MakeupMayhem_Prop* NextProp(MakeupMayhem_GameLogic* game, GameObject* layout, MakeupMayhem_Face* face)
    {
        for (const auto& [name, place] : Samples(layout))
        {
            MakeupMayhem_Prop* prop = PropNamed(game, name);
            if (prop != nullptr && prop->face != face && prop->holder == nullptr)
                return prop;
        }
        return nullptr;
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
