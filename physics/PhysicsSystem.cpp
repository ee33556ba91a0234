#include "physics/PhysicsSystem.h"

#include "engine/Assert.h"
#include "engine/DebugSystem.h"
#include "engine/Prefetch.h"
#include "engine/TimeSystem.h"
#include "graphics/UIRenderer.h"
#include "physics/Collider2D.h"
#include "physics/RigidBody2D.h"
#include "platform/InputSystem.h"
#include "scene/GameObject.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace
{
// Colliders, bodies and their objects lie all over the heap, and the walks
// over them stall on each one: a walk asks for the item this many places
// ahead, and for the object of the one half as far ahead (its owner pointer
// has arrived by then).
constexpr std::size_t CollidersAhead = 16;

template <typename T>
void PrefetchAhead(const std::vector<T*>& list, std::size_t i)
{
    if (i + CollidersAhead < list.size())
        PrefetchObject(list[i + CollidersAhead]);
    if (i + CollidersAhead / 2 < list.size() && list[i + CollidersAhead / 2]->owner != nullptr)
        PrefetchObject(list[i + CollidersAhead / 2]->owner);
}

template <typename Pair>
void PrefetchAhead(const std::vector<Pair>& list, std::size_t i)
{
    if (i + CollidersAhead < list.size())
    {
        PrefetchObject(list[i + CollidersAhead].collider);
        PrefetchObject(list[i + CollidersAhead].body);
    }
    if (i + CollidersAhead / 2 < list.size() && list[i + CollidersAhead / 2].collider->owner != nullptr)
        PrefetchObject(list[i + CollidersAhead / 2].collider->owner);
}

PhysicsSystem* instance = nullptr;
float gravityY = -9.8f;
std::uint64_t instanceCounter = 0;

template <typename T>
bool EraseFirst(std::vector<T*>& list, const T* item)
{
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}
}

// ---- Service ----

PhysicsSystem::PhysicsSystem(float gravity)
{
    if (instance != nullptr)
        DebugSystem::ThrowError("An instance of physics system already exist.");
    instance = this;
    instanceSerial = ++instanceCounter;
    gravityY = std::isfinite(gravity) ? gravity : -9.8f;
}

PhysicsSystem::PhysicsSystem(Vector2 gravity) : PhysicsSystem(gravity.y) {}

PhysicsSystem::~PhysicsSystem()
{
    if (instance == this)
        instance = nullptr;
}

PhysicsSystem* PhysicsSystem::Get() { return instance; }

float PhysicsSystem::Gravity() { return gravityY; }

std::string PhysicsSystem::GetName() { return ClassNameFromFunction("PhysicsSystem::GetName"); }

void PhysicsSystem::End() { ResetSystem(); }

void PhysicsSystem::ResetSystem()
{
    // The colliders outlive this call by a moment (the objects go next) and
    // must not keep pointers into a scene that is being torn down.
    for (Collider2D* collider : allColliders)
        collider->ClearContacts();
    liveColliders.clear();
    ++colliderRemovals;
    allColliders.clear();
    allBodies.clear();
    hoverList.clear();
    waitingBodies.clear();
    staticColliders.clear();
    movingPairs.clear();
}

void PhysicsSystem::SortStaticColliders()
{
    std::cout << "Sorting all static objects - colliders should be working now " << std::endl;
}

// ---- Collision layers ----

int PhysicsSystem::LayerIndex(const std::string& name) const
{
    for (std::size_t i = 0; i < layers.size(); ++i)
        if (layers[i].name == name)
            return static_cast<int>(i);
    return -1;
}

void PhysicsSystem::AddLayer(const std::string& name)
{
    if (LayerIndex(name) >= 0)
        return;
    CollisionLayer added{name, {{name, LayerCollide}}};
    for (CollisionLayer& existing : layers)
    {
        added.pairs.push_back({existing.name, LayerCollide});
        existing.pairs.push_back({name, LayerCollide});
    }
    layers.push_back(std::move(added));
    layerCount = static_cast<int>(layers.size());

    // Grow the mode table by one row and column; every new entry collides.
    const std::size_t n = layers.size();
    std::vector<int> grown(n * n, LayerCollide);
    for (std::size_t a = 0; a + 1 < n; ++a)
        for (std::size_t b = 0; b + 1 < n; ++b)
            grown[a * n + b] = modeTable[a * (n - 1) + b];
    modeTable = std::move(grown);
}

void PhysicsSystem::SetPair(const std::string& a, const std::string& b, int mode)
{
    const int ia = LayerIndex(a);
    const int ib = LayerIndex(b);
    if (ia < 0 || ib < 0)
        return;
    for (LayerPair& pair : layers[ia].pairs)
        if (pair.name == b)
            pair.mode = mode;
    for (LayerPair& pair : layers[ib].pairs)
        if (pair.name == a)
            pair.mode = mode;
    const std::size_t n = layers.size();
    HV_ASSERT(modeTable.size() == n * n, "one mode for every ordered pair of layers");
    modeTable[ia * n + ib] = mode;
    modeTable[ib * n + ia] = mode;
}

void PhysicsSystem::AddCollisionLayer(const std::string& name)
{
    if (instance != nullptr)
        instance->AddLayer(name);
}

void PhysicsSystem::SetLayerPair(const std::string& a, const std::string& b, int mode)
{
    if (instance != nullptr)
        instance->SetPair(a, b, mode);
}

bool PhysicsSystem::HasCollisionLayer(const std::string& name)
{
    return instance != nullptr && instance->LayerIndex(name) >= 0;
}

const CollisionLayer* PhysicsSystem::FindCollisionLayer(const std::string& name)
{
    if (instance == nullptr)
        return nullptr;
    const int index = instance->LayerIndex(name);
    return index < 0 ? nullptr : &instance->layers[index];
}

