#pragma once
// Bots for the towel game's plays: each reads the level through the probes
// and acts through pushed keys only, as a person at the keyboard would.
#include "harness/KeyAxis.h"
#include "harness/ScriptedPlay.h"

#include "minigames/ZuvuzEruv/Instructions_TowelTime_GameLogic.h"
#include "minigames/ZuvuzEruv/Instructions_TowelTime_PlayerLogic.h"
#include "minigames/ZuvuzEruv/TowelTime_Stairs.h"
#include "screens/InstructionPage.h"
#include "TowelTimeProbes.h"

#include <cmath>
#include <limits>
#include <vector>

namespace towelbot
{
using namespace towelprobe;

// One player's keys, held and tapped the way a person would: a tap needs a
// frame up before the next one counts.
class Keys
{
public:
    struct Map
    {
        KeyCode left, right, up, down, actionDown, actionRight;
    };
    static constexpr Map Ponta{KeyCode::A, KeyCode::D, KeyCode::W, KeyCode::S, KeyCode::G, KeyCode::H};
    static constexpr Map Janitor{KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::UpArrow, KeyCode::DownArrow,
                                 KeyCode::Numpad2, KeyCode::Numpad3};

    explicit Keys(Map keys) : map(keys), walk(keys.left, keys.right) {}

    // -1 left, 1 right, 0 neither.
    void Hold(ScriptedPlay& play, int direction) { walk.Hold(play, direction); }

    // False while the last tap still needs its frame up.
    bool Tap(ScriptedPlay& play, KeyCode key)
    {
        if (play.Frame() <= lastTap + 1)
            return false;
        play.Tap(key);
        lastTap = play.Frame();
        ++taps;
        return true;
    }

    // Walks towards x; true once within reach.
    bool WalkTo(ScriptedPlay& play, float from, float to, float reach = 0.2f)
    {
        if (std::fabs(to - from) <= reach)
        {
            Hold(play, 0);
            return true;
        }
        Hold(play, to > from ? 1 : -1);
        return false;
    }

    Map map;
    KeyAxis walk;
    int lastTap = -10;
    int taps = 0;
};

// The stairs of the shipped level on a floor, nearest to x.
inline TowelTime_Stairs* StairsNear(int floor, float x)
{
    TowelTime_Stairs* best = nullptr;
    for (TowelTime_Stairs* stairs : All<TowelTime_Stairs>())
        if (FloorOf(stairs) == floor && (best == nullptr || std::fabs(At(stairs).x - x) < std::fabs(At(best).x - x)))
            best = stairs;
    return best;
}

// Takes a player to a floor by the nearest stairs; true once there.
inline bool GoToFloor(ScriptedPlay& play, Keys& keys, TowelTime_PlayerLogic* player, int floor)
{
    const int now = FloorOf(player);
    if (now == floor)
        return true;
    const float x = At(player).x;
    TowelTime_Stairs* stairs = StairsNear(now, x);
    if (stairs == nullptr)
        return false;
    if (keys.WalkTo(play, x, At(stairs).x) && player->currentStairs == stairs)
        keys.Tap(play, floor < now ? keys.map.up : keys.map.down);
    return false;
}

// Ponta: fills up in the room of its floor, throws everything in the
// corridor, and again, then takes the stairs to the other room, until `goal`
// towels were thrown.
class PontaBot
{
public:
    explicit PontaBot(int goal) : goal(goal) {}

    void Frame(ScriptedPlay& play)
    {
        TowelTime_PlayerLogic* ponta = Player(true);
        if (ponta == nullptr || thrown >= goal)
            return keys.Hold(play, 0);
        const float x = At(ponta).x;
        TowelTime_JanitorRoomLogic* room = RoomOn(FloorOf(ponta));
        if (room == nullptr)
            return keys.Hold(play, 0);
        const bool roomEmpty = room->storedTowels.empty();
        if (!ponta->carriedTowels.empty() && (ponta->IsFull() || roomEmpty || throwing))
        {
            throwing = true;
            // Out of the room, towards the middle of the corridor, where the
            // idle Janitor standing farther out is not hit.
            const float spot = At(room).x + (At(room).x < 0.0f ? 3.5f : -3.5f);
            if (keys.WalkTo(play, x, spot) && keys.Tap(play, keys.map.actionRight))
                ++thrown;
            return;
        }
        throwing = false;
        if (roomEmpty)
        {
            // On to the other floor's room.
            GoToFloor(play, keys, ponta, 1 - FloorOf(ponta));
            return;
        }
        if (keys.WalkTo(play, x, At(room).x, 0.3f) && ponta->currentRoom == room)
            keys.Tap(play, keys.map.actionDown);
    }

    Keys keys{Keys::Ponta};
    int goal;
    int thrown = 0;
    bool throwing = false;
};

// The Janitor: to every towel lying about, floor by floor, then into the
// room of its floor to store what it carries.
class JanitorBot
{
public:
    void Frame(ScriptedPlay& play)
    {
        TowelTime_PlayerLogic* janitor = Player(false);
        if (janitor == nullptr)
            return keys.Hold(play, 0);
        const float x = At(janitor).x;
        const int floor = FloorOf(janitor);
        // The nearest towel, those on this floor first.
        TowelTime_Towel* target = nullptr;
        float best = std::numeric_limits<float>::max();
        for (TowelTime_Towel* towel : Lying())
        {
            const float cost = std::fabs(At(towel).x - x) + (FloorOf(towel) == floor ? 0.0f : 100.0f);
            if (cost < best)
            {
                best = cost;
                target = towel;
            }
        }
        if (target != nullptr && !janitor->IsFull())
        {
            if (GoToFloor(play, keys, janitor, FloorOf(target)))
                keys.WalkTo(play, x, At(target).x, 0.1f);
            return;
        }
        if (janitor->carriedTowels.empty())
            return keys.Hold(play, 0);
        TowelTime_JanitorRoomLogic* room = RoomOn(floor);
        if (room == nullptr)
            return keys.Hold(play, 0);
        if (keys.WalkTo(play, x, At(room).x, 0.3f) && janitor->currentRoom == room &&
            keys.Tap(play, keys.map.actionDown))
            ++stores;
    }

