/*
 * Keeps a fixed set of child buttons in two deques, pool and active, and passes the outcome of
 * each move to them through two member function pointers. A layout stores the phase, chooses the
 * callbacks and draws one button per move into active; Succeed and Fail then forward a move index
 * to whatever that layout chose. Outside the finale the index is a position in active, so that
 * order must match the phase's moves. Buttons should go back through ReturnAllToPool or Clear
 * before the next layout, since TakeFromPool appends to what is already active.
 */
#include "minigames/ZaredErazezor/InputBar.h"

#include "audio/AudioEmitter.h"
#include "engine/DebugSystem.h"
#include "engine/Random.h"
#include "gameplay/ExactRemoval.h"
#include "gameplay/Pulsate.h"
#include "graphics/SpriteRenderer.h"
#include "minigames/ZaredErazezor/DancePhase.h"
#include "minigames/ZaredErazezor/InputButton.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"

#include <algorithm>

namespace
{
const BehaviourRegistration<InputBar> registration("InputBar");
}

InputBar::InputBar(GameObject* owner) : ScriptableBehaviour(owner, "InputBar") {}

void InputBar::Awake()
{
    for (GameObject* child : owner->transform.GetChildren())
        if (InputButton* button = child->GetBehaviour<InputButton>())
            pool.push_back(button);
    audio = owner->GetComponent<AudioEmitter>();
    // Leaving here keeps pool.front() below from running on an empty deque, which is undefined.
    if (pool.empty())
    {
        DebugSystem::LogAndPrint("InputBar: \"" + owner->name + "\" has no buttons, spacing 0");
        spacing = 0.0f;
        return;
    }
    GameObject* first = pool.front()->owner;
    const SpriteRenderer* picture = first->GetComponent<SpriteRenderer>();
    // Only the first button is measured, so the row relies on all of them having its width. A
    // frame 128 wide at local scale 0.5 gives 1.28 * 0.5 = 0.64; without a picture the spacing is
    // 0 and every slot falls on the bar's centre.
    spacing = picture != nullptr ? picture->sprite.frameSize.x / 100.0f * first->transform.GetLocalScale().x : 0.0f;
}

void InputBar::Update()
{
    if (stateStep != nullptr)
        (this->*stateStep)();
}

void InputBar::RemoveFromOwner() { RemoveExactBehaviour<InputBar>(owner); }

// ---- Layouts ----

void InputBar::Layout(DancePhase* shown, Callback success, Callback fail)
{
    phase = shown;
    // The callbacks are replaced even when no phase is given, so those of the previous layout
    // cannot answer for this one.
    successCallback = success;
    failCallback = fail;
    owner->active = true;
    if (shown != nullptr)
        ArrangeButtons(static_cast<int>(shown->moves.size()));
}

void InputBar::ShowSequence(DancePhase* shown)
{
    Layout(shown, &InputBar::MatchSuccess, &InputBar::MatchFail);
    if (shown == nullptr)
        return;
    // The row can be shorter than the moves when the pool ran out, or longer when buttons were
    // still active; the smaller count keeps both indexes in range.
    const std::size_t n = std::min(active.size(), shown->moves.size());
    for (std::size_t i = 0; i < n; ++i)
    {
        active[i]->direction = shown->moves[i];
        active[i]->ShowArrow();
        active[i]->PopIn(0.3f, i == 0);
    }
}

void InputBar::ShowBlankSlots(DancePhase* shown)
{
    // With no fail callback, Fail does nothing while moves are being recorded.
    Layout(shown, &InputBar::RecordSuccess, nullptr);
    for (InputButton* button : active)
        button->ShowHidden();
}

void InputBar::ShowHiddenSequence(DancePhase* shown)
{
    Layout(shown, &InputBar::HiddenMatchSuccess, &InputBar::MatchFail);
    if (shown == nullptr)
        return;
    const std::size_t n = std::min(active.size(), shown->moves.size());
    for (std::size_t i = 0; i < n; ++i)
    {
        active[i]->direction = shown->moves[i];
        active[i]->ShowHidden();
    }
}

void InputBar::ShowSequenceStatic(DancePhase* shown)
{
    Layout(shown, nullptr, nullptr);
    if (shown == nullptr)
        return;
    const std::size_t n = std::min(active.size(), shown->moves.size());
    for (std::size_t i = 0; i < n; ++i)
    {
        active[i]->direction = shown->moves[i];
        active[i]->ShowArrow();
    }
}

