/*
 * Drives the playable pages of a comic. OnPageChange chooses a tackle hook and, on the two
 * carrying pages, queues a wait for the luggage, then SetUpPage rebuilds the stage from a full
 * reset. A page can complete by two routes, the queued wait advanced from Update and the hook
 * called by OnPlayerTackled; both end in EventCompletePage, which queues a pause and then
 * SendGameplaySuccess to release the instruction page. Awake has to run before the others, as it
 * fills the pointers they share; a missing child leaves a null pointer that its users test for.
 */
#include "minigames/DuveZiradi/RentalTutorial.h"

#include "audio/AudioSystem.h"
#include "engine/DebugSystem.h"
#include "gameplay/ExactRemoval.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "minigames/DuveZiradi/RentalDoor.h"
#include "minigames/DuveZiradi/RentalGuest.h"
#include "minigames/DuveZiradi/RentalLuggage.h"
#include "minigames/DuveZiradi/RentalPlayable.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "screens/InstructionPage.h"

#include <iostream>

namespace
{
const BehaviourRegistration<RentalTutorial> registration("RentalTutorial");

// Gives null when the parent, the named child or the behaviour on it is missing, so Awake can pass
// a null game through without testing it at each lookup.
template <typename T>
T* ChildBehaviour(GameObject* parent, const char* name)
{
    GameObject* child = parent != nullptr ? parent->transform.GetChildByName(name) : nullptr;
    return child != nullptr ? child->GetBehaviour<T>() : nullptr;
}

template <typename T>
T* ChildComponent(GameObject* parent, const char* name)
{
    GameObject* child = parent != nullptr ? parent->transform.GetChildByName(name) : nullptr;
    return child != nullptr ? child->GetComponent<T>() : nullptr;
}
} // namespace

RentalTutorial::RentalTutorial(GameObject* owner) : ScriptableBehaviour(owner, "RentalTutorial"), tutorialSequence(this)
{
    // The newest tutorial constructed takes over as the current one, even if an older one still
    // exists.
    current = this;
}

RentalTutorial::~RentalTutorial()
{
    // Clears the pointer only if it still refers to this object; a tutorial constructed later may
    // have replaced it and must stay reachable.
    if (current == this)
        current = nullptr;
}

void RentalTutorial::Awake()
{
    game = owner->transform.GetChildByName("Game");
    if (GameObject* spot = game != nullptr ? game->transform.GetChildByName("LobbySpot") : nullptr)
        lobbySpot = &spot->transform;
    helpText = ChildComponent<TextRenderer>(game, "HelpText");
    background = ChildComponent<SpriteRenderer>(game, "Background");
    guestDoor = ChildBehaviour<RentalDoor>(game, "GuestDoor");
    shadyDoor = ChildBehaviour<RentalDoor>(game, "ShadyDoor");
    ponta = ChildBehaviour<RentalPlayable>(game, "Ponta");
    staff = ChildBehaviour<RentalPlayable>(game, "Staff");
    luggage = ChildBehaviour<RentalLuggage>(game, "Luggage");
    // The type has to match the guest shown on the target doors of pages 1 and 3, since the
    // carrying tasks look for luggage belonging to the door's guest.
    if (luggage != nullptr)
        luggage->type = RentalGuest::Uncle;
    for (const char* name : {"Floor0", "Floor1"})
        if (GameObject* floor = game != nullptr ? game->transform.GetChildByName(name) : nullptr)
            floor->tag = "Floor";
    if (AudioSystem* audio = AudioSystem::Get())
    {
        audio->SetBGM("BGM_RentalTutorial.wav");
        audio->PlayBGM();
    }
}

void RentalTutorial::Start() { ResetTutorial(); }

void RentalTutorial::Update() { tutorialSequence.Update(); }

void RentalTutorial::OnDestroy()
{
    if (current == this)
        current = nullptr;
    if (AudioSystem* audio = AudioSystem::Get())
        audio->StopBGM();
}

void RentalTutorial::RemoveFromOwner() { RemoveExactBehaviour<RentalTutorial>(owner); }

// ---- Pages ----

