#pragma once
#include "scene/ScriptableBehaviour.h"

class Collider2D;
class RigidBody2D;
class SpriteRenderer;

// A towel of the towel game, in one of three places: stacked in a janitor
// room (layer "BackGround", small, alert hidden), carried by a player
// (parked out of sight, layer unchanged) or lying in the hotel (layer
// "ForeGround", big, its "Alert" child bobbing so the Janitor sees it).
class TowelTime_Towel : public ScriptableBehaviour
{
public:
    explicit TowelTime_Towel(GameObject* owner);

    // Tags "TOWEL", takes the parts, starts in the hotel.
    void Awake() override;
    void Start() override;
    // The alert bobs between its two heights while the towel is in the hotel.
    void Update() override;

    // No timed force and no velocity left.
    void StopBody();
    // Stopped, pushed up and sideways at random, then in the hotel.
    void Toss();
    // In the hotel (true) or in a room (false): layer, draw layer, alert and
    // world scale, whatever the scale of the towel's parents.
    void SetForeground(bool hotel);

    // The seven shared tunables.
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    // ---- Shared by every towel; the towel read last sets them ----
    static inline float AlertSpeed = 0.0f;
    static inline float AlertMaxHeight = 0.0f;
    static inline float AlertMinHeight = 0.0f;
    static inline float smallScaleX = 0.0f;
    static inline float smallScaleY = 0.0f;
    static inline float bigScaleX = 0.0f;
    static inline float bigScaleY = 0.0f;

    static constexpr int HotelDrawLayer = 4;
    static constexpr int RoomDrawLayer = 1;
    // Upward push of a toss; the sideways one is drawn from -25 to 25.
    static constexpr float TossUp = 25.0f;

    RigidBody2D* body = nullptr;
    Collider2D* collider = nullptr;
    SpriteRenderer* sprite = nullptr;
    SpriteRenderer* alertSprite = nullptr;
    bool inHotel = false;
    int alertDirection = 1;
};
