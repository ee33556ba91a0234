#pragma once
#include "scene/ScriptableBehaviour.h"

// The instruction level of Zared Erazezor: builds its brochure pages as menus at
// Start and opens the first; the play button loads "DiscoDanceoff".
class Instructions_DD : public ScriptableBehaviour
{
public:
    explicit Instructions_DD(GameObject* owner);

    void Start() override;
    ScriptableBehaviour* Clone(GameObject* newOwner) override;

    bool playRequested = false;
};
