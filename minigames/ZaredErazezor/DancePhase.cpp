#include "minigames/ZaredErazezor/DancePhase.h"

namespace
{
std::mt19937* testGenerator = nullptr;
}

DancePhase::DancePhase(int type, int mode, int who, int count, float seconds)
    : type(type), mode(mode), who(who), seconds(seconds)
{
    if (type == DancePhaseType::Generated)
        for (int i = 0; i < count; ++i)
            moves.push_back(RandomMove());
    else if (type == DancePhaseType::DuelFill)
        moves.assign(static_cast<std::size_t>(count > 0 ? count : 0), EmptySlot);
}

void DancePhase::Reset() { *this = DancePhase(); }

const char* DancePhase::TypeName(int type)
{
    switch (type)
    {
    case DancePhaseType::Pause: return "PAUSE";
    case DancePhaseType::Intro: return "INTRO";
    case DancePhaseType::Generated: return "GENERATED";
    case DancePhaseType::DuelFill: return "DUEL_FILL";
    case DancePhaseType::DuelShow: return "DUEL_SHOW";
    case DancePhaseType::DuelMove: return "DUEL_MOVE";
    case DancePhaseType::DuelHide: return "DUEL_HIDE";
    case DancePhaseType::DuelRespond: return "DUEL_RESPOND";
    case DancePhaseType::TallyScore: return "TALLY_SCORE";
    case DancePhaseType::FinaleBuildup: return "FINALE_BUILDUP";
    case DancePhaseType::Finale: return "FINALE";
    case DancePhaseType::Conclude: return "CONCLUDE";
    default: return "";
    }
}

int DancePhase::RandomMove()
{
    std::uniform_int_distribution<int> direction(0, 3);
    if (testGenerator != nullptr)
        return direction(*testGenerator);
    std::random_device source;
    std::mt19937 fresh(source());
    return direction(fresh);
}

void DancePhase::UseGenerator(std::mt19937* generator) { testGenerator = generator; }