void RentalTutorial::OnPageChange(int page)
{
    // The hooks are numbered by playable page and not by comic page: Page2Condition serves page 3
    // and Page3Condition serves page 5. Pages 1 and 3 also queue a wait that does nothing but hold
    // the sequence until the luggage lies at the right door; page 5 has no such wait and depends
    // on tackles alone.
    if (page == 1)
    {
        pageHook = &RentalTutorial::Page1Condition;
        tutorialSequence.AddConditionalStep(&RentalTutorial::Nothing, &RentalTutorial::IsLuggageAtGuestDoor, 0.0f);
        tutorialSequence.AddStep(&RentalTutorial::EventCompletePage, 0.0f);
    }
    else if (page == 3)
    {
        pageHook = &RentalTutorial::Page2Condition;
        tutorialSequence.AddConditionalStep(&RentalTutorial::Nothing, &RentalTutorial::IsLuggageAtShadyDoor, 0.0f);
        tutorialSequence.AddStep(&RentalTutorial::EventCompletePage, 0.0f);
    }
    else if (page == 5)
        pageHook = &RentalTutorial::Page3Condition;
    // Called for every page number, so turning to a page without play still clears away the stage
    // of the one before.
    SetUpPage(page);
}

void RentalTutorial::ResetTutorial()
{
    if (helpText != nullptr)
        helpText->SetText("");
    HideDoor(guestDoor);
    HideDoor(shadyDoor);
    if (luggage != nullptr)
    {
        luggage->owner->active = false;
        luggage->Reset();
        if (game != nullptr)
            game->transform.AddChild(luggage->owner);
    }
    // Both players are made to let go of the luggage and forget what they were touching, so
    // nothing from the last page carries over into the next set-up.
    for (RentalPlayable* player : {ponta, staff})
    {
        if (player == nullptr)
            continue;
        player->owner->active = false;
        if (ParticleEmitter* particles = player->owner->GetComponent<ParticleEmitter>())
            particles->Stop();
        player->DropLuggage();
        player->touchedInteractables.clear();
    }
    for (const char* name : {"InstructionSet1", "InstructionSet2", "InstructionSet3"})
        ShowChild(name, false);
    if (background != nullptr)
        background->owner->active = false;
}

void RentalTutorial::SetUpPage(int page)
{
    // The reset comes before the page test, so a page such as 2 or 4 returns with everything
    // hidden, and a playable page starts from inactive objects and switches on just what it needs.
    ResetTutorial();
    if (page != 1 && page != 3 && page != 5)
        return;
    if (background != nullptr)
        background->owner->active = true;
    ShowChild(page == 1 ? "InstructionSet1" : page == 3 ? "InstructionSet2" : "InstructionSet3", true);
    const Vector2 spot = lobbySpot != nullptr ? lobbySpot->GetLocalPosition() : Vector2{0.0f, 0.0f};
    const Vector2 shady =
        shadyDoor != nullptr ? shadyDoor->owner->transform.GetLocalPosition() : Vector2{0.0f, 0.0f};
    auto showLuggageOver = [this](Vector2 at, float height) {
        if (luggage == nullptr)
            return;
        luggage->owner->active = true;
        luggage->owner->transform.SetWorldPosition({at.x, at.y + height});
    };
    // Activates the door as well as setting its sign, because HideDoor has just switched it off
    // and reset it.
    auto showDoor = [](RentalDoor* door, int type, int state) {
        if (door == nullptr)
            return;
        door->owner->active = true;
        door->SetState(type, state);
    };
    if (page == 1)
    {
        // The staff is placed first because the luggage is then positioned 0.5 above wherever the
        // staff now stands. Swapping the two would use the position from the previous page.
        ShowPlayer(staff, spot.x, spot.y);
        showDoor(guestDoor, RentalGuest::Uncle, RentalDoor::Reserved);
        showDoor(shadyDoor, RentalGuest::NoGuest, RentalDoor::Plain);
        if (staff != nullptr)
            showLuggageOver(staff->owner->transform.GetWorldPosition(), 0.5f);
    }
    else if (page == 3)
    {
        ShowPlayer(ponta, shady.x, shady.y);
        // The luggage starts at the guest door, which has no guest on this page, and has to reach
        // the shady door, now showing the Uncle.
        if (guestDoor != nullptr)
            showLuggageOver(guestDoor->owner->transform.GetWorldPosition(), 0.3f);
        showDoor(guestDoor, RentalGuest::NoGuest, RentalDoor::Plain);
        showDoor(shadyDoor, RentalGuest::Uncle, RentalDoor::Occupied);
    }
    else
    {
        ShowPlayer(ponta, shady.x, shady.y);
        ShowPlayer(staff, spot.x, spot.y);
        showDoor(guestDoor, RentalGuest::NoGuest, RentalDoor::Plain);
        showDoor(shadyDoor, RentalGuest::NoGuest, RentalDoor::Plain);
        if (shadyDoor != nullptr)
            showLuggageOver(shadyDoor->owner->transform.GetWorldPosition(), 0.3f);
    }
}

