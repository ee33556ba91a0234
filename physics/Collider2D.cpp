#include "physics/Collider2D.h"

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
#include <utility>

namespace
{
const ComponentRegistration<Collider2D> registration("Collider2D");

std::uint64_t serialCounter = 0;

enum class ContactCall
{
    Enter,
    Stay,
    Exit,
};

bool Contains(const std::vector<Collider2D*>& list, const Collider2D* item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

std::string OwnerName(const Collider2D* collider)
{
    return collider->owner != nullptr ? collider->owner->name : std::string("(no object)");
}

// The inspector's rows check what is typed, so it walks neither table.
// "refScale_" is the sprite's size when the collider was made: a clone
// measures its own, so that table is stored but not copied.
const StoredField<Collider2D> measuredFields[] = {
    {"refScale_", nullptr, &Collider2D::refScale_},
};
const StoredField<Collider2D> storedFields[] = {
    {"Scale", nullptr, &Collider2D::Scale},
    {"IsTrigger", nullptr, &Collider2D::IsTrigger},
    {"Shape", nullptr, &Collider2D::Shape},
};

// Calls one contact callback on every active running behaviour of receiver's
// object. A callback may destroy colliders: the calls stop as soon as the
// receiver is gone, and skip a partner that is gone, unless otherLive is false
// (a collider in its own destructor, which is still readable).
void CallBehaviours(Collider2D* receiver, std::uint64_t receiverSerial, ContactCall call, Collider2D* other,
                    std::uint64_t otherSerial, bool checkOther)
{
    PhysicsSystem* physics = PhysicsSystem::Get();
    if (physics == nullptr || receiver->owner == nullptr || receiver->owner->runningBehaviours.empty())
        return;
    const std::vector<ScriptableBehaviour*> behaviours(receiver->owner->runningBehaviours.begin(),
                                                       receiver->owner->runningBehaviours.end());
    GameObject* owner = receiver->owner;
    for (ScriptableBehaviour* behaviour : behaviours)
    {
        if (!physics->IsLive(receiver, receiverSerial))
            return;
        if (checkOther && !physics->IsLive(other, otherSerial))
            return;
        // A behaviour removed by an earlier callback of this pass has left the running list.
        if (std::find(owner->runningBehaviours.begin(), owner->runningBehaviours.end(), behaviour) ==
            owner->runningBehaviours.end())
            continue;
        if (!behaviour->IsActive())
            continue;
        switch (call)
        {
        case ContactCall::Enter:
            behaviour->OnCollisionEnter(other);
            break;
        case ContactCall::Stay:
            behaviour->OnCollisionStay(other);
            break;
        case ContactCall::Exit:
            behaviour->OnCollisionExit(other);
            break;
        }
    }
}
}

// ---- Lifecycle ----

Collider2D::Collider2D(GameObject* owner_) : Component(owner_, "Collider2D")
{
    serial = ++serialCounter;
    refScale_ = owner != nullptr ? owner->transform.spriteScale : Vector2(100.0f, 100.0f);
    if (!Finite(refScale_))
    {
        DebugSystem::LogAndPrint("Collider2D: object \"" + OwnerName(this) +
                                 "\" has a sprite size that is not a number; using 100 x 100");
        refScale_ = {100.0f, 100.0f};
    }
    worldScaleMul = {refScale_.x / 100.0f, refScale_.y / 100.0f};
    if (PhysicsSystem* physics = PhysicsSystem::Get())
        physics->RegisterCollider(this);
    SetLayer("Default");
}

Collider2D::~Collider2D()
{
    PhysicsSystem* physics = PhysicsSystem::Get();
    if (physics == nullptr || !physics->IsLive(this, serial))
        return;

    // The partners that still list this collider get their exit now, while
    // it can still be read; afterwards no list mentions it.
    struct Partner
    {
        Collider2D* collider;
        std::uint64_t serial;
        bool notify;
    };
    std::vector<Partner> partners;
    for (Collider2D* other : physics->GetAllColliders())
        if (other != this && other->Lists(this))
        {
            partners.push_back({other, other->serial, other->IsUsable()});
            other->ForgetContact(this);
        }
    physics->UnregisterCollider(this);
    ClearContacts();

    for (const Partner& partner : partners)
        if (partner.notify && physics->IsLive(partner.collider, partner.serial))
            CallBehaviours(partner.collider, partner.serial, ContactCall::Exit, this, serial, false);
}

void Collider2D::SetLayer(const std::string& name)
{
    PhysicsSystem::AddCollisionLayer(name);
    layer = name;
    if (PhysicsSystem* physics = PhysicsSystem::Get())
        physics->CacheLayerIndex(this);
}

// ---- Shape ----

Vector2 Collider2D::GetSize() const
{
    const Vector2 worldScale = owner != nullptr ? owner->transform.GetWorldScale() : Vector2(1.0f, 1.0f);
    return {Scale.x * worldScale.x * worldScaleMul.x, Scale.y * worldScale.y * worldScaleMul.y};
}

float Collider2D::GetRadius() const
{
    const Vector2 size = GetSize();
    return 0.5f * std::max(std::fabs(size.x), std::fabs(size.y));
}

bool Collider2D::CheckShape(Vector2 size)
{
    const bool usable = Shape == SQUARE ? std::fabs(size.x) > 0.0f && std::fabs(size.y) > 0.0f && Finite(size)
                                        : Finite(size);
    if (!usable && !shapeWarned)
    {
        shapeWarned = true;
        DebugSystem::LogAndPrint("Collider2D: object \"" + OwnerName(this) +
                                 "\" has a collider without a usable size; it touches nothing");
    }
    return usable;
}

bool Collider2D::IsUsable() const { return active && owner != nullptr && owner->IsActiveInHierarchy(); }

// ---- Contacts ----

void Collider2D::RecordContact(Collider2D* other) { currentContacts.push_back(other); }

bool Collider2D::Lists(const Collider2D* other) const
{
    return Contains(currentContacts, other) || Contains(previousContacts, other);
}

void Collider2D::ForgetContact(const Collider2D* other)
{
    std::erase(currentContacts, other);
    std::erase(previousContacts, other);
}

void Collider2D::ClearContacts()
{
    currentContacts.clear();
    previousContacts.clear();
}

void Collider2D::DispatchContacts()
{
    // With nobody to call, the roll-over alone reuses both lists' storage.
    PhysicsSystem* physics = PhysicsSystem::Get();
    if (physics == nullptr || !IsUsable() || owner->runningBehaviours.empty())
    {
        previousContacts.swap(currentContacts);
        currentContacts.clear();
        return;
    }

    // Roll over first: callbacks that destroy a partner then find the lists
    // already in their next state, and a collider destroyed by its own
    // callback leaves nothing half done.
    std::vector<Collider2D*> current = std::move(currentContacts);
    std::vector<Collider2D*> previous = std::move(previousContacts);
    currentContacts.clear();
    previousContacts = current;

    // Every listed collider is alive now; remember who it is before calling out.
    std::vector<std::uint64_t> currentSerials;
    currentSerials.reserve(current.size());
    for (Collider2D* other : current)
        currentSerials.push_back(other->serial);
    std::vector<std::uint64_t> previousSerials;
    previousSerials.reserve(previous.size());
    for (Collider2D* other : previous)
        previousSerials.push_back(other->serial);

    Collider2D* self = this;
    const std::uint64_t selfSerial = serial;
    for (std::size_t i = 0; i < current.size(); ++i)
    {
        if (!physics->IsLive(self, selfSerial))
            return;
        if (!physics->IsLive(current[i], currentSerials[i]))
            continue;
        const ContactCall call = Contains(previous, current[i]) ? ContactCall::Stay : ContactCall::Enter;
        CallBehaviours(self, selfSerial, call, current[i], currentSerials[i], true);
    }
    for (std::size_t i = 0; i < previous.size(); ++i)
    {
        if (!physics->IsLive(self, selfSerial))
            return;
        if (Contains(current, previous[i]) || !physics->IsLive(previous[i], previousSerials[i]))
            continue;
        CallBehaviours(self, selfSerial, ContactCall::Exit, previous[i], previousSerials[i], true);
    }
}

// ---- Copy and storage ----

Component* Collider2D::Clone(GameObject* newOwner)
{
    auto* copy = new Collider2D(newOwner);
    CopyStoredFields(storedFields, *this, *copy);
    return copy;
}

void Collider2D::Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent)
{
    WriteStoredFields(measuredFields, *this, document, parent);
    WriteStoredFields(storedFields, *this, document, parent);
    // Written for whoever reads the file; never read back, since it follows
    // from the sprite's size at construction.
    WriteXmlVector(document, parent, "worldScaleMul", worldScaleMul);
}

