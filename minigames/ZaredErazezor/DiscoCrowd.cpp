#include "minigames/ZaredErazezor/DiscoCrowd.h"

#include "audio/AudioEmitter.h"
#include "engine/DebugSystem.h"
#include "engine/Random.h"
#include "engine/TimeSystem.h"
#include "gameplay/ExactRemoval.h"
#include "platform/InputSystem.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/StoredFields.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

namespace
{
const BehaviourRegistration<DiscoCrowd> registration("DiscoCrowd");

const StoredField<DiscoCrowd> storedFields[] = {
    {"CycleTime", "Cycle Time", &DiscoCrowd::CycleTime},
    {"MinX", "Min X", &DiscoCrowd::MinX},
    {"MaxX", "Max X", &DiscoCrowd::MaxX},
    {"MinY", "Min Y", &DiscoCrowd::MinY},
    {"MaxY", "Max Y", &DiscoCrowd::MaxY},
    {"CheerXExtent_Min", "CheerXExtent_Min", &DiscoCrowd::CheerXExtent_Min},
    {"CheerXExtent_Max", "CheerXExtent_Max", &DiscoCrowd::CheerXExtent_Max},
    {"CheerYExtent_Min", "CheerYExtent_Min", &DiscoCrowd::CheerYExtent_Min},
    {"CheerYExtent_Max", "CheerYExtent_Max", &DiscoCrowd::CheerYExtent_Max},
};

constexpr float HopPeak = 16.0f / 21.0f;

float Ease(float t) { return t * t * (3.0f - 2.0f * t); }
} // namespace

DiscoCrowd::DiscoCrowd(GameObject* owner) : ScriptableBehaviour(owner, "DiscoCrowd") {}

void DiscoCrowd::Awake()
{
    const char* names[2] = {"LeftGroup", "RightGroup"};
    for (int g = 0; g < 2; ++g)
    {
        CrowdGroup& group = groups[static_cast<std::size_t>(g)];
        group.object = owner->transform.GetChildByName(names[g]);
        if (group.object == nullptr)
        {
            DebugSystem::LogAndPrint(std::string("DiscoCrowd: no \"") + names[g] + "\" under \"" + owner->name + "\"");
            continue;
        }
        group.audio = group.object->GetComponent<AudioEmitter>();
        const Vector2 world = group.object->transform.GetWorldPosition();
        owner->transform.RemoveChild(group.object);
        group.object->transform.SetWorldPosition(world);
        group.home = world;
    }
}

float DiscoCrowd::Hop(float t)
{
    if (t >= HopPeak)
        return 4.2f * (1.0f - t);
    // Eased up from the floor so the take-off looks like a bounce.
    const float u = t / HopPeak;
    return u <= 0.0f ? 0.0f : 1.0f - (1.0f - u) * (1.0f - u);
}

std::string DiscoCrowd::CheerFile(std::uint32_t value)
{
    int n = std::abs(static_cast<std::int32_t>(value) % 4);
    if (n == 0)
        n = 1;
    return "SFX_Cheer" + std::to_string(n) + ".wav";
}

float DiscoCrowd::Eased() const { return Ease(cycleClock / CycleTime); }

void DiscoCrowd::Update()
{
    if (!(CycleTime > 0.0f))
    {
        DebugSystem::LogAndPrint("DiscoCrowd: a CycleTime of " + std::to_string(CycleTime) +
                                 " cannot run, taken as 1.0");
        CycleTime = 1.0f;
    }
    cycleClock += Time::scaledFrameTime;
    const float t = cycleClock / CycleTime;
    const Vector2 world{MinX + (MaxX - MinX) * t, MinY + (MaxY - MinY) * Hop(t)};
    owner->transform.SetWorldPosition(world);
    if (CycleEnds())
        std::swap(MinX, MaxX);
    GroupCommand(0);
    GroupCommand(1);
    if (CycleEnds())
    {
        cycleClock -= CycleTime;
        std::swap(CheerXExtent_Min, CheerXExtent_Max);
    }
    if (Input::IsKeyTriggered(KeyCode::Home))
    {
        RequestCheer(0);
        RequestCheer(1);
    }
    else if (Input::IsKeyTriggered(KeyCode::PageUp))
    {
        RequestStop(0);
        RequestStop(1);
    }
}

void DiscoCrowd::RequestCheer(int group)
{
    if (group < 0 || group > 1)
        return;
    CrowdGroup& g = groups[static_cast<std::size_t>(group)];
    if (g.step == nullptr)
        g.command = Cheer;
}

void DiscoCrowd::RequestStop(int group)
{
    if (group < 0 || group > 1)
        return;
    CrowdGroup& g = groups[static_cast<std::size_t>(group)];
    if (g.step != nullptr && g.step != &DiscoCrowd::ReturnStep)
        g.command = Stop;
}

void DiscoCrowd::GroupCommand(int group)
{
    CrowdGroup& g = groups[static_cast<std::size_t>(group)];
    if (g.step != nullptr)
        (this->*g.step)(group);
    if (g.command == 0 || !CycleEnds())
        return;
    if (g.command == Stop)
        g.step = &DiscoCrowd::ReturnStep;
    else
    {
        if (g.audio != nullptr && !g.audio->IsPlaying)
            g.audio->PlayAudioClip(CheerFile(RandomUInt()));
        g.step = &DiscoCrowd::CheerRiseStep;
    }
    g.command = 0;
}

void DiscoCrowd::Place(int group, Vector2 world)
{
    if (GameObject* object = groups[static_cast<std::size_t>(group)].object)
        object->transform.SetWorldPosition(world);
}

void DiscoCrowd::CheerRiseStep(int group)
{
    CrowdGroup& g = groups[static_cast<std::size_t>(group)];
    const float s = Eased();
    Place(group, g.home + Vector2{CheerXExtent_Min * s, CheerYExtent_Max * s});
    if (CycleEnds())
        g.step = &DiscoCrowd::CheerHopStep;
}

void DiscoCrowd::CheerHopStep(int group)
{
    CrowdGroup& g = groups[static_cast<std::size_t>(group)];
    const float s = Eased();
    const float x = g.home.x + CheerXExtent_Max + (CheerXExtent_Min - CheerXExtent_Max) * s;
    const float y = g.home.y + CheerYExtent_Min + (CheerYExtent_Max - CheerYExtent_Min) * Hop(cycleClock / CycleTime);
    Place(group, {x, y});
}

void DiscoCrowd::ReturnStep(int group)
{
    CrowdGroup& g = groups[static_cast<std::size_t>(group)];
    const float s = Eased();
    const Vector2 out = g.home + Vector2{CheerXExtent_Max, CheerYExtent_Max};
    Place(group, out + (g.home - out) * s);
    if (CycleEnds())
        g.step = nullptr;
}

void DiscoCrowd::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteStoredFields(storedFields, *this, document, parent);
}

void DiscoCrowd::Deserialize(tinyxml2::XMLElement* element)
{
    ReadStoredFields(storedFields, *this, element);
    if (!(CycleTime > 0.0f))
    {
        DebugSystem::LogAndPrint("DiscoCrowd: a CycleTime of " + std::to_string(CycleTime) +
                                 " from the file cannot run, taken as 1.0");
        CycleTime = 1.0f;
    }
}

void DiscoCrowd::Inspect() { InspectStoredFields(storedFields, *this); }

void DiscoCrowd::RemoveFromOwner() { RemoveExactBehaviour<DiscoCrowd>(owner); }
