#pragma once

class InputProfile;
class Playable;

// One of the two player records, kept for the whole process: the player's
// input source and, in the current level, the playable the player steers.
// Record 0 is player 1 (Ponta), record 1 player 2.
class PlayerProfile
{
public:
    // Releases the held handle (with its key map) and takes
    // Input::GetProfile(player): a keyboard profile on that player's key map.
    void AssignInputProfile(int player);
    InputProfile* GetInputProfile() const { return inputProfile; }
    // Makes playable this record's player for the level and hands the
    // record's input profile to the InputHandler on the playable's object.
    // A record that already has a player is the fatal "PlayerProfile: Player
    // object assigned to profile that's already been assigned to.".
    void RegisterPlayer(Playable* playable);

    InputProfile* inputProfile = nullptr;
    Playable* player = nullptr;
    int playerIndex = 0;
};

// Record 0 or 1; null for any other index.
PlayerProfile* GetPlayerProfile(int index);
// Both records as a fresh process has them: no profile, no player.
void ResetPlayerProfiles();
