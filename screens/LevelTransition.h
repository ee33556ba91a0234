#pragma once
#include "engine/Vector2.h"
#include "gameplay/Playable.h"

#include <array>
#include <string>

class AudioEmitter;
class ParticleEmitter;
class SpriteRenderer;
class UIRenderer;

// The elevator scene between games: it fades in from black while the
// elevator rides up a scrolling shaft past drifting clouds, the level bars
// of the games played so far stand on the wall with their winners' badges,
// the bar of the game just played slides in and its badge grows (with
// fireworks unless it was a tie), then Next Level and Main Menu appear.
// Player 1 steers it through this behaviour, player 2 through the
// LevelTransitionP2 on a child; Enter, Space and the mouse work too. When no
// game is left (or none was played) only Main Menu is offered.
//
// Every clock counts scaled time; a confirm outside the choice jumps the
// clock 20 s ahead, which completes what is running.
class LevelTransition : public Playable
{
public:
    // In the order the scene runs through them.
    enum class Phase : int
    {
        Intro = 0,       // fade in, ride up, the bars and badges arrive
        Choice = 1,      // Next Level and Main Menu offered
        ToNextLevel = 2, // riding on to the next game of the playthrough
        ToMainMenu = 3,  // riding down to the main menu
    };

    static constexpr float ElevatorX = -5.72f;
    static constexpr int BarCount = 6;

    explicit LevelTransition(GameObject* owner);

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;
    void EnableControls(bool queued) override;
    void Hide() override {}

    void SelectNextLevel();
    void SelectMainMenu();
    void Confirm();
    void PlayElevatorSound();

    void UpdateIntro();
    void UpdateChoice();
    void UpdateNextLevel();
    void UpdateMainMenu();

    static std::string GetLevelBarPath(int gameId);
    static std::string GetCharacterIconPath(int gameId);

    // True while another game of the playthrough is to come.
    bool GamesRemain() const;

    // ---- Settings ----
    float waitTime = 2.0f;
    float fadingTimer = 8.0f;
    float slideBar = 3.0f;
    float buttonTimer = 2.0f;
    float growthTime = 1.0f;
    float startToStopTime = 4.0f;
    float stopToEndTime = 4.0f;
    float startLocalPosition = -10.0f;
    float stopLocalPosition = 0.0212f;
    float endLocalPosition = 10.0f;
    float elevatorTimer = 0.1f;
    int rangeOfMotion = 5;

    // ---- Run time ----
    float sceneClock = 0.0f;
    Phase phase = Phase::Intro;
    bool nextLevelChosen = true;
    float pulseAngle = 0.0f;
    Vector2 lastPointer{0.0f, 0.0f};
    bool buttonsShown = false;
    bool fireworksDone = false;
    bool tie = false;
    bool barArrived = false;
    bool badgeGrown = false;
    bool elevatorSoundPlayed = false;
    bool fadeDone = false;
    bool elevatorArrived = false;
    // Nothing was recorded (the scene opened from the editor or a hand-made
    // order): no bar, badge or fireworks, and Main Menu only.
    bool noResults = false;
    // The next level is asked for once.
    bool exitRequested = false;
    // A confirm came this frame: the others of the frame (the other player's,
    // Enter or Space) are the same decision, not a skip of the exit.
    bool confirmedThisFrame = false;
    float barTargetY = -3.6f;
    Vector2 badgeTargetScale{1.0f, 1.0f};

    GameObject* elevatorController = nullptr;
    GameObject* elevator = nullptr;
    UIRenderer* blackFade = nullptr;
    std::array<GameObject*, BarCount> levelBars{};
    SpriteRenderer* nextLevelButton = nullptr;
    SpriteRenderer* mainMenuButton = nullptr;
    GameObject* particles = nullptr;
    ParticleEmitter* fireworks = nullptr;
    std::array<GameObject*, 3> shafts{};
    std::array<GameObject*, 3> clouds{};

    GameObject* currentBar = nullptr;
    // The first badge and, on a tie, the manager's.
    GameObject* badge = nullptr;
    GameObject* secondBadge = nullptr;
    AudioEmitter* music = nullptr;
    AudioEmitter* effects = nullptr;

private:
    void ScrollBackdrop(float dt);
    void SetButtonsAlpha(float alpha);
    void SetFadeAlpha(float alpha);
    void ResetButtonSizes();
    void PlaceElevator(float y);
    void ShowBadges(GameObject* bar, int outcome, int gameId, bool current);
    void UpdateExit(float target);
};
