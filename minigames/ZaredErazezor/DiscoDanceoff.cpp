#include "minigames/ZaredErazezor/DiscoDanceoff.h"

#include "audio/AudioEmitter.h"
#include "audio/AudioSystem.h"
#include "engine/TimeSystem.h"
#include "gameplay/ExactRemoval.h"
#include "gameplay/InputHandler.h"
#include "gameplay/Playthrough.h"
#include "graphics/TextRenderer.h"
#include "minigames/ZaredErazezor/DiscoCrowd.h"
#include "minigames/ZaredErazezor/DiscoDisplay.h"
#include "minigames/ZaredErazezor/DiscoPlayable.h"
#include "minigames/ZaredErazezor/InputBar.h"
#include "platform/InputSystem.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"
#include "screens/LevelTransitionObj.h"
#include "screens/VictoryDisplay.h"

#include <cstring>
#include <iostream>
#include <string>

float DiscoDanceoff::finaleInterval = 0.0f;

namespace
{
const BehaviourRegistration<DiscoDanceoff> registration("DiscoDanceoff");

constexpr std::uint8_t DirectionBits = 0x0F;

namespace T = DancePhaseType;
namespace M = DanceInputMode;
namespace S = DanceSide;

struct PhaseRow
{
    int type, mode, who, count;
    float seconds;
};

// The dance-off's script: 99.35 s in all.
constexpr PhaseRow Script[DiscoDanceoff::PhaseCount] = {
    {T::Pause, M::None, S::Nobody, 0, 2.0f},          {T::Intro, M::None, S::Nobody, 0, 10.0f},
    {T::Pause, M::None, S::Nobody, 0, 2.75f},         {T::Generated, M::Match, S::Both, 3, 4.0f},
    {T::Pause, M::None, S::Nobody, 0, 3.65f},         {T::Generated, M::Match, S::Both, 4, 4.0f},
    {T::Pause, M::None, S::Nobody, 0, 3.65f},         {T::DuelFill, M::Record, S::Left, 5, 3.0f},
    {T::DuelShow, M::None, S::Left, 0, 2.0f},         {T::DuelMove, M::None, S::Left, 0, 1.0f},
    {T::DuelHide, M::None, S::Right, 0, 2.0f},        {T::DuelRespond, M::Match, S::Right, 0, 4.0f},
    {T::Pause, M::None, S::Nobody, 0, 2.0f},          {T::DuelFill, M::Record, S::Right, 5, 3.0f},
    {T::DuelShow, M::None, S::Right, 0, 2.0f},        {T::DuelMove, M::None, S::Right, 0, 1.0f},
    {T::DuelHide, M::None, S::Left, 0, 2.0f},         {T::DuelRespond, M::Match, S::Left, 0, 4.0f},
    {T::Pause, M::None, S::Nobody, 0, 3.65f},         {T::Generated, M::Match, S::Both, 5, 3.0f},
    {T::Pause, M::None, S::Nobody, 0, 3.65f},         {T::Generated, M::Match, S::Both, 5, 3.0f},
    {T::Pause, M::None, S::Nobody, 0, 2.0f},          {T::TallyScore, M::None, S::Nobody, 0, 4.0f},
    {T::FinaleBuildup, M::None, S::Nobody, 0, 2.0f},  {T::Finale, M::Finale, S::Both, 1, 15.0f},
    {T::Pause, M::None, S::Nobody, 0, 2.0f},          {T::Conclude, M::None, S::Nobody, 5, 5.0f},
};

InputBar* BarOf(DiscoDisplay* display, int dancer)
{
    return display != nullptr ? display->bars[static_cast<std::size_t>(dancer)] : nullptr;
}
} // namespace

DiscoDanceoff::DiscoDanceoff(GameObject* owner) : ScriptableBehaviour(owner, "DiscoDanceoff") {}

std::vector<DancePhase> DiscoDanceoff::BuildPhases()
{
    std::vector<DancePhase> built;
    built.reserve(PhaseCount);
    for (const PhaseRow& row : Script)
        built.emplace_back(row.type, row.mode, row.who, row.count, row.seconds);
    return built;
}

void DiscoDanceoff::AppendRandomMove(std::deque<int>& moves) { moves.push_back(DancePhase::RandomMove()); }

void DiscoDanceoff::FillRandomMoves(int count, std::deque<int>& moves)
{
    for (int i = 0; i < count && static_cast<std::size_t>(i) < moves.size(); ++i)
        moves[static_cast<std::size_t>(i)] = DancePhase::RandomMove();
}

