/*
 * Runs the rounds of the game as steps on one sequence, advanced from Update. QueueRound lays out
 * a round up to the locking of the luggage; ScoreRound then appends a star step for each point,
 * the clean-up and NextRound, which queues another round or ends the game. The drawn pattern links
 * the steps, as it decides the guests, the door signs and the routes. Guests, luggage and routes
 * are all indexed by guest type, while doors are indexed by door number and mapped to waypoint
 * nodes through NodeOfDoor.
 */
#include "minigames/DuveZiradi/RoomRental.h"

#include "audio/AudioEmitter.h"
#include "audio/AudioSystem.h"
#include "engine/Random.h"
#include "gameplay/ExactRemoval.h"
#include "gameplay/Playthrough.h"
#include "gameplay/ScoreStar.h"
#include "gameplay/WaypointEntity.h"
#include "gameplay/WaypointNode.h"
#include "gameplay/WaypointSystem.h"
#include "minigames/DuveZiradi/RentalDoor.h"
#include "minigames/DuveZiradi/RentalGuest.h"
#include "minigames/DuveZiradi/RentalLuggage.h"
#include "minigames/DuveZiradi/RentalPlayable.h"
#include "minigames/DuveZiradi/RentalUI.h"
#include "platform/InputSystem.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"
#include "scene/StoredFields.h"
#include "screens/VictoryDisplay.h"

#include <algorithm>
#include <cstdint>

namespace
{
const BehaviourRegistration<RoomRental> registration("RoomRental");

// One table serves saving, loading and the panel, so a field added here appears in all three.
// NumOfRounds is a member and belongs to each object; the other entries point at static variables,
// so reading them changes the values for every instance.
const StoredField<RoomRental> storedFields[] = {
    {"NumOfRounds", "Number of Rounds", &RoomRental::NumOfRounds},
    {"StunTime", "Stun Time", &RoomRental::StunTime},
    {"GuestWalkSpd", "Guest Walk Speed", &WaypointSystem::GuestWalkSpd},
    {"GuestEnterSpd", "Guest Enter Speed", &RoomRental::GuestEnterSpd},
    {"GuestTeleportTime", "Guest Teleport Time", &RoomRental::GuestTeleportTime},
    {"GuestPauseTime", "Guest Pause Time", &RoomRental::GuestPauseTime},
};

// The index is the guest type used in GuestPerDoor, so the order of both lists must match the
// numbers there: 0 Man, 1 Girl, 2 Uncle.
const char* const guestNames[RoomRental::GuestCount] = {"GuestMan", "GuestGirl", "GuestUncle"};
const char* const luggageNames[RoomRental::GuestCount] = {"LuggageMan", "LuggageGirl", "LuggageUncle"};

// Waypoint nodes are numbered row by row, five to a row: 0 to 4 are the lobby, 5 to 9 the first
// row of rooms and 10 to 14 the second. Columns 0 and 4 are the stairs, and the doors sit in
// columns 1 to 3.
constexpr int LobbyRow = 0;
constexpr int Columns = 5;
} // namespace

RoomRental::RoomRental(GameObject* owner) : ScriptableBehaviour(owner, "RoomRental"), roundSequence(this) {}

// ---- Lifecycle ----

void RoomRental::Awake()
{
    if (AudioSystem* audio = AudioSystem::Get())
    {
        audio->SetBGM("BGM_RoomRental.wav");
        audio->PlayBGM();
    }
    if (AudioEmitter* ambience = owner->GetComponent<AudioEmitter>())
        ambience->PlayAudioClip("AMB_Indoor_Light.wav");
    if (GameObject* child = owner->transform.GetChildByName("WaypointSystem"))
        waypointSystem = child->GetBehaviour<WaypointSystem>();
    if (GameObject* child = owner->transform.GetChildByName("RentalUI"))
        ui = child->GetBehaviour<RentalUI>();
    for (const char* name : {"Floor0", "Floor1", "Floor2"})
        if (GameObject* floor = owner->transform.GetChildByName(name))
            floor->tag = "Floor";
}