int PhysicsSystem::CachedLayerIndex(const Collider2D* collider) const
{
    // The cached index is for this table, and layers are only ever added.
    if (collider->layerTable == instanceSerial && collider->layerIndex >= 0 && collider->layerIndex < layerCount)
        return collider->layerIndex;
    return LayerIndex(collider->GetLayer());
}

void PhysicsSystem::CacheLayerIndex(Collider2D* collider) const
{
    collider->layerIndex = LayerIndex(collider->GetLayer());
    collider->layerTable = instanceSerial;
}

int PhysicsSystem::GetLayerPairMode(const Collider2D* a, const Collider2D* b)
{
    if (instance == nullptr || a == nullptr || b == nullptr)
        return LayerIgnore;
    const int ia = instance->CachedLayerIndex(a);
    const int ib = instance->CachedLayerIndex(b);
    if (ia < 0 || ib < 0)
        return LayerIgnore;
    HV_ASSERT(ia < instance->layerCount && ib < instance->layerCount &&
                  instance->modeTable.size() ==
                      static_cast<std::size_t>(instance->layerCount) * static_cast<std::size_t>(instance->layerCount),
              "layer indices inside the mode table, which holds layerCount squared modes");
    return instance->modeTable[static_cast<std::size_t>(ia * instance->layerCount + ib)];
}

// ---- Registration ----

bool PhysicsSystem::RegistryAddsUp() const
{
    // Every registered collider is static or in a pair, every registered body
    // waits or is in a pair, and each live collider has its serial.
    return allColliders.size() == staticColliders.size() + movingPairs.size() &&
           allBodies.size() == waitingBodies.size() + movingPairs.size() &&
           liveColliders.size() == allColliders.size();
}

void PhysicsSystem::RegisterCollider(Collider2D* collider)
{
    if (collider == nullptr || liveColliders.contains(collider))
        return;
    allColliders.push_back(collider);
    liveColliders[collider] = collider->GetSerial();
    for (auto it = waitingBodies.begin(); it != waitingBodies.end(); ++it)
        if ((*it)->owner == collider->owner)
        {
            movingPairs.push_back({*it, collider});
            waitingBodies.erase(it);
            HV_ASSERT(RegistryAddsUp(), "a new collider paired with its object's waiting body");
            return;
        }
    staticColliders.push_back(collider);
    HV_ASSERT(RegistryAddsUp(), "a new collider without a body listed as static");
}

void PhysicsSystem::RegisterRigidBody(RigidBody2D* body)
{
    if (body == nullptr || std::find(allBodies.begin(), allBodies.end(), body) != allBodies.end())
        return;
    allBodies.push_back(body);
    for (auto it = staticColliders.begin(); it != staticColliders.end(); ++it)
        if ((*it)->owner == body->owner)
        {
            movingPairs.push_back({body, *it});
            staticColliders.erase(it);
            HV_ASSERT(RegistryAddsUp(), "a new body paired with its object's static collider");
            return;
        }
    waitingBodies.push_back(body);
    HV_ASSERT(RegistryAddsUp(), "a new body without a collider listed as waiting");
}

void PhysicsSystem::UnregisterCollider(Collider2D* collider)
{
    if (!EraseFirst(allColliders, collider))
        return;
    liveColliders.erase(collider);
    ++colliderRemovals;
    if (EraseFirst(staticColliders, collider))
    {
        HV_ASSERT(RegistryAddsUp(), "a static collider gone from the registry and the static list");
        return;
    }
    for (auto it = movingPairs.begin(); it != movingPairs.end(); ++it)
        if (it->collider == collider)
        {
            RigidBody2D* body = it->body;
            movingPairs.erase(it);
            waitingBodies.push_back(body);
            HV_ASSERT(RegistryAddsUp(), "a paired collider gone, its body waiting again");
            return;
        }
    HV_ASSERT(false, "a registered collider that is not static is in a moving pair");
}

void PhysicsSystem::UnregisterRigidBody(RigidBody2D* body)
{
    if (!EraseFirst(allBodies, body))
        return;
    if (EraseFirst(waitingBodies, body))
    {
        HV_ASSERT(RegistryAddsUp(), "a waiting body gone from the registry and the waiting list");
        return;
    }
    for (auto it = movingPairs.begin(); it != movingPairs.end(); ++it)
        if (it->body == body)
        {
            Collider2D* collider = it->collider;
            movingPairs.erase(it);
            staticColliders.push_back(collider);
            HV_ASSERT(RegistryAddsUp(), "a paired body gone, its collider static again");
            return;
        }
    HV_ASSERT(false, "a registered body that is not waiting is in a moving pair");
}

bool PhysicsSystem::IsLive(const Collider2D* collider, std::uint64_t serial) const
{
    auto it = liveColliders.find(collider);
    return it != liveColliders.end() && it->second == serial;
}

// ---- Frame ----

namespace
{
bool BodyUsable(const RigidBody2D* body)
{
    return body->active && body->owner != nullptr && body->owner->IsActiveInHierarchy();
}
}

void PhysicsSystem::EarlyUpdate()
{
    const float dt = Time::scaledFrameTime;
    for (RigidBody2D* body : allBodies)
        if (BodyUsable(body))
        {
            body->UpdateForces(dt);
            body->Velocity += body->Acceleration * dt;
        }
}

