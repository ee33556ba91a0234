#include "physics/RigidBody2D.h"

#include "engine/DebugSystem.h"
#include "physics/PhysicsSystem.h"
#include "scene/ComponentFactory.h"
#include "scene/GameObject.h"
#include "scene/XmlValues.h"

#include <tinyxml2.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>

namespace
{
const ComponentRegistration<RigidBody2D> registration("RigidBody2D");

// The loader's floor for a mass that is not positive.
constexpr float MassFloor = 0.1f;

std::string OwnerName(const RigidBody2D* body)
{
    return body->owner != nullptr ? body->owner->name : std::string("(no object)");
}

void LogBadValue(const RigidBody2D* body, const char* key)
{
    DebugSystem::LogAndPrint("RigidBody2D: object \"" + OwnerName(body) + "\" has a \"" + key +
                             "\" that is not a finite number; kept");
}

// Readers that keep the field when the stored text is "nan" or "inf".
void ReadFinite(tinyxml2::XMLElement* element, const char* key, float& field, const RigidBody2D* body)
{
    if (ReadXmlFiniteFloat(element, key, field) == XmlRead::NotFinite)
        LogBadValue(body, key);
}

void ReadFinite(tinyxml2::XMLElement* element, const char* key, Vector2& field, const RigidBody2D* body)
{
    if (ReadXmlFiniteVector(element, key, field) == XmlRead::NotFinite)
        LogBadValue(body, key);
}

void ReadAttributeBool(const tinyxml2::XMLElement* element, const char* name, bool& field)
{
    const char* text = element->Attribute(name);
    bool value = field;
    if (text != nullptr && ParseBool(text, value))
        field = value;
}
}

// ---- Lifecycle ----

RigidBody2D::RigidBody2D(GameObject* owner_) : Component(owner_, "RigidBody2D")
{
    if (PhysicsSystem* physics = PhysicsSystem::Get())
        physics->RegisterRigidBody(this);
    RecomputeWeight();
}

RigidBody2D::~RigidBody2D()
{
    if (PhysicsSystem* physics = PhysicsSystem::Get())
        physics->UnregisterRigidBody(this);
}

void RigidBody2D::RecomputeWeight() { Weight = {0.0f, GravityScale * PhysicsSystem::Gravity() * Mass}; }

// ---- Forces ----

void RigidBody2D::SetForce(Vector2 force, float seconds)
{
    timedForces.clear();
    AddForce(force, seconds);
}

void RigidBody2D::AddForce(Vector2 force, float seconds)
{
    if (!(seconds >= 0.0f))
        return;
    if (!Finite(force))
    {
        DebugSystem::LogAndPrint("RigidBody2D: object \"" + OwnerName(this) +
                                 "\" was given a force that is not a finite number; ignored");
        return;
    }
    timedForces.push_back({force, seconds});
}

Vector2 RigidBody2D::GetNetForce() const
{
    if (Type == STATIC)
        return {0.0f, 0.0f};
    Vector2 net;
    for (const TimedForce& timed : timedForces)
        net += timed.force;
    if (Type == DYNAMIC)
    {
        net += InternalForce;
        if (AffectedByGravity)
            net += Weight;
    }
    else if (Type == KINEMATIC)
        net += InternalForce;
    return net;
}

float RigidBody2D::EffectiveMass()
{
    if (Mass > 0.0f && std::isfinite(Mass))
        return Mass;
    if (!massWarned)
    {
        massWarned = true;
        DebugSystem::LogAndPrint("RigidBody2D: object \"" + OwnerName(this) +
                                 "\" has a mass that is not positive; moving it with a mass of 0.1");
    }
    return MassFloor;
}

