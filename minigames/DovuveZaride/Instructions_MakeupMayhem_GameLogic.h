#pragma once
#include "scene/ScriptableBehaviour.h"

class Instructions_MakeupMayhem_PlayerLogic;

// The make-up game's demo inside its comic, on the comic's own object: one
// face, a shelf of props and both hands. Ten props put on the face end the
// page's gameplay wait. The walls are the children of every grandchild of
// this object named "Borders".
class Instructions_MakeupMayhem_GameLogic : public ScriptableBehaviour
{
public:
    static constexpr int PropsToRelease = 10;

    explicit Instructions_MakeupMayhem_GameLogic(GameObject* owner);

    // The game's music; no props counted yet.
    void Awake() override;
    // The two demo hands by IsPonta; the walls tagged.
    void Start() override;

    void RemoveFromOwner() override;

    Instructions_MakeupMayhem_PlayerLogic* pontaHand = nullptr;
    Instructions_MakeupMayhem_PlayerLogic* otherHand = nullptr;
    // Props put on the face less those the hands took off again; one that
    // breaks away is not taken off the count.
    int propCount = 0;
    // How many times the count reaching the mark ended a gameplay wait.
    int releases = 0;
};
