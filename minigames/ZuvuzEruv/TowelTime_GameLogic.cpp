/*
 * Runs a round of the towel game from set-up to the victory screen. Awake prepares collision
 * layers and sound, Start collects the scene's objects and works out the spawn rhythm, and Update
 * then counts GameTime down, releases spare towels and ends the round. The score is towelsOut,
 * which the player scripts also change as towels are thrown and collected. isRunning joins the
 * stages: it turns true at the end of Start and false in EndGame.
 */
#include "minigames/ZuvuzEruv/TowelTime_GameLogic.h"

#include "audio/AudioEmitter.h"
#include "audio/AudioSystem.h"
#include "engine/Random.h"
#include "engine/TimeSystem.h"
#include "gameplay/ExactRemoval.h"
#include "gameplay/Playthrough.h"
#include "gameplay/RatingBar.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "minigames/ZuvuzEruv/TowelTime_Towel.h"
#include "physics/PhysicsSystem.h"
#include "platform/InputSystem.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"
#include "scene/StoredFields.h"
#include "screens/VictoryDisplay.h"

#include <imgui.h>

#include <algorithm>
#include <limits>
#include <string>

namespace
{
const BehaviourRegistration<TowelTime_GameLogic> registration("TowelTime_GameLogic");

const StoredField<TowelTime_GameLogic> storedFields[] = {
    {"GameTime", "Game Time", &TowelTime_GameLogic::GameTime},
    {"pontaWinTowel", "pontaWinTowel", &TowelTime_GameLogic::pontaWinTowel},
    {"noSpawnTime", "Untouched Time", &TowelTime_GameLogic::noSpawnTime},
};

constexpr int Collide = 0;
constexpr int Ignore = 1;
constexpr int ContactsOnly = 2;
} // namespace

TowelTime_GameLogic::TowelTime_GameLogic(GameObject* owner) : ScriptableBehaviour(owner, "TowelTime_GameLogic") {}

void TowelTime_GameLogic::SetCollisionLayers()
{
    for (const char* layer : {"ForeGround", "BackGround", "NPC"})
        PhysicsSystem::AddCollisionLayer(layer);
    PhysicsSystem::SetLayerPair("ForeGround", "ForeGround", ContactsOnly);
    // Rooms put their washing machines on BackGround, so with this pair ignored the players walk
    // past them.
    PhysicsSystem::SetLayerPair("ForeGround", "BackGround", Ignore);
    PhysicsSystem::SetLayerPair("ForeGround", "NPC", Ignore);
    PhysicsSystem::SetLayerPair("BackGround", "BackGround", Collide);
    PhysicsSystem::SetLayerPair("BackGround", "NPC", Ignore);
    // Guests pass through one another instead of blocking the corridor.
    PhysicsSystem::SetLayerPair("NPC", "NPC", Ignore);
}

void TowelTime_GameLogic::Awake()
{
    SetCollisionLayers();
    // Stays false until Start has gathered its objects, so Update counts no time before then.
    isRunning = false;
    towelsOut = 0;
    if (AudioSystem* audio = AudioSystem::Get())
    {
        audio->SetBGM("BGM_TowelTime.wav");
        audio->PlayBGM();
        // A level of this track; the player's music volume is not touched.
        audio->SetBGMVolume(0.5f);
    }
    ambience = owner->AddComponent<AudioEmitter>();
    ambience->SetLoop(true);
    ambience->PlayAudioClip("AMB_Restaurant_Med.wav");
}

void TowelTime_GameLogic::Start()
{
    // Each object looked up here is optional: a missing one leaves its pointer null or its list
    // empty, and later code tests for that.
    ObjectManager* objects = ObjectManager::Get();
    if (objects != nullptr)
    {
        if (GameObject* ui = objects->FindObject("UI"))
            for (GameObject* child : ui->transform.GetChildren())
                if (child->name == "GameTimer")
                    timerText = child->GetComponent<TextRenderer>();
        if (GameObject* bar = objects->FindObject("RatingBar"))
            ratingBar = bar->GetBehaviour<RatingBar>();
        if (GameObject* spares = objects->FindObject("SpareTowel"))
            for (GameObject* child : spares->transform.GetChildren())
                if (TowelTime_Towel* towel = child->GetBehaviour<TowelTime_Towel>())
                    spareTowels.push_back(towel);
        if (GameObject* doors = objects->FindObject("Doors"))
            for (GameObject* child : doors->transform.GetChildren())
                if (SpriteRenderer* door = child->GetComponent<SpriteRenderer>())
                {
                    closedDoors.push_back(door);
                    door->PlayAnimationOnce("Close");
                }
    }
    if (ratingBar != nullptr)
    {
        ratingBar->SetRating(5);
        ratingBar->SetDisplayMode(2);
    }
    isRunning = true;
    // The extra 1 leaves a full interval after the last spare towel and keeps the divisor above
    // zero when there are none. With GameTime 100, noSpawnTime 20 and 3 spares, the interval is 80
    // / 4 = 20, so towels come out after about 20, 40 and 60 seconds.
    spawnInterval = (GameTime - noSpawnTime) / static_cast<float>(spareTowels.size() + 1);
    spawnTimer = spawnInterval;
}