void RoomRental::Start()
{
    if (waypointSystem != nullptr)
    {
        // Doors 0 to 2 are found on nodes 6 to 8 and doors 3 to 5 on nodes 11 to 13; the stair
        // nodes between them are skipped.
        for (int d = 0; d < DoorCount; ++d)
            if (WaypointNode* node = waypointSystem->nodes[static_cast<std::size_t>(NodeOfDoor(d))])
                doors[static_cast<std::size_t>(d)] = node->owner->GetBehaviour<RentalDoor>();
        for (int t = 0; t < GuestCount; ++t)
            if (GameObject* child = waypointSystem->owner->transform.GetChildByName(guestNames[t]))
                if (RentalGuest* guest = child->GetBehaviour<RentalGuest>())
                {
                    guest->type = t;
                    guests[static_cast<std::size_t>(t)] = guest;
                }
    }
    for (int t = 0; t < GuestCount; ++t)
        if (GameObject* child = owner->transform.GetChildByName(luggageNames[t]))
        {
            if (RentalLuggage* item = child->GetBehaviour<RentalLuggage>())
            {
                item->type = t;
                luggage[static_cast<std::size_t>(t)] = item;
            }
            // The luggage is detached from this object once its pointer is stored, so from here on
            // it is reached through the luggage array and not as a child.
            owner->transform.RemoveChild(child);
        }
    if (ObjectManager* objects = ObjectManager::Get())
    {
        const char* names[2] = {"Ponta", "Staff"};
        for (std::size_t i = 0; i < 2; ++i)
            if (GameObject* player = objects->FindObject(names[i]))
                players[i] = player->GetBehaviour<RentalPlayable>();
    }
    // The reset needs the doors, guests, luggage and players gathered above, and puts them in
    // their waiting state before the first round is queued.
    StartRound();
    NextRound();
}

void RoomRental::Update()
{
    roundSequence.Update();
    if (!ended && Input::IsKeyDown(KeyCode::LeftControl) && Input::IsKeyTriggered(KeyCode::F2))
        EndGame();
}

// ---- Rounds ----

void RoomRental::NextRound()
{
    // The setting doubles as the counter of rounds left. Starting at 3, it drops to 2, 1 and 0 for
    // three rounds and the fourth call reaches -1 and ends the game; a stored 0 ends it at once.
    --NumOfRounds;
    if (NumOfRounds < 0)
        EndGame();
    else
        QueueRound();
}

// The order matters: guests must have arrived before the luggage is set beside them, and routes
// must be queued before the first countdown. AllWalkersIdle gates the sequence twice, once for the
// walk into the lobby and once for the walk to the rooms. The steps after scoring are not queued
// here because their number depends on the result.
void RoomRental::QueueRound()
{
    roundSequence.AddStep(&RoomRental::PickRoomPattern, 0.0f);
    roundSequence.AddStep(&RoomRental::Nothing, 1.0f);
    roundSequence.AddConditionalStep(&RoomRental::PlaceGuests, &RoomRental::AllWalkersIdle, 0.0f);
    roundSequence.AddStep(&RoomRental::SignsRoutesAndLuggage, 1.0f);
    roundSequence.AddStep(&RoomRental::StartCountdown, 3.0f);
    roundSequence.AddStep(&RoomRental::StartGuestsWalking, 0.0f);
    roundSequence.AddConditionalStep(&RoomRental::Nothing, &RoomRental::AllWalkersIdle, 0.0f);
    roundSequence.AddStep(&RoomRental::StartCountdown, 3.0f);
    roundSequence.AddStep(&RoomRental::LockLuggageAndScore, 0.0f);
}

void RoomRental::SignsRoutesAndLuggage()
{
    ShowDoorSigns();
    RouteGuests();
    PlaceLuggage();
}

int RoomRental::PatternOfDraw(std::uint32_t draw)
{
    // The draw is read as signed, which changes the result for large values: 0xFFFFFFFB is -5 and
    // gives 1, where the unsigned remainder would be 3. Widening to 64 bits keeps the negation
    // from overflowing.
    const std::int64_t r = static_cast<std::int32_t>(draw);
    const std::int64_t magnitude = r < 0 ? -r : r;
    return static_cast<int>(magnitude % 4);
}

int RoomRental::PickPattern(int current, const std::function<std::uint32_t()>& draw)
{
    int a = PatternOfDraw(draw());
    // At most eleven draws are made in all, so a generator that keeps repeating itself cannot hang
    // the game. Since pattern starts at 0, the first round also tends away from pattern 0.
    for (int i = 0; i < 10 && a == current; ++i)
        a = PatternOfDraw(draw());
    return a == current ? 0 : a;
}