// ---- Lifecycle ----

void DiscoDanceoff::Awake()
{
    for (GameObject* child : owner->transform.GetChildren())
    {
        const std::string& name = child->name;
        const int dancer = name == "Player1" ? 0 : name == "Player2" ? 1 : -1;
        if (dancer >= 0)
        {
            dancers[static_cast<std::size_t>(dancer)] = child->GetBehaviour<DiscoPlayable>();
            if (InputHandler* handler = child->GetBehaviour<InputHandler>())
                handler->dispatchMode = &InputHandler::DispatchAllPressed;
            Subscribe<DiscoDanceoff>(MessageType::Input, child,
                                     dancer == 0 ? &DiscoDanceoff::OnPlayer1Input : &DiscoDanceoff::OnPlayer2Input);
        }
        else if (name == "Player1ScoreText" || name == "Player2ScoreText")
        {
            TextRenderer* text = child->GetComponent<TextRenderer>();
            scoreTexts[name == "Player1ScoreText" ? 0 : 1] = text;
            if (text != nullptr)
            {
                text->fontName = ScoreFont;
                std::strncpy(text->fontType, ScoreFont, TextRenderer::BufferSize - 1);
                text->fontType[TextRenderer::BufferSize - 1] = '\0';
            }
        }
        else if (name == "DiscoUI")
            display = child->GetBehaviour<DiscoDisplay>();
        else if (name == "Crowd")
            crowd = child->GetBehaviour<DiscoCrowd>();
    }
    phases = BuildPhases();
}

void DiscoDanceoff::Start()
{
    if (crowd != nullptr)
        crowd->SetActive(false);
    EnterPhase();
    UpdateScoreText();
}

void DiscoDanceoff::RemoveFromOwner() { RemoveExactBehaviour<DiscoDanceoff>(owner); }

const DancePhase& DiscoDanceoff::CurrentPhase() const
{
    static const DancePhase none;
    return phaseIndex >= 0 && static_cast<std::size_t>(phaseIndex) < phases.size()
               ? phases[static_cast<std::size_t>(phaseIndex)]
               : none;
}

void DiscoDanceoff::EndNow()
{
    RecordGameResult(MiniGameId::ZaredErazezor, 1);
    if (ObjectManager* objects = ObjectManager::Get())
        if (GameObject* screen = objects->Instantiate("VictoryScreen", {0.0f, 0.0f}, nullptr))
            if (VictoryDisplay* victory = screen->GetBehaviour<VictoryDisplay>())
                victory->Show(VictoryCharacter::Deeva);
    SetActive(false);
    if (AudioSystem* audio = AudioSystem::Get())
        audio->FadeOutBGM();
}

void DiscoDanceoff::Update()
{
    // Once the result is recorded a second one would make the playthrough
    // skip a game: the debug end is over then.
    if (!concluded && Input::IsKeyDown(KeyCode::LeftControl) && Input::IsKeyTriggered(KeyCode::F2))
    {
        EndNow();
        return;
    }
    if (phaseOperation != nullptr)
        (this->*phaseOperation)();
    if (!IsActive())
        return; // the conclusion has handed over to the victory screen or the curtain
    if (finaleOperation != nullptr)
        (this->*finaleOperation)();
    for (DancePhase* slot : {&leftSlot, &rightSlot})
        if (slot->blocked && slot->lockTimer != 0.0f)
        {
            slot->lockTimer -= Time::scaledFrameTime;
            if (slot->lockTimer <= 0.0f)
            {
                slot->lockTimer = 0.0f;
                slot->blocked = false;
            }
        }
    phaseTimer -= Time::scaledFrameTime;
    if (phaseTimer > 0.0f)
        return;
    phaseTimer = 0.0f;
    EndPhase();
    ++phaseIndex;
    leftSlot.Reset();
    rightSlot.Reset();
    if (static_cast<std::size_t>(phaseIndex) >= phases.size())
    {
        std::cout << "Disco has run out of phases" << std::endl;
        SetActive(false);
        return;
    }
    EnterPhase();
}

// ---- Phases ----

void DiscoDanceoff::AssignPhaseToPlayers()
{
    const DancePhase& phase = CurrentPhase();
    leftSlot = phase.who == S::Left || phase.who == S::Both ? phase : DancePhase();
    rightSlot = phase.who == S::Right || phase.who == S::Both ? phase : DancePhase();
}

