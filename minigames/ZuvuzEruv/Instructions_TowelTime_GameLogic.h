#pragma once
#include "minigames/ZuvuzEruv/TowelTime_PlayerLogic.h"
#include "scene/ScriptableBehaviour.h"

#include <vector>

class Instructions_TowelTime_PlayerLogic;
class TowelTime_Towel;

// The towel game's demo inside its comic, on the comic's own object: hands
// every page change to both demo players and counts their towels. Three
// taken, three thrown, three collected and three stored each release the
// comic's current gameplay panel once; three stored also clear every towel
// away for the dash that follows.
class Instructions_TowelTime_GameLogic : public ScriptableBehaviour
{
public:
    explicit Instructions_TowelTime_GameLogic(GameObject* owner);

    // The counters, the game's collision layers, the players and the towels.
    void Awake() override;
    // The music, at this track's level.
    void Start() override;
    void OnPageChange(int page) override;

    // One towel moved by an action; the counter of that action releases the
    // panel when it reaches ReleaseCount, and only then.
    void Count(TowelTime_PlayerLogic::Move move);
    void Release();

    void RemoveFromOwner() override;

    static constexpr int ReleaseCount = 3;

    Instructions_TowelTime_PlayerLogic* pontaPlayer = nullptr;
    Instructions_TowelTime_PlayerLogic* janitorPlayer = nullptr;
    std::vector<TowelTime_Towel*> towels;
    int towelsTaken = 0;
    int towelsThrown = 0;
    int towelsCollected = 0;
    int towelsStored = 0;
    int releases = 0;
};
