/*
 * Runs one restaurant table: it puts the table's dish back, gets a guest to wait for it and
 * animates the alert over that guest. Awake looks up the child objects once, and the other methods
 * work on those pointers, skipping what was not found. A new round goes through RespawnFood, which
 * resets the dish and asks the game logic for a guest; that guest's AwaitFood calls back into
 * ShowAlert on this table. From then on Update pulses the alert and puts the finished puff away.
 */
#include "minigames/ZoduDarir/FoodFight_FoodSpawn.h"

#include "audio/AudioEmitter.h"
#include "engine/TimeSystem.h"
#include "gameplay/ExactRemoval.h"
#include "graphics/SpriteRenderer.h"
#include "minigames/ZoduDarir/FoodFight_Food.h"
#include "minigames/ZoduDarir/FoodFight_GameLogic.h"
#include "minigames/ZoduDarir/FoodFight_NPCLogic.h"
#include "physics/Collider2D.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"
#include "scene/StoredFields.h"

#include <cmath>

namespace
{
const BehaviourRegistration<FoodFight_FoodSpawn> registration("FoodFight_FoodSpawn");

// The four scales are static members, so reading one table from a level changes them for all
// tables, and the table read last decides.
const StoredField<FoodFight_FoodSpawn> tunables[] = {
    {"foodAlertSpnScl", "Alert start scale", &FoodFight_FoodSpawn::foodAlertSpnScl},
    {"foodAlertMaxScl", "Max scale", &FoodFight_FoodSpawn::foodAlertMaxScl},
    {"foodAlertMinScl", "Min scale", &FoodFight_FoodSpawn::foodAlertMinScl},
    {"foodAlertGrwScl", "Grow rate", &FoodFight_FoodSpawn::foodAlertGrwScl},
};

SpriteRenderer* SpriteOf(GameObject* object)
{
    return object != nullptr ? object->GetComponent<SpriteRenderer>() : nullptr;
}

// A sprite can be switched on while an object above it is off, so both are asked. Update skips a
// sprite that fails this, and the alert keeps its scale and direction until it shows again.
bool Showing(const SpriteRenderer* sprite)
{
    return sprite != nullptr && sprite->active && sprite->owner->IsActiveInHierarchy();
}
} // namespace

FoodFight_FoodSpawn::FoodFight_FoodSpawn(GameObject* owner) : ScriptableBehaviour(owner, "FoodFight_FoodSpawn") {}

void FoodFight_FoodSpawn::Awake()
{
    if (ObjectManager* objects = ObjectManager::Get())
    {
        // With no game logic in the level the pointer is null: RespawnFood still puts the dish
        // back but finds it no guest.
        const std::vector<FoodFight_GameLogic*> games = objects->FindObjectsOfType<FoodFight_GameLogic>();
        gameLogic = games.empty() ? nullptr : games.front();
    }
    const Transform& place = owner->transform;
    if (GameObject* dish = place.GetChildByName("Food"))
        food = dish->GetBehaviour<FoodFight_Food>();
    poofSprite = SpriteOf(place.GetChildByName("FoodPoof"));
    GameObject* alertObject = place.GetChildByName("FoodAlert");
    alertSprite = SpriteOf(alertObject);
    spawnPosition = place.GetChildByName("SpawnPosition");
    if (alertObject != nullptr)
    {
        pontaSymbol = SpriteOf(alertObject->transform.GetChildByName("PontaSymbol"));
        chefSymbol = SpriteOf(alertObject->transform.GetChildByName("ChefSymbol"));
    }
    // Both symbols start hidden. A player that picks up a dish switches one on, and switches it
    // off again when the dish leaves its hands.
    for (SpriteRenderer* symbol : {pontaSymbol, chefSymbol})
        if (symbol != nullptr)
            symbol->active = false;
    tableCollider = owner->GetComponent<Collider2D>();
    // The game logic makes the layers Player and Table ignore each other, so this layer is what
    // lets players walk through the table.
    if (tableCollider != nullptr)
        tableCollider->SetLayer("Table");
    emitter = owner->AddComponent<AudioEmitter>();
}

