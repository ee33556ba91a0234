#pragma once
#include "minigames/ZaredErazezor/DancePhase.h"
#include "scene/ScriptableBehaviour.h"

#include <array>
#include <cstdint>
#include <deque>
#include <vector>

class DiscoCrowd;
class DiscoDisplay;
class DiscoPlayable;
class TextRenderer;

// The dance-off (Zared Erazezor) on the level's root: a fixed script of 28
// phases. Both dancers copy arrow sequences, each in turn enters a sequence
// the other repeats from memory, and a 15-second finale sends single arrows
// faster and faster. Every completed sequence and every finale hit is a
// point; the higher score wins, equal scores tie. Ponta (player 1) dances on
// the left, Deeva (player 2) on the right. Left Ctrl + F2 ends the game at
// once as Deeva's win, until the result is recorded.
class DiscoDanceoff : public ScriptableBehaviour
{
public:
    using InputOperation = void (DiscoDanceoff::*)(int, std::uint8_t);
    using PhaseOperation = void (DiscoDanceoff::*)();

    explicit DiscoDanceoff(GameObject* owner);

    // The named children, the dancers' subscriptions and the 28 phases.
    void Awake() override;
    // The crowd stilled, the first phase entered, both scores shown.
    void Start() override;
    void Update() override;
    void RemoveFromOwner() override;

    // The script, always the same 28 phases (GENERATED ones with fresh moves).
    static std::vector<DancePhase> BuildPhases();
    static constexpr int PhaseCount = 28;

    // One random direction at the back; the first count entries overwritten.
    static void AppendRandomMove(std::deque<int>& moves);
    static void FillRandomMoves(int count, std::deque<int>& moves);

    void AssignPhaseToPlayers();
    void EnterPhase();
    void EndPhase();

    void OnPlayer1Input(Message message);
    void OnPlayer2Input(Message message);

    // ---- Input modes: (dancer 0 left / 1 right, direction mask) ----
    void CheckMatchInput(int dancer, std::uint8_t mask);
    void RecordDuelInput(int dancer, std::uint8_t mask);
    void CountPress(int dancer, std::uint8_t mask);
    void CheckFinaleInput(int dancer, std::uint8_t mask);

    // ---- Phase operations, every frame while set ----
    void IntroCallback();
    void TallyCallback();
    void ConcludeCallback();
    void FinaleTick();

    void UpdateScoreText();
    // The left dancer's share of the points; an even split before any.
    float RockBarRatio() const;

    // ---- For probes ----
    const DancePhase& CurrentPhase() const;
    DancePhase& Slot(int dancer) { return dancer == 0 ? leftSlot : rightSlot; }

    static constexpr const char* ScoreFont = "Data/Fonts/Digital_Bold.TTF";
    static constexpr float AnnouncementTime = 2.0f;
    static constexpr float MatchLockTime = 0.5f;
    static constexpr float FinaleLockTime = 0.3f;
    static constexpr float FirstFinaleInterval = 0.8f;
    static constexpr float FinaleSpeedUp = 0.95f;

    std::vector<DancePhase> phases;
    std::array<DiscoPlayable*, 2> dancers{};
    std::array<TextRenderer*, 2> scoreTexts{};
    std::array<int, 2> scores{};
    DancePhase leftSlot;
    DancePhase rightSlot;
    DiscoDisplay* display = nullptr;
    DiscoCrowd* crowd = nullptr;
    bool concluded = false;
    float phaseTimer = 0.0f;
    float phaseClock = 0.0f;
    int phaseIndex = 0;
    float introLineTimes[2] = {3.0f, 7.0f};
    InputOperation inputOperation = nullptr;
    PhaseOperation phaseOperation = nullptr;
    PhaseOperation finaleOperation = nullptr;
    // The lines of the running phase said so far: a line due "when the clock
    // reaches" a time is said once, though the clock then stays there.
    int linesSaid = 0;

    static float finaleInterval;

private:
    void RouteInput(int dancer, Message message);
    void EndNow();
    void Announce(const char* text, float seconds);
    void NextPoseOf(int dancer);
    void IdleOf(int dancer);
};
