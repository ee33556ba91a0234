#include "gameplay/WalkPuffRB2D.h"

#include "graphics/ParticleEmitter.h"
#include "physics/RigidBody2D.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"
#include "scene/XmlValues.h"

#include <imgui.h>

#include <cmath>

namespace
{
const BehaviourRegistration<WalkPuffRB2D> registration("WalkPuffRB2D");

// A count read from a file may be negative or not a number: no particles then.
unsigned ParticleCount(float count)
{
    return count >= 1.0f && std::isfinite(count) ? static_cast<unsigned>(count) : 0u;
}
}

void WalkPuffRB2D::Awake()
{
    emitter = owner->GetComponent<ParticleEmitter>();
    body = owner->GetComponent<RigidBody2D>();
    if (emitter != nullptr && body != nullptr)
        ApplyState();
}

bool WalkPuffRB2D::ComponentsPresent()
{
    if (emitter != nullptr && owner->GetComponent<ParticleEmitter>() != emitter)
        emitter = nullptr;
    if (body != nullptr && owner->GetComponent<RigidBody2D>() != body)
        body = nullptr;
    return emitter != nullptr && body != nullptr;
}

void WalkPuffRB2D::Update()
{
    if (!ComponentsPresent())
        return;
    const Vector2 velocity = body->Velocity;
    if (std::fabs(velocity.y) > AirborneSpeed)
        state = None;
    else if (velocity.x < -WalkThreshold || velocity.x > WalkThreshold)
    {
        const bool left = velocity.x < 0.0f;
        const bool running = left ? velocity.x < -RunThreshold : velocity.x > RunThreshold;
        state = running ? Run : Walk;
        const float directionX = running ? RunDirectionX : WalkDirectionX;
        const float directionY = running ? RunDirectionY : WalkDirectionY;
        // Behind the character: to the right of one going left, and the other way round.
        emitter->SetDirection({left ? directionX : -directionX, directionY});
        emitter->SetEmissionPosition({left ? EmissionOffsetX : -EmissionOffsetX, emitter->emissionPosition_.y});
    }
    else
        state = None;
    if (state != appliedState)
        ApplyState();
}

void WalkPuffRB2D::ApplyState()
{
    appliedState = state;
    if (emitter == nullptr)
        return;
    switch (state)
    {
    case Walk:
        emitter->SetEmissionRate(WalkRate);
        emitter->SetEmissionCount(ParticleCount(WalkCount));
        emitter->SetVelocity(WalkVelocity);
        break;
    case Run:
        emitter->SetEmissionRate(RunRate);
        emitter->SetEmissionCount(ParticleCount(RunCount));
        emitter->SetVelocity(RunVelocity);
        break;
    default:
        emitter->SetEmissionCount(0);
        break;
    }
}

// ---- Stored form and editor ----

void WalkPuffRB2D::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteXmlElement(document, parent, "WalkThreshold", WalkThreshold);
    WriteXmlElement(document, parent, "WalkRate", WalkRate);
    WriteXmlElement(document, parent, "WalkCount", WalkCount);
    WriteXmlElement(document, parent, "WalkVelocity", WalkVelocity);
    WriteXmlElement(document, parent, "WalkDirectionX", WalkDirectionX);
    WriteXmlElement(document, parent, "WalkDirectionY", WalkDirectionY);
    WriteXmlElement(document, parent, "RunThreshold", RunThreshold);
    WriteXmlElement(document, parent, "RunRate", RunRate);
    WriteXmlElement(document, parent, "RunCount", RunCount);
    WriteXmlElement(document, parent, "RunVelocity", RunVelocity);
    WriteXmlElement(document, parent, "RunDirectionX", RunDirectionX);
    WriteXmlElement(document, parent, "RunDirectionY", RunDirectionY);
}

void WalkPuffRB2D::Deserialize(tinyxml2::XMLElement* element)
{
    ReadXmlFloat(element, "WalkThreshold", WalkThreshold);
    ReadXmlFloat(element, "WalkRate", WalkRate);
    ReadXmlFloat(element, "WalkCount", WalkCount);
    ReadXmlFloat(element, "WalkVelocity", WalkVelocity);
    ReadXmlFloat(element, "WalkDirectionX", WalkDirectionX);
    ReadXmlFloat(element, "WalkDirectionY", WalkDirectionY);
    ReadXmlFloat(element, "RunThreshold", RunThreshold);
    ReadXmlFloat(element, "RunRate", RunRate);
    ReadXmlFloat(element, "RunCount", RunCount);
    ReadXmlFloat(element, "RunVelocity", RunVelocity);
    ReadXmlFloat(element, "RunDirectionX", RunDirectionX);
    ReadXmlFloat(element, "RunDirectionY", RunDirectionY);
}

void WalkPuffRB2D::Inspect()
{
    ImGui::InputFloat("Walk Threshold", &WalkThreshold);
    ImGui::InputFloat("Walk Rate", &WalkRate);
    ImGui::InputFloat("Walk Count", &WalkCount);
    ImGui::InputFloat("Walk Velocity", &WalkVelocity);
    ImGui::InputFloat("Walk Direction X", &WalkDirectionX);
    ImGui::InputFloat("Walk Direction Y", &WalkDirectionY);
    ImGui::InputFloat("Run Threshold", &RunThreshold);
    ImGui::InputFloat("Run Rate", &RunRate);
    ImGui::InputFloat("Run Count", &RunCount);
    ImGui::InputFloat("Run Velocity", &RunVelocity);
    ImGui::InputFloat("Run Direction X", &RunDirectionX);
    ImGui::InputFloat("Run Direction Y", &RunDirectionY);
}

void WalkPuffRB2D::RemoveFromOwner()
{
    if (owner != nullptr)
        owner->RemoveBehaviour<WalkPuffRB2D>();
}
