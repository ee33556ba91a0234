#pragma once
// What a bot reads of the dance-off and of its demo while it plays through
// the real input path: the phase in play with its mode and who, each
// dancer's expected moves and cursor, the scores; in the comic the demo's
// practice sequence and whose turn it is. Bots press the keys the player's
// default key map gives the direction (WASD for player 1, the arrows for
// player 2), releasing each key for a frame between presses: the dancers'
// handlers fire once per press.
#include "harness/DrawnFrame.h"
#include "harness/PlayProbes.h"
#include "harness/ScriptedPlay.h"

#include "minigames/ZaredErazezor/DancePhase.h"
#include "minigames/ZaredErazezor/DiscoDanceoff.h"
#include "minigames/ZaredErazezor/DiscoPlayable.h"
#include "minigames/ZaredErazezor/DiscoTutorial.h"
#include "platform/KeyCode.h"
#include "scene/GameObject.h"

#include <array>
#include <random>
#include <string>

namespace disco_probes
{
using namespace PlayProbes;

// Up, Down, Left, Right of each player's default keys.
constexpr std::array<KeyCode, 4> PlayerOneKeys{KeyCode::W, KeyCode::S, KeyCode::A, KeyCode::D};
constexpr std::array<KeyCode, 4> PlayerTwoKeys{KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::LeftArrow,
                                               KeyCode::RightArrow};

inline DiscoDanceoff* Game(const ScriptedPlay& play)
{
    return BehaviourOf<DiscoDanceoff>(play, "Disco Danceoff");
}

inline DiscoTutorial* Tutorial(const ScriptedPlay& play)
{
    return BehaviourOf<DiscoTutorial>(play, "Comic");
}

// The phases' moves drawn from a known seed for the life of a test.
class SeededMoves
{
public:
    explicit SeededMoves(std::uint32_t seed) : generator(seed) { DancePhase::UseGenerator(&generator); }
    ~SeededMoves() { DancePhase::UseGenerator(nullptr); }
    SeededMoves(const SeededMoves&) = delete;
    SeededMoves& operator=(const SeededMoves&) = delete;

private:
    std::mt19937 generator;
};

// Presses the move a dancer is asked for: in a match the one at the cursor,
// in a duel's fill a fixed little dance, in the finale the oldest pending
// arrow. A blocked dancer waits.
class DancerBot
{
public:
    DancerBot(int dancer, std::array<KeyCode, 4> keys) : dancer(dancer), keys(keys) {}

    void Frame(ScriptedPlay& play)
    {
        if (pressedLastFrame)
        {
            pressedLastFrame = false; // the key is up for this frame
            return;
        }
        DiscoDanceoff* game = Game(play);
        if (game == nullptr || !game->IsActive() || !enabled)
            return;
        const DancePhase& slot = game->Slot(dancer);
        if (slot.blocked)
            return;
        const int cursor = slot.cursor;
        const int size = static_cast<int>(slot.moves.size());
        int move = -1;
        switch (game->CurrentPhase().mode)
        {
        case DanceInputMode::Match:
            if (cursor < size)
                move = slot.moves[static_cast<std::size_t>(cursor)];
            break;
        case DanceInputMode::Record:
            if (cursor < size)
                move = (cursor * 3 + 1) % 4;
            break;
        case DanceInputMode::Finale:
            if (size > 0)
                move = slot.moves.front();
            break;
        default:
            break;
        }
        if (move < 0 || move > 3)
            return;
        Press(play, move);
    }

    void Press(ScriptedPlay& play, int move)
    {
        play.Tap(keys[static_cast<std::size_t>(move)]);
        pressedLastFrame = true;
        ++presses;
    }

    int dancer;
    std::array<KeyCode, 4> keys;
    bool enabled = true;
    bool pressedLastFrame = false;
    int presses = 0;
};

// Dances the demo's practice sequence while its own dancer has the turn.
class PracticeBot
{
public:
    PracticeBot(bool ponta, std::array<KeyCode, 4> keys) : ponta(ponta), keys(keys) {}

    void Frame(ScriptedPlay& play)
    {
        if (pressedLastFrame)
        {
            pressedLastFrame = false;
            return;
        }
        DiscoTutorial* demo = Tutorial(play);
        if (demo == nullptr || demo->activeDancer == nullptr || demo->activeDancer->IsPonta != ponta)
        {
            turnFrames = 0;
            return;
        }
        if (++turnFrames <= waitFrames || demo->demoPhase.blocked)
            return;
        const DancePhase& phase = demo->demoPhase;
        if (phase.cursor >= static_cast<int>(phase.moves.size()))
            return;
        play.Tap(keys[static_cast<std::size_t>(phase.moves[static_cast<std::size_t>(phase.cursor)])]);
        pressedLastFrame = true;
        ++presses;
    }

    bool ponta;
    std::array<KeyCode, 4> keys;
    // Frames of its turn the bot lets pass before it dances.
    int waitFrames = 0;
    int turnFrames = 0;
    bool pressedLastFrame = false;
    int presses = 0;
};
} // namespace disco_probes
