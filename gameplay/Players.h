#pragma once
// The start-up calls of the main loop, made once before the first level loads.

// Player record 0 gets input profile 0 (releasing any it held), record 1
// profile 1; their player indices become 0 and 1.
void ResetPlayerInputProfiles();
// The layers "Player" and then "Object", with contacts reported but no
// response between every pair of them, so players and items pass through
// each other yet still reach the collision callbacks. Outlives level switches.
void SetUpDefaultCollisionLayers();