void RigidBody2D::UpdateForces(float dt)
{
    // Every force present at the start of the step acts in it.
    const Vector2 net = GetNetForce();
    for (TimedForce& timed : timedForces)
        timed.remaining -= dt;
    std::erase_if(timedForces, [](const TimedForce& timed) { return !(timed.remaining > 0.0f); });
    const float mass = EffectiveMass();
    Acceleration = {net.x / mass, net.y / mass};
    // A script's non-finite force or weight must not reach the position.
    if (!Finite(Acceleration))
        Acceleration = {0.0f, 0.0f};
}

void RigidBody2D::IntegratePosition(float dt)
{
    if (Type == STATIC || !active || owner == nullptr)
        return;
    const Vector2 p = owner->transform.GetWorldPosition();
    const Vector2 q = p + Velocity * dt;
    const Vector2 next{FreezeX ? p.x : q.x, FreezeY ? p.y : q.y};
    if (!Finite(next))
    {
        if (!positionWarned)
        {
            positionWarned = true;
            DebugSystem::LogAndPrint("RigidBody2D: object \"" + OwnerName(this) +
                                     "\" has a velocity that is not a finite number; it stays where it is");
        }
        return;
    }
    owner->transform.SetLocalPosition(owner->transform.WorldToLocal(next));
}

// ---- Copy and storage ----

Component* RigidBody2D::Clone(GameObject* newOwner)
{
    auto* copy = new RigidBody2D(newOwner);
    copy->Type = Type;
    copy->FreezeX = FreezeX;
    copy->FreezeY = FreezeY;
    copy->FreezeRot = FreezeRot;
    copy->AffectedByGravity = AffectedByGravity;
    copy->Mass = Mass;
    copy->Weight = Weight;
    copy->Velocity = Velocity;
    copy->Acceleration = Acceleration;
    copy->InternalForce = InternalForce;
    copy->GravityScale = GravityScale;
    copy->Bounciness = Bounciness;
    copy->frictionCoeffK = frictionCoeffK;
    copy->frictionCoeffS = frictionCoeffS;
    copy->inspectorFriction = inspectorFriction;
    return copy;
}

void RigidBody2D::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteXmlElement(document, parent, "Type", Type);
    tinyxml2::XMLElement* constraints = document.NewElement("Constraints");
    constraints->SetAttribute("FreezeX", FreezeX ? "true" : "false");
    constraints->SetAttribute("FreezeY", FreezeY ? "true" : "false");
    constraints->SetAttribute("FreezeRot", FreezeRot ? "true" : "false");
    parent->InsertEndChild(constraints);
    WriteXmlElement(document, parent, "Mass", Mass);
    WriteXmlVector(document, parent, "Weight", Weight);
    WriteXmlVector(document, parent, "Velocity", Velocity);
    WriteXmlVector(document, parent, "Acceleration", Acceleration);
    WriteXmlVector(document, parent, "InternalForce", InternalForce);
    WriteXmlElement(document, parent, "GravityScale", GravityScale);
    // The key's spelling is what every stored level uses.
    WriteXmlElement(document, parent, "AffecetedByGravity", AffectedByGravity);
    WriteXmlElement(document, parent, "Bounciness", Bounciness);
    WriteXmlElement(document, parent, "frictionCoeffK", frictionCoeffK);
    WriteXmlElement(document, parent, "frictionCoeffS", frictionCoeffS);
}

