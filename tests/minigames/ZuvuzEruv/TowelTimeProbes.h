#pragma once
// What the towel game's bots and plays read: the towels out, where each towel
// is, and each player's floor and room. They read the level's behaviours;
// the bots act on what they read through pushed keys only.
#include "minigames/ZuvuzEruv/TowelTime_GameLogic.h"
#include "minigames/ZuvuzEruv/TowelTime_JanitorRoomLogic.h"
#include "minigames/ZuvuzEruv/TowelTime_PlayerLogic.h"
#include "minigames/ZuvuzEruv/TowelTime_Towel.h"
#include "harness/PlayProbes.h"
#include "scene/GameObject.h"

#include <algorithm>
#include <vector>

namespace towelprobe
{
using PlayProbes::All;
using PlayProbes::At;

enum class Place
{
    Room,
    Carried,
    Lying,
    Spare, // on its shelf, not yet out
};

// The shipped level's floors: 0 the top one, 1 the bottom one.
inline int FloorOf(float y) { return y > -2.0f ? 0 : 1; }

inline TowelTime_GameLogic* Game()
{
    const std::vector<TowelTime_GameLogic*> games = All<TowelTime_GameLogic>();
    return games.empty() ? nullptr : games.front();
}

inline int TowelsOut()
{
    const TowelTime_GameLogic* game = Game();
    return game != nullptr ? game->towelsOut : -1;
}

inline TowelTime_PlayerLogic* Player(bool ponta)
{
    for (TowelTime_PlayerLogic* player : All<TowelTime_PlayerLogic>())
        if (player->IsPonta == ponta)
            return player;
    return nullptr;
}

inline Place PlaceOf(const TowelTime_Towel* towel)
{
    for (const TowelTime_JanitorRoomLogic* room : All<TowelTime_JanitorRoomLogic>())
        if (std::find(room->storedTowels.begin(), room->storedTowels.end(), towel) != room->storedTowels.end())
            return Place::Room;
    for (const TowelTime_PlayerLogic* player : All<TowelTime_PlayerLogic>())
        if (std::find(player->carriedTowels.begin(), player->carriedTowels.end(), towel) !=
            player->carriedTowels.end())
            return Place::Carried;
    if (const TowelTime_GameLogic* game = Game())
        if (std::find(game->spareTowels.begin(), game->spareTowels.end(), towel) != game->spareTowels.end())
            return Place::Spare;
    return Place::Lying;
}

inline std::vector<TowelTime_Towel*> Lying()
{
    std::vector<TowelTime_Towel*> lying;
    for (TowelTime_Towel* towel : All<TowelTime_Towel>())
        if (PlaceOf(towel) == Place::Lying)
            lying.push_back(towel);
    return lying;
}

inline Vector2 At(const ScriptableBehaviour* behaviour) { return behaviour->owner->transform.GetWorldPosition(); }

inline int FloorOf(const ScriptableBehaviour* behaviour) { return FloorOf(At(behaviour).y); }

// The room on a floor of the shipped level.
inline TowelTime_JanitorRoomLogic* RoomOn(int floor)
{
    for (TowelTime_JanitorRoomLogic* room : All<TowelTime_JanitorRoomLogic>())
        if (FloorOf(room) == floor)
            return room;
    return nullptr;
}
} // namespace towelprobe
