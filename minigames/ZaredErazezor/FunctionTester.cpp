/*
 * Polls four digit keys each frame and starts one effect on the InputButton that sits on the same
 * object. Three tests call the button's effect behaviours directly and the fourth fills in its
 * step fields by hand, so the button's own StopEffects does not run first and effects can overlap.
 * Awake has to find the button before Update reacts to a key.
 */
#include "minigames/ZaredErazezor/FunctionTester.h"

#include <algorithm>

#include "gameplay/Bloom.h"
#include "gameplay/ColourFlash.h"
#include "gameplay/Jitter.h"
#include "graphics/SpriteRenderer.h"
#include "minigames/ZaredErazezor/InputButton.h"
#include "platform/InputSystem.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"

namespace
{
const BehaviourRegistration<FunctionTester> registration("FunctionTester");
}

FunctionTester::FunctionTester(GameObject* owner) : ScriptableBehaviour(owner, "FunctionTester") {}

ScriptableBehaviour* FunctionTester::Clone(GameObject* newOwner) { return newOwner->AddBehaviour<FunctionTester>(); }

void FunctionTester::Awake() { testedButton = owner->GetBehaviour<InputButton>(); }

void FunctionTester::Update()
{
    if (testedButton == nullptr)
        return;
    if (Input::IsKeyTriggered(KeyCode::Alpha5))
        TestBloom();
    if (Input::IsKeyTriggered(KeyCode::Alpha6))
        TestJitter();
    if (Input::IsKeyTriggered(KeyCode::Alpha8))
        TestColourFlash();
    if (Input::IsKeyTriggered(KeyCode::Alpha9))
        TestMove();
}

void FunctionTester::TestBloom()
{
    Bloom* bloom = testedButton->bloom;
    if (bloom == nullptr)
        return;
    // The button's PlayBloom rewrites these same fields before each of its own plays, so the test
    // values last only until then. pulseAfter is not set here and keeps what the last effect left
    // in it.
    bloom->firstFactor = 1.2f;
    bloom->secondFactor = 1.2f;
    bloom->expandTime = 3.0f;
    bloom->stillTime = 3.0f;
    bloom->retractTime = 0.1f;
    bloom->turns = 4;
    bloom->Play(0.00001f, 1.0f);
}

void FunctionTester::TestJitter()
{
    if (testedButton->jitter != nullptr)
        testedButton->jitter->Start(0.5f, 0.97f, 0.0f);
}

void FunctionTester::TestColourFlash()
{
    if (testedButton->overlayFlash == nullptr)
        return;
    ColourFlash::Colour from{1.0f, 1.0f, 1.0f, 1.0f};
    // Opaque white remains the starting colour only when the button has no SpriteRenderer.
    if (testedButton->sprite != nullptr)
        std::copy(testedButton->sprite->sprite.colour, testedButton->sprite->sprite.colour + 4, from.begin());
    testedButton->overlayFlash->Flash(from, {1.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 0.0f}, 0.1f, 0.2f);
}

void FunctionTester::TestMove()
{
    testedButton->from = testedButton->owner->transform.GetLocalPosition();
    testedButton->to = {3.0f, 3.0f};
    testedButton->step = &InputButton::MoveStep;
    // Setting the step is not enough, because the button switches its behaviour off whenever no
    // step runs.
    testedButton->SetActive(true);
}