void RigidBody2D::Deserialize(tinyxml2::XMLElement* element)
{
    if (element == nullptr)
        return;
    ReadXmlBool(element, "Active", active);
    ReadXmlInt(element, "Type", Type);
    const float oldMass = Mass;
    const float oldScale = GravityScale;
    if (const tinyxml2::XMLElement* constraints = element->FirstChildElement("Constraints"))
    {
        ReadAttributeBool(constraints, "FreezeX", FreezeX);
        ReadAttributeBool(constraints, "FreezeY", FreezeY);
        ReadAttributeBool(constraints, "FreezeRot", FreezeRot);
    }
    ReadFinite(element, "Mass", Mass, this);
    ReadFinite(element, "Velocity", Velocity, this);
    ReadFinite(element, "Acceleration", Acceleration, this);
    ReadFinite(element, "InternalForce", InternalForce, this);
    ReadFinite(element, "GravityScale", GravityScale, this);
    ReadXmlBool(element, "AffecetedByGravity", AffectedByGravity);
    ReadFinite(element, "Bounciness", Bounciness, this);
    float friction = frictionCoeffK;
    ReadFinite(element, "frictionCoeffK", friction, this);
    ReadFinite(element, "frictionCoeffS", frictionCoeffS, this);

    if (Mass <= 0.0f)
    {
        DebugSystem::LogAndPrint("RigidBody2D: object \"" + OwnerName(this) +
                                 "\" has a \"Mass\" that is not positive; using 0.1");
        Mass = MassFloor;
    }
    RecomputeWeight();
    if (!Finite(Weight))
    {
        // Each value is a finite number, but their product is not: such a
        // weight would be an infinite force.
        DebugSystem::LogAndPrint("RigidBody2D: object \"" + OwnerName(this) +
                                 "\" has a \"Mass\" and \"GravityScale\" whose weight is too large; both kept");
        Mass = oldMass;
        GravityScale = oldScale;
        RecomputeWeight();
    }
    if (Bounciness < 0.0f)
        Bounciness = 0.0f;
    // Above 1 every impact would speed the body up, without bound.
    if (friction < 0.0f || friction > 1.0f)
    {
        DebugSystem::LogAndPrint("RigidBody2D: object \"" + OwnerName(this) +
                                 "\" has a \"frictionCoeffK\" outside 0 to 1; clamped");
        friction = ClampFriction(friction);
    }
    frictionCoeffK = friction;
    inspectorFriction = friction;
}

float RigidBody2D::ClampFriction(float value)
{
    if (!std::isfinite(value))
        return 0.0f;
    return std::clamp(value, 0.0f, 1.0f);
}

void RigidBody2D::Inspect()
{
    ImGui::Checkbox("RigidBody Active", &active);
    ImGui::Checkbox("Freeze X", &FreezeX);
    ImGui::SameLine(150.0f);
    ImGui::Checkbox("Freeze Y", &FreezeY);
    ImGui::Checkbox("Freeze Rotation", &FreezeRot);
    ImGui::RadioButton("DYNAMIC", &Type, DYNAMIC);
    ImGui::SameLine();
    ImGui::RadioButton("KINEMATIC", &Type, KINEMATIC);
    ImGui::SameLine();
    ImGui::RadioButton("STATIC", &Type, STATIC);
    ImGui::Checkbox("Gravity", &AffectedByGravity);
    const float oldMass = Mass;
    const float oldScale = GravityScale;
    ImGui::InputFloat("Gravity Scale :", &GravityScale, 0.0f, 0.0f, "%f");
    ImGui::InputFloat("Mass :", &Mass, 0.0f, 0.0f, "%f");
    ImGui::InputFloat("Bounciness :", &Bounciness, 0.0f, 0.0f, "%f");
    ImGui::InputFloat("Friction :", &inspectorFriction, 0.0f, 0.0f, "%f");
    // A mass typed as 0 would give infinite accelerations; a small positive
    // one (as a level may hold) is left alone.
    if (!(Mass > 0.0f) || !std::isfinite(Mass))
        Mass = MassFloor;
    if (!std::isfinite(GravityScale))
        GravityScale = oldScale;
    if (Mass != oldMass || GravityScale != oldScale)
        RecomputeWeight();
    frictionCoeffK = ClampFriction(inspectorFriction);
}

void RigidBody2D::RemoveFromOwner()
{
    if (owner == nullptr)
        return;
    GameObject* object = owner;
    for (auto it = object->components.begin(); it != object->components.end(); ++it)
        if (auto* body = dynamic_cast<RigidBody2D*>(*it))
        {
            object->components.erase(it);
            delete body;
            return;
        }
}
