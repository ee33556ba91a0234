#pragma once
#include "platform/KeyCode.h"

class ScriptedPlay;

// Two opposite keys of one player (left and right, down and up) of which at
// most one is held, the way a thumb holds a direction: a bot says which way
// it wants each frame, and only a change of way reaches the keyboard.
class KeyAxis
{
public:
    KeyAxis(KeyCode negative, KeyCode positive) : negative(negative), positive(positive) {}

    // -1 the negative key held, 1 the positive one, 0 neither.
    void Hold(ScriptedPlay& play, int direction);
    int Held() const { return held; }

private:
    KeyCode negative;
    KeyCode positive;
    int held = 0;
};
