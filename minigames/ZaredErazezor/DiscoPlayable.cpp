/*
 * Plays a dancer's animations on request and sets up the input handler on the same object to
 * broadcast presses. Awake must run before the pose and win calls have a sprite to act on; without
 * one they show nothing. Which arrow was right is decided by the listeners, which then call
 * NextPose, PlayIdle or PlayWin.
 */
#include "minigames/ZaredErazezor/DiscoPlayable.h"

#include "gameplay/ExactRemoval.h"
#include "gameplay/InputHandler.h"
#include "gameplay/PlayerProfile.h"
#include "graphics/SpriteRenderer.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/StoredFields.h"

#include <imgui.h>

#include <string>

namespace
{
const BehaviourRegistration<DiscoPlayable> registration("DiscoPlayable");

// Saving and loading both walk this table, so a field added here is covered in both directions.
const StoredField<DiscoPlayable> storedFields[] = {
    {"IsPonta", "Is Ponta", &DiscoPlayable::IsPonta},
    {"Max_Poses", "Number of Poses", &DiscoPlayable::Max_Poses},
    {"Start_Pose_Interval", "Start Pose Interval", &DiscoPlayable::Start_Pose_Interval},
    {"Pose_Interval_Decay", "Pose Interval Decay", &DiscoPlayable::Pose_Interval_Decay},
};
} // namespace

DiscoPlayable::DiscoPlayable(GameObject* owner) : Playable(owner, "DiscoPlayable") {}

void DiscoPlayable::Awake()
{
    InputHandler* handler = owner->GetBehaviour<InputHandler>();
    if (handler != nullptr)
    {
        handler->broadcastInput = true;
        handler->dispatchMode = &InputHandler::DispatchAllPressed;
    }
    sprite = owner->GetComponent<SpriteRenderer>();
    PlayIdle();
    // The index depends on IsPonta, so that field must be loaded before Awake runs. Without a
    // record the handler keeps the input profile it had.
    if (PlayerProfile* record = GetPlayerProfile(PlayerIndex()))
    {
        record->RegisterPlayer(this);
        if (handler != nullptr)
            handler->inputProfile = record->GetInputProfile();
    }
}

void DiscoPlayable::OnDestroy() { Playable::OnDestroy(); }

void DiscoPlayable::NextPose()
{
    // Wrapping is checked before the step, so the counter names the pose now showing: with
    // Max_Poses 3 it runs 1, 2, 3, 1. Testing with >= also brings it back if the maximum is
    // lowered in the inspector meanwhile.
    if (poseCounter >= Max_Poses)
        poseCounter = 0;
    ++poseCounter;
    if (sprite != nullptr)
        sprite->PlayAnimation("DancePose" + std::to_string(poseCounter));
}

void DiscoPlayable::PlayWin()
{
    if (sprite != nullptr)
        sprite->PlayAnimation("Win");
}

void DiscoPlayable::PlayIdle()
{
    if (sprite != nullptr)
        sprite->PlayAnimation("DanceIdle");
}

void DiscoPlayable::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteStoredFields(storedFields, *this, document, parent);
}

void DiscoPlayable::Deserialize(tinyxml2::XMLElement* element) { ReadStoredFields(storedFields, *this, element); }

void DiscoPlayable::Inspect()
{
    ImGui::Checkbox("Is Ponta", &IsPonta);
    ImGui::SliderInt("Number of Poses", &Max_Poses, 1, 100);
    ImGui::InputFloat("Start Pose Interval", &Start_Pose_Interval);
    ImGui::InputFloat("Pose Interval Decay", &Pose_Interval_Decay);
}

void DiscoPlayable::RemoveFromOwner() { RemoveExactBehaviour<DiscoPlayable>(owner); }