std::vector<int> RoomRental::GuestsOf(int pattern)
{
    std::vector<int> types;
    if (pattern < 0 || pattern > 3)
        return types;
    // Pattern 0 gives {0, 1}, leaving the Uncle out of the round, and pattern 3 gives {2, 0, 1}.
    for (int type : GuestPerDoor[pattern])
        if (type != NoGuest && std::find(types.begin(), types.end(), type) == types.end())
            types.push_back(type);
    return types;
}

void RoomRental::PickRoomPattern()
{
    phase = GuestsEntering;
    ++roundsStarted;
    pattern = PickPattern(pattern, [] { return RandomUInt(); });
    roundGuests = GuestsOf(pattern);
}

void RoomRental::PlaceGuests()
{
    if (waypointSystem == nullptr || waypointSystem->nodes[0] == nullptr)
        return;
    const Vector2 origin = waypointSystem->nodes[0]->owner->transform.GetWorldPosition();
    for (int t : roundGuests)
    {
        RentalGuest* guest = guests[static_cast<std::size_t>(t)];
        // Guest type t stops at lobby column t + 1, the same column RouteGuests later passes as
        // the start of the path. The two must agree or the route would begin from the wrong place.
        WaypointNode* node = waypointSystem->nodes[static_cast<std::size_t>(LobbyRow * Columns + t + 1)];
        if (guest == nullptr || guest->entity == nullptr || node == nullptr)
            continue;
        // Each type starts one unit further left than the one before, from 5 to 7 units left of
        // node 0, so the guests enter in a line and not on top of each other.
        guest->entity->PlaceAt(origin.x - 5.0f - static_cast<float>(t), origin.y);
        guest->entity->speed = GuestEnterSpd;
        guest->entity->nodeQueue.push_back(node);
        waypointSystem->MoveEntityToNode(node, guest->entity);
    }
}

void RoomRental::ShowDoorSigns()
{
    phase = Countdown;
    for (int d = 0; d < DoorCount; ++d)
        if (RentalDoor* door = doors[static_cast<std::size_t>(d)])
            door->SetState(GuestPerDoor[pattern][d], StatePerDoor[pattern][d]);
}

void RoomRental::RouteGuests()
{
    // -1 marks a guest with no reserved room in this pattern, who gets no route. A guest who takes
    // part appears at two doors with different states, and only the reserved one becomes the
    // target.
    std::array<int, GuestCount> target{-1, -1, -1};
    for (int d = 0; d < DoorCount; ++d)
    {
        const int type = GuestPerDoor[pattern][d];
        if (StatePerDoor[pattern][d] == RentalDoor::Reserved && type >= 0 && type < GuestCount)
            target[static_cast<std::size_t>(type)] = NodeOfDoor(d);
    }
    for (int t = 0; t < GuestCount; ++t)
    {
        RentalGuest* guest = guests[static_cast<std::size_t>(t)];
        if (target[static_cast<std::size_t>(t)] >= 0 && guest != nullptr && guest->entity != nullptr)
            BuildPath(guest->entity, t + 1, target[static_cast<std::size_t>(t)]);
    }
}

int RoomRental::StairColumnFor(int startColumn, std::uint32_t draw)
{
    if (startColumn == 1)
        return 0;
    if (startColumn == 3)
        return Columns - 1;
    return draw % 2 == 1 ? 0 : Columns - 1;
}

// The start column is left out because the guest already stands there. From column 1 by stair
// column 0 to node 12, the lobby gives 0, the stairs 5 and 10, and the row 11 and 12. From column
// 3 by column 4 to node 6 the result is 4, 9, 8, 7, 6.
std::vector<int> RoomRental::PathNodes(int startColumn, int stairColumn, int targetNode)
{
    std::vector<int> nodes;
    const int step = stairColumn < startColumn ? -1 : 1;
    for (int column = startColumn; column != stairColumn;)
    {
        column += step;
        nodes.push_back(LobbyRow * Columns + column);
    }
    int node = LobbyRow * Columns + stairColumn + Columns;
    nodes.push_back(node);
    // Nodes above 9 are on the second row of rooms, so the path climbs one more flight.
    if (targetNode > 9)
    {
        node += Columns;
        nodes.push_back(node);
    }
    // Rounds the stair node down to the first node of its row: 14 - 14 % 5 is 10, so target 12 is
    // column 2.
    const int rowStart = node - node % Columns;
    const int targetColumn = targetNode - rowStart;
    if (targetColumn < 0 || targetColumn >= Columns)
        return nodes; // not on the row the stairs lead to
    const int along = targetColumn < stairColumn ? -1 : 1;
    for (int column = stairColumn; column != targetColumn;)
    {
        column += along;
        nodes.push_back(rowStart + column);
    }
    return nodes;
}

