/*
 * Runs a short practice turn for one dancer at a time inside the comic. A page change starts a
 * turn, which fills demoPhase and shows it on the bar; input messages from the active dancer are
 * then checked arrow by arrow against demoPhase until the row is done and the comic may go on.
 * activeDancer says whose input counts and is null between turns. demoPhase carries the position
 * in the row and the lock-out, which Update counts down.
 */
#include "minigames/ZaredErazezor/DiscoTutorial.h"

#include "audio/AudioSystem.h"
#include "engine/TimeSystem.h"
#include "gameplay/ExactRemoval.h"
#include "gameplay/InputHandler.h"
#include "graphics/SpriteRenderer.h"
#include "minigames/ZaredErazezor/DiscoCrowd.h"
#include "minigames/ZaredErazezor/DiscoPlayable.h"
#include "minigames/ZaredErazezor/InputBar.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/StoredFields.h"
#include "screens/InstructionPage.h"

#include <imgui.h>

namespace
{
const BehaviourRegistration<DiscoTutorial> registration("DiscoTutorial");

const StoredField<DiscoTutorial> storedFields[] = {
    {"DeevaPageTrigger", "Deeva Page Trigger", &DiscoTutorial::DeevaPageTrigger},
    {"PontaPageTrigger", "Ponta Page Trigger", &DiscoTutorial::PontaPageTrigger},
};

// Keeps the low four bits, one for each direction.
constexpr std::uint8_t DirectionBits = 0x0F;
} // namespace

DiscoTutorial::DiscoTutorial(GameObject* owner) : ScriptableBehaviour(owner, "DiscoTutorial") {}

void DiscoTutorial::Awake()
{
    if (GameObject* game = owner->transform.GetChildByName("Game"))
    {
        if (GameObject* object = game->transform.GetChildByName("Ponta"))
            ponta = object->GetBehaviour<DiscoPlayable>();
        if (GameObject* object = game->transform.GetChildByName("Deeva"))
            deeva = object->GetBehaviour<DiscoPlayable>();
        if (GameObject* object = game->transform.GetChildByName("InputBar"))
            bar = object->GetBehaviour<InputBar>();
        if (GameObject* object = game->transform.GetChildByName("Crowd"))
            crowd = object->GetBehaviour<DiscoCrowd>();
    }
    // Each subscription is tied to the dancer's own object, which is how the two handlers know
    // whose press arrived.
    if (deeva != nullptr)
        Subscribe<DiscoTutorial>(MessageType::Input, deeva->owner, &DiscoTutorial::OnDeevaInput);
    if (ponta != nullptr)
        Subscribe<DiscoTutorial>(MessageType::Input, ponta->owner, &DiscoTutorial::OnPontaInput);
    if (AudioSystem* audio = AudioSystem::Get())
        audio->SetAndPlayBGM("BGM_Disco_Tutorial.wav");
}

void DiscoTutorial::Update()
{
    // Blocked with a timer of exactly zero marks a finished row, which must stay blocked until the
    // next StartTurn. Only a running lock-out is counted down, and it ends by setting the timer
    // back to zero.
    if (!demoPhase.blocked || demoPhase.lockTimer == 0.0f)
        return;
    demoPhase.lockTimer -= Time::scaledFrameTime;
    if (demoPhase.lockTimer <= 0.0f)
    {
        demoPhase.lockTimer = 0.0f;
        demoPhase.blocked = false;
    }
}

void DiscoTutorial::OnDestroy()
{
    if (AudioSystem* audio = AudioSystem::Get())
        audio->FadeOutBGM();
}

void DiscoTutorial::OnPageChange(int page)
{
    // The order matters when pages coincide: with DeevaPageTrigger at 1, page 1 starts her turn
    // and does not release the wait at once.
    if (page == DeevaPageTrigger)
        ActivateDeeva();
    else if (page == 1)
        InstructionPage::ReleaseGameplayWait();
    else if (page == PontaPageTrigger)
        ActivatePonta();
}

