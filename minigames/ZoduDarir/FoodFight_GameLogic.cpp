/*
 * Controls the restaurant game from the first dish to the victory screen. Start collects the
 * guests and tables and then has each table respawn its dish, which comes back here through
 * AssignRandomNPC for a guest. During play Update counts GameTime down, while a guest handed the
 * wrong dish calls OnWrongDelivery to spread new orders. EndGame closes the round by reading the
 * rating bar, and isRunning makes sure that happens once per Start. The guests' isWaiting flags
 * are the shared record of who can still be drawn.
 */
#include "minigames/ZoduDarir/FoodFight_GameLogic.h"

#include "audio/AudioEmitter.h"
#include "audio/AudioSystem.h"
#include "engine/DebugSystem.h"
#include "engine/Random.h"
#include "engine/TimeSystem.h"
#include "gameplay/ExactRemoval.h"
#include "gameplay/Playthrough.h"
#include "gameplay/RatingBar.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "minigames/ZoduDarir/FoodFight_Food.h"
#include "minigames/ZoduDarir/FoodFight_FoodSpawn.h"
#include "minigames/ZoduDarir/FoodFight_NPCLogic.h"
#include "physics/PhysicsSystem.h"
#include "platform/InputSystem.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"
#include "scene/StoredFields.h"
#include "screens/VictoryDisplay.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace
{
const BehaviourRegistration<FoodFight_GameLogic> registration("FoodFight_GameLogic");

const StoredField<FoodFight_GameLogic> storedFields[] = {
    {"GameTime", "Game Time", &FoodFight_GameLogic::GameTime},
};

// Players touch each other and the dishes without pushing and pass through
// tables; dishes ignore each other and rest on their tables.
constexpr int Ignore = 1;
constexpr int ContactsOnly = 2;
} // namespace

FoodFight_GameLogic::FoodFight_GameLogic(GameObject* owner) : ScriptableBehaviour(owner, "FoodFight_GameLogic") {}

void FoodFight_GameLogic::Awake()
{
    if (AudioSystem* audio = AudioSystem::Get())
    {
        audio->SetBGM("BGM_FoodFight.wav");
        audio->PlayBGM();
        // A level of this track; the player's music volume is not touched.
        audio->SetBGMVolume(0.3f);
    }
    // The layers are added before the pairs below refer to them by name.
    for (const char* layer : {"Player", "PlayerDetectionOnly", "Table"})
        PhysicsSystem::AddCollisionLayer(layer);
    PhysicsSystem::SetLayerPair("Player", "Player", ContactsOnly);
    PhysicsSystem::SetLayerPair("Player", "PlayerDetectionOnly", ContactsOnly);
    PhysicsSystem::SetLayerPair("Player", "Table", Ignore);
    PhysicsSystem::SetLayerPair("PlayerDetectionOnly", "PlayerDetectionOnly", Ignore);
    owner->AddComponent<AudioEmitter>();
}

void FoodFight_GameLogic::Start()
{
    ObjectManager* objects = ObjectManager::Get();
    if (objects != nullptr)
    {
        // The guest list has to be complete before the tables respawn their dishes further down,
        // because AssignRandomNPC draws from it.
        guests = objects->FindObjectsOfType<FoodFight_NPCLogic>();
        // Stable: guests standing at one x keep the order the level lists them in.
        std::stable_sort(guests.begin(), guests.end(), [](FoodFight_NPCLogic* a, FoodFight_NPCLogic* b) {
            return a->owner->transform.GetWorldPosition().x < b->owner->transform.GetWorldPosition().x;
        });
        foodSpawns = objects->FindObjectsOfType<FoodFight_FoodSpawn>();
        if (GameObject* ui = objects->FindObject("UI"))
            if (GameObject* timer = ui->transform.GetChildByName("Timer"))
                timerText = timer->GetComponent<TextRenderer>();
        if (GameObject* bar = objects->FindObject("RatingBar"))
            ratingBar = bar->GetBehaviour<RatingBar>();
    }
    if (ratingBar != nullptr)
        ratingBar->SetDisplayMode(1);
    isRunning = true;
    // Each table takes one guest out of the free ones. With three tables and two guests, the third
    // table puts its dish out but gets nobody to wait for it.
    for (FoodFight_FoodSpawn* table : foodSpawns)
        table->RespawnFood(true);
}

