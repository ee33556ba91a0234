#include "physics/PhysicsSystem.h"

#include "engine/DebugSystem.h"
#include "engine/TimeSystem.h"
#include "physics/Collider2D.h"
#include "physics/RigidBody2D.h"
#include "scene/GameObject.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace
{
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

void PhysicsSystem::EarlyUpdate() {}
void PhysicsSystem::Update() {}
void PhysicsSystem::LateUpdate() {}

void PhysicsSystem::End() { ResetSystem(); }

void PhysicsSystem::ResetSystem()
{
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
    if (collider->layerTable == instanceSerial && collider->layerIndex >= 0 &&
        collider->layerIndex < static_cast<int>(layers.size()))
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
    return instance->modeTable[ia * instance->layers.size() + ib];
}
