#pragma once
#include "scene/ScriptableBehaviour.h"

// The instruction level of Duve Ziradi: builds its brochure pages as menus at
// Start and opens the first; the play button loads "RoomRental".
class Instructions_RR : public ScriptableBehaviour
{
public:
    explicit Instructions_RR(GameObject* owner);

    void Start() override;
    ScriptableBehaviour* Clone(GameObject* newOwner) override;

    bool playRequested = false;
};
