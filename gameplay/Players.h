#pragma once

// Player 0 gets input profile 0, player 1 gets profile 1.
void ResetPlayerInputProfiles();
// The game's named collision layers and their pair modes.
void SetUpDefaultCollisionLayers();