void Collider2D::Deserialize(tinyxml2::XMLElement* element)
{
    if (element == nullptr)
        return;
    // The level file writes every component's "Active"; the component reads it.
    ReadXmlBool(element, "Active", active);
    // A value that is not a finite number keeps the field: a NaN size would
    // make the box contain nothing and its radius poison the broad phase.
    const auto refused = [this](const StoredField<Collider2D>& row) {
        DebugSystem::LogAndPrint("Collider2D: object \"" + OwnerName(this) + "\" has a \"" + row.key +
                                 "\" that is not a number; kept");
    };
    ReadFiniteStoredFields(measuredFields, *this, element, refused);
    ReadFiniteStoredFields(storedFields, *this, element, refused);
}

void Collider2D::Inspect()
{
    ImGui::Checkbox("Collider Active", &active);
    float scale[2] = {Scale.x, Scale.y};
    if (ImGui::InputFloat2("ScaleCol : ", scale, "%.4f") && std::isfinite(scale[0]) && std::isfinite(scale[1]))
        Scale = {scale[0], scale[1]};
    ImGui::Checkbox("isTrigger", &IsTrigger);
    if (ImGui::RadioButton("SQUARE", Shape == SQUARE))
        Shape = SQUARE;
    ImGui::SameLine();
    if (ImGui::RadioButton("CIRCLE", Shape != SQUARE))
        Shape = CIRCLE;
    if (Shape != SQUARE)
        Shape = CIRCLE;
}

void Collider2D::RemoveFromOwner()
{
    if (owner == nullptr)
        return;
    GameObject* object = owner;
    for (auto it = object->components.begin(); it != object->components.end(); ++it)
        if (auto* collider = dynamic_cast<Collider2D*>(*it))
        {
            object->components.erase(it);
            delete collider;
            return;
        }
}
