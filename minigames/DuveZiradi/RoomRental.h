#pragma once
#include "engine/TimedSequence.h"
#include "scene/ScriptableBehaviour.h"

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

class RentalDoor;
class RentalGuest;
class RentalLuggage;
class RentalPlayable;
class RentalUI;
class WaypointEntity;
class WaypointSystem;

// The room-rental game, on the level's root "RoomRental". In each of
// "NumOfRounds" rounds up to three guests (the Man, the Girl, the Uncle)
// walk into the lobby with their luggage, the six doors show who has
// reserved which room and who already occupies one, and after a countdown
// the guests walk to their rooms. The staff player (player 2) scores a
// guest's luggage left at that guest's reserved room, Ponta (player 1) one
// left at the occupied room showing that guest. Equal scores go to the
// staff. Left Ctrl + F2 ends the game at once.
//
// Everything runs as one TimedSequence on scaled time, so the pause menu
// and the victory screen hold it.
class RoomRental : public ScriptableBehaviour
{
public:
    // Where the round stands, for the HUD's readers and the bots.
    enum Phase
    {
        Waiting = 0,        // between rounds, or before the first
        GuestsEntering = 1, // the pattern drawn, the guests walking in
        Countdown = 2,      // signs shown, luggage out, counting to the walk
        GuestsWalking = 3,  // play: the guests walk to their rooms
        ClosingCountdown = 4,
        Scoring = 5,
        Over = 6,
    };

    static constexpr int DoorCount = 6;
    static constexpr int GuestCount = 3;
    static constexpr int NoGuest = 99;
    // [pattern][door]
    static constexpr int GuestPerDoor[4][DoorCount] = {
        {0, 99, 1, 0, 99, 1}, {2, 1, 99, 99, 2, 1}, {0, 1, 2, 0, 1, 2}, {2, 0, 1, 0, 1, 2}};
    static constexpr int StatePerDoor[4][DoorCount] = {
        {1, 2, 0, 0, 2, 1}, {0, 1, 2, 2, 1, 0}, {1, 0, 1, 0, 1, 0}, {0, 0, 0, 1, 1, 1}};
    // Where the guests wait between rounds, out of sight.
    static constexpr float OffstageX = -15.0f;
    static constexpr float OffstageY = 0.0f;

    explicit RoomRental(GameObject* owner);

    // The music and ambience, the waypoint system and the UI, the floors' tag.
    void Awake() override;
    // The doors, guests, luggage and players; then the reset and the first round.
    void Start() override;
    void Update() override;

    // "NumOfRounds", then the five shared tunables.
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    // ---- The round's steps, in the order they run ----
    void PickRoomPattern();
    void PlaceGuests();
    void ShowDoorSigns();
    void RouteGuests();
    void PlaceLuggage();
    void StartCountdown();
    void StartGuestsWalking();
    void LockLuggageAndScore();
    void ScoreRound();
    void ShowScoreStar();
    void StartRound();
    void NextRound();
    // Once: the result, the victory screen, the music fading; then inactive.
    void EndGame();

    void QueueRound();
    void ResetLuggage();
    bool AllWalkersIdle();
    void Nothing() {}
    void SignsRoutesAndLuggage();

    // ---- The rules, on their own ----
    // |r| mod 4 with the magnitude taken wide, so the most negative draw gives 0.
    static int PatternOfDraw(std::uint32_t draw);
    // The next round's pattern after current: redrawn up to 10 more times
    // while equal to it; still equal, it is 0.
    static int PickPattern(int current, const std::function<std::uint32_t()>& draw);
    // The guest types of a pattern's doors, in door order, each once.
    static std::vector<int> GuestsOf(int pattern);
    // The lobby column where a guest starting at this column takes the
    // stairs: 0 for column 1, 4 for column 3; from column 2 an odd draw
    // gives 0, an even one 4.
    static int StairColumnFor(int startColumn, std::uint32_t draw);
    // The nodes from a lobby column to a target node by way of a stair column.
    static std::vector<int> PathNodes(int startColumn, int stairColumn, int targetNode);
    static int NodeOfDoor(int door) { return 6 + door + (door >= 3 ? 2 : 0); }
    // Appends the route to the entity's queue; the Girl's stair column is
    // drawn from the shared generator.
    void BuildPath(WaypointEntity* entity, int startColumn, int targetNode);

    // ---- Shared tunables of the game; the last level read sets them ----
    static inline float StunTime = 2.0f;
    // "GuestWalkSpd" lives with the waypoint system, which gives it to its walkers.
    static inline float GuestEnterSpd = 4.0f;
    static inline float GuestTeleportTime = 1.0f; // kept and shown; nothing reads it
    static inline float GuestPauseTime = 1.0f;    // kept and shown; nothing reads it

    int NumOfRounds = 3;
    int plusStarsShown = 0;
    int minusStarsShown = 0;
    int pattern = 0;
    std::vector<int> roundGuests;
    int pontaScore = 0;
    int staffScore = 0;
    std::deque<int> starRooms;
    std::deque<int> starValues;
    std::array<RentalPlayable*, 2> players{};
    std::array<RentalDoor*, DoorCount> doors{};
    std::array<RentalGuest*, GuestCount> guests{};
    std::array<RentalLuggage*, GuestCount> luggage{};
    WaypointSystem* waypointSystem = nullptr;
    RentalUI* ui = nullptr;
    TimedSequence<RoomRental> roundSequence;

    // Each star shown over the game: its door, value and sound variant.
    struct ShownStar
    {
        int door = 0;
        int value = 0;
        int variant = 0;
        bool operator==(const ShownStar&) const = default;
    };

    // Probes: the phase, the rounds begun, the stars shown.
    std::vector<ShownStar> shownStars;
    int phase = Waiting;
    int roundsStarted = 0;
    bool ended = false;
};
