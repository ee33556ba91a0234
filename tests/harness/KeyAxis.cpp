/*
 * Turns a wanted direction into key presses and releases, sending something only when the
 * direction changes.
 */
#include "harness/KeyAxis.h"

#include "harness/ScriptedPlay.h"

void KeyAxis::Hold(ScriptedPlay& play, int direction)
{
    // Reduced to its sign, so 5 after 2 is no change.
    direction = direction < 0 ? -1 : direction > 0 ? 1 : 0;
    if (direction == held)
        return;
    // Released before the other is pressed, so the two never overlap.
    if (held != 0)
        play.KeyUp(held < 0 ? negative : positive);
    if (direction != 0)
        play.KeyDown(direction < 0 ? negative : positive);
    held = direction;
}
