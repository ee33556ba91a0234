#pragma once
#include "engine/TimedSequence.h"
#include "engine/Vector2.h"
#include "scene/ScriptableBehaviour.h"

// A move out from the parent's origin, a pause and a move back, queued by
// Play. The object's position in the level only gives the direction of
// travel; the object stays hidden until played.
class InterpMovement : public ScriptableBehaviour
{
public:
    explicit InterpMovement(GameObject* owner);

    // Hides the object until Play.
    void Start() override;
    void Update() override;

    // Shows the object and queues one out-pause-back cycle behind any queued before.
    void Play();

    // The legs, run as steps of the sequence.
    void BeginExtend();
    void Hold() {}
    void BeginRetract();
    // One frame of the current leg; true once it has reached its end.
    bool StepMove();

    // "ExtTime", "ExtDist", "RetractTime", "RetractDist", "PauseTime".
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    TimedSequence<InterpMovement> sequence;
    float ExtTime = 0.0f;
    float ExtDist = 0.0f;
    float RetractTime = 0.0f;
    float RetractDist = 0.0f;
    float PauseTime = 0.0f;
    Vector2 from{0.0f, 0.0f};
    Vector2 to{0.0f, 0.0f};
    float elapsed = 0.0f;
    float duration = 0.0f;
    // Counts raw time, for screens that run while the game is frozen.
    bool unscaledTime = false;

private:
    // Unit direction of travel, from the level position at the first extend;
    // kept for later cycles, which start from wherever the last one ended.
    Vector2 direction{0.0f, 0.0f};
    Vector2 extendEnd{0.0f, 0.0f};
};
