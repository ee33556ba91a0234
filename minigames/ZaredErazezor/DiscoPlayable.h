#pragma once
#include "gameplay/Playable.h"

class SpriteRenderer;

// A dancer of the dance-off and of its demo. Its input handler reports every
// press (once per press) as a MessageType::Input message to the dancer's own
// object, where the controller or the demo listens; the dancer itself binds
// no controls and plays the idle, pose and win animations it is asked for.
class DiscoPlayable : public Playable
{
public:
    explicit DiscoPlayable(GameObject* owner);

    // Presses as messages, "DanceIdle", and the player record by IsPonta.
    void Awake() override;
    void OnDestroy() override;

    // The next of the poses "DancePose1".."DancePose<Max_Poses>", looping;
    // with Max_Poses 0 or 1 always pose 1.
    void NextPose();
    void PlayWin();
    void PlayIdle();

    // "IsPonta", "Max_Poses", "Start_Pose_Interval", "Pose_Interval_Decay".
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    int Max_Poses = 0;
    // Stored and edited only.
    float Start_Pose_Interval = 0.0f;
    float Pose_Interval_Decay = 0.0f;
    SpriteRenderer* sprite = nullptr;
    int poseCounter = 0;
};