void RoomRental::BuildPath(WaypointEntity* entity, int startColumn, int targetNode)
{
    // Only column 2 has a choice of stairs, so the other guests take no number from the shared
    // generator. The draw comes before the null tests, so a missing entity does not alter the
    // sequence of numbers.
    const std::uint32_t draw = startColumn == 2 ? RandomUInt() : 0u;
    if (entity == nullptr || waypointSystem == nullptr)
        return;
    for (int node : PathNodes(startColumn, StairColumnFor(startColumn, draw), targetNode))
        if (node >= 0 && node < static_cast<int>(waypointSystem->nodes.size()))
            if (WaypointNode* waypoint = waypointSystem->nodes[static_cast<std::size_t>(node)])
                entity->nodeQueue.push_back(waypoint);
}

void RoomRental::PlaceLuggage()
{
    for (int t : roundGuests)
    {
        RentalLuggage* item = luggage[static_cast<std::size_t>(t)];
        RentalGuest* guest = guests[static_cast<std::size_t>(t)];
        if (item == nullptr || guest == nullptr)
            continue;
        item->owner->active = true;
        // Uses the place where the guest has stopped, so this step must follow the walk into the
        // lobby.
        const Vector2 at = guest->owner->transform.GetWorldPosition();
        item->owner->transform.SetWorldPosition({at.x - 1.0f, at.y});
    }
}

void RoomRental::StartCountdown()
{
    // The same step serves both countdowns and tells them apart by the walkers. Before the walk
    // the queued routes make AllWalkersIdle false, which selects the start picture; after it the
    // queues are empty, which selects the closing one and moves the phase on. Without routes the
    // first countdown would be taken for the last.
    const bool walking = !AllWalkersIdle();
    if (ui == nullptr)
        return;
    ui->StartCountdown();
    ui->closingImage = walking ? RentalUI::ClosingStart : RentalUI::ClosingOver;
    if (!walking)
        phase = ClosingCountdown;
}

void RoomRental::StartGuestsWalking()
{
    phase = GuestsWalking;
    for (RentalGuest* guest : guests)
    {
        if (guest == nullptr || guest->entity == nullptr)
            continue;
        // Replaces the entering speed set by PlaceGuests before the first node of the route is
        // given out.
        guest->entity->speed = WaypointSystem::GuestWalkSpd;
        if (!guest->entity->nodeQueue.empty() && waypointSystem != nullptr)
            waypointSystem->MoveEntityToNode(guest->entity->nodeQueue.front(), guest->entity);
    }
}

bool RoomRental::AllWalkersIdle()
{
    // A guest counts as idle only with an empty queue and no move in progress. Guests left out of
    // the round have no route and do not hold the others up, and missing ones are skipped.
    for (RentalGuest* guest : guests)
        if (guest != nullptr && guest->entity != nullptr &&
            (!guest->entity->nodeQueue.empty() || guest->entity->IsBusy()))
            return false;
    return true;
}

void RoomRental::LockLuggageAndScore()
{
    phase = Scoring;
    // From here no luggage can be picked up, so what lies at the doors stays put while it is
    // scored. Luggage still in a player's hands remains taken and earns nothing.
    for (RentalLuggage* item : luggage)
        if (item != nullptr)
            item->pickable = false;
    roundSequence.AddStep(&RoomRental::ScoreRound, 0.0f);
}

