#pragma once
#include "scene/ScriptableBehaviour.h"

#include <vector>

class AudioEmitter;
class RatingBar;
class SpriteRenderer;
class TextRenderer;
class TowelTime_Towel;

// The towel game's controller. Ponta (player 1) takes clean towels out of
// the janitor rooms and throws them about the hotel; the Janitor (player 2)
// carries them back. While "GameTime" is at least "noSpawnTime", spare
// towels also come out, one at a time, each through a door that opens for
// it. When the time is out Ponta wins with "pontaWinTowel" towels or more
// lying about, the Janitor otherwise. Left Ctrl + F2 ends the game at once,
// Left Ctrl + F3 makes it endless.
class TowelTime_GameLogic : public ScriptableBehaviour
{
public:
    explicit TowelTime_GameLogic(GameObject* owner);

    // The collision layers and their pairs, the music and the ambience.
    void Awake() override;
    // The timer, the bar at 5 stars, the spare towels and the closed doors;
    // the spawn countdown.
    void Start() override;
    void Update() override;
    // Stops the music channel itself, so the music ends with the level.
    void OnDestroy() override;

    // Counts down to the next spare towel; when it is due, the last spare
    // towel comes out through a closed door drawn at random.
    void SpawnSpareTowel();
    // Once: the result, then the victory screen with the winner.
    void EndGame();
    // Whether the Janitor wins with this many towels lying about.
    bool JanitorWins() const { return towelsOut < pontaWinTowel; }

    // The whole seconds the timer shows: never below 0, and a time past what
    // an int holds shows the largest whole number a float below it holds.
    static int TimerSeconds(float seconds);

    // "GameTime", "pontaWinTowel", "noSpawnTime".
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    // Players and towels in the hotel touch without pushing and ignore the
    // guests and everything in the rooms; what is in a room collides.
    static void SetCollisionLayers();

    float GameTime = 0.0f;
    int pontaWinTowel = 0;
    float noSpawnTime = 0.0f;
    bool isRunning = false;
    int towelsOut = 0;
    float spawnInterval = 0.0f;
    float spawnTimer = 0.0f;
    std::vector<TowelTime_Towel*> spareTowels;
    std::vector<SpriteRenderer*> closedDoors;
    RatingBar* ratingBar = nullptr;
    TextRenderer* timerText = nullptr;
    AudioEmitter* ambience = nullptr;
};
