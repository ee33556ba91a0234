/*
 * Keeps two lists of owner addresses, one for freezes and one for input holds, and derives the
 * time scale and the input messages from whether each list is empty. Both lists and the remembered
 * time scale sit in one file-wide record, so holders anywhere in the program share them.
 */
#include "engine/GameHolds.h"

#include "engine/Messaging.h"
#include "engine/TimeSystem.h"

#include <algorithm>

namespace
{
GameHolds::State state;
// These references stay bound after Clear, which assigns into state instead of replacing the
// object.
std::vector<const void*>& freezes = state.freezes;
std::vector<const void*>& inputHolds = state.inputHolds;

bool Has(const std::vector<const void*>& owners, const void* owner)
{
    return std::find(owners.begin(), owners.end(), owner) != owners.end();
}

void SendInputSwitch(int value)
{
    Messaging::Send(Message{MessageType::Logic, MakePayload(LogicPayload{1, value}), nullptr});
}
}

void GameHolds::Freeze(const void* owner)
{
    // Only the first freeze reads the scale, since a later one would read 0. From 0.5, two freezes
    // and two releases end at 0.5 again; a scale already at 0 is remembered as 1.
    if (freezes.empty())
        state.scaleBefore = Time::timeScale != 0.0f ? Time::timeScale : 1.0f;
    if (!Has(freezes, owner))
        freezes.push_back(owner);
    Time::timeScale = 0.0f;
}

void GameHolds::Unfreeze(const void* owner)
{
    // Without this return, a stranger's call with no freeze held would overwrite the current scale
    // with an old one.
    if (!Has(freezes, owner))
        return;
    std::erase(freezes, owner);
    Time::timeScale = freezes.empty() ? state.scaleBefore : 0.0f;
}

bool GameHolds::IsFrozen() { return !freezes.empty(); }

bool GameHolds::Freezes(const void* owner) { return Has(freezes, owner); }

void GameHolds::HoldInput(const void* owner)
{
    if (!Has(inputHolds, owner))
        inputHolds.push_back(owner);
    // Every hold says so: a handler that came into the level meanwhile, or
    // one a stray {1, 0} turned on, hears it again.
    SendInputSwitch(1);
}

void GameHolds::ReleaseInput(const void* owner)
{
    if (!Has(inputHolds, owner))
        return;
    std::erase(inputHolds, owner);
    if (inputHolds.empty())
        SendInputSwitch(0);
}

bool GameHolds::IsInputHeld() { return !inputHolds.empty(); }

bool GameHolds::HoldsInput(const void* owner) { return Has(inputHolds, owner); }

void GameHolds::Drop(const void* owner)
{
    // Erased directly because ReleaseInput could send {1, 0}.
    std::erase(inputHolds, owner);
    Unfreeze(owner);
}

void GameHolds::Clear()
{
    state = State{};
    Time::timeScale = 1.0f;
}

const GameHolds::State& GameHolds::Current() { return state; }
