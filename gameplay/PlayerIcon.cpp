/*
 * Counts a copy of lifetime down by scaled frame time and queues the owning object for destruction
 * when it runs out.
 */
#include "gameplay/PlayerIcon.h"

#include "engine/TimeSystem.h"
#include "graphics/SpriteRenderer.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"

namespace
{
const BehaviourRegistration<PlayerIcon> registration("PlayerIcon");
}

// timeLeft copies lifetime here, so a later change to lifetime does not move the deadline.
PlayerIcon::PlayerIcon(GameObject* owner) : ScriptableBehaviour(owner, "PlayerIcon"), timeLeft(lifetime) {}

void PlayerIcon::Awake() { sprite = owner->GetComponent<SpriteRenderer>(); }

void PlayerIcon::Update()
{
    timeLeft -= Time::scaledFrameTime;
    if (timeLeft <= 0.0f && !owner->destroyQueued)
        if (ObjectManager* objects = ObjectManager::Get())
            objects->Destroy(owner);
}