void FoodFight_FoodSpawn::Update()
{
    if (Showing(alertSprite))
        isGrowing = Pulse(alertSprite->owner->transform, isGrowing, foodAlertMinScl, foodAlertMaxScl, foodAlertGrwScl);
    // A puff played once has ended when its animation is no longer current.
    if (Showing(poofSprite) && poofSprite->GetCurrentAnimationName() != "Poof")
        poofSprite->active = false;
}

bool FoodFight_FoodSpawn::Pulse(Transform& place, bool growing, float min, float max, float rate)
{
    Vector2 scale = place.GetWorldScale();
    const float step = Time::scaledFrameTime * rate;
    // The limit is tested before the step, so the scale can pass it by up to one step, and the
    // frame that finds it passed only turns the direction. With max 2 and a step of 0.5, 1.75
    // grows to 2.25, the next frame just turns, and the one after shrinks to 1.75.
    if (growing)
    {
        if (scale.x >= max)
            growing = false;
        else
            scale = {scale.x + step, scale.y + step};
    }
    else
    {
        if (scale.x <= min)
            growing = true;
        else
            scale = {scale.x - step, scale.y - step};
    }
    SetAlertScale(place, scale);
    return growing;
}

// A scale with a zero side has no inverse, which the transform cannot take:
// a level without its alert scales keeps the alert as it is.
void FoodFight_FoodSpawn::SetAlertScale(Transform& place, Vector2 scale)
{
    constexpr float smallest = 1e-6f;
    // Written as a negated "large enough" test so that a NaN, which fails every comparison, is
    // turned away as well.
    if (!(std::fabs(scale.x) >= smallest && std::fabs(scale.y) >= smallest))
        return;
    place.SetWorldScale(scale);
}

void FoodFight_FoodSpawn::RespawnFood(bool withPoof)
{
    if (withPoof)
        ResetFood();
    if (gameLogic == nullptr)
        return;
    // AssignRandomNPC marks the guest as waiting, and AwaitFood then tells it which dish and
    // fetches the alert. When every guest already waits there is none to tell, and the dish lies
    // on the table without a new one.
    if (FoodFight_NPCLogic* guest = gameLogic->AssignRandomNPC())
        guest->AwaitFood(this);
}

void FoodFight_FoodSpawn::ResetFood()
{
    if (poofSprite != nullptr)
    {
        // Switched on again here because Update switches the sprite off once the puff has played.
        poofSprite->active = true;
        poofSprite->PlayAnimationOnce("Poof");
    }
    if (emitter != nullptr)
        emitter->PlayAudioClip("SFX_BellDoor.wav");
    if (tableCollider != nullptr)
        tableCollider->active = true;
    if (food == nullptr)
        return;
    // The dish's own object is moved, in world coordinates, so the place holds whatever the dish
    // is attached to at that moment.
    if (spawnPosition != nullptr)
        food->owner->transform.SetWorldPosition(spawnPosition->transform.GetWorldPosition());
    if (food->sprite != nullptr)
    {
        food->sprite->SetLayer(4);
        food->sprite->sprite.SortDrawList();
    }
}

SpriteRenderer* FoodFight_FoodSpawn::ShowAlert()
{
    if (alertSprite == nullptr)
        return nullptr;
    alertSprite->active = true;
    // Each table has a single alert. Calling this again for another guest restarts the pulse on
    // the same sprite, and the caller moves it over the new guest.
    SetAlertScale(alertSprite->owner->transform, {foodAlertSpnScl, foodAlertSpnScl});
    isGrowing = true;
    return alertSprite;
}

void FoodFight_FoodSpawn::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteStoredFields(tunables, *this, document, parent);
}

void FoodFight_FoodSpawn::Deserialize(tinyxml2::XMLElement* element) { ReadStoredFields(tunables, *this, element); }

void FoodFight_FoodSpawn::Inspect() { InspectStoredFields(tunables, *this); }

void FoodFight_FoodSpawn::RemoveFromOwner() { RemoveExactBehaviour<FoodFight_FoodSpawn>(owner); }