    Keys keys{Keys::Janitor};
    int stores = 0;
};

// ---- The comic's demo ----

inline InstructionPage* Comic(const ScriptedPlay& p) { return PlayProbes::BehaviourOf<InstructionPage>(p, "Comic"); }

inline Instructions_TowelTime_GameLogic* DemoOf(const ScriptedPlay& p)
{
    return PlayProbes::BehaviourOf<Instructions_TowelTime_GameLogic>(p, "Comic");
}

// The page whose gameplay panel waits now; -1 while none waits.
inline int WaitingPage(const ScriptedPlay& p)
{
    InstructionPage* comic = p.LevelFile() == "Comic_TT" ? Comic(p) : nullptr;
    const InstructionPage::Panel* panel = comic != nullptr ? comic->CurrentPanel() : nullptr;
    return panel != nullptr && panel->gamePlay ? comic->currentPage : -1;
}

inline Instructions_TowelTime_PlayerLogic* PlayerOf(const ScriptedPlay& p, bool ponta)
{
    Instructions_TowelTime_GameLogic* demo = DemoOf(p);
    if (demo == nullptr)
        return nullptr;
    return ponta ? demo->pontaPlayer : demo->janitorPlayer;
}

// Plays the page that waits, with the move that page teaches.
class DemoBot
{
public:
    void Frame(ScriptedPlay& play)
    {
        Instructions_TowelTime_PlayerLogic* ponta = PlayerOf(play, true);
        Instructions_TowelTime_PlayerLogic* janitor = PlayerOf(play, false);
        const int page = WaitingPage(play);
        if (ponta == nullptr || janitor == nullptr || page < 0)
        {
            pontaKeys.Hold(play, 0);
            janitorKeys.Hold(play, 0);
            return;
        }
        pages.push_back(page);
        const float px = At(ponta).x;
        const float jx = At(janitor).x;
        TowelTime_JanitorRoomLogic* room = All<TowelTime_JanitorRoomLogic>().front();
        switch (page)
        {
        case 0: // into the room, three presses of G
            if (pontaKeys.WalkTo(play, px, At(room).x, 0.3f) && ponta->currentRoom == room)
                pontaKeys.Tap(play, pontaKeys.map.actionDown);
            break;
        case 1: // out of the room, three presses of H
            if (pontaKeys.WalkTo(play, px, throwSpot))
                pontaKeys.Tap(play, pontaKeys.map.actionRight);
            break;
        case 2: // the Janitor walks into every towel lying about
        {
            const std::vector<TowelTime_Towel*> lying = LyingTowels(play);
            if (!lying.empty())
                janitorKeys.WalkTo(play, jx, At(lying.front()).x, 0.1f);
            else
                janitorKeys.Hold(play, 0);
            break;
        }
        case 3: // into the room, Numpad 2
            if (janitorKeys.WalkTo(play, jx, At(room).x, 0.3f) && janitor->currentRoom == room)
                janitorKeys.Tap(play, janitorKeys.map.actionDown);
            break;
        case 5: // face Ponta from a few steps off and dash
            if (jx > px - 2.5f)
                janitorKeys.Hold(play, -1);
            else if (janitor->facing < 0 || jx < px - 3.2f)
                janitorKeys.Hold(play, 1);
            else
            {
                janitorKeys.Hold(play, 0);
                if (!janitor->isDashing)
                    janitorKeys.Tap(play, janitorKeys.map.actionRight);
            }
            break;
        default:
            break;
        }
    }

    // The demo's towels out in the room, neither stored nor carried nor away.
    static std::vector<TowelTime_Towel*> LyingTowels(const ScriptedPlay& p)
    {
        std::vector<TowelTime_Towel*> lying;
        Instructions_TowelTime_GameLogic* demo = DemoOf(p);
        if (demo == nullptr)
            return lying;
        for (TowelTime_Towel* towel : demo->towels)
        {
            bool held = false;
            for (Instructions_TowelTime_PlayerLogic* player : {demo->pontaPlayer, demo->janitorPlayer})
                for (TowelTime_Towel* carried : player->carriedTowels)
                    held = held || carried == towel;
            for (TowelTime_JanitorRoomLogic* room : All<TowelTime_JanitorRoomLogic>())
                for (TowelTime_Towel* stored : room->storedTowels)
                    held = held || stored == towel;
            if (!held && towel->owner->active)
                lying.push_back(towel);
        }
        return lying;
    }

    Keys pontaKeys{Keys::Ponta};
    Keys janitorKeys{Keys::Janitor};
    float throwSpot = -1.0f;
    std::vector<int> pages;
};

// The pages in the order first seen.
inline std::vector<int> Distinct(const std::vector<int>& pages)
{
    std::vector<int> seen;
    for (int page : pages)
        if (seen.empty() || seen.back() != page)
            seen.push_back(page);
    return seen;
}
} // namespace towelbot
