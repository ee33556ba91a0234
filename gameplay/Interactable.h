#pragma once
#include "scene/ScriptableBehaviour.h"

#include <string>

class Playable;

// Something on a level object that a touching playable can use: kind 0 with
// "ActionDown" (items, stairs, the lobby's stations), kind 1 a hiding place.
// Passive: it acts only when a playable calls it.
class Interactable : public ScriptableBehaviour
{
public:
    static constexpr int Use = 0;
    static constexpr int HidingPlace = 1;

    Interactable(GameObject* owner, std::string name) : ScriptableBehaviour(owner, std::move(name)) {}
    // Every playable forgets this interactable before it goes.
    ~Interactable() override;
    Interactable(const Interactable&) = delete;
    Interactable& operator=(const Interactable&) = delete;

    // Whether the interactable accepted the playable's use.
    virtual bool Interact(Playable* playable) = 0;
    virtual void Release() {}

    int kind = Use;
};