// ---- The row ----

void InputBar::TakeFromPool(int n)
{
    // A negative n must go before the cast below, where it would become a huge unsigned number and
    // empty the whole pool.
    if (n < 0)
        n = 0;
    if (pool.size() < static_cast<std::size_t>(n))
    {
        DebugSystem::LogAndPrint("Not enough buttons to add to active! Adding as many as possible.");
        n = static_cast<int>(pool.size());
    }
    for (int i = 0; i < n; ++i)
    {
        // Buttons leave from the back here, and ReturnAllToPool refills the pool from the back of
        // the row, so taking and returning restores the order. A pool A B C D gives the row D C B,
        // and the return leaves A B C D again.
        InputButton* button = pool.back();
        pool.pop_back();
        button->owner->active = true;
        active.push_back(button);
    }
}

float InputBar::SlotX(int i, int n) const
{
    // Slots are symmetric about 0: with n = 4 and spacing 1 they lie at -1.5, -0.5, 0.5 and 1.5.
    return static_cast<float>(i) * spacing - static_cast<float>(n - 1) * spacing / 2.0f;
}

void InputBar::ArrangeButtons(int n)
{
    if (!active.empty())
        DebugSystem::LogAndPrint("InputBar: Arranging inputs while buttons are still active");
    TakeFromPool(n);
    for (std::size_t i = 0; i < active.size(); ++i)
    {
        active[i]->owner->transform.SetLocalPosition({SlotX(static_cast<int>(i), n), 0.0f});
        active[i]->owner->active = true;
    }
}

void InputBar::ReturnAllToPool()
{
    // Pooled buttons are reset too, because RapidSuccess puts a button back while its hit effects
    // are still playing.
    for (InputButton* button : pool)
        button->Reset();
    while (!active.empty())
    {
        InputButton* button = active.back();
        active.pop_back();
        button->Reset();
        button->owner->active = false;
        pool.push_back(button);
    }
}

void InputBar::Clear()
{
    ReturnAllToPool();
    owner->active = false;
    phase = nullptr;
    stateStep = nullptr;
}

void InputBar::Flip(bool toArrow)
{
    for (InputButton* button : active)
        button->StartFlip(toArrow);
}

void InputBar::RevealAll() { Flip(true); }

void InputBar::HideAll() { Flip(false); }

void InputBar::LerpToSlots()
{
    owner->active = true;
    if (active.empty())
    {
        DebugSystem::LogAndPrint("InputBar: Lerp called with no active buttons to move");
        return;
    }
    // The count is the present row's, not the phase's, so buttons received through MoveButtonsTo
    // are centred for the number that really arrived.
    const int n = static_cast<int>(active.size());
    for (int i = 0; i < n; ++i)
        active[static_cast<std::size_t>(i)]->StartMove({SlotX(i, n), 0.0f});
}

void InputBar::MoveButtonsTo(InputBar& other)
{
    std::size_t traded = active.size();
    if (other.pool.size() < traded)
    {
        DebugSystem::LogAndPrint("InputBar: not enough pooled buttons in \"" + other.owner->name +
                                 "\" to trade; trading as many as possible.");
        traded = other.pool.size();
    }
    // Each round moves one idle button in and one active button out, keeping the row's order on
    // the other bar. With 4 active here and 3 pooled there, three pairs change sides and the
    // fourth button is reset below.
    for (std::size_t i = 0; i < traded; ++i)
    {
        InputButton* incoming = other.pool.back();
        other.pool.pop_back();
        pool.push_back(incoming);
        incoming->owner->transform.SetParent(owner);
        InputButton* outgoing = active[i];
        other.active.push_back(outgoing);
        outgoing->owner->transform.SetParent(other.owner);
    }
    // What could not be traded stays with this bar, back in its pool.
    for (std::size_t i = traded; i < active.size(); ++i)
    {
        active[i]->Reset();
        pool.push_back(active[i]);
    }
    active.clear();
}

// ---- The finale ----