void DiscoDanceoff::Announce(const char* text, float seconds)
{
    if (display != nullptr)
        display->Announce(text, seconds);
}

void DiscoDanceoff::EnterPhase()
{
    DancePhase& phase = phases[static_cast<std::size_t>(phaseIndex)];
    phaseTimer = phase.seconds;
    phaseClock = 0.0f;
    linesSaid = 0;
    AssignPhaseToPlayers();
    if (display != nullptr)
        display->OnPhaseChange(&phase, &leftSlot, &rightSlot);
    phaseOperation = nullptr;
    finaleOperation = nullptr;
    if (*DancePhase::TypeName(phase.type) != '\0')
        std::cout << "Entering Phase " << DancePhase::TypeName(phase.type) << std::endl;
    switch (phase.type)
    {
    case T::Generated: Announce("Match on-screen buttons from left to right", AnnouncementTime); break;
    case T::DuelFill: Announce("Enter inputs for the opponent to copy", AnnouncementTime); break;
    case T::DuelShow: Announce("Let's have a look, shall we?", AnnouncementTime); break;
    case T::DuelHide: Announce("Got it memorised?", AnnouncementTime); break;
    case T::DuelRespond: Announce("Let's see if you can do the same!", AnnouncementTime); break;
    case T::TallyScore:
        Announce("Let's tally up the scores...", AnnouncementTime);
        phaseOperation = &DiscoDanceoff::TallyCallback;
        break;
    case T::FinaleBuildup: Announce("Ready for the grand finale?", AnnouncementTime); break;
    case T::Intro: phaseOperation = &DiscoDanceoff::IntroCallback; break;
    case T::Finale:
        finaleOperation = &DiscoDanceoff::FinaleTick;
        finaleInterval = FirstFinaleInterval;
        if (display != nullptr)
            display->SetRockBarRatio(RockBarRatio());
        break;
    case T::Conclude: phaseOperation = &DiscoDanceoff::ConcludeCallback; break;
    default: break;
    }
    switch (phase.mode)
    {
    case M::Match: inputOperation = &DiscoDanceoff::CheckMatchInput; break;
    case M::Record: inputOperation = &DiscoDanceoff::RecordDuelInput; break;
    case M::Count: inputOperation = &DiscoDanceoff::CountPress; break;
    case M::Finale: inputOperation = &DiscoDanceoff::CheckFinaleInput; break;
    default: inputOperation = nullptr; break;
    }
}

void DiscoDanceoff::EndPhase()
{
    if (display != nullptr)
    {
        display->currentPhase = nullptr;
        for (InputBar* bar : display->bars)
            if (bar != nullptr)
                bar->Clear();
    }
    IdleOf(0);
    IdleOf(1);
    if (crowd != nullptr)
    {
        crowd->RequestStop(0);
        crowd->RequestStop(1);
    }
    const DancePhase& ending = phases[static_cast<std::size_t>(phaseIndex)];
    if (ending.type != T::DuelFill || (ending.who != S::Left && ending.who != S::Right))
        return;
    DancePhase& slot = ending.who == S::Left ? leftSlot : rightSlot;
    bool nothingEntered = true;
    for (int move : slot.moves)
        if (move != DancePhase::EmptySlot)
            nothingEntered = false;
    if (nothingEntered)
    {
        FillRandomMoves(static_cast<int>(slot.moves.size()), slot.moves);
        slot.cursor = static_cast<int>(slot.moves.size());
    }
    while (slot.moves.size() > static_cast<std::size_t>(slot.cursor > 0 ? slot.cursor : 0))
        slot.moves.pop_back();
    for (std::size_t next = static_cast<std::size_t>(phaseIndex) + 1;
         next <= static_cast<std::size_t>(phaseIndex) + 4 && next < phases.size(); ++next)
        phases[next].moves = slot.moves;
}

// ---- Input ----

void DiscoDanceoff::RouteInput(int dancer, Message message)
{
    if (!IsActive() || message.payload == nullptr)
        return;
    const int who = CurrentPhase().who;
    const int opposite = dancer == 0 ? S::Right : S::Left;
    if (who == opposite || who == S::Nobody || Slot(dancer).blocked)
        return;
    auto* payload = static_cast<std::uint8_t*>(message.payload);
    *payload &= DirectionBits;
    if (*payload == 0 || inputOperation == nullptr)
        return;
    (this->*inputOperation)(dancer, *payload);
}

