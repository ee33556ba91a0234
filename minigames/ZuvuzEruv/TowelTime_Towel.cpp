/*
 * Switches a towel between its hotel and room looks and bobs its alert while it lies in the hotel.
 * SetForeground is the single place that changes the state: it sets the layers, alert and scale
 * together and records the choice in inHotel, which Update reads. Awake and Toss both go through
 * it. The tunables are static, so loading or editing them through one towel changes them for all.
 */
#include "minigames/ZuvuzEruv/TowelTime_Towel.h"

#include "engine/Random.h"
#include "engine/TimeSystem.h"
#include "gameplay/ExactRemoval.h"
#include "graphics/SpriteRenderer.h"
#include "physics/Collider2D.h"
#include "physics/RigidBody2D.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/StoredFields.h"

#include <imgui.h>

#include <cmath>

namespace
{
const BehaviourRegistration<TowelTime_Towel> registration("TowelTime_Towel");

// Serialize and Deserialize both go through this table, so a changed key applies to saving and
// loading alike.
const StoredField<TowelTime_Towel> storedFields[] = {
    {"AlertSpeed", "Alert Speed", &TowelTime_Towel::AlertSpeed},
    {"AlertMaxHeight", "Alert Max Height", &TowelTime_Towel::AlertMaxHeight},
    {"AlertMinHeight", "Alert Min Height", &TowelTime_Towel::AlertMinHeight},
    {"smallScaleX", "Inside room scale X", &TowelTime_Towel::smallScaleX},
    {"smallScaleY", "Inside room scale Y", &TowelTime_Towel::smallScaleY},
    {"bigScaleX", "Outside room scale X", &TowelTime_Towel::bigScaleX},
    {"bigScaleY", "Outside room scale Y", &TowelTime_Towel::bigScaleY},
};
} // namespace

TowelTime_Towel::TowelTime_Towel(GameObject* owner) : ScriptableBehaviour(owner, "TowelTime_Towel") {}

void TowelTime_Towel::Awake()
{
    owner->tag = "TOWEL";
    body = owner->GetComponent<RigidBody2D>();
    collider = owner->GetComponent<Collider2D>();
    sprite = owner->GetComponent<SpriteRenderer>();
    // Without an "Alert" child alertSprite stays null, and Update and SetForeground skip the
    // alert.
    if (GameObject* alert = owner->transform.GetChildByName("Alert"))
        alertSprite = alert->GetComponent<SpriteRenderer>();
    // Comes after the lookups above, because SetForeground skips any part that is still null.
    SetForeground(true);
    if (sprite != nullptr)
    {
        sprite->sprite.colour[0] = 187.0f / 255.0f;
        sprite->sprite.colour[1] = 240.0f / 255.0f;
        sprite->sprite.colour[2] = 178.0f / 255.0f;
        sprite->sprite.colour[3] = 1.05f;
    }
}

void TowelTime_Towel::Start() { alertDirection = 1; }

void TowelTime_Towel::Update()
{
    if (!inHotel || alertSprite == nullptr)
        return;
    Transform& alert = alertSprite->owner->transform;
    Vector2 place = alert.GetLocalPosition();
    // The height is tested before the step, so the alert can pass a limit by one frame's movement
    // before it turns. At speed 2 and a frame of 0.5 seconds that step is 1 unit.
    if (place.y >= AlertMaxHeight || place.y <= AlertMinHeight)
        alertDirection = -alertDirection;
    place.y += static_cast<float>(alertDirection) * AlertSpeed * Time::scaledFrameTime;
    alert.SetLocalPosition(place);
}

void TowelTime_Towel::StopBody()
{
    if (body == nullptr)
        return;
    body->SetForce({0.0f, 0.0f}, 0.0f);
    body->Velocity = {0.0f, 0.0f};
}

void TowelTime_Towel::Toss()
{
    // Stopping first keeps leftover motion from adding to the push, so each toss starts from rest.
    StopBody();
    // The remainder runs from 0 to 50, so the sideways push is a whole number: 0 gives -25, 25
    // gives 0 and 50 gives 25.
    if (body != nullptr)
        body->AddForce({static_cast<float>(Rand() % 51 - 25), TossUp}, 0.0f);
    SetForeground(true);
}

void TowelTime_Towel::SetForeground(bool hotel)
{
    if (collider != nullptr)
        collider->SetLayer(hotel ? "ForeGround" : "BackGround");
    if (sprite != nullptr)
    {
        sprite->SetLayer(hotel ? HotelDrawLayer : RoomDrawLayer);
        // The sort follows the layer change so that the draw order can reflect the new layer.
        sprite->sprite.SortDrawList();
    }
    if (alertSprite != nullptr)
        alertSprite->active = hotel;
    // A world scale, whatever the parents' scales (SetWorldScale divides by
    // them). A level that gives no scales leaves them at 0, which no picture
    // can be drawn at: the towel keeps the size it has.
    const Vector2 scale = hotel ? Vector2{bigScaleX, bigScaleY} : Vector2{smallScaleX, smallScaleY};
    // One unusable axis rejects the pair: a scale of 2 by 0 changes neither width nor height.
    if (std::isfinite(scale.x) && std::isfinite(scale.y) && scale.x != 0.0f && scale.y != 0.0f)
        owner->transform.SetWorldScale(scale);
    inHotel = hotel;
}

void TowelTime_Towel::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteStoredFields(storedFields, *this, document, parent);
}

void TowelTime_Towel::Deserialize(tinyxml2::XMLElement* element) { ReadStoredFields(storedFields, *this, element); }

void TowelTime_Towel::Inspect()
{
    ImGui::InputFloat("Alert Speed", &AlertSpeed);
    ImGui::InputFloat("Alert Max Height", &AlertMaxHeight);
    ImGui::InputFloat("Alert Min Height", &AlertMinHeight);
    // InputFloat2 edits two adjacent floats, so the separate statics are copied into an array and
    // written back only on a change. A towel shows the new scale at its next SetForeground call.
    float inside[2] = {smallScaleX, smallScaleY};
    if (ImGui::InputFloat2("Inside room scale", inside))
    {
        smallScaleX = inside[0];
        smallScaleY = inside[1];
    }
    float outside[2] = {bigScaleX, bigScaleY};
    if (ImGui::InputFloat2("Outside room scale", outside))
    {
        bigScaleX = outside[0];
        bigScaleY = outside[1];
    }
}

void TowelTime_Towel::RemoveFromOwner() { RemoveExactBehaviour<TowelTime_Towel>(owner); }