namespace
{
// The collider's reach, half the diagonal of its box (no point of the box,
// whatever its turn, lies farther from the centre; a circle's reach is its
// radius), and its extent, the half sides of the upright box around its box
// as turned now (a circle's: its radius both ways).
void MeasureEntry(PhysicsSystem::TestEntry& entry, Collider2D* collider)
{
    const Vector2 size = collider->GetSize();
    collider->CheckShape(size);
    if (collider->Shape == Collider2D::CIRCLE)
    {
        entry.reach = 0.5f * std::max(std::fabs(size.x), std::fabs(size.y));
        entry.extent = {entry.reach, entry.reach};
        return;
    }
    entry.reach = 0.5f * std::sqrt(size.x * size.x + size.y * size.y);
    entry.extent = UprightExtent(size * 0.5f, collider->owner->transform.GetWorldRotation());
}

// Whether two colliders can meet within this frame at all: their centres are
// no farther apart than their reaches plus the frame's motion, plus the gap a
// resting contact may keep, and no farther apart along either axis than the
// half sides of their upright boxes plus the same. Every test that could
// report a contact passes this (the last term allows for the rounding the
// sweeps allow far from the origin), so skipping the others changes no
// result; it only spares building their boxes.
bool MayMeet(Vector2 a, const PhysicsSystem::TestEntry& first, Vector2 b, const PhysicsSystem::TestEntry& second,
             float travel)
{
    const Vector2 d = b - a;
    const float limit = (first.reach + second.reach + travel) * 1.001f + 1e-4f + ContactTolerance;
    const float distanceSquared = d.Dot(d);
    // A NaN anywhere is passed on to the tests, which refuse it themselves.
    if (distanceSquared > limit * limit)
        return false;
    const float rounding =
        2.0f * SweepCoordinateSlack * (std::fabs(a.x) + std::fabs(a.y) + std::fabs(b.x) + std::fabs(b.y));
    const float limitX = (first.extent.x + second.extent.x + travel) * 1.001f + 1e-4f + ContactTolerance + rounding;
    const float limitY = (first.extent.y + second.extent.y + travel) * 1.001f + 1e-4f + ContactTolerance + rounding;
    return !(std::fabs(d.x) > limitX) && !(std::fabs(d.y) > limitY);
}
}

void PhysicsSystem::FillEntry(TestEntry& entry, const Collider2D* collider, const RigidBody2D* body)
{
    const Transform& transform = collider->owner->transform;
    entry.root = transform.parent == nullptr;
    entry.centre = transform.GetWorldPosition();
    entry.speed = body != nullptr ? body->Velocity.Length() : 0.0f;
}

Vector2 PhysicsSystem::CentreOf(const TestEntry& entry, const Collider2D* collider)
{
    return entry.root ? entry.centre : collider->owner->transform.GetWorldPosition();
}

namespace
{
// Whether a refresh changed what MayMeet reads; a NaN counts as a change.
bool Changed(const PhysicsSystem::TestEntry& before, const PhysicsSystem::TestEntry& after)
{
    return !(before.root == after.root && before.centre.x == after.centre.x && before.centre.y == after.centre.y &&
             before.speed == after.speed);
}
}

int PhysicsSystem::TryMovingPair(std::size_t i, std::size_t j, float dt)
{
    TestEntry& a = pairEntries[i];
    TestEntry& b = pairEntries[j];
    if (!b.usable)
        return 0;
    const MovingPair& first = movingPairs[i];
    const MovingPair& second = movingPairs[j];
    const float speeds = (a.root ? a.speed : first.body->Velocity.Length()) +
                         (b.root ? b.speed : second.body->Velocity.Length());
    if (!MayMeet(CentreOf(a, first.collider), a, CentreOf(b, second.collider), b, speeds * dt))
        return 0;
    if (GetLayerPairMode(first.collider, second.collider) == LayerIgnore)
        return 0;
    const TestEntry oldA = a;
    const TestEntry oldB = b;
    CollidePair(first.body, first.collider, second.body, second.collider);
    FillEntry(a, first.collider, first.body);
    FillEntry(b, second.collider, second.body);
    return (Changed(oldA, a) ? FirstChanged : 0) | (Changed(oldB, b) ? SecondChanged : 0);
}

bool PhysicsSystem::TryStatic(std::size_t i, std::size_t k, float dt)
{
    TestEntry& m = pairEntries[i];
    const TestEntry& s = staticEntries[k];
    if (!s.usable)
        return false;
    const MovingPair& pair = movingPairs[i];
    Collider2D* fixed = staticColliders[k];
    const float speed = m.root ? m.speed : pair.body->Velocity.Length();
    if (!MayMeet(CentreOf(m, pair.collider), m, CentreOf(s, fixed), s, speed * dt))
        return false;
    if (GetLayerPairMode(pair.collider, fixed) == LayerIgnore)
        return false;
    const TestEntry old = m;
    CollideWithStatic(fixed, pair.body, pair.collider);
    FillEntry(m, pair.collider, pair.body);
    return Changed(old, m);
}

bool PhysicsSystem::MovesAgainstStatics(std::size_t i) const
{
    const MovingPair& pair = movingPairs[i];
    return pairEntries[i].usable && pair.body->active && pair.body->Type != RigidBody2D::STATIC;
}

void PhysicsSystem::Update()
{
    for (UIRenderer* renderer : hoverList)
        TestHoverUI(renderer);

    const float dt = std::max(Time::scaledFrameTime, 0.0f);
    // A response moves only the bodies of the test that found it, so a cached
    // centre is refreshed after each test of its pair. Objects with a parent
    // can be moved by their parent's response and are always read afresh.
    pairEntries.clear();
    for (std::size_t i = 0; i < movingPairs.size(); ++i)
    {
        PrefetchAhead(movingPairs, i);
        const MovingPair& pair = movingPairs[i];
        TestEntry entry{pair.collider->IsUsable(), false, 0.0f, {}, {}, 0.0f};
        if (entry.usable)
        {
            MeasureEntry(entry, pair.collider);
            FillEntry(entry, pair.collider, pair.body);
        }
        pairEntries.push_back(entry);
    }
    staticEntries.clear();
    for (std::size_t k = 0; k < staticColliders.size(); ++k)
    {
        PrefetchAhead(staticColliders, k);
        Collider2D* fixed = staticColliders[k];
        TestEntry entry{fixed->IsUsable(), false, 0.0f, {}, {}, 0.0f};
        if (entry.usable)
        {
            MeasureEntry(entry, fixed);
            FillEntry(entry, fixed, nullptr);
        }
        staticEntries.push_back(entry);
    }

    // Responses move bodies during these loops, so later tests see the moved
    // positions; the list orders decide the outcome and are kept.
    if (broadPhase && std::isfinite(dt))
    {
        SearchMovingPairs(dt);
        SearchStaticPairs(dt);
        return;
    }
    for (std::size_t i = 0; i < movingPairs.size(); ++i)
        if (pairEntries[i].usable)
            for (std::size_t j = i + 1; j < movingPairs.size(); ++j)
                TryMovingPair(i, j, dt);
    for (std::size_t i = 0; i < movingPairs.size(); ++i)
        if (MovesAgainstStatics(i))
            for (std::size_t k = 0; k < staticColliders.size(); ++k)
                TryStatic(i, k, dt);
}

