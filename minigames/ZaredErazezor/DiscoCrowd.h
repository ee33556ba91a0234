#pragma once
#include "engine/Vector2.h"
#include "scene/ScriptableBehaviour.h"

#include <array>
#include <string>

class AudioEmitter;

// The dance floor's crowd on the object "Crowd": the whole crowd sways from
// MinX to MaxX and hops once a cycle, and two groups of spectators, one for
// each dancer ("LeftGroup", "RightGroup"), rise into a cheer and hop on
// command. Commands take effect only on the beat, at a cycle's end. Home
// makes both groups cheer and Page Up stops them (debug keys).
class DiscoCrowd : public ScriptableBehaviour
{
public:
    struct CrowdGroup;
    using Step = void (DiscoCrowd::*)(int);

    struct CrowdGroup
    {
        GameObject* object = nullptr;
        AudioEmitter* audio = nullptr;
        int command = 0; // 0 none, +1 cheer, -1 stop
        Vector2 home{0.0f, 0.0f};
        Step step = nullptr;
    };

    static constexpr int Cheer = 1;
    static constexpr int Stop = -1;

    explicit DiscoCrowd(GameObject* owner);

    // The groups leave the crowd (keeping their place) so they no longer
    // follow its sway; where they stand is their home.
    void Awake() override;
    void Update() override;

    // Accepted by an idle group only.
    void RequestCheer(int group);
    // Accepted by a rising or cheering group only.
    void RequestStop(int group);
    // The group's step, then its command at a cycle's end.
    void GroupCommand(int group);

    void CheerRiseStep(int group);
    void CheerHopStep(int group);
    void ReturnStep(int group);

    // The hop's height over a cycle, t in [0, 1]: up to 1 at t = 16/21, then
    // linearly down to 0 at the cycle's end.
    static float Hop(float t);
    // The cheer sound for a random 32-bit value: "SFX_Cheer1.wav" half of
    // the time, "SFX_Cheer2.wav" and "SFX_Cheer3.wav" a quarter each.
    static std::string CheerFile(std::uint32_t value);

    // The nine tunables.
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    float CycleTime = 1.0f;
    float cycleClock = 0.0f;
    float MinX = -2.0f;
    float MaxX = 2.0f;
    float MinY = -3.0f;
    float MaxY = 3.0f;
    float CheerXExtent_Min = 0.0f;
    float CheerXExtent_Max = 0.0f;
    float CheerYExtent_Min = 0.0f;
    float CheerYExtent_Max = 0.0f;
    std::array<CrowdGroup, 2> groups;

private:
    bool CycleEnds() const { return cycleClock >= CycleTime; }
    float Eased() const;
    void Place(int group, Vector2 world);
};
