#include "gameplay/Players.h"

void ResetPlayerInputProfiles() {}
void SetUpDefaultCollisionLayers() {}