void FoodFight_GameLogic::Update()
{
    if (!isRunning)
        return;
    // The frame that uses up the time does not end the game, the next one does. With 0.01 s left
    // and a frame of 0.016 s the time becomes -0.006, which the timer shows as 0; the following
    // frame sets it to 0 and ends the game.
    if (GameTime > 0.0f)
        GameTime -= Time::scaledFrameTime;
    else
    {
        GameTime = 0.0f;
        EndGame();
        return; // the time it ended with stays on the timer
    }
    if (Input::IsKeyDown(KeyCode::LeftControl) && Input::IsKeyTriggered(KeyCode::F2))
        EndGame();
    // isRunning is asked again because the line above may just have ended the game, and its final
    // time must stay. At the largest float a frame's time is lost in rounding, so the subtraction
    // in Update no longer changes the value.
    if (isRunning && Input::IsKeyDown(KeyCode::LeftControl) && Input::IsKeyTriggered(KeyCode::F3))
        GameTime = std::numeric_limits<float>::max();
}

void FoodFight_GameLogic::LateUpdate()
{
    // This goes on after the game has ended, unlike the countdown.
    if (timerText != nullptr)
        timerText->SetText(std::to_string(TimerSeconds(GameTime)));
}

int FoodFight_GameLogic::TimerSeconds(float seconds)
{
    // The largest float below 2^31: every float up to it converts exactly.
    constexpr float largest = 2147483520.0f;
    // The negated test also sends a NaN to 0, which must not reach the integer conversion.
    if (!(seconds > 0.0f))
        return 0;
    // The fraction is cut off, so 59.9 shows as 59 and the whole last second shows as 0. Larger
    // times are capped first, since converting a float outside the range of int is undefined.
    return static_cast<int>(std::min(seconds, largest));
}

FoodFight_NPCLogic* FoodFight_GameLogic::AssignRandomNPC()
{
    std::vector<FoodFight_NPCLogic*> candidates;
    for (FoodFight_NPCLogic* guest : guests)
        if (!guest->isWaiting)
            candidates.push_back(guest);
    if (candidates.empty())
        return nullptr;
    // The remainder keeps the index inside the list, which is why an empty list has to return
    // earlier. With three candidates a draw of 7 picks index 1.
    FoodFight_NPCLogic* drawn = candidates[static_cast<std::size_t>(Rand()) % candidates.size()];
    // Marked here and not in AwaitFood, so that several draws in a row, as in Start or
    // OnWrongDelivery, cannot return the same guest twice.
    drawn->isWaiting = true;
    if (drawn->sprite != nullptr)
        drawn->sprite->PlayAnimation("Eating");
    drawn->alert = nullptr;
    return drawn;
}

void FoodFight_GameLogic::OnWrongDelivery(FoodFight_Food* dish)
{
    // The guest that got the wrong dish still counts as waiting during this loop, so it is not
    // drawn. The misdelivered dish keeps the guest it had. For each other table the newly drawn
    // guest takes over the table's one alert, while a guest already waiting for that dish goes on
    // waiting.
    for (FoodFight_FoodSpawn* table : foodSpawns)
    {
        if (table->food == dish)
            table->ResetFood();
        else if (FoodFight_NPCLogic* guest = AssignRandomNPC())
            guest->AwaitFood(table);
    }
}

void FoodFight_GameLogic::EndGame()
{
    if (!isRunning)
        return;
    // Cleared before anything else, so a second call returns at the top and the result is recorded
    // once.
    isRunning = false;
    // With no guest waiting any more, a player who acts while carrying a dish drops it instead of
    // delivering it.
    for (FoodFight_NPCLogic* guest : guests)
        guest->StopWaiting();
    int rating = 0;
    if (ratingBar != nullptr)
        rating = ratingBar->rating;
    else
        DebugSystem::LogAndPrint("FoodFight_GameLogic::EndGame : no \"RatingBar\", the rating counts as 0");
    // A rating of exactly 3 is a win for the Chef. The result is recorded as 1 for the Chef and 0
    // for Ponta, before the screen is created, so it does not depend on the screen.
    const bool chefWon = rating >= WinningRating;
    RecordGameResult(MiniGameId::ZoduDarir, chefWon ? 1 : 0);
    ObjectManager* objects = ObjectManager::Get();
    GameObject* screen = objects != nullptr ? objects->Instantiate("VictoryScreen", {0.0f, 0.0f}, nullptr) : nullptr;
    if (VictoryDisplay* display = screen != nullptr ? screen->GetBehaviour<VictoryDisplay>() : nullptr)
        display->Show(chefWon ? VictoryCharacter::Chef : VictoryCharacter::Ponta);
}

void FoodFight_GameLogic::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteStoredFields(storedFields, *this, document, parent);
}

void FoodFight_GameLogic::Deserialize(tinyxml2::XMLElement* element) { ReadStoredFields(storedFields, *this, element); }

void FoodFight_GameLogic::Inspect() { InspectStoredFields(storedFields, *this); }

void FoodFight_GameLogic::RemoveFromOwner() { RemoveExactBehaviour<FoodFight_GameLogic>(owner); }
