/*
 * Switches a demo dish between lying in the scene and being carried. Awake caches the parts and
 * hides the alert. A pick-up parents the dish to the player and turns body, collider and sprite
 * off and the alert on; OnDropped turns all of these back and pushes the dish upwards. The player
 * calls both and holds its own pointer to the dish, so the two sides must change together.
 */
#include "minigames/ZoduDarir/Instructions_FoodFight_Food.h"

#include "audio/AudioEmitter.h"
#include "gameplay/ExactRemoval.h"
#include "graphics/SpriteRenderer.h"
#include "minigames/ZoduDarir/Instructions_FoodFight_PlayerLogic.h"
#include "physics/Collider2D.h"
#include "physics/RigidBody2D.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"

namespace
{
const BehaviourRegistration<Instructions_FoodFight_Food> registration("Instructions_FoodFight_Food");
}

Instructions_FoodFight_Food::Instructions_FoodFight_Food(GameObject* owner)
    : ScriptableBehaviour(owner, "Instructions_FoodFight_Food")
{
}

void Instructions_FoodFight_Food::Awake()
{
    owner->tag = "FOOD";
    body = owner->GetComponent<RigidBody2D>();
    sprite = owner->GetComponent<SpriteRenderer>();
    collider = owner->GetComponent<Collider2D>();
    if (collider != nullptr)
        collider->SetLayer("PlayerDetectionOnly");
    emitter = owner->AddComponent<AudioEmitter>();
    // Looked up now, while the dish still hangs under its first parent. A pick-up changes the
    // parent, but the sprite pointer found here stays in use.
    if (GameObject* parent = owner->transform.GetParent())
        if (GameObject* icon = parent->transform.GetChildByName("Icon"))
            if (GameObject* alert = icon->transform.GetChildByName("Alert"))
                alertSprite = alert->GetComponent<SpriteRenderer>();
    if (alertSprite != nullptr)
        alertSprite->active = false;
    carrier = nullptr;
}

void Instructions_FoodFight_Food::OnPickedUp(Instructions_FoodFight_PlayerLogic* newCarrier)
{
    carrier = newCarrier;
    if (newCarrier != nullptr)
    {
        // The position is local to the parent, so it is set after SetParent and puts the dish
        // right on its carrier.
        owner->transform.SetParent(newCarrier->owner);
        owner->transform.SetLocalPosition({0.0f, 0.0f});
    }
    if (body != nullptr)
    {
        body->SetForce({0.0f, 0.0f}, 0.0f);
        body->active = false;
    }
    if (collider != nullptr)
        collider->active = false;
    if (sprite != nullptr)
        sprite->active = false;
    if (alertSprite != nullptr)
        alertSprite->active = true;
}

void Instructions_FoodFight_Food::OnDropped()
{
    carrier = nullptr;
    // The dish is only detached here, not handed back to the parent it had before the pick-up.
    if (GameObject* parent = owner->transform.GetParent())
        parent->transform.RemoveChild(owner);
    if (body != nullptr)
        body->active = true;
    if (collider != nullptr)
        collider->active = true;
    if (sprite != nullptr)
        sprite->active = true;
    if (alertSprite != nullptr)
        alertSprite->active = false;
    // The push comes after the body is active again, since the pick-up switched it off.
    if (body != nullptr)
        body->AddForce({0.0f, 250.0f}, 0.0f);
}

void Instructions_FoodFight_Food::RemoveFromOwner() { RemoveExactBehaviour<Instructions_FoodFight_Food>(owner); }
