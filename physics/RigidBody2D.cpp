/*
 * Holds one body's forces and turns them into motion: UpdateForces sums the forces into
 * Acceleration, and IntegratePosition moves the owner by Velocity, both with the step length they
 * are given. Weight is derived from GravityScale, gravity and Mass, so loading and the inspector
 * recompute it after changing either field. The constructor and destructor keep the body listed
 * with the physics service while it lives. Loading, cloning and saving walk the same field tables,
 * with the freeze flags and Weight handled between them.
 */
#include "physics/RigidBody2D.h"

#include "engine/DebugSystem.h"
#include "physics/PhysicsSystem.h"
#include "scene/ComponentFactory.h"
#include "scene/GameObject.h"
#include "scene/StoredFields.h"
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

// The stored fields in their stored order, in three tables because two
// values between them are kept by hand: the "Constraints" element, whose
// flags are attributes, and "Weight", which is written for whoever reads the
// file but never read back (it follows from the mass and gravity scale).
// The inspector's rows check and recompute what is typed, so it walks none.
const StoredField<RigidBody2D> kindFields[] = {
    {"Type", nullptr, &RigidBody2D::Type},
};
const StoredField<RigidBody2D> massFields[] = {
    {"Mass", nullptr, &RigidBody2D::Mass},
};
const StoredField<RigidBody2D> motionFields[] = {
    {"Velocity", nullptr, &RigidBody2D::Velocity},
    {"Acceleration", nullptr, &RigidBody2D::Acceleration},
    {"InternalForce", nullptr, &RigidBody2D::InternalForce},
    {"GravityScale", nullptr, &RigidBody2D::GravityScale},
    // The key's spelling is what every stored level uses.
    {"AffecetedByGravity", nullptr, &RigidBody2D::AffectedByGravity},
    {"Bounciness", nullptr, &RigidBody2D::Bounciness},
    {"frictionCoeffK", nullptr, &RigidBody2D::frictionCoeffK},
    {"frictionCoeffS", nullptr, &RigidBody2D::frictionCoeffS},
};

// A missing attribute or unreadable text leaves the field as it was. Parsing goes into a local, so
// a failed parse cannot disturb it.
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
    // Without a physics service the body is still usable, but it is listed nowhere.
    if (PhysicsSystem* physics = PhysicsSystem::Get())
        physics->RegisterRigidBody(this);
    RecomputeWeight();
}

RigidBody2D::~RigidBody2D()
{
    if (PhysicsSystem* physics = PhysicsSystem::Get())
        physics->UnregisterRigidBody(this);
}

// Gravity is normally negative, so a positive scale gives a downward force: mass 2 and scale 1
// under -9.8 give -19.6. Call this after every change to Mass or GravityScale, since GetNetForce
// reads the stored Weight.
void RigidBody2D::RecomputeWeight() { Weight = {0.0f, GravityScale * PhysicsSystem::Gravity() * Mass}; }

// ---- Forces ----

void RigidBody2D::SetForce(Vector2 force, float seconds)
{
    // The old timed forces go even when AddForce then refuses the new one. InternalForce is not
    // touched.
    timedForces.clear();
    AddForce(force, seconds);
}

void RigidBody2D::AddForce(Vector2 force, float seconds)
{
    // Written as a negation so that NaN is refused along with negative times. Zero is accepted and
    // acts for exactly one step, because UpdateForces sums the forces before it counts them down.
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

// A dynamic body feels timed forces, InternalForce and, if enabled, its weight; a kinematic one
// feels the same without weight; a static one feels nothing.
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

// Gives a divisor that is always positive and finite, leaving Mass itself unchanged. The warning
// appears once per body, as this runs on every force update.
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
    // A force of 0.05 seconds with steps of 0.02 leaves 0.03, 0.01 and then -0.01, so it acts in
    // three full steps; the last one is not shortened.
    for (TimedForce& timed : timedForces)
        timed.remaining -= dt;
    std::erase_if(timedForces, [](const TimedForce& timed) { return !(timed.remaining > 0.0f); });
    const float mass = EffectiveMass();
    // Dividing by the mass cancels the mass inside Weight: -19.6 over a mass of 2 is again -9.8,
    // so heavy and light bodies fall alike.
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
    // The freeze flags hold world axes, not the parent's. A frozen axis takes the old coordinate,
    // so a bad velocity on that axis alone does not stop movement on the other.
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
    // The step was made in world space, so it is converted back for an owner that has a parent.
    owner->transform.SetLocalPosition(owner->transform.WorldToLocal(next));
}

// ---- Copy and storage ----

Component* RigidBody2D::Clone(GameObject* newOwner)
{
    // The constructor registers the copy with the physics service before its fields are filled in.
    // Timed forces and the warning flags start afresh.
    auto* copy = new RigidBody2D(newOwner);
    CopyStoredFields(kindFields, *this, *copy);
    copy->FreezeX = FreezeX;
    copy->FreezeY = FreezeY;
    copy->FreezeRot = FreezeRot;
    CopyStoredFields(massFields, *this, *copy);
    copy->Weight = Weight;
    CopyStoredFields(motionFields, *this, *copy);
    copy->inspectorFriction = inspectorFriction;
    return copy;
}

