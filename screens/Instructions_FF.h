#pragma once
#include "scene/ScriptableBehaviour.h"

// The instruction level of Zodu Darir: builds its brochure pages as menus at
// Start and opens the first; the play button loads "FoodFight".
class Instructions_FF : public ScriptableBehaviour
{
public:
    explicit Instructions_FF(GameObject* owner);

    void Start() override;
    ScriptableBehaviour* Clone(GameObject* newOwner) override;

    bool playRequested = false;
};