void DiscoTutorial::StartTurn(DiscoPlayable* dancer, DiscoPlayable* other)
{
    if (dancer != nullptr)
        dancer->owner->active = true;
    if (other != nullptr)
        other->owner->active = false;
    activeDancer = dancer;
    // A fresh phase resets the cursor and the lock together with the moves. It is assigned into
    // the member because the bar is given its address and the checks below read the same object.
    demoPhase = DancePhase(DancePhaseType::Generated, DanceInputMode::Match, DanceSide::Both, PracticeMoves, 9999.0f);
    if (bar != nullptr)
    {
        // A turn started again over a row still shown starts from an empty bar.
        bar->ReturnAllToPool();
        bar->ShowSequence(&demoPhase);
    }
}

void DiscoTutorial::ActivateDeeva() { StartTurn(deeva, ponta); }

void DiscoTutorial::ActivatePonta() { StartTurn(ponta, deeva); }

void DiscoTutorial::HandleInput(DiscoPlayable* dancer, Message message)
{
    // Both dancers' messages arrive here, so presses from the one not dancing are dropped, as are
    // all presses between turns.
    if (dancer == nullptr || dancer != activeDancer || message.payload == nullptr)
        return;
    auto* payload = static_cast<std::uint8_t*>(message.payload);
    *payload &= DirectionBits;
    // A press without a direction bit is ignored rather than counted as a mistake: 0x10 becomes 0
    // and returns, while 0x14 becomes 0x04 and is checked. The masking is done in the message's
    // own payload, so it changes the value there too.
    if (*payload == 0 || demoPhase.blocked)
        return;
    CheckTutorialInput(*payload);
}

void DiscoTutorial::OnDeevaInput(Message message) { HandleInput(deeva, message); }

void DiscoTutorial::OnPontaInput(Message message) { HandleInput(ponta, message); }

void DiscoTutorial::CheckTutorialInput(std::uint8_t mask)
{
    if (activeDancer == nullptr || demoPhase.moves.empty() ||
        demoPhase.cursor >= static_cast<int>(demoPhase.moves.size()))
        return;
    const int expected = demoPhase.moves[static_cast<std::size_t>(demoPhase.cursor)];
    if (IsNotOnlyActionFlag(expected, mask))
    {
        activeDancer->PlayIdle();
        if (bar != nullptr)
            bar->Fail(demoPhase.cursor);
        // The cursor stays where it is, so after half a second the same arrow is asked for again
        // and earlier hits are kept.
        demoPhase.lockTimer = LockTime;
        demoPhase.blocked = true;
        return;
    }
    activeDancer->NextPose();
    if (bar != nullptr)
        bar->Succeed(demoPhase.cursor);
    ++demoPhase.cursor;
    // With three moves the third hit raises the cursor to 3, which ends the row; before that the
    // turn simply waits for the next press.
    if (demoPhase.cursor < static_cast<int>(demoPhase.moves.size()))
        return;
    activeDancer->PlayWin();
    demoPhase.blocked = true;
    // Zero together with blocked keeps Update from unlocking the finished row.
    demoPhase.lockTimer = 0.0f;
    if (crowd != nullptr)
    {
        crowd->RequestCheer(0);
        crowd->RequestCheer(1);
    }
    // Must be compared before activeDancer is cleared, which both branches do.
    if (activeDancer == deeva)
        FinishDeevaTurn();
    else
    {
        activeDancer = nullptr;
        InstructionPage::ReleaseGameplayWait();
        EmptyBar();
    }
}

void DiscoTutorial::EmptyBar()
{
    if (bar != nullptr)
        bar->Clear();
}

void DiscoTutorial::FinishDeevaTurn()
{
    // Cleared before the wait is released, so a turn started as a result of the release would not
    // have its dancer wiped out afterwards.
    activeDancer = nullptr;
    if (crowd != nullptr)
    {
        crowd->RequestStop(0);
        crowd->RequestStop(1);
    }
    EmptyBar();
    InstructionPage::ReleaseGameplayWait();
}

void DiscoTutorial::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteStoredFields(storedFields, *this, document, parent);
}

void DiscoTutorial::Deserialize(tinyxml2::XMLElement* element) { ReadStoredFields(storedFields, *this, element); }

void DiscoTutorial::Inspect()
{
    ImGui::SliderInt("Deeva Page Trigger", &DeevaPageTrigger, 1, 100);
    ImGui::SliderInt("Ponta Page Trigger", &PontaPageTrigger, 1, 100);
}

void DiscoTutorial::RemoveFromOwner() { RemoveExactBehaviour<DiscoTutorial>(owner); }
