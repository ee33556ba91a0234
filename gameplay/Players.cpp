#include "gameplay/Players.h"

#include "engine/Engine.h"
#include "gameplay/PlayerProfile.h"
#include "physics/CollisionLayer.h"
#include "physics/PhysicsSystem.h"

void ResetPlayerInputProfiles()
{
    PlayerProfile* first = GetPlayerProfile(0);
    first->playerIndex = 0;
    first->AssignInputProfile(0);
    PlayerProfile* second = GetPlayerProfile(1);
    second->playerIndex = 1;
    second->AssignInputProfile(1);
}

void SetUpDefaultCollisionLayers()
{
    PhysicsSystem::AddCollisionLayer("Player");
    PhysicsSystem::AddCollisionLayer("Object");
    PhysicsSystem::SetLayerPair("Object", "Object", LayerReport);
    PhysicsSystem::SetLayerPair("Player", "Object", LayerReport);
    PhysicsSystem::SetLayerPair("Player", "Player", LayerReport);
}

namespace
{
// Every run starts with the players on their own profiles and the default
// layers, before the entry level is loaded.
const bool startHookAdded = [] {
    Engine::AddStartHook([] {
        ResetPlayerInputProfiles();
        SetUpDefaultCollisionLayers();
    });
    return true;
}();
}