// ---- Pair search ----
//
// The loops above visit pair (i, j) of the moving pairs for every j > i, then
// every moving pair against every static collider, in list order, and skip
// at once every pair that fails MayMeet. The search below files each entry
// in a grid under a box holding everything MayMeet could accept, and visits
// only the pairs whose boxes share a cell, still in the loops' order, through
// the same TryMovingPair and TryStatic: every test that runs, runs as in the
// loops, against the same state. Since a response changes the cached centre
// and speed of its entries, an entry whose box has outgrown its filing is
// filed again, and the entry whose candidates are being visited asks again.
// Entries the grid cannot hold (read afresh because they have a parent, not
// finite, too large, too far out) are "wild": tested against everything.

namespace
{
// Room beyond MayMeet's own limit, for rounding (the grid works in double,
// MayMeet in float) and a little more for filings, so that small moves of a
// response need no new filing.
constexpr double QuerySlack = 1e-4;
constexpr double FilingSlack = 0.125;
}

bool PhysicsSystem::BoundsOf(const TestEntry& entry, float dt, double grow, BroadPhaseGrid::Bounds& box)
{
    if (!entry.root)
        return false;
    // MayMeet accepts a pair only when the centres are, along each axis,
    // within the sum of these half sizes (the resting gap and the rounding
    // room shared between the two), so boxes of these half sizes around the
    // centres meet.
    const double travel = static_cast<double>(entry.speed) * dt;
    const double tolerance = 0.5e-4 + 0.5 * static_cast<double>(ContactTolerance);
    const double halfX = (static_cast<double>(entry.extent.x) + travel) * 1.001 + tolerance;
    const double halfY = (static_cast<double>(entry.extent.y) + travel) * 1.001 + tolerance;
    const double x = entry.centre.x;
    const double y = entry.centre.y;
    const double room = 3.0 * static_cast<double>(SweepCoordinateSlack) * (std::fabs(x) + std::fabs(y)) + 1e-6;
    const double reachX = halfX * (1.0 + QuerySlack + grow) + room;
    const double reachY = halfY * (1.0 + QuerySlack + grow) + room;
    box = {x - reachX, y - reachY, x + reachX, y + reachY};
    return std::isfinite(reachX) && std::isfinite(reachY) && std::isfinite(x) && std::isfinite(y);
}

void PhysicsSystem::FileMoving(std::uint32_t i, float dt)
{
    BroadPhaseGrid::Bounds box;
    if (BoundsOf(pairEntries[i], dt, FilingSlack, box) && movingGrid.Insert(i, box))
    {
        movingFilings[i] = box;
        return;
    }
    movingGrid.Remove(i);
    if (!wildFlags[i])
    {
        wildFlags[i] = 1;
        wildMoving.insert(std::upper_bound(wildMoving.begin(), wildMoving.end(), i), i);
    }
}

void PhysicsSystem::Refile(std::uint32_t j, float dt)
{
    if (wildFlags[j])
        return;
    BroadPhaseGrid::Bounds box;
    if (!BoundsOf(pairEntries[j], dt, 0.0, box) || !movingFilings[j].Contains(box))
        FileMoving(j, dt);
}

bool PhysicsSystem::GatherMoving(std::uint32_t first, const BroadPhaseGrid::Bounds& box)
{
    candidates.clear();
    if (!movingGrid.Query(box, candidates, first))
        return false;
    std::erase_if(candidates, [&](std::uint32_t j) { return wildFlags[j] != 0; });
    for (auto it = std::lower_bound(wildMoving.begin(), wildMoving.end(), first); it != wildMoving.end(); ++it)
        candidates.push_back(*it);
    std::sort(candidates.begin(), candidates.end());
    return true;
}

void PhysicsSystem::SearchMovingPairs(float dt)
{
    const std::size_t count = movingPairs.size();
    sides.clear();
    for (const TestEntry& entry : pairEntries)
        if (entry.usable)
        {
            BroadPhaseGrid::Bounds box;
            if (BoundsOf(entry, dt, FilingSlack, box))
                sides.push_back(std::max(box.maxX - box.minX, box.maxY - box.minY));
        }
    movingGrid.Reset(BroadPhaseGrid::CellSizeFor(sides), count);
    movingFilings.assign(count, {});
    wildFlags.assign(count, 0);
    wildMoving.clear();
    for (std::uint32_t i = 0; i < count; ++i)
        if (pairEntries[i].usable)
            FileMoving(i, dt);

    for (std::uint32_t i = 0; i < count; ++i)
    {
        if (!pairEntries[i].usable)
            continue;
        // Later pairs only: the earlier ones have asked for i already.
        BroadPhaseGrid::Bounds asked;
        std::uint32_t next = i + 1;
        bool listed = !wildFlags[i] && BoundsOf(pairEntries[i], dt, FilingSlack, asked) && GatherMoving(next, asked);
        for (std::size_t c = 0; listed && c < candidates.size(); ++c)
        {
            const std::uint32_t j = candidates[c];
            next = j + 1;
            const int changed = TryMovingPair(i, j, dt);
            if ((changed & SecondChanged) != 0)
                Refile(j, dt);
            if ((changed & FirstChanged) == 0)
                continue;
            BroadPhaseGrid::Bounds now;
            if (BoundsOf(pairEntries[i], dt, 0.0, now) && asked.Contains(now))
                continue;
            // i has moved beyond what it asked for: ask again for the rest.
            listed = BoundsOf(pairEntries[i], dt, FilingSlack, asked) && GatherMoving(next, asked);
            c = static_cast<std::size_t>(-1); // the loop's ++c starts the new list at 0
        }
        if (listed)
            continue;
        // Wild, or grown past what the grid can answer: every later pair.
        for (std::uint32_t j = next; j < count; ++j)
            if ((TryMovingPair(i, j, dt) & SecondChanged) != 0)
                Refile(j, dt);
    }
}

