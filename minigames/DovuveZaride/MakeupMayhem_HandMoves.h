#pragma once
#include "engine/TimeSystem.h"
#include "gameplay/InputHandler.h"
#include "gameplay/PlayerProfile.h"
#include "minigames/DovuveZaride/MakeupMayhem_Prop.h"
#include "physics/Collider2D.h"
#include "scene/GameObject.h"

#include <cstddef>
#include <string>

// What the make-up game's hands and the comic's demo hands do alike: moving
// inside the walls, the walls' permissions and the light on touched props.
// Each hand class keeps its own members and its own Speed; H names a hand
// class with the members these use.
namespace MakeupMayhem_HandMoves
{
inline GameObject* OwnerOf(Collider2D* collider) { return collider != nullptr ? collider->owner : nullptr; }

// Clears the four action lists, takes player record 0's (Ponta) or 1's input
// profile and binds the four held directions and ActionDown.
template <typename H>
InputHandler* BindActions(H& hand)
{
    InputHandler* input = hand.owner->template GetBehaviour<InputHandler>();
    if (input == nullptr)
        return nullptr;
    for (int action = InputAction::ActionUp; action <= InputAction::ActionRight; ++action)
        input->actionCallbacks[static_cast<std::size_t>(action)].clear();
    if (PlayerProfile* record = GetPlayerProfile(hand.IsPonta ? 0 : 1))
        input->inputProfile = record->GetInputProfile();
    input->AddCallback(InputAction::Left, &H::MoveHandLeft, &hand);
    input->AddCallback(InputAction::Right, &H::MoveHandRight, &hand);
    input->AddCallback(InputAction::Up, &H::MoveHandUp, &hand);
    input->AddCallback(InputAction::Down, &H::MoveHandDown, &hand);
    input->AddCallback(InputAction::ActionDown, &H::UseProp, &hand);
    return input;
}

template <typename H>
void AllowAll(H& hand)
{
    hand.canMoveLeft = hand.canMoveRight = hand.canMoveUp = hand.canMoveDown = true;
}

// A held direction moves the hand by speed x the frame's scaled time, unless
// a wall forbids it.
inline void Move(GameObject* owner, bool allowed, Vector2 direction, float speed)
{
    if (!allowed)
        return;
    Transform& place = owner->transform;
    const float step = speed * Time::scaledFrameTime;
    place.SetWorldPosition(place.GetWorldPosition() + direction * step);
}

// A wall named "Top", "Bot", "Lft" or "Rgt" forbids (touching) or allows
// again (left) its direction. True when the object is a wall.
template <typename H>
bool TouchWall(H& hand, GameObject& wall, bool touching)
{
    if (wall.tag != "BOUNDARY")
        return false;
    const bool allowed = !touching;
    if (wall.name == "Top")
        hand.canMoveUp = allowed;
    else if (wall.name == "Bot")
        hand.canMoveDown = allowed;
    else if (wall.name == "Lft")
        hand.canMoveLeft = allowed;
    else if (wall.name == "Rgt")
        hand.canMoveRight = allowed;
    return true;
}

// A prop newly touched takes the light from the one lit before.
template <typename H>
void HighlightOnEnter(H& hand, GameObject& object)
{
    if (object.tag != "PROP")
        return;
    MakeupMayhem_Prop* prop = object.GetBehaviour<MakeupMayhem_Prop>();
    if (prop == nullptr)
        return;
    if (hand.highlightedProp != nullptr)
        hand.highlightedProp->SetHighlight(-1);
    hand.highlightedProp = prop;
    prop->SetHighlight(1);
}

// While the hand stays on several props the light moves only to a strictly
// farther one, so it settles on the farthest of them.
template <typename H>
void HighlightOnStay(H& hand, GameObject& object)
{
    if (object.tag != "PROP")
        return;
    MakeupMayhem_Prop* prop = object.GetBehaviour<MakeupMayhem_Prop>();
    if (prop == nullptr)
        return;
    if (hand.highlightedProp == nullptr)
    {
        prop->SetHighlight(1);
        hand.highlightedProp = prop;
        return;
    }
    if (prop == hand.highlightedProp)
        return;
    const Vector2 at = hand.owner->transform.GetWorldPosition();
    const Vector2 toOther = object.transform.GetWorldPosition() - at;
    const Vector2 toLit = hand.highlightedProp->owner->transform.GetWorldPosition() - at;
    if (toOther.Dot(toOther) > toLit.Dot(toLit))
    {
        hand.highlightedProp->SetHighlight(-1);
        prop->SetHighlight(1);
        hand.highlightedProp = prop;
    }
}

template <typename H>
void HighlightOnExit(H& hand, GameObject& object)
{
    if (object.tag != "PROP" || hand.highlightedProp == nullptr || hand.highlightedProp->owner != &object)
        return;
    hand.highlightedProp->SetHighlight(-1);
    hand.highlightedProp = nullptr;
}
} // namespace MakeupMayhem_HandMoves
