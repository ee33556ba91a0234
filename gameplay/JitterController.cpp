/*
 * Each frame the last offset is subtracted and a new one added, so movement made by other code is
 * kept while the shake itself does not accumulate.
 */
#include "gameplay/JitterController.h"

#include "gameplay/RandomDirection.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"

namespace
{
const BehaviourRegistration<JitterController> registration("JitterController");
}

JitterController::JitterController(GameObject* owner) : ScriptableBehaviour(owner, "JitterController") {}

void JitterController::Update()
{
    const Vector2 next = RandomUnitDirection() * magnitude;
    owner->transform.SetLocalPosition(owner->transform.localPosition - offset + next);
    offset = next;
}
