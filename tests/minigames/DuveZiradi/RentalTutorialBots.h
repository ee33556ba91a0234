#pragma once
// Bots for the room-rental comic's tasks, steering the demo's players with
// their keys only: carrying the luggage to a door, and tackling the other
// player from a leap's distance. Shared by the comic's play and the whole
// leg from the lobby.
#include "harness/KeyAxis.h"
#include "harness/PlayProbes.h"
#include "harness/ScriptedPlay.h"

#include "minigames/DuveZiradi/RentalDoor.h"
#include "minigames/DuveZiradi/RentalLuggage.h"
#include "minigames/DuveZiradi/RentalPlayable.h"
#include "minigames/DuveZiradi/RentalTutorial.h"
#include "physics/RigidBody2D.h"
#include "scene/GameObject.h"
#include "screens/InstructionPage.h"

#include <cmath>
#include <vector>

namespace rental_tutorial_bots
{
struct Keys
{
    KeyCode left, right, interact, tackle;
};
inline const Keys PontaKeys{KeyCode::A, KeyCode::D, KeyCode::G, KeyCode::H};
inline const Keys StaffKeys{KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::Numpad2, KeyCode::Numpad3};

inline RentalTutorial* Tutorial() { return RentalTutorial::current; }

using PlayProbes::At;

// Steers one player of the demo with its keys along the floor.
class Steer
{
public:
    explicit Steer(Keys keys) : keys(keys), walk(keys.left, keys.right) {}

    // True once the player stands still within reach of x.
    bool GoTo(ScriptedPlay& play, RentalPlayable& player, float x, float reach = 0.45f)
    {
        const float dx = x - At(player.owner).x;
        if (std::fabs(dx) > reach)
        {
            Hold(play, dx > 0.0f ? 1 : -1);
            return false;
        }
        Hold(play, 0);
        return player.body == nullptr || std::fabs(player.body->Velocity.x) < 0.3f;
    }

    // -1 left, 1 right, 0 neither held.
    void Hold(ScriptedPlay& play, int direction) { walk.Hold(play, direction); }

    // A press and a few frames for it to act.
    bool Ready()
    {
        if (wait == 0)
            return true;
        --wait;
        return false;
    }
    void Press(ScriptedPlay& play, KeyCode key)
    {
        Hold(play, 0);
        play.Tap(key);
        wait = 4;
    }

    Keys keys;
    KeyAxis walk;
    int wait = 0;
};

// Carries the demo's luggage to a door and drops it there.
inline void Deliver(ScriptedPlay& play, Steer& steer, RentalPlayable& player, const RentalDoor& door)
{
    RentalLuggage* luggage = Tutorial()->luggage;
    if (!steer.Ready() || luggage == nullptr || !luggage->pickable)
        return steer.Hold(play, 0);
    if (player.carriedLuggage == nullptr)
    {
        if (steer.GoTo(play, player, At(luggage->owner).x))
            steer.Press(play, steer.keys.interact);
        return;
    }
    if (steer.GoTo(play, player, At(door.owner).x, 0.3f))
        steer.Press(play, steer.keys.interact);
}

// Steps to a leap's distance from the other player, faces it and tackles.
inline void TackleOther(ScriptedPlay& play, Steer& steer, RentalPlayable& player, const RentalPlayable& other)
{
    if (!steer.Ready() || player.state != RentalPlayable::FreeState)
        return steer.Hold(play, 0);
    const float dx = At(other.owner).x - At(player.owner).x;
    const float apart = std::fabs(dx);
    if (apart < 1.6f)
        return steer.Hold(play, dx > 0.0f ? -1 : 1);
    if (apart > 2.6f)
        return steer.Hold(play, dx > 0.0f ? 1 : -1);
    steer.Hold(play, 0);
    const int toward = dx > 0.0f ? 1 : -1;
    if (player.facing != toward)
    {
        steer.Press(play, toward > 0 ? steer.keys.right : steer.keys.left);
        steer.wait = 1;
        return;
    }
    steer.Press(play, steer.keys.tackle);
    steer.wait = 64; // the squat and the leap
}

// Plays the comic's three tasks while its gameplay panels hold: the staff's
// delivery on page 1, Ponta's on page 3, a tackle each on page 5. Call every
// frame; pages lists the comic's page at each completed task.
class TutorialBot
{
public:
    void Frame(ScriptedPlay& play)
    {
        RentalTutorial* tutorial = Tutorial();
        InstructionPage* comic = InstructionPage::current;
        if (tutorial == nullptr || comic == nullptr || tutorial->ponta == nullptr || tutorial->staff == nullptr)
            return;
        const InstructionPage::Panel* panel = comic->CurrentPanel();
        const bool holding = panel != nullptr && panel->gamePlay;
        if (tutorial->completedPages != completed)
        {
            completed = tutorial->completedPages;
            pages.push_back(comic->currentPage);
        }
        // A page's task done, its players stand until the comic goes on.
        if (!holding || (!pages.empty() && pages.back() == comic->currentPage))
        {
            ponta.Hold(play, 0);
            staff.Hold(play, 0);
            return;
        }
        switch (comic->currentPage)
        {
        case 1:
            Deliver(play, staff, *tutorial->staff, *tutorial->guestDoor);
            break;
        case 3:
            Deliver(play, ponta, *tutorial->ponta, *tutorial->shadyDoor);
            break;
        case 5:
            if (!tutorial->staffTackled)
                TackleOther(play, ponta, *tutorial->ponta, *tutorial->staff);
            else if (!tutorial->pontaTackled)
                TackleOther(play, staff, *tutorial->staff, *tutorial->ponta);
            break;
        default:
            break;
        }
    }

    std::vector<int> pages;

private:
    Steer ponta{PontaKeys};
    Steer staff{StaffKeys};
    int completed = 0;
};
} // namespace rental_tutorial_bots