void DiscoDanceoff::OnPlayer1Input(Message message) { RouteInput(0, message); }

void DiscoDanceoff::OnPlayer2Input(Message message) { RouteInput(1, message); }

void DiscoDanceoff::NextPoseOf(int dancer)
{
    if (DiscoPlayable* playable = dancers[static_cast<std::size_t>(dancer)])
        playable->NextPose();
}

void DiscoDanceoff::IdleOf(int dancer)
{
    if (DiscoPlayable* playable = dancers[static_cast<std::size_t>(dancer)])
        playable->PlayIdle();
}

void DiscoDanceoff::CheckMatchInput(int dancer, std::uint8_t mask)
{
    DancePhase& slot = Slot(dancer);
    if (slot.moves.empty() || slot.cursor >= static_cast<int>(slot.moves.size()))
        return;
    InputBar* bar = BarOf(display, dancer);
    const int expected = slot.moves[static_cast<std::size_t>(slot.cursor)];
    if (IsNotOnlyActionFlag(expected, mask))
    {
        IdleOf(dancer);
        if (bar != nullptr)
            bar->Fail(slot.cursor);
        slot.lockTimer = MatchLockTime;
        slot.blocked = true;
        return;
    }
    NextPoseOf(dancer);
    if (bar != nullptr)
        bar->Succeed(slot.cursor);
    ++slot.cursor;
    if (slot.cursor < static_cast<int>(slot.moves.size()))
        return;
    if (DiscoPlayable* playable = dancers[static_cast<std::size_t>(dancer)])
        playable->PlayWin();
    ++scores[static_cast<std::size_t>(dancer)];
    UpdateScoreText();
    slot.blocked = true;
    slot.state = DancePhase::Completed;
    if (crowd != nullptr)
        crowd->RequestCheer(dancer);
}

void DiscoDanceoff::RecordDuelInput(int dancer, std::uint8_t mask)
{
    DancePhase& slot = Slot(dancer);
    if (slot.cursor < 0 || slot.cursor >= static_cast<int>(slot.moves.size()))
        return;
    slot.moves[static_cast<std::size_t>(slot.cursor)] = GetFirstActionFromFlags(mask);
    phases[static_cast<std::size_t>(phaseIndex)].moves = slot.moves;
    NextPoseOf(dancer);
    if (InputBar* bar = BarOf(display, dancer))
        bar->Succeed(slot.cursor);
    ++slot.cursor;
    if (slot.cursor < static_cast<int>(slot.moves.size()))
        return;
    slot.blocked = true;
    slot.state = DancePhase::Completed;
    if (crowd != nullptr)
        crowd->RequestCheer(dancer);
}

void DiscoDanceoff::CountPress(int dancer, std::uint8_t) { ++Slot(dancer).cursor; }

void DiscoDanceoff::CheckFinaleInput(int dancer, std::uint8_t mask)
{
    DancePhase& slot = Slot(dancer);
    if (slot.moves.empty())
        return;
    InputBar* bar = BarOf(display, dancer);
    if (IsNotOnlyActionFlag(slot.moves.front(), mask))
    {
        IdleOf(dancer);
        if (bar != nullptr)
            bar->Fail(0);
        slot.lockTimer = FinaleLockTime;
        slot.blocked = true;
        if (crowd != nullptr)
            crowd->RequestStop(dancer);
        return;
    }
    NextPoseOf(dancer);
    // The bar takes the hit move off the slot it shows; without the bar on
    // this slot the controller does, so the pending list matches the score.
    const std::size_t pending = slot.moves.size();
    if (bar != nullptr)
        bar->Succeed(0);
    if (slot.moves.size() == pending)
        slot.moves.pop_front();
    ++scores[static_cast<std::size_t>(dancer)];
    UpdateScoreText();
    if (display != nullptr)
        display->SetRockBarRatio(RockBarRatio());
    if (crowd != nullptr)
    {
        if (scores[0] > scores[1] && dancer == 0)
            crowd->RequestCheer(0);
        if (scores[1] > scores[0] && dancer == 1)
            crowd->RequestCheer(1);
    }
}

// ---- Phase operations ----

