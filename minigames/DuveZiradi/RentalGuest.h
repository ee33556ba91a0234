#pragma once
#include "scene/ScriptableBehaviour.h"

class WaypointEntity;

// A hotel guest of the room-rental game: the Man (0), the Girl (1) or the
// Uncle (2). The game moves it through the WaypointEntity on its object.
class RentalGuest : public ScriptableBehaviour
{
public:
    static constexpr int Man = 0;
    static constexpr int Girl = 1;
    static constexpr int Uncle = 2;
    static constexpr int NoGuest = 99;

    explicit RentalGuest(GameObject* owner) : ScriptableBehaviour(owner, "RentalGuest") {}

    // Takes its object's WaypointEntity.
    void Awake() override;
    void RemoveFromOwner() override;

    int type = Man; // given by the game when it starts
    WaypointEntity* entity = nullptr;
};
