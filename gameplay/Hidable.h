#pragma once
#include "gameplay/Interactable.h"

// A hiding place. Only Ponta hides; the staff player is refused.
class Hidable : public Interactable
{
public:
    explicit Hidable(GameObject* owner);

    // False for a playable that is not Ponta; else hides it and accepts.
    bool Interact(Playable* playable) override;
};
