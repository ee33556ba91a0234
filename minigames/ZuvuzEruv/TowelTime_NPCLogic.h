#pragma once
#include "scene/ScriptableBehaviour.h"

class SpriteRenderer;

// A guest walking the hotel's corridors: turns at the corridor's ends and is
// taken up or down by any stairs it walks into, then passes stairs by for 3 s.
// Its contacts need a body without gravity on its object.
class TowelTime_NPCLogic : public ScriptableBehaviour
{
public:
    explicit TowelTime_NPCLogic(GameObject* owner);

    void Awake() override;
    void Update() override;
    void OnCollisionEnter(Collider2D* other) override;

    // "Speed", "Direction".
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    static constexpr float StairsCooldown = 3.0f;

    float Speed = 0.0f;   // units per second
    int Direction = 0;    // its sign is the way; its size multiplies the speed
    float stairsCooldown = 0.0f;
    SpriteRenderer* sprite = nullptr;
};
