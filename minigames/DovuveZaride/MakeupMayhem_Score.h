#pragma once
#include "scene/ScriptableBehaviour.h"

class TextRenderer;

// A text pop-up a level may place: it rises at "upSpeed" and fades out over
// "timer" seconds, then is destroyed.
class MakeupMayhem_Score : public ScriptableBehaviour
{
public:
    explicit MakeupMayhem_Score(GameObject* owner);

    void Awake() override;
    void Update() override;

    // "upSpeed", "timer".
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    float upSpeed = 0.0f; // world units per second
    float timer = 0.0f;   // seconds
    TextRenderer* text = nullptr;
    float startTime = 0.0f;
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};