bool PhysicsSystem::GatherStatic(std::uint32_t first, const BroadPhaseGrid::Bounds& box)
{
    candidates.clear();
    if (!staticGrid.Query(box, candidates, first))
        return false;
    for (auto it = std::lower_bound(wildStatic.begin(), wildStatic.end(), first); it != wildStatic.end(); ++it)
        candidates.push_back(*it);
    std::sort(candidates.begin(), candidates.end());
    return true;
}

void PhysicsSystem::FileStatics(float dt)
{
    const std::size_t count = staticColliders.size();
    sides.clear();
    for (const TestEntry& entry : staticEntries)
        if (entry.usable)
        {
            BroadPhaseGrid::Bounds box;
            if (BoundsOf(entry, dt, 0.0, box))
                sides.push_back(std::max(box.maxX - box.minX, box.maxY - box.minY));
        }
    staticGrid.Reset(BroadPhaseGrid::CellSizeFor(sides), count);
    wildStatic.clear();
    for (std::uint32_t k = 0; k < count; ++k)
    {
        if (!staticEntries[k].usable)
            continue;
        BroadPhaseGrid::Bounds box;
        if (!BoundsOf(staticEntries[k], dt, 0.0, box) || !staticGrid.Insert(k, box))
            wildStatic.push_back(k);
    }
    filedStatics = staticEntries;
}

void PhysicsSystem::SearchStaticPairs(float dt)
{
    // Static entries keep the state cached at the start of Update (their
    // objects are read afresh only when they have a parent, and those are
    // wild). Static colliders seldom move: the grid of the last frame serves
    // again when every entry is as it was then.
    const std::size_t count = staticColliders.size();
    auto same = [](const TestEntry& a, const TestEntry& b) {
        return a.usable == b.usable && (!a.usable || (a.root == b.root && a.reach == b.reach && a.extent == b.extent &&
                                                    a.centre == b.centre));
    };
    if (!staticGridFresh || !std::equal(staticEntries.begin(), staticEntries.end(), filedStatics.begin(),
                                        filedStatics.end(), same))
        FileStatics(dt);
    staticGridFresh = true;

    for (std::uint32_t i = 0; i < movingPairs.size(); ++i)
    {
        if (!MovesAgainstStatics(i))
            continue;
        BroadPhaseGrid::Bounds asked;
        std::uint32_t next = 0;
        bool listed = BoundsOf(pairEntries[i], dt, FilingSlack, asked) && GatherStatic(next, asked);
        for (std::size_t c = 0; listed && c < candidates.size(); ++c)
        {
            const std::uint32_t k = candidates[c];
            next = k + 1;
            if (!TryStatic(i, k, dt))
                continue;
            BroadPhaseGrid::Bounds now;
            if (BoundsOf(pairEntries[i], dt, 0.0, now) && asked.Contains(now))
                continue;
            listed = BoundsOf(pairEntries[i], dt, FilingSlack, asked) && GatherStatic(next, asked);
            c = static_cast<std::size_t>(-1);
        }
        if (listed)
            continue;
        for (std::uint32_t k = next; k < count; ++k)
            TryStatic(i, k, dt);
    }
}

void PhysicsSystem::LateUpdate()
{
    // The contact callbacks may create and destroy colliders and bodies: walk
    // a copy and skip whoever is gone by the time its turn comes.
    dispatchEntries.clear();
    for (Collider2D* collider : allColliders)
        dispatchEntries.push_back({collider, collider->GetSerial()});
    // Until a callback unregisters a collider, every entry is still live.
    const std::uint64_t removals = colliderRemovals;
    for (std::size_t i = 0; i < dispatchEntries.size(); ++i)
    {
        const DispatchEntry& entry = dispatchEntries[i];
        // A prefetch never faults, so one of a collider gone meanwhile does no harm.
        if (i + CollidersAhead < dispatchEntries.size())
            PrefetchObject(dispatchEntries[i + CollidersAhead].collider);
        if (colliderRemovals == removals || IsLive(entry.collider, entry.serial))
        {
            // With both lists empty there is nothing to call or roll over.
            const Collider2D* collider = entry.collider;
            if (!collider->GetCurrentContacts().empty() || !collider->GetPreviousContacts().empty())
                entry.collider->DispatchContacts();
        }
    }

    const float dt = Time::scaledFrameTime;
    for (std::size_t i = 0; i < allBodies.size(); ++i)
    {
        PrefetchAhead(allBodies, i);
        if (BodyUsable(allBodies[i]))
            allBodies[i]->IntegratePosition(dt);
    }

    RollHoverFlags();
}

// ---- Collision detection ----