void DiscoDanceoff::IntroCallback()
{
    if (linesSaid == 0 && phaseClock < 0.001f)
    {
        Announce("Ladies and gentlemen, welcome to the show!", 2.75f);
        linesSaid = 1;
    }
    else if (linesSaid <= 1 && phaseClock >= introLineTimes[0])
    {
        Announce("Boy, do we have a treat for you tonight.", 3.75f);
        linesSaid = 2;
    }
    else if (linesSaid <= 2 && phaseClock >= introLineTimes[1])
    {
        Announce("Are you ready? Here we go...", 2.75f);
        linesSaid = 3;
        if (AudioSystem* audio = AudioSystem::Get())
            audio->SetAndPlayBGM("BGM_Disco.wav");
        if (crowd != nullptr)
            crowd->SetActive(true);
    }
    if (phaseClock < introLineTimes[1])
        phaseClock += Time::scaledFrameTime;
}

void DiscoDanceoff::TallyCallback()
{
    if (phaseClock < 2.0f)
    {
        phaseClock += Time::scaledFrameTime;
        return;
    }
    if (linesSaid > 0)
        return;
    linesSaid = 1;
    if (scores[0] > scores[1])
        Announce("Our gentleman on the left is leading!", 2.0f);
    else if (scores[1] > scores[0])
        Announce("Our gentleman on the right is leading!", 2.0f);
    else
        Announce("What do you know, it's a tie!", 2.0f);
}

void DiscoDanceoff::ConcludeCallback()
{
    if (phaseClock <= 0.001f)
        Announce("And who will take the crown tonight!?", 2.0f);
    else if (!concluded && phaseClock >= 2.0f)
    {
        concluded = true;
        int result = 2;
        if (scores[0] > scores[1])
        {
            Announce("The boy on the left is our new diva!", 5.0f);
            if (display != nullptr)
                display->SetSpotlights(1, 0);
            result = 0;
        }
        else if (scores[1] > scores[0])
        {
            Announce("The man on the right remains our champion!", 5.0f);
            if (display != nullptr)
                display->SetSpotlights(0, 1);
            result = 1;
        }
        else
        {
            Announce("Looks like we're all winners today!", 5.0f);
            if (display != nullptr)
                display->SetSpotlights(1, 1);
        }
        RecordGameResult(MiniGameId::ZaredErazezor, result);
    }
    else if (phaseClock >= 4.0f)
    {
        ObjectManager* objects = ObjectManager::Get();
        if (scores[0] == scores[1])
        {
            if (GameObject* curtain = objects != nullptr ? objects->Instantiate("LevelTransitionObject") : nullptr)
                if (LevelTransitionObj* transition = curtain->GetBehaviour<LevelTransitionObj>())
                    transition->Begin("TransitionLevelv2");
        }
        else if (GameObject* screen = objects != nullptr ? objects->Instantiate("VictoryScreen") : nullptr)
        {
            if (VictoryDisplay* victory = screen->GetBehaviour<VictoryDisplay>())
                victory->Show(scores[0] > scores[1] ? VictoryCharacter::Ponta : VictoryCharacter::Deeva);
        }
        if (AudioSystem* audio = AudioSystem::Get())
            audio->FadeOutBGM();
        SetActive(false);
        return;
    }
    phaseClock += Time::scaledFrameTime;
}

void DiscoDanceoff::FinaleTick()
{
    phaseClock += Time::scaledFrameTime;
    if (!(phaseClock > finaleInterval))
        return;
    AppendRandomMove(leftSlot.moves);
    AppendRandomMove(rightSlot.moves);
    finaleInterval *= FinaleSpeedUp;
    phaseClock = 0.0f;
    for (InputBar* bar : {BarOf(display, 0), BarOf(display, 1)})
        if (bar != nullptr)
            bar->AddRapidButton();
    if (crowd != nullptr)
        for (int group = 0; group < 2; ++group)
        {
            const AudioEmitter* cheer = crowd->groups[static_cast<std::size_t>(group)].audio;
            if (cheer == nullptr || !cheer->IsPlaying)
                crowd->RequestStop(group);
        }
}

// ---- Scores ----

void DiscoDanceoff::UpdateScoreText()
{
    for (int i = 0; i < 2; ++i)
        if (TextRenderer* text = scoreTexts[static_cast<std::size_t>(i)])
            text->SetText(std::to_string(scores[static_cast<std::size_t>(i)]));
}

float DiscoDanceoff::RockBarRatio() const
{
    const int total = scores[0] + scores[1];
    return total > 0 ? static_cast<float>(scores[0]) / static_cast<float>(total) : 0.5f;
}
