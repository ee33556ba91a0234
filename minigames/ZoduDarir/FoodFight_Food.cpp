/*
 * Switches a dish between lying in the world and being carried by changing its body, sprite,
 * object and the table's collider together. Awake collects the components and Start finds the
 * table on the parent; after that OnPickedUp and OnDropped work as a pair, the second relying on
 * the state the first left. Each part is optional and tested before use.
 */
#include "minigames/ZoduDarir/FoodFight_Food.h"

#include "audio/AudioEmitter.h"
#include "gameplay/ExactRemoval.h"
#include "graphics/SpriteRenderer.h"
#include "minigames/ZoduDarir/FoodFight_FoodSpawn.h"
#include "physics/Collider2D.h"
#include "physics/RigidBody2D.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/StoredFields.h"

namespace
{
const BehaviourRegistration<FoodFight_Food> registration("FoodFight_Food");

// One table serves saving, loading and the inspector, so a field added here reaches all three.
const StoredField<FoodFight_Food> storedFields[] = {
    {"Type", "Type", &FoodFight_Food::Type},
};
} // namespace

FoodFight_Food::FoodFight_Food(GameObject* owner) : ScriptableBehaviour(owner, "FoodFight_Food") {}

void FoodFight_Food::Awake()
{
    owner->tag = "FOOD";
    collider = owner->GetComponent<Collider2D>();
    if (collider != nullptr)
        collider->SetLayer("PlayerDetectionOnly");
    body = owner->GetComponent<RigidBody2D>();
    sprite = owner->GetComponent<SpriteRenderer>();
    // The emitter is added rather than looked up, so the object need not come with one.
    emitter = owner->AddComponent<AudioEmitter>();
}

void FoodFight_Food::Start()
{
    GameObject* parent = owner->transform.GetParent();
    // Without a parent or a spawn on it this stays null, and a pick-up then leaves table colliders
    // alone.
    spawn = parent != nullptr ? parent->GetBehaviour<FoodFight_FoodSpawn>() : nullptr;
}

void FoodFight_Food::OnPickedUp(FoodFight_PlayerLogic* newCarrier)
{
    if (emitter != nullptr)
        emitter->PlayAudioClip("SFX_GlassCups.wav");
    carrier = newCarrier;
    if (body != nullptr)
    {
        body->AffectedByGravity = false;
        // Clearing the velocity matters for the later drop: OnDropped only turns gravity back on,
        // so an old speed would otherwise carry over.
        body->Velocity = {0.0f, 0.0f};
    }
    if (sprite != nullptr)
    {
        sprite->active = false;
        sprite->SetLayer(6);
        sprite->sprite.SortDrawList();
    }
    owner->active = false;
    if (spawn != nullptr && spawn->tableCollider != nullptr)
        spawn->tableCollider->active = false;
}

void FoodFight_Food::OnDropped()
{
    if (emitter != nullptr)
        emitter->PlayAudioClip("SFX_GlassBottle.wav");
    // The carrier is forgotten and no position is set, so the dish falls from wherever its object
    // is at that moment.
    carrier = nullptr;
    if (body != nullptr)
        body->AffectedByGravity = true;
    if (sprite != nullptr)
    {
        sprite->active = true;
        sprite->SetLayer(6);
        sprite->sprite.SortDrawList();
    }
    owner->active = true;
}

void FoodFight_Food::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteStoredFields(storedFields, *this, document, parent);
}

void FoodFight_Food::Deserialize(tinyxml2::XMLElement* element) { ReadStoredFields(storedFields, *this, element); }

void FoodFight_Food::Inspect() { InspectStoredFields(storedFields, *this); }

void FoodFight_Food::RemoveFromOwner() { RemoveExactBehaviour<FoodFight_Food>(owner); }
