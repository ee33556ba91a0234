/*
 * Shows a room door's state through its shutter and icon and tracks the luggage touching it.
 * Collisions fill and empty the list, SetState and Reset choose the guest and the pictures, and
 * LuggageOfItsGuest matches the two. Doors also enter a shared list for as long as they live,
 * through which luggage is purged from all of them when it is destroyed.
 */
#include "minigames/DuveZiradi/RentalDoor.h"

#include "gameplay/ExactRemoval.h"
#include "gameplay/Icon.h"
#include "graphics/SpriteRenderer.h"
#include "minigames/DuveZiradi/RentalLuggage.h"
#include "physics/Collider2D.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"

#include <algorithm>

namespace
{
const BehaviourRegistration<RentalDoor> registration("RentalDoor");

std::vector<RentalDoor*> liveDoors;

RentalLuggage* LuggageOf(Collider2D* other)
{
    if (other == nullptr || other->owner == nullptr)
        return nullptr;
    return other->owner->GetBehaviour<RentalLuggage>();
}

// Guards the index into the three-entry picture tables; 99, the value for no guest, fails it.
bool IsGuest(int type) { return type >= 0 && type < 3; }
} // namespace

RentalDoor::RentalDoor(GameObject* owner) : ScriptableBehaviour(owner, "RentalDoor") { liveDoors.push_back(this); }

RentalDoor::~RentalDoor() { liveDoors.erase(std::remove(liveDoors.begin(), liveDoors.end(), this), liveDoors.end()); }

void RentalDoor::Awake()
{
    if (GameObject* child = owner->transform.GetChildByName("Icon"))
        icon = child->GetBehaviour<Icon>();
    sprite = owner->GetComponent<SpriteRenderer>();
}

void RentalDoor::OnCollisionEnter(Collider2D* other)
{
    if (RentalLuggage* luggage = LuggageOf(other))
        luggageTouching.push_back(luggage);
}

void RentalDoor::OnCollisionExit(Collider2D* other)
{
    RentalLuggage* luggage = LuggageOf(other);
    if (luggage == nullptr)
        return;
    // One exit removes one entry, so luggage that entered twice stays listed until its second
    // exit.
    const auto found = std::find(luggageTouching.begin(), luggageTouching.end(), luggage);
    if (found != luggageTouching.end())
        luggageTouching.erase(found);
}

void RentalDoor::RemoveFromOwner() { RemoveExactBehaviour<RentalDoor>(owner); }

void RentalDoor::SetState(int type, int newState)
{
    guestType = type;
    state = newState;
    if (newState == Reserved)
    {
        if (sprite != nullptr)
            sprite->LoadAnimationSet(true, true, ClosedShutterPath, 1.0f, 1.0f);
        if (IsGuest(type) && icon != nullptr)
        {
            icon->Show(SignPaths[type], 0.0f);
            icon->owner->transform.SetLocalPosition({0.05f, -0.18f});
        }
    }
    else if (newState == Occupied)
    {
        if (sprite != nullptr)
            sprite->LoadAnimationSet(true, true, OpenShutterPath, 1.0f, 1.0f);
        if (IsGuest(type) && icon != nullptr)
        {
            icon->Show(HeadPaths[type], 0.0f);
            icon->owner->transform.SetLocalPosition({0.075f, 0.2f});
        }
    }
}

void RentalDoor::Reset()
{
    guestType = 99;
    state = Plain;
    if (icon != nullptr)
        icon->Hide();
    // Luggage still lying here is listed again only by a new OnCollisionEnter.
    luggageTouching.clear();
    if (sprite != nullptr)
        sprite->LoadAnimationSet(true, true, ClosedShutterPath, 1.0f, 1.0f);
}

RentalLuggage* RentalDoor::LuggageOfItsGuest() const
{
    // After Reset guestType is 99, which luggage of types 0 to 2 never matches, so the result is
    // null.
    for (RentalLuggage* luggage : luggageTouching)
        if (luggage->type == guestType)
            return luggage;
    return nullptr;
}

void RentalDoor::ForgetEverywhere(const RentalLuggage* luggage)
{
    // Unlike an exit, this removes duplicates too. The pointer is compared but not dereferenced,
    // so the luggage's destructor can pass itself.
    for (RentalDoor* door : liveDoors)
        door->luggageTouching.erase(std::remove(door->luggageTouching.begin(), door->luggageTouching.end(), luggage),
                                    door->luggageTouching.end());
}
