#pragma once
// Bots for the restaurant game and its comic demo. They read the game's
// state (the probes below) and play through pushed keys only, with the
// players' default keys: Ponta A/D, G to pick up and serve, H to whack; the
// Chef the arrows, Numpad2 and Numpad3. Neither presses a key that skips a
// comic (Escape, Return).
#include "harness/KeyAxis.h"
#include "harness/PlayProbes.h"
#include "harness/ScriptedPlay.h"
#include "platform/KeyCode.h"

#include <vector>

class FoodFight_Food;
class FoodFight_NPCLogic;
class FoodFight_PlayerLogic;
class InstructionPage;
class Instructions_FoodFight_PlayerLogic;

namespace foodfightbots
{
using namespace PlayProbes;

// ---- Probes ----
FoodFight_PlayerLogic* PlayerOf(const ScriptedPlay& play, const char* name);
std::vector<FoodFight_Food*> Dishes();
// The guests waiting for a dish, in the order of the level.
std::vector<FoodFight_NPCLogic*> WaitingFor(const FoodFight_Food* dish);
// The comic running in "Comic_FF"; null elsewhere.
InstructionPage* FoodFightComic(const ScriptedPlay& play);
// The comic holds a gameplay panel: the demo has the screen.
bool DemoHolds(const ScriptedPlay& play);
Instructions_FoodFight_PlayerLogic* DemoPlayerOf(const ScriptedPlay& play, const char* name);

// One player's keys, held and tapped as a player does: a tap needs a frame
// up before the next one counts.
class Keys
{
public:
    Keys(KeyCode left, KeyCode right, KeyCode action, KeyCode whack)
        : left(left), right(right), action(action), whack(whack), walk(left, right)
    {
    }
    // -1 left, 1 right, 0 neither held.
    void Hold(ScriptedPlay& play, int direction);
    void Press(ScriptedPlay& play, KeyCode key);
    // A tap went down last frame: this frame the keys rest.
    bool Resting();
    // Walks towards x; true once within reach (and standing still).
    bool WalkTo(ScriptedPlay& play, float from, float x);

    const KeyCode left, right, action, whack;
    int presses = 0;

private:
    KeyAxis walk;
    bool pressedLastFrame = false;
};

// Steers the restaurant's Chef: to a dish a guest waits for, picks it up,
// to that guest, hands it over; until the rating reaches 3.
class ChefBot
{
public:
    void Frame(ScriptedPlay& play);

    int presses() const { return keys.presses; }
    // Off: the Chef's keys let go and stay up.
    bool enabled = true;

private:
    Keys keys{KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::Numpad2, KeyCode::Numpad3};
};

// Plays the comic's demo: on the first demo page the Chef serves its guest,
// on the second Ponta does, on the last each whacks the other once, the
// second whack once the first has worn off.
class DemoBot
{
public:
    void Frame(ScriptedPlay& play);

    // The demo pages on which the bot has acted, in order.
    std::vector<int> pagesPlayed;

private:
    void Deliver(ScriptedPlay& play, Instructions_FoodFight_PlayerLogic& player, Keys& keys);
    void Whack(ScriptedPlay& play, Instructions_FoodFight_PlayerLogic& player,
               const Instructions_FoodFight_PlayerLogic& other, Keys& keys);

    Keys ponta{KeyCode::A, KeyCode::D, KeyCode::G, KeyCode::H};
    Keys chef{KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::Numpad2, KeyCode::Numpad3};
};
} // namespace foodfightbots