namespace
{
bool Moves(const RigidBody2D* body)
{
    return body->Type == RigidBody2D::DYNAMIC || body->Type == RigidBody2D::KINEMATIC;
}

// The smaller of two sweep results; a NaN never wins.
float Earlier(float a, float b) { return (b < a) ? b : a; }

float EarliestCornerHit(const CollisionBox& target, const CollisionBox& source, Vector2 velocity, float dt)
{
    float t = NoHit;
    for (const Vector2& corner : source.corners)
        t = Earlier(t, SweepBox(target, {corner, velocity}, dt));
    return t;
}

// Whether the body's forces leave its box against that face of surface which
// it lies against: its weight presses it onto a floor, and with no force
// across the face it stays; under a ceiling its weight pulls it off, and a
// body hanging a hair below a ceiling must fall rather than stick there.
bool HeldAgainst(const RigidBody2D* body, const CollisionBox& surface, const CollisionBox& box)
{
    const Vector2 n = BoxContactNormal(0.0f, surface, {box.centre, box.velocity});
    return body->GetNetForce().Dot(n) <= 0.0f;
}
}

CollisionBox PhysicsSystem::BoxOf(const Collider2D* collider, const RigidBody2D* body)
{
    const Vector2 size = collider->GetSize();
    const Transform& transform = collider->owner->transform;
    return CollisionBox(transform.GetWorldPosition(), body != nullptr ? body->Velocity : Vector2(),
                        size * 0.5f, transform.GetWorldRotation());
}

void PhysicsSystem::CollidePair(RigidBody2D* body1, Collider2D* collider1, RigidBody2D* body2,
                                Collider2D* collider2)
{
    // An inactive body counts as a static one.
    const bool active1 = body1->active;
    const bool active2 = body2->active;
    const bool static1 = body1->Type == RigidBody2D::STATIC;
    const bool static2 = body2->Type == RigidBody2D::STATIC;
    if (active1 && active2)
    {
        if (Moves(body1) && Moves(body2))
            CollideDynamicPair(body1, collider1, body2, collider2);
        else if (static1 && !static2)
            CollideWithStatic(collider1, body2, collider2);
        else if (!static1 && static2)
            CollideWithStatic(collider2, body1, collider1);
    }
    else if (active1 && !static1)
        CollideWithStatic(collider2, body1, collider1);
    else if (active2 && !static2)
        CollideWithStatic(collider1, body2, collider2);
}

void PhysicsSystem::CollideDynamicPair(RigidBody2D* body1, Collider2D* collider1, RigidBody2D* body2,
                                       Collider2D* collider2)
{
    // Bounding circles grown by a whole second of motion, so the cull never
    // drops a contact within a frame.
    const float r1 = collider1->GetRadius() * 1.5f + body1->Velocity.Length();
    const float r2 = collider2->GetRadius() * 1.5f + body2->Velocity.Length();
    const Vector2 between = collider2->owner->transform.GetWorldPosition() - collider1->owner->transform.GetWorldPosition();
    if (!(between.Length() <= r1 + r2))
        return;
    if (collider1->Shape == Collider2D::SQUARE && collider2->Shape == Collider2D::SQUARE)
        TestBoxPair(body1, collider1, body2, collider2);
    else if (collider1->Shape == Collider2D::CIRCLE && collider2->Shape == Collider2D::CIRCLE)
        TestCirclePair(body1, collider1, body2, collider2);
}

void PhysicsSystem::CollideWithStatic(Collider2D* staticCollider, RigidBody2D* body, Collider2D* collider)
{
    if (staticCollider->Shape == Collider2D::SQUARE && collider->Shape == Collider2D::SQUARE)
        TestBoxStatic(staticCollider, body, collider);
    else if (staticCollider->Shape == Collider2D::CIRCLE && collider->Shape == Collider2D::CIRCLE)
        TestCircleStatic(staticCollider, body, collider);
}

void PhysicsSystem::TestBoxPair(RigidBody2D* body1, Collider2D* collider1, RigidBody2D* body2, Collider2D* collider2)
{
    const CollisionBox a = BoxOf(collider1, body1);
    const CollisionBox b = BoxOf(collider2, body2);
    if (a.IsDegenerate() || b.IsDegenerate())
        return;
    const float dt = Time::scaledFrameTime;
    float t = NoHit;
    if (BoxesOverlap(a, b))
        t = 0.0f;
    else if (!(dt > 0.0f))
    {
        // paused: nothing moves, so there is nothing to sweep
    }
    else if (AnglesAligned(a.angle, b.angle))
    {
        const Vector2 rv = a.velocity - b.velocity;
        if (rv != Vector2())
            t = SweepBox(GrownBox(b, a), {a.centre, rv}, dt);
    }
    else
    {
        const Vector2 rv = b.velocity - a.velocity;
        if (rv.Dot(rv) != 0.0f)
            t = Earlier(EarliestCornerHit(b, a, -rv, dt), EarliestCornerHit(a, b, rv, dt));
    }
    // A body that landed a hair short of touching rests there: without this
    // it would lose the contact in the next frame, fall back onto the other
    // and lose its speed to the response again, every other frame.
    if (!(t <= 1.0f) && BoxesNearlyTouch(a, b) && (HeldAgainst(body1, b, a) || HeldAgainst(body2, a, b)))
        t = 0.0f;
    if (t <= 1.0f)
        ResolveDynamicPair(t, body1, collider1, body2, collider2, &a, &b);
}

void PhysicsSystem::TestBoxStatic(Collider2D* staticCollider, RigidBody2D* body, Collider2D* collider)
{
    const CollisionBox m = BoxOf(collider, body);
    const CollisionBox s = BoxOf(staticCollider, nullptr);
    if (m.IsDegenerate() || s.IsDegenerate())
        return;
    const float dt = Time::scaledFrameTime;
    float t = NoHit;
    if (BoxesOverlap(m, s))
        t = 0.0f;
    else if (!(dt > 0.0f))
    {
        // paused
    }
    else if (AnglesAligned(m.angle, s.angle))
        t = SweepBox(GrownBox(s, m), {m.centre, m.velocity}, dt);
    else
        t = Earlier(EarliestCornerHit(s, m, m.velocity, dt), EarliestCornerHit(m, s, -m.velocity, dt));
    // As for two moving boxes: a body resting a hair above its floor keeps it.
    if (!(t <= 1.0f) && BoxesNearlyTouch(m, s) && HeldAgainst(body, s, m))
        t = 0.0f;
    if (t <= 1.0f)
        ResolveStatic(t, staticCollider, body, collider, &m, &s);
}

