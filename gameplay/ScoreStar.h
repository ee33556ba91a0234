#pragma once
#include "engine/TimedSequence.h"
#include "scene/ScriptableBehaviour.h"

// A star that blooms in, plays a sparkle or a shatter, drifts up (a point
// won) or down (a point lost) while it settles, and is destroyed. Its
// tunables are shared by every star: each star read from a file overwrites
// them, each star writes them.
class ScoreStar : public ScriptableBehaviour
{
public:
    explicit ScoreStar(GameObject* owner);

    // Plays the object's Bloom with the shared tunables and queues the drift
    // for when the bloom starts to settle.
    void Start() override;
    void Update() override;

    // Sign 1: yellow star and sparkle; -1: orange star and shatter. The
    // variant 0..2 picks one of three sounds; another variant plays none.
    // Another sign is reported and changes nothing but the object's activity.
    void Initialize(int newSign, int variant);

    void Wait() {}
    void BeginMove();
    void Move();

    // "BloomFirstScale", "BloomSecondScale", "BloomEndScale", "BloomExpandTime",
    // "BloomStillTime", "BloomRetractTime", "BloomRotations", "UpDist", "DownDist".
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    // ---- Shared by every star ----
    static inline float BloomFirstScale = 0.0f;
    static inline float BloomSecondScale = 0.0f;
    static inline float BloomEndScale = 0.0f;
    static inline float BloomExpandTime = 0.0f;
    static inline float BloomStillTime = 0.0f;
    static inline float BloomRetractTime = 0.0f;
    static inline float BloomRotations = 0.0f;
    static inline float UpDist = 0.0f;
    static inline float DownDist = 0.0f;

    TimedSequence<ScoreStar> sequence;
    float startY = 0.0f;
    float targetY = 0.0f;
    float elapsed = 0.0f;
    int sign = 1;
    bool moving = false;
};
