/*
 * Passes a second player's input on to the level transition scene. Awake looks up the
 * LevelTransition on the parent object, registers with a player profile and binds three input
 * actions; from then on a press runs straight through to the method of the same name over there.
 * No selection is stored here, so both players act on one shared choice.
 */
#include "screens/LevelTransitionP2.h"

#include "gameplay/ExactRemoval.h"
#include "gameplay/InputHandler.h"
#include "gameplay/PlayerProfile.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "screens/LevelTransition.h"

namespace
{
const BehaviourRegistration<LevelTransitionP2> registration("LevelTransitionP2");
}

LevelTransitionP2::LevelTransitionP2(GameObject* owner) : Playable(owner, "LevelTransitionP2") {}

void LevelTransitionP2::Awake()
{
    // With no parent, or a parent without a LevelTransition, transition stays null and the three
    // forwarding methods do nothing.
    if (GameObject* parent = owner->transform.GetParent())
        transition = parent->GetBehaviour<LevelTransition>();
    // Registration comes before EnableControls, which binds nothing while inputHandler is null.
    if (PlayerProfile* record = GetPlayerProfile(1))
        record->RegisterPlayer(this);
    EnableControls(false);
}

void LevelTransitionP2::OnDestroy() { Playable::OnDestroy(); }

void LevelTransitionP2::RemoveFromOwner() { RemoveExactBehaviour<LevelTransitionP2>(owner); }

void LevelTransitionP2::EnableControls(bool queued)
{
    if (inputHandler == nullptr)
        return;
    if (!queued)
    {
        inputHandler->AddCallback(InputAction::Up, &LevelTransitionP2::SelectNextLevel, this);
        inputHandler->AddCallback(InputAction::Down, &LevelTransitionP2::SelectMainMenu, this);
        inputHandler->AddCallback(InputAction::ActionDown, &LevelTransitionP2::Confirm, this);
        return;
    }
    // The queued path clears first, so the three callbacks replace what was bound instead of
    // piling onto it.
    inputHandler->ClearCallbacks();
    inputHandler->QueueCallback(InputAction::Up, &LevelTransitionP2::SelectNextLevel, this);
    inputHandler->QueueCallback(InputAction::Down, &LevelTransitionP2::SelectMainMenu, this);
    inputHandler->QueueCallback(InputAction::ActionDown, &LevelTransitionP2::Confirm, this);
}

void LevelTransitionP2::SelectNextLevel()
{
    if (transition != nullptr)
        transition->SelectNextLevel();
}

void LevelTransitionP2::SelectMainMenu()
{
    if (transition != nullptr)
        transition->SelectMainMenu();
}

void LevelTransitionP2::Confirm()
{
    if (transition != nullptr)
        transition->Confirm();
}