void RigidBody2D::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteStoredFields(kindFields, *this, document, parent);
    tinyxml2::XMLElement* constraints = document.NewElement("Constraints");
    constraints->SetAttribute("FreezeX", FreezeX ? "true" : "false");
    constraints->SetAttribute("FreezeY", FreezeY ? "true" : "false");
    constraints->SetAttribute("FreezeRot", FreezeRot ? "true" : "false");
    parent->InsertEndChild(constraints);
    WriteStoredFields(massFields, *this, document, parent);
    WriteXmlVector(document, parent, "Weight", Weight);
    WriteStoredFields(motionFields, *this, document, parent);
}

void RigidBody2D::Deserialize(tinyxml2::XMLElement* element)
{
    if (element == nullptr)
        return;
    // The level file writes every component's "Active"; the component reads it.
    ReadXmlBool(element, "Active", active);
    ReadStoredFields(kindFields, *this, element);
    // Kept so that both can be restored together if their product overflows below.
    const float oldMass = Mass;
    const float oldScale = GravityScale;
    if (const tinyxml2::XMLElement* constraints = element->FirstChildElement("Constraints"))
    {
        ReadAttributeBool(constraints, "FreezeX", FreezeX);
        ReadAttributeBool(constraints, "FreezeY", FreezeY);
        ReadAttributeBool(constraints, "FreezeRot", FreezeRot);
    }
    // A stored "nan" or "inf" keeps the field.
    const auto refused = [this](const StoredField<RigidBody2D>& row) { LogBadValue(this, row.key); };
    ReadFiniteStoredFields(massFields, *this, element, refused);
    ReadFiniteStoredFields(motionFields, *this, element, refused);

    if (Mass <= 0.0f)
    {
        DebugSystem::LogAndPrint("RigidBody2D: object \"" + OwnerName(this) +
                                 "\" has a \"Mass\" that is not positive; using 0.1");
        Mass = MassFloor;
    }
    // Must follow the mass floor, so that the weight matches the mass finally used.
    RecomputeWeight();
    if (!Finite(Weight))
    {
        // Each value is a finite number, but their product is not: such a
        // weight would be an infinite force.
        DebugSystem::LogAndPrint("RigidBody2D: object \"" + OwnerName(this) +
                                 "\" has a \"Mass\" and \"GravityScale\" whose weight is too large; both kept");
        // For example, mass 1e30 with scale 1e10 exceeds the float range. Restoring only one value
        // could still leave a weight that belongs to neither pair.
        Mass = oldMass;
        GravityScale = oldScale;
        RecomputeWeight();
    }
    if (Bounciness < 0.0f)
        Bounciness = 0.0f;
    // Above 1 every impact would speed the body up, without bound.
    if (frictionCoeffK < 0.0f || frictionCoeffK > 1.0f)
    {
        DebugSystem::LogAndPrint("RigidBody2D: object \"" + OwnerName(this) +
                                 "\" has a \"frictionCoeffK\" outside 0 to 1; clamped");
        frictionCoeffK = ClampFriction(frictionCoeffK);
    }
    // Inspect derives frictionCoeffK from this copy, so without this line opening the inspector
    // would overwrite the loaded value.
    inspectorFriction = frictionCoeffK;
}

float RigidBody2D::ClampFriction(float value)
{
    // std::clamp would pass NaN through. Infinity also becomes 0 here, not 1.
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
    // The typed number stays as entered while the coefficient in use is clamped: 1.5 remains
    // visible, but frictionCoeffK becomes 1.
    ImGui::InputFloat("Friction :", &inspectorFriction, 0.0f, 0.0f, "%f");
    // A mass typed as 0 would give infinite accelerations; a small positive
    // one (as a level may hold) is left alone.
    if (!(Mass > 0.0f) || !std::isfinite(Mass))
        Mass = MassFloor;
    if (!std::isfinite(GravityScale))
        GravityScale = oldScale;
    // Exact comparison is enough, because a value nobody edited is unchanged bit for bit.
    if (Mass != oldMass || GravityScale != oldScale)
        RecomputeWeight();
    frictionCoeffK = ClampFriction(inspectorFriction);
}

// Deletes the first RigidBody2D in the owner's list, which is normally this object, so the caller
// must not use the pointer afterwards.
void RigidBody2D::RemoveFromOwner()
{
    if (owner == nullptr)
        return;
    GameObject* object = owner;
    for (auto it = object->components.begin(); it != object->components.end(); ++it)
        if (auto* body = dynamic_cast<RigidBody2D*>(*it))
        {
            // Erased before the delete so the list never holds a dead pointer. The erase
            // invalidates the iterator, so the loop must end here.
            object->components.erase(it);
            delete body;
            return;
        }
}
