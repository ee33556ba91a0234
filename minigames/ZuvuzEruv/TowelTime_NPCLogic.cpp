/*
 * Walks a guest along its floor and reacts to what it bumps into. Update moves it by Direction and
 * Speed and runs down the stairs cooldown, while OnCollisionEnter either carries it to linked
 * stairs or turns it round at a boundary. The two share Direction and stairsCooldown.
 */
#include "minigames/ZuvuzEruv/TowelTime_NPCLogic.h"

#include "engine/Random.h"
#include "engine/TimeSystem.h"
#include "gameplay/ExactRemoval.h"
#include "graphics/SpriteRenderer.h"
#include "minigames/ZuvuzEruv/TowelTime_Stairs.h"
#include "physics/Collider2D.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/StoredFields.h"

#include <imgui.h>

namespace
{
const BehaviourRegistration<TowelTime_NPCLogic> registration("TowelTime_NPCLogic");

const StoredField<TowelTime_NPCLogic> storedFields[] = {
    {"Speed", "Speed", &TowelTime_NPCLogic::Speed},
    {"Direction", "Direction", &TowelTime_NPCLogic::Direction},
};
} // namespace

TowelTime_NPCLogic::TowelTime_NPCLogic(GameObject* owner) : ScriptableBehaviour(owner, "TowelTime_NPCLogic") {}

void TowelTime_NPCLogic::Awake()
{
    sprite = owner->GetComponent<SpriteRenderer>();
    // TowelTime_GameLogic sets this layer to ignore players, towels and other guests, so none of
    // them stops a guest.
    if (Collider2D* collider = owner->GetComponent<Collider2D>())
        collider->SetLayer("NPC");
}

void TowelTime_NPCLogic::Update()
{
    const float dt = Time::scaledFrameTime;
    Transform& place = owner->transform;
    const Vector2 at = place.GetWorldPosition();
    // Direction -2 at Speed 1.5 over 0.1 s moves the guest by -0.3. Height is kept, so only stairs
    // change its floor.
    place.SetWorldPosition({at.x + static_cast<float>(Direction) * Speed * dt, at.y});
    if (sprite != nullptr)
    {
        // A Direction of 0 stands still and faces left.
        sprite->sprite.facingRight = Direction > 0;
        sprite->sprite.UpdateUVOffset();
    }
    if (stairsCooldown > 0.0f)
        stairsCooldown -= dt;
}

void TowelTime_NPCLogic::OnCollisionEnter(Collider2D* other)
{
    GameObject* object = other != nullptr ? other->owner : nullptr;
    if (object == nullptr)
        return;
    if (object->tag == "STAIRS")
    {
        // Stairs met within the cooldown are walked past.
        if (stairsCooldown > 0.0f)
            return;
        const TowelTime_Stairs* stairs = object->GetBehaviour<TowelTime_Stairs>();
        if (stairs == nullptr)
            return;
        // With links both ways the draw is even or odd; with one link that one is taken. With
        // none, target stays null and the guest walks on without starting the cooldown.
        const TowelTime_Stairs* target = nullptr;
        if (stairs->topStairs != nullptr && stairs->bottomStairs != nullptr)
            target = Rand() % 2 == 0 ? stairs->topStairs : stairs->bottomStairs;
        else if (stairs->topStairs != nullptr)
            target = stairs->topStairs;
        else
            target = stairs->bottomStairs;
        if (target == nullptr)
            return;
        owner->transform.SetWorldPosition(target->owner->transform.GetWorldPosition());
        // The guest lands on the target stairs and may touch them at once; without the cooldown
        // that contact could send it straight on or back.
        stairsCooldown = StairsCooldown;
    }
    else if (object->name == "LeftBoundary" || object->name == "RightBoundary")
        Direction = -Direction;
}

void TowelTime_NPCLogic::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteStoredFields(storedFields, *this, document, parent);
}

void TowelTime_NPCLogic::Deserialize(tinyxml2::XMLElement* element) { ReadStoredFields(storedFields, *this, element); }

void TowelTime_NPCLogic::Inspect()
{
    // Turning at a boundary flips the sign of Direction and keeps its size, so the value shown
    // here changes as the guest walks.
    ImGui::InputFloat("Speed", &Speed);
    ImGui::InputInt("Direction", &Direction, 1, 100);
}

void TowelTime_NPCLogic::RemoveFromOwner() { RemoveExactBehaviour<TowelTime_NPCLogic>(owner); }
