#pragma once
#include "scene/ScriptableBehaviour.h"

class InputButton;

// A bench for trying a dance arrow button's effects by hand: on the button's
// own object, the digit keys 5, 6, 8 and 9 (tested in that order each frame)
// start its pop-in, its endless shake, its overlay flash and a move to (3, 3).
// On an object without an InputButton the keys do nothing.
class FunctionTester : public ScriptableBehaviour
{
public:
    explicit FunctionTester(GameObject* owner);

    ScriptableBehaviour* Clone(GameObject* newOwner) override;
    void Awake() override;
    void Update() override;

    // Key 5: a three-second spinning pop-in to 1.2, a three-second hold and a
    // tenth-of-a-second settle to 1.
    void TestBloom();
    // Key 8: the overlay from the button sprite's colour to red in 0.1 s,
    // then to transparent white in 0.2 s.
    void TestColourFlash();
    // Key 6: a shake of strength 0.5 decaying by 0.97 a frame, with no end.
    void TestJitter();
    // Key 9: a one-second move from where the button stands to (3, 3). The
    // step's clock carries on, so a move under way continues part-way.
    void TestMove();

    InputButton* testedButton = nullptr;
};