void PhysicsSystem::TestCirclePair(RigidBody2D* body1, Collider2D* collider1, RigidBody2D* body2,
                                   Collider2D* collider2)
{
    const float r = collider1->GetRadius() + collider2->GetRadius();
    if (!(r > 0.0f))
        return;
    const Vector2 p1 = collider1->owner->transform.GetWorldPosition();
    const Vector2 p2 = collider2->owner->transform.GetWorldPosition();
    const float dt = Time::scaledFrameTime;
    float t = NoHit;
    if (r >= (p2 - p1).Length())
        t = 0.0f;
    else
        t = SweepCircle(p2, r, p1, body1->Velocity - body2->Velocity, dt);
    if (t <= 1.0f)
        ResolveDynamicPair(t, body1, collider1, body2, collider2, nullptr, nullptr);
}

void PhysicsSystem::TestCircleStatic(Collider2D* staticCollider, RigidBody2D* body, Collider2D* collider)
{
    const float r = collider->GetRadius() + staticCollider->GetRadius();
    if (!(r > 0.0f))
        return;
    const Vector2 c = staticCollider->owner->transform.GetWorldPosition();
    const Vector2 p = collider->owner->transform.GetWorldPosition();
    const float dt = Time::scaledFrameTime;
    float t = NoHit;
    if (r >= (c - p).Length())
        t = 0.0f;
    else
        t = SweepCircle(c, r, p, body->Velocity, dt);
    if (t <= 1.0f)
        ResolveStatic(t, staticCollider, body, collider, nullptr, nullptr);
}

// ---- Collision response ----

void PhysicsSystem::RespondAlong(RigidBody2D* body, Vector2 n, Vector2 velocity, float t, float dt)
{
    const float nn = n.Dot(n);
    if (!(nn > 0.0f))
        return; // no face to bounce off
    const float vn = velocity.Dot(n);
    if (!(vn < 0.0f))
        return; // moving along or away from the surface
    const float k = body->frictionCoeffK;
    // The bounce, and the friction of a surface that bears the body's weight.
    const Vector2 bounce = (velocity - n * ((1.0f + body->Bounciness) * (vn / nn))) * k;
    // A wall or a ceiling bears none of the weight, so its friction does not
    // hold the body up: the motion along it is kept (a body pressed against a
    // wall falls along it) and only the push into it is taken away. A slope
    // keeps the share of that motion its tilt allows.
    const float g = Gravity();
    const float up = g < 0.0f ? 1.0f : (g > 0.0f ? -1.0f : 0.0f);
    const float bearing = std::clamp(n.y * up / std::sqrt(nn), 0.0f, 1.0f);
    const Vector2 kept = (velocity - n * (vn / nn)) * ((1.0f - k) * (1.0f - bearing));
    const Vector2 reflected = bounce + kept;
    Transform& transform = body->owner->transform;
    const Vector2 p = transform.GetWorldPosition();
    // With the late update's integration the body ends the frame at
    // p + (V + bounce) t dt, plus the kept motion from the impact to the end
    // of the frame: a body touching at t = 0 slides along for the whole
    // frame instead of staying where it was.
    const Vector2 corrected = p + velocity * (t * dt) - bounce * ((1.0f - t) * dt) - kept * (t * dt);
    if (!std::isfinite(reflected.x) || !std::isfinite(reflected.y) || !std::isfinite(corrected.x) ||
        !std::isfinite(corrected.y))
        return;
    body->Velocity = reflected;
    transform.SetLocalPosition(transform.WorldToLocal(corrected));
}

void PhysicsSystem::CancelAlong(RigidBody2D* body, Vector2 n)
{
    const float nn = n.Dot(n);
    if (!(nn > 0.0f))
        return; // a zero normal has nothing to cancel along
    const Vector2 net = body->GetNetForce();
    body->AddForce(n * -(net.Dot(n) / nn), 0.0f);
}

void PhysicsSystem::ResolveDynamicPair(float t, RigidBody2D* body1, Collider2D* collider1, RigidBody2D* body2,
                                       Collider2D* collider2, const CollisionBox* box1, const CollisionBox* box2)
{
    collider1->RecordContact(collider2);
    collider2->RecordContact(collider1);
    if (GetLayerPairMode(collider1, collider2) != LayerCollide || collider1->IsTrigger || collider2->IsTrigger)
        return;

    const float dt = Time::scaledFrameTime;
    const float tau = t * dt;
    // nA points from body 1 towards body 2 and serves body 2; nB the other way.
    Vector2 nA;
    Vector2 nB;
    if (box1 != nullptr)
    {
        nA = BoxContactNormal(tau, *box1, {box2->centre, box2->velocity});
        nB = BoxContactNormal(tau, *box2, {box1->centre, box1->velocity});
    }
    else
    {
        const Vector2 p1 = collider1->owner->transform.GetWorldPosition();
        const Vector2 p2 = collider2->owner->transform.GetWorldPosition();
        const Vector2 v1 = body1->Velocity;
        const Vector2 v2 = body2->Velocity;
        nA = UnitOrZero(p2 + (v2 - v1) * tau - p1);
        nB = UnitOrZero(p1 + (v1 - v2) * tau - p2);
    }

    if (t == 0.0f)
    {
        const float speed1 = body1->Velocity.Dot(body1->Velocity);
        const float speed2 = body2->Velocity.Dot(body2->Velocity);
        if (speed1 > speed2)
            PushOutOfStatic(collider2, body1, collider1, box1, box2);
        else
            PushOutOfStatic(collider1, body2, collider2, box2, box1);
    }

    const Vector2 v1 = body1->Velocity;
    const Vector2 v2 = body2->Velocity;
    RespondAlong(body1, nB, v1, t, dt);
    RespondAlong(body2, nA, v2, t, dt);
    CancelAlong(body1, nB);
    CancelAlong(body2, nA);
}