void InputBar::ShowOneRapid(float popTime)
{
    // A non-empty row ends the call, which is what limits the finale to one arrow and makes
    // calling this every frame harmless.
    if (phase == nullptr || phase->moves.empty() || !active.empty())
        return;
    // The search starts at the front while RapidSuccess returns buttons at the back, so those that
    // have rested longest are tried first and those still animating are passed over.
    for (auto it = pool.begin(); it != pool.end(); ++it)
    {
        InputButton* button = *it;
        if (button->IsBusy())
            continue;
        button->direction = phase->moves.front();
        button->ShowArrow();
        button->owner->active = true;
        const float u = RandomFloat();
        const float v = RandomFloat();
        button->owner->transform.SetLocalPosition({u - 0.5f, v - 0.5f});
        button->PopIn(popTime, true);
        // Erasing invalidates the iterator, so the function must return without another turn of
        // the loop; the button pointer was copied out beforehand.
        pool.erase(it);
        active.push_back(button);
        return;
    }
}

void InputBar::AddRapidButton()
{
    if (phase == nullptr || phase->mode != DanceInputMode::Finale)
    {
        DebugSystem::LogAndPrint("Requesting rapid button while not rapid");
        return;
    }
    ShowOneRapid(0.3f);
}

// The signature matches StateStep, so this can be installed as stateStep and polled by Update
// until a move is pending and a button is free.
void InputBar::RapidStep() { ShowOneRapid(0.15f); }

// ---- Callbacks ----

void InputBar::PlaySound()
{
    if (audio != nullptr)
        audio->PlayAudioClip(SuccessSound);
}

void InputBar::Succeed(int i)
{
    if (successCallback != nullptr)
        (this->*successCallback)(i);
}

void InputBar::Fail(int i)
{
    if (failCallback != nullptr)
        (this->*failCallback)(i);
}

void InputBar::MatchSuccess(int i)
{
    PlaySound();
    if (i < 0 || static_cast<std::size_t>(i) >= active.size())
        return;
    // MarkHit has to come before ShowOutline: it calls StopEffects, which stops the emitter and
    // would cut off a burst already started. The pulse then passes to the next button, if there is
    // one.
    active[static_cast<std::size_t>(i)]->MarkHit(1.0f);
    active[static_cast<std::size_t>(i)]->ShowOutline();
    if (static_cast<std::size_t>(i) + 1 < active.size())
        if (Pulsate* pulse = active[static_cast<std::size_t>(i) + 1]->pulsate)
            pulse->Pulse(0.0f, 0.0f);
}

void InputBar::MatchFail(int i)
{
    PlaySound();
    if (i < 0)
        return;
    // The missed move and all later ones react, but only the missed one pulses afterwards. In a
    // row of 4, a miss at 1 marks buttons 1, 2 and 3 and leaves 1 pulsing.
    for (std::size_t k = static_cast<std::size_t>(i); k < active.size(); ++k)
        active[k]->MarkMiss(0.5f, k == static_cast<std::size_t>(i));
}

// The hit bloom and the flip both drive the scale for the first half second;
// the flip (updated after the bloom on the button's object) wins until it
// ends, then the bloom settles the button at its hit size.
void InputBar::HiddenMatchSuccess(int i)
{
    if (i < 0 || static_cast<std::size_t>(i) >= active.size())
        return;
    InputButton* button = active[static_cast<std::size_t>(i)];
    // The order matters, since MarkHiddenHit clears the current step through StopEffects and would
    // cancel a flip started before it.
    button->MarkHiddenHit(1.0f);
    button->StartFlip(true);
}

void InputBar::RecordSuccess(int i)
{
    PlaySound();
    if (i >= 0 && static_cast<std::size_t>(i) < active.size())
        active[static_cast<std::size_t>(i)]->MarkEntered(1.0f);
}

// With every pooled button still busy as the move arrived, no arrow shows: the
// move still counts and leaves the pending list, only the effects are skipped.
void InputBar::RapidSuccess(int)
{
    if (phase != nullptr && !phase->moves.empty())
        phase->moves.pop_front();
    if (active.empty())
        return;
    InputButton* front = active.front();
    front->MarkHit(0.5f);
    front->ShowOutline();
    active.pop_front();
    // The button is pooled while its half-second hit still plays; the IsBusy test in ShowOneRapid
    // keeps it from being reused too early.
    pool.push_back(front);
    if (!active.empty() && active.front()->pulsate != nullptr)
        active.front()->pulsate->Pulse(0.0f, 0.0f);
}

void InputBar::RapidFail(int)
{
    PlaySound();
    // The arrow and its pending move both stay, so the same move is still the one to match.
    if (!active.empty())
        active.front()->MarkMiss(0.3f, true);
}
