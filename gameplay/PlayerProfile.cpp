/*
 * Keeps two static player records that link an input profile to the playable steered with it.
 * RegisterPlayer copies the record's current profile pointer into the InputHandler.
 * AssignInputProfile therefore has to run first, as a later assignment does not update that
 * handler.
 */
#include "gameplay/PlayerProfile.h"

#include "engine/DebugSystem.h"
#include "gameplay/InputHandler.h"
#include "gameplay/Playable.h"
#include "platform/InputProfile.h"
#include "scene/GameObject.h"

namespace
{
// Built at program start and never destroyed before the process ends.
PlayerProfile playerProfiles[2];
} // namespace

void PlayerProfile::AssignInputProfile(int player)
{
    // The held handle is given back first, so repeated assignments do not pile handles up.
    if (inputProfile != nullptr)
    {
        Input::ReleaseProfile(inputProfile);
        inputProfile = nullptr;
    }
    inputProfile = Input::GetProfile(player);
}

void PlayerProfile::RegisterPlayer(Playable* playable)
{
    if (player != nullptr)
        DebugSystem::ThrowError("PlayerProfile: Player object assigned to profile that's already been assigned to.");
    if (playable == nullptr)
        return;
    player = playable;
    InputHandler* handler = playable->owner->GetBehaviour<InputHandler>();
    playable->inputHandler = handler;
    if (handler == nullptr)
    {
        // Without a handler the player cannot steer; the level plays on.
        DebugSystem::LogAndPrint("PlayerProfile::RegisterPlayer: " + playable->owner->name +
                                 " has no InputHandler");
        return;
    }
    handler->inputProfile = inputProfile;
}

PlayerProfile* GetPlayerProfile(int index)
{
    if (index < 0 || index > 1)
        return nullptr;
    return &playerProfiles[index];
}

void ResetPlayerProfiles()
{
    // This also returns playerIndex to 0 in both records, so record 1 needs its index set again.
    for (PlayerProfile& record : playerProfiles)
        record = {};
}