void PhysicsSystem::ResolveStatic(float t, Collider2D* staticCollider, RigidBody2D* body, Collider2D* collider,
                                  const CollisionBox* box, const CollisionBox* staticBox)
{
    collider->RecordContact(staticCollider);
    staticCollider->RecordContact(collider);
    if (GetLayerPairMode(collider, staticCollider) != LayerCollide || collider->IsTrigger ||
        staticCollider->IsTrigger)
        return;

    const float dt = Time::scaledFrameTime;
    const float tau = t * dt;
    const Vector2 p = collider->owner->transform.GetWorldPosition();
    Vector2 n;
    if (staticBox != nullptr)
        n = BoxContactNormal(tau, *staticBox, {p, body->Velocity});
    else
        n = UnitOrZero(p + body->Velocity * tau - staticCollider->owner->transform.GetWorldPosition());

    if (t == 0.0f)
        PushOutOfStatic(staticCollider, body, collider, box, staticBox);

    RespondAlong(body, n, body->Velocity, t, dt);
    CancelAlong(body, n);
}

void PhysicsSystem::PushOutOfStatic(Collider2D* other, RigidBody2D* body, Collider2D* collider,
                                    const CollisionBox* box, const CollisionBox* otherBox)
{
    // Touching, and overlaps within this hair, stay as they are: a resting
    // body must keep meeting its floor, or it would flicker between enter and exit.
    constexpr float Tolerance = ContactTolerance;
    Transform& transform = collider->owner->transform;
    const Vector2 p = transform.GetWorldPosition();
    Vector2 moved = p;

    if (box != nullptr)
    {
        const CollisionBox& m = *box;
        const CollisionBox& s = *otherBox;
        if (m.IsDegenerate() || s.IsDegenerate() || !AnglesAligned(m.angle, s.angle))
            return;
        // In the other box's frame, with m's extents as seen there.
        const float r = s.angle * 0.017453292f;
        const float c = std::cos(r);
        const float sn = std::sin(r);
        const Vector2 d = m.centre - s.centre;
        const Vector2 local{d.x * c + d.y * sn, -d.x * sn + d.y * c};
        const bool swapped = AnglesQuarterTurned(m.angle, s.angle);
        const Vector2 mh = swapped ? Vector2(m.halfExtents.y, m.halfExtents.x) : m.halfExtents;
        const float depthX = s.halfExtents.x + mh.x - std::fabs(local.x);
        const float depthY = s.halfExtents.y + mh.y - std::fabs(local.y);
        if (!(depthX > Tolerance && depthY > Tolerance))
            return;
        Vector2 shift;
        if (depthX < depthY)
            shift = {local.x < 0.0f ? -depthX : depthX, 0.0f};
        else
            shift = {0.0f, local.y < 0.0f ? -depthY : depthY};
        moved = p + Vector2(shift.x * c - shift.y * sn, shift.x * sn + shift.y * c);
    }
    else if (collider->Shape == Collider2D::CIRCLE && other->Shape == Collider2D::CIRCLE)
    {
        const Vector2 away = p - other->owner->transform.GetWorldPosition();
        const float distance = away.Length();
        const float depth = collider->GetRadius() + other->GetRadius() - distance;
        if (!(depth > Tolerance) || !(distance > 0.0f))
            return;
        moved = p + away * (depth / distance);
    }
    else
        return;

    // A frozen axis stays where it is here too.
    if (body->FreezeX)
        moved.x = p.x;
    if (body->FreezeY)
        moved.y = p.y;
    if (std::isfinite(moved.x) && std::isfinite(moved.y))
        transform.SetLocalPosition(transform.WorldToLocal(moved));
}

// ---- UI hover ----

bool PhysicsSystem::HoverHit(Vector2 mouse, Vector2 position, Vector2 size, float rotation, int shape)
{
    if (shape == 0)
    {
        // The same corner and edge rule as the collision boxes.
        const CollisionBox box(position, {}, size * 0.5f, rotation);
        return box.Contains(mouse);
    }
    if (shape == 1)
        return (mouse - position).Length() <= 0.5f * std::max(size.x, size.y);
    return false;
}

void PhysicsSystem::RollHover(bool& hovered, bool& hitThisFrame, bool& hoveredLastFrame)
{
    if (hitThisFrame && !hoveredLastFrame)
        hovered = hoveredLastFrame = true;
    else if (!hitThisFrame && hoveredLastFrame)
        hovered = hoveredLastFrame = false;
    hitThisFrame = false;
}

void PhysicsSystem::AddHoverUI(UIRenderer* renderer)
{
    if (renderer != nullptr && std::find(hoverList.begin(), hoverList.end(), renderer) == hoverList.end())
        hoverList.push_back(renderer);
}

void PhysicsSystem::RemoveHoverUI(UIRenderer* renderer) { std::erase(hoverList, renderer); }

namespace
{
bool RendererUsable(const UIRenderer* renderer)
{
    return renderer->active && renderer->owner != nullptr && renderer->owner->IsActiveInHierarchy();
}
}

void PhysicsSystem::TestHoverUI(UIRenderer* renderer)
{
    if (renderer == nullptr || !RendererUsable(renderer))
        return;
    // The mouse in UI pixels: origin at the screen centre, y up.
    const Vector2 mouse = mousePosition - Vector2(960.0f, 540.0f);
    if (HoverHit(mouse, renderer->position, renderer->size, renderer->rotation, renderer->shape))
        renderer->hitThisFrame = true;
}

void PhysicsSystem::RollHoverFlags()
{
    for (UIRenderer* renderer : hoverList)
        if (RendererUsable(renderer))
            RollHover(renderer->hovered, renderer->hitThisFrame, renderer->hoveredLastFrame);
}