void TowelTime_GameLogic::Update()
{
    if (isRunning)
    {
        // Tested before the subtraction, so the frame that crosses zero still shows 0 on the timer
        // and the round ends on the next Update.
        if (GameTime > 0.0f)
        {
            GameTime -= Time::scaledFrameTime;
            if (timerText != nullptr)
                timerText->SetText(std::to_string(TimerSeconds(GameTime)));
            if (GameTime >= noSpawnTime)
                SpawnSpareTowel();
        }
        else
            EndGame();
    }
    // Needs no test of isRunning, since EndGame returns at once when the round is over.
    if (Input::IsKeyDown(KeyCode::LeftControl) && Input::IsKeyTriggered(KeyCode::F2))
        EndGame();
    // At this size, subtracting a frame's time is lost in float rounding, so the clock stands
    // still. It also stays above noSpawnTime, so the remaining spare towels keep coming.
    if (isRunning && Input::IsKeyDown(KeyCode::LeftControl) && Input::IsKeyTriggered(KeyCode::F3))
        GameTime = std::numeric_limits<float>::max();
}

void TowelTime_GameLogic::OnDestroy()
{
    if (AudioSystem* audio = AudioSystem::Get())
        audio->bgmChannel.Stop();
}

int TowelTime_GameLogic::TimerSeconds(float seconds)
{
    // The largest float below 2^31: every float up to it converts exactly.
    constexpr float largest = 2147483520.0f;
    // Written as a negation so that NaN gives 0 too.
    if (!(seconds > 0.0f))
        return 0;
    // Casting a float that int cannot hold is undefined, hence the cap before the cast. The
    // fraction is dropped: 59.9 shows 59.
    return static_cast<int>(std::min(seconds, largest));
}

void TowelTime_GameLogic::SpawnSpareTowel()
{
    if (spawnTimer > 0.0f)
    {
        spawnTimer -= Time::scaledFrameTime;
        return;
    }
    // Restarted from the full interval, even when nothing is left to release; time past the due
    // moment is not carried over.
    spawnTimer = spawnInterval;
    // Guards back() on an empty list and the remainder by zero below.
    if (spareTowels.empty() || closedDoors.empty())
        return;
    TowelTime_Towel* towel = spareTowels.back();
    spareTowels.pop_back();
    // The cast to unsigned comes before the remainder, so the index is in range whatever the sign
    // of the draw. A draw of 12 with 5 closed doors picks index 2.
    const std::size_t drawn = static_cast<std::size_t>(Rand()) % closedDoors.size();
    SpriteRenderer* door = closedDoors[drawn];
    door->PlayAnimationOnce("Open");
    towel->owner->transform.SetWorldPosition(door->owner->transform.GetWorldPosition());
    // Out of its shelf at rest, whatever it did there.
    towel->StopBody();
    // An opened door leaves the list, so it lets out one towel at most. With fewer doors than
    // spares, the surplus towels stay on their shelf.
    closedDoors.erase(closedDoors.begin() + static_cast<std::ptrdiff_t>(drawn));
    ++towelsOut;
    if (ratingBar != nullptr)
        ratingBar->DecrementRating();
}

void TowelTime_GameLogic::EndGame()
{
    if (!isRunning)
        return;
    // Cleared before anything else, so a second call cannot record another result or open another
    // screen.
    isRunning = false;
    const bool janitorWon = JanitorWins();
    // Stored as 1 for the Janitor and 0 for Ponta, before the screen is made, so a missing screen
    // does not lose it. With pontaWinTowel 5, 4 towels out is a Janitor win and 5 is Ponta's.
    RecordGameResult(MiniGameId::ZuvuzEruv, janitorWon ? 1 : 0);
    ObjectManager* objects = ObjectManager::Get();
    GameObject* screen = objects != nullptr ? objects->Instantiate("VictoryScreen", {0.0f, 0.0f}, nullptr) : nullptr;
    if (VictoryDisplay* display = screen != nullptr ? screen->GetBehaviour<VictoryDisplay>() : nullptr)
        display->Show(janitorWon ? VictoryCharacter::LaundryLady : VictoryCharacter::Ponta);
}

void TowelTime_GameLogic::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteStoredFields(storedFields, *this, document, parent);
}

void TowelTime_GameLogic::Deserialize(tinyxml2::XMLElement* element)
{
    ReadStoredFields(storedFields, *this, element);
}

void TowelTime_GameLogic::Inspect()
{
    ImGui::InputFloat("Game Time", &GameTime);
    ImGui::InputFloat("Untouched Time", &noSpawnTime);
    ImGui::InputInt("pontaWinTowel", &pontaWinTowel, 1, 100);
}

void TowelTime_GameLogic::RemoveFromOwner() { RemoveExactBehaviour<TowelTime_GameLogic>(owner); }