void RentalTutorial::ShowPlayer(RentalPlayable* player, float x, float y)
{
    if (player == nullptr)
        return;
    player->owner->active = true;
    if (ParticleEmitter* particles = player->owner->GetComponent<ParticleEmitter>())
        particles->Play();
    player->owner->transform.SetWorldPosition({x, y});
}

void RentalTutorial::ShowChild(const char* name, bool shown)
{
    if (GameObject* child = game != nullptr ? game->transform.GetChildByName(name) : nullptr)
        child->active = shown;
}

void RentalTutorial::HideDoor(RentalDoor* door)
{
    if (door == nullptr)
        return;
    door->owner->active = false;
    door->Reset();
}

// ---- Tasks ----

bool RentalTutorial::LuggageLiesAt(const RentalDoor* door)
{
    if (door == nullptr)
        return false;
    // Luggage still being carried past the door does not count; it has to be put down there.
    const RentalLuggage* item = door->LuggageOfItsGuest();
    return item != nullptr && !item->taken;
}

bool RentalTutorial::IsLuggageAtGuestDoor() { return LuggageLiesAt(guestDoor); }

bool RentalTutorial::IsLuggageAtShadyDoor() { return LuggageLiesAt(shadyDoor); }

void RentalTutorial::OnPlayerTackled(RentalPlayable* player)
{
    if (player == nullptr)
        return;
    std::cout << player->owner->name << " alerted tutorial that it has been tackled" << std::endl;
    if (player == ponta)
        pontaTackled = true;
    else
        staffTackled = true;
    // The flags are set before the hook runs because Page3Condition reads them. The hook is null
    // until the first playable page, so an earlier tackle is only recorded.
    if (pageHook != nullptr)
        (this->*pageHook)();
}

void RentalTutorial::Page1Condition()
{
    DebugSystem::LogAndPrint("Page1Condition called");
    EventCompletePage();
}

void RentalTutorial::Page2Condition()
{
    DebugSystem::LogAndPrint("Page2Condition called");
    EventCompletePage();
}

void RentalTutorial::Page3Condition()
{
    DebugSystem::LogAndPrint("Page3Condition called");
    // The flags persist between calls, so the two tackles may come in either order: with only
    // Ponta tackled this does nothing, and the staff's tackle then completes the page.
    if (pontaTackled && staffTackled)
        EventCompletePage();
}

void RentalTutorial::EventCompletePage()
{
    DebugSystem::LogAndPrint("EventCompletePage");
    if (luggage != nullptr)
    {
        // Puts the luggage back under "Game" and bars it from being picked up, so it cannot be
        // taken away during the pause that follows.
        if (game != nullptr)
            game->transform.AddChild(luggage->owner);
        luggage->pickable = false;
    }
    ++completedPages;
    // The pause is a queued step, so this method returns at once and the page is released later
    // from Update.
    tutorialSequence.AddStep(&RentalTutorial::Nothing, 2.0f);
    tutorialSequence.AddStep(&RentalTutorial::SendGameplaySuccess, 0.0f);
}

void RentalTutorial::SendGameplaySuccess()
{
    DebugSystem::LogAndPrint("Tutorial sending gameplay success to IP");
    if (luggage != nullptr && game != nullptr)
        game->transform.AddChild(luggage->owner);
    // Ends the instruction page's wait for the task; until this call the finished page is still
    // being held.
    InstructionPage::ReleaseGameplayWait();
}
