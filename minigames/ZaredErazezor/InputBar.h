#pragma once
#include "scene/ScriptableBehaviour.h"

#include <deque>

class AudioEmitter;
class InputButton;
struct DancePhase;

// A dancer's row of arrow buttons under the stage. It owns a fixed pool of
// InputButton children and lays them out for the phase it is given; no
// button is made or destroyed while the game runs, buttons only move between
// the pool and the active row, and in a duel from one bar to the other. The
// controller and the demo call the current success and fail callbacks with
// the index of the move concerned.
class InputBar : public ScriptableBehaviour
{
public:
    using Callback = void (InputBar::*)(int);
    using StateStep = void (InputBar::*)();

    explicit InputBar(GameObject* owner);

    // Pools every child carrying an InputButton, in child order; the spacing
    // makes neighbouring buttons touch edge to edge.
    void Awake() override;
    // Runs the state step, if one is set.
    void Update() override;
    void RemoveFromOwner() override;

    // ---- Layouts: each keeps the phase, shows one button per move and sets
    // the callbacks ----
    void ShowSequence(DancePhase* shown);
    void ShowBlankSlots(DancePhase* shown);
    void ShowHiddenSequence(DancePhase* shown);
    void ShowSequenceStatic(DancePhase* shown);

    // ---- The row ----
    void TakeFromPool(int n);
    // Takes n buttons and centres the whole row on the bar for n slots.
    void ArrangeButtons(int n);
    // Every button reset and back in the pool. The caller then hides the bar
    // and clears its phase and state step (Clear does all of it).
    void ReturnAllToPool();
    void Clear();
    void RevealAll();
    void HideAll();
    void LerpToSlots();
    // Hands this bar's active buttons to the other bar, taking as many of its
    // pooled ones in exchange: each bar keeps its number of buttons.
    void MoveButtonsTo(InputBar& other);
    // The local x of slot i of a row of n.
    float SlotX(int i, int n) const;

    // ---- The finale: at most one arrow, always the oldest pending move ----
    void AddRapidButton();
    void RapidStep();

    // ---- Callbacks ----
    void MatchSuccess(int i);
    void MatchFail(int i);
    void HiddenMatchSuccess(int i);
    void RecordSuccess(int i);
    void RapidSuccess(int i);
    void RapidFail(int i);
    // The current callbacks, when set.
    void Succeed(int i);
    void Fail(int i);

    static constexpr const char* SuccessSound = "SFX_Disco_Success.wav";

    std::deque<InputButton*> active;
    std::deque<InputButton*> pool;
    DancePhase* phase = nullptr;
    AudioEmitter* audio = nullptr;
    float spacing = 0.0f;
    StateStep stateStep = nullptr;
    Callback successCallback = nullptr;
    Callback failCallback = nullptr;

private:
    void Layout(DancePhase* shown, Callback success, Callback fail);
    void PlaySound();
    void ShowOneRapid(float popTime);
    void Flip(bool toArrow);
};
