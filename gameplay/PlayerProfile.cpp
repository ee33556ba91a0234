#include "gameplay/PlayerProfile.h"

#include "platform/InputProfile.h"

namespace
{
// Built at program start and never destroyed before the process ends.
PlayerProfile playerProfiles[2];
} // namespace

void PlayerProfile::AssignInputProfile(int player)
{
    if (inputProfile != nullptr)
    {
        Input::ReleaseProfile(inputProfile);
        inputProfile = nullptr;
    }
    inputProfile = Input::GetProfile(player);
}

PlayerProfile* GetPlayerProfile(int index)
{
    if (index < 0 || index > 1)
        return nullptr;
    return &playerProfiles[index];
}
