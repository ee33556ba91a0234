#pragma once
#include "scene/ScriptableBehaviour.h"

#include <vector>

class Icon;
class RentalLuggage;
class SpriteRenderer;

// A room door of the room-rental game, on a waypoint node: reserved for a
// guest (closed shutter with the guest's sign), occupied by one (open
// shutter with the guest's head) or plain. It keeps the luggage lying
// against it, in order of arrival; its collider is a trigger.
class RentalDoor : public ScriptableBehaviour
{
public:
    static constexpr int Reserved = 0;
    static constexpr int Occupied = 1;
    static constexpr int Plain = 2;

    static constexpr const char* ClosedShutterPath = "Data/Assets/Environment/RoomRental/RR_ClosedShutter.png";
    static constexpr const char* OpenShutterPath = "Data/Assets/Environment/RoomRental/RR_OpenShutter.png";
    // Indexed by guest type.
    static constexpr const char* SignPaths[3] = {"Data/Assets/Environment/RoomRental/RR_Sign_MAn.png",
                                                 "Data/Assets/Environment/RoomRental/RR_Sign_Girl.png",
                                                 "Data/Assets/Environment/RoomRental/RR_Sign_Uncle.png"};
    static constexpr const char* HeadPaths[3] = {"Data/Assets/Environment/RoomRental/HeadIcon_Man.png",
                                                 "Data/Assets/Environment/RoomRental/HeadIcon_Girl.png",
                                                 "Data/Assets/Environment/RoomRental/HeadIcon_Uncle.png"};

    explicit RentalDoor(GameObject* owner);
    ~RentalDoor() override;
    RentalDoor(const RentalDoor&) = delete;
    RentalDoor& operator=(const RentalDoor&) = delete;

    // Takes the Icon of the child "Icon" and its own sprite.
    void Awake() override;
    // Luggage that arrives is appended; one that leaves loses its first entry.
    void OnCollisionEnter(Collider2D* other) override;
    void OnCollisionExit(Collider2D* other) override;
    void RemoveFromOwner() override;

    // Shows the door for a round. Plain, or a door without a guest, leaves
    // the pictures as they are: Reset is what hides the icon.
    void SetState(int type, int newState);
    // No guest, plain, icon hidden at once, no luggage, closed shutter.
    void Reset();

    // The first luggage touching the door that belongs to its guest, or null.
    RentalLuggage* LuggageOfItsGuest() const;

    // Called by luggage as it goes: no door keeps a pointer to it.
    static void ForgetEverywhere(const RentalLuggage* luggage);

    int guestType = 99;
    int state = Plain;
    std::vector<RentalLuggage*> luggageTouching;
    Icon* icon = nullptr;
    SpriteRenderer* sprite = nullptr;
};
