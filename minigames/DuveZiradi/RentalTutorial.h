#pragma once
#include "engine/TimedSequence.h"
#include "scene/ScriptableBehaviour.h"

class GameObject;
class RentalDoor;
class RentalLuggage;
class RentalPlayable;
class SpriteRenderer;
class TextRenderer;
class Transform;

// The play on the room-rental comic's pages, on the comic's own object: on
// page 1 the staff carries the Uncle's luggage to his reserved room, on
// page 3 Ponta carries it to the room he occupies, on page 5 each player
// tackles the other. A page's task done, the comic goes on 2 s later.
class RentalTutorial : public ScriptableBehaviour
{
public:
    using Hook = void (RentalTutorial::*)();

    explicit RentalTutorial(GameObject* owner);
    // No longer the current tutorial, if it was.
    ~RentalTutorial() override;
    RentalTutorial(const RentalTutorial&) = delete;
    RentalTutorial& operator=(const RentalTutorial&) = delete;

    // The child "Game" and its parts, the floors' tag, the music.
    void Awake() override;
    void Start() override;
    void Update() override;
    // Clears the current tutorial and stops the music.
    void OnDestroy() override;
    void OnPageChange(int page) override;
    void RemoveFromOwner() override;

    // Everything hidden and reset.
    void ResetTutorial();
    void SetUpPage(int page);
    // Told by a player that the other one tackled it.
    void OnPlayerTackled(RentalPlayable* player);

    // ---- Hooks and steps ----
    void Page1Condition();
    void Page2Condition();
    void Page3Condition();
    bool IsLuggageAtGuestDoor();
    bool IsLuggageAtShadyDoor();
    void EventCompletePage();
    void SendGameplaySuccess();
    void Nothing() {}

    // The luggage lies at the door: the first luggage of the door's guest
    // touching it is not carried.
    static bool LuggageLiesAt(const RentalDoor* door);

    // The tutorial of the comic in play; null when none.
    static inline RentalTutorial* current = nullptr;

    bool pontaTackled = false;
    bool staffTackled = false;
    TimedSequence<RentalTutorial> tutorialSequence;
    Hook pageHook = nullptr;
    TextRenderer* helpText = nullptr;
    SpriteRenderer* background = nullptr;
    GameObject* game = nullptr;
    RentalDoor* guestDoor = nullptr;
    RentalDoor* shadyDoor = nullptr;
    RentalPlayable* ponta = nullptr;
    RentalPlayable* staff = nullptr;
    RentalLuggage* luggage = nullptr;
    Transform* lobbySpot = nullptr;
    int completedPages = 0;

private:
    void ShowPlayer(RentalPlayable* player, float x, float y);
    void ShowChild(const char* name, bool shown);
    void HideDoor(RentalDoor* door);
};