void RoomRental::ScoreRound()
{
    for (int d = 0; d < DoorCount; ++d)
    {
        RentalDoor* door = doors[static_cast<std::size_t>(d)];
        if (door == nullptr || (door->state != RentalDoor::Reserved && door->state != RentalDoor::Occupied))
            continue;
        RentalLuggage* item = door->LuggageOfItsGuest();
        if (item == nullptr || item->taken)
            continue;
        // The two queues run in parallel, one entry in each for every ShowScoreStar step queued.
        // With a point at reserved door 0 and another at occupied door 3 they hold {0, 3} and {1,
        // -1}.
        starRooms.push_back(d);
        if (door->state == RentalDoor::Reserved)
        {
            starValues.push_back(1);
            ++staffScore;
        }
        else
        {
            starValues.push_back(-1);
            ++pontaScore;
        }
        roundSequence.AddStep(&RoomRental::ShowScoreStar, 0.5f);
    }
    plusStarsShown = 0;
    minusStarsShown = 0;
    // Queued after the star steps, so the stage is cleared only when the last star has been shown.
    // The last round also passes through StartRound before NextRound ends the game.
    roundSequence.AddStep(&RoomRental::Nothing, 2.0f);
    roundSequence.AddStep(&RoomRental::StartRound, 2.0f);
    roundSequence.AddStep(&RoomRental::NextRound, 0.0f);
}

void RoomRental::ShowScoreStar()
{
    if (starRooms.empty() || starValues.empty())
        return;
    const int room = starRooms.front();
    const int value = starValues.front();
    starRooms.pop_front();
    starValues.pop_front();
    // A reference, so the increment at the end reaches the right counter. Plus and minus stars are
    // numbered separately: values 1, -1, 1 get variants 0, 0, 1.
    int& shown = value > 0 ? plusStarsShown : minusStarsShown;
    shownStars.push_back({room, value, shown});
    RentalDoor* door = room >= 0 && room < DoorCount ? doors[static_cast<std::size_t>(room)] : nullptr;
    ObjectManager* objects = ObjectManager::Get();
    if (door != nullptr && objects != nullptr)
        if (GameObject* star = objects->Instantiate("ScoreStar", door->owner->transform.GetWorldPosition(), nullptr))
            if (ScoreStar* score = star->GetBehaviour<ScoreStar>())
                score->Initialize(value, shown);
    ++shown;
}

void RoomRental::StartRound()
{
    phase = Waiting;
    for (RentalDoor* door : doors)
        if (door != nullptr)
            door->Reset();
    ResetLuggage();
    for (RentalGuest* guest : guests)
        if (guest != nullptr)
            guest->owner->transform.SetWorldPosition({OffstageX, OffstageY});
}

void RoomRental::ResetLuggage()
{
    // The players let go before the luggage is reset and hidden, so none of them is left holding
    // an inactive item. PlaceLuggage switches on again only what the next round uses.
    for (RentalPlayable* player : players)
        if (player != nullptr)
            player->DropLuggage();
    for (RentalLuggage* item : luggage)
        if (item != nullptr)
        {
            item->Reset();
            item->owner->active = false;
        }
}

void RoomRental::EndGame()
{
    // Both the key combination and the last NextRound lead here; the flag keeps the result from
    // being recorded and the victory screen from being created twice.
    if (ended)
        return;
    ended = true;
    phase = Over;
    const bool staffWon = staffScore >= pontaScore;
    // The result is stored as 1 for the staff and 0 for Ponta, and it is recorded even if the
    // victory screen cannot be created.
    RecordGameResult(MiniGameId::DuveZiradi, staffWon ? 1 : 0);
    ObjectManager* objects = ObjectManager::Get();
    GameObject* screen = objects != nullptr ? objects->Instantiate("VictoryScreen", {0.0f, 0.0f}, nullptr) : nullptr;
    if (VictoryDisplay* display = screen != nullptr ? screen->GetBehaviour<VictoryDisplay>() : nullptr)
        display->Show(staffWon ? VictoryCharacter::Bellgirl : VictoryCharacter::Ponta);
    if (AudioSystem* audio = AudioSystem::Get())
        audio->FadeOutBGM();
    SetActive(false);
}

// ---- Stored form and panel ----

void RoomRental::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteStoredFields(storedFields, *this, document, parent);
}

void RoomRental::Deserialize(tinyxml2::XMLElement* element) { ReadStoredFields(storedFields, *this, element); }

void RoomRental::Inspect() { InspectStoredFields(storedFields, *this); }

void RoomRental::RemoveFromOwner() { RemoveExactBehaviour<RoomRental>(owner); }
