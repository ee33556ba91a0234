#pragma once
#include <deque>
#include <random>

// What a phase of the dance-off is; the value 10 is not used.
namespace DancePhaseType
{
constexpr int Pause = 0;
constexpr int Intro = 1;
constexpr int Generated = 2;
constexpr int DuelFill = 3;
constexpr int DuelShow = 4;
constexpr int DuelMove = 5;
constexpr int DuelHide = 6;
constexpr int DuelRespond = 7;
constexpr int TallyScore = 8;
constexpr int FinaleBuildup = 9;
constexpr int Finale = 11;
constexpr int Conclude = 12;
}

// How a phase reads the dancers' presses.
namespace DanceInputMode
{
constexpr int None = 0;
constexpr int Match = 1;
constexpr int Record = 2;
constexpr int Count = 3;
constexpr int Finale = 4;
}

// Whom a phase addresses.
namespace DanceSide
{
constexpr int Left = 0;
constexpr int Right = 1;
constexpr int Both = 2;
constexpr int Nobody = 3;
}

// One step of the dance-off's script, and each dancer's working copy of the
// step in play. Moves are directions 0 Up, 1 Down, 2 Left, 3 Right (the bit
// numbers of the four direction actions); EmptySlot marks a duel slot not yet
// filled.
struct DancePhase
{
    static constexpr int EmptySlot = 99;
    static constexpr int Completed = 3;

    // The empty phase: a pause of no time for nobody.
    DancePhase() = default;
    // A GENERATED phase gets count random directions, a DUEL_FILL phase count
    // empty slots; other types no moves.
    DancePhase(int type, int mode, int who, int count, float seconds);
    void Reset();

    // The name printed on entry ("DUEL_FILL"); empty for a value with none.
    static const char* TypeName(int type);

    // One direction 0..3, drawn uniformly. The shipped game draws each from a
    // Mersenne-Twister freshly seeded from the system's random source, so no
    // two runs dance alike; a test hands in its own seeded generator (null
    // goes back to the system's source).
    static int RandomMove();
    static void UseGenerator(std::mt19937* generator);

    int type = DancePhaseType::Pause;
    int mode = DanceInputMode::None;
    int state = 0;
    int who = DanceSide::Nobody;
    int cursor = 0;
    float seconds = 0.0f;
    float lockTimer = 0.0f;
    bool blocked = false;
    std::deque<int> moves;
};
