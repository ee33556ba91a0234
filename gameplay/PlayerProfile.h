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

    InputProfile* inputProfile = nullptr;
    Playable* player = nullptr;
    int playerIndex = 0;
};

// Record 0 or 1; null for any other index.
PlayerProfile* GetPlayerProfile(int index);
