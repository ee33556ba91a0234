#pragma once
#include "scene/ScriptableBehaviour.h"

// The instruction level of Dovuve Zaride: builds its brochure pages as menus at
// Start and opens the first; the play button loads "MakeUpMayhem".
class Instructions_MM : public ScriptableBehaviour
{
public:
    explicit Instructions_MM(GameObject* owner);

    void Start() override;
    ScriptableBehaviour* Clone(GameObject* newOwner) override;

    bool playRequested = false;
};
