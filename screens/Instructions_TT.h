#pragma once
#include "scene/ScriptableBehaviour.h"

// The instruction level of Zuvuz Eruv: builds its brochure pages as menus at
// Start and opens the first; the play button loads "TowelTime".
class Instructions_TT : public ScriptableBehaviour
{
public:
    explicit Instructions_TT(GameObject* owner);

    void Start() override;
    ScriptableBehaviour* Clone(GameObject* newOwner) override;

    bool playRequested = false;
};
