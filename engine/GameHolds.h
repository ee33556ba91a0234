#pragma once
#include <vector>

// Who holds the game still (time scale 0) and who holds the players' input
// off. Every open menu holds the players' input, "PauseMenu" and
// "InputError" the game too; the curtain and the victory screen hold both.
// Each holds under its own address and lets go of its own hold only, so
// nobody has to guess from the time scale's value whether a freeze is theirs
// (the editor, which loads levels of its own, starts each from a clear
// record):
//   - the time scale is 0 while any freeze is held and goes back to the value
//     in force before the first one when the last is let go;
//   - the players' input is off while any input hold is held. Taking a hold
//     sends Logic {1, 1}; letting go of the last one sends {1, 0}. A handler
//     told {1, 0} while a hold remains (by a sender outside this record)
//     keeps its input off.
// An owner is any address that stands for its holder (a Menu, a behaviour);
// holding twice under one owner is one hold. A level request clears both
// sets without messages: the holders go with their level. Screens to come
// (the mini-games' own pauses) hold and let go the same way, and write the
// time scale only through here.
class GameHolds
{
public:
    static void Freeze(const void* owner);
    static void Unfreeze(const void* owner);
    static bool IsFrozen();
    static bool Freezes(const void* owner);

    static void HoldInput(const void* owner);
    static void ReleaseInput(const void* owner);
    static bool IsInputHeld();
    static bool HoldsInput(const void* owner);

    // The owner's holds go without a message (a holder destroyed with its
    // level); the time scale follows the freezes left.
    static void Drop(const void* owner);
    // Both sets empty and the time scale 1, without messages.
    static void Clear();

    // The whole record, replaced whole by Clear.
    struct State
    {
        std::vector<const void*> freezes;
        std::vector<const void*> inputHolds;
        // The time scale in force when the first freeze came.
        float scaleBefore = 1.0f;
    };
    static const State& Current();
};
