// A lobby frame on the offscreen context at 1/60 s: both walking characters
// (pushed left and right by their move calls, as their handlers would),
// 20 waypoint guests walking between two desks, and 40 trigger interactables
// (items and hiding places, half of each) along the line they all cross, so
// the contact calls, the icon entrances and the touched lists all work.
// The frame is the physics' three phases and the object manager's update
// and late update, in the engine's order.
// Run from the repository root (the pictures under Data/).
#include "BenchContext.h"
#include "engine/Messaging.h"
#include "engine/TimeSystem.h"
#include "gameplay/ActionPlayable.h"
#include "gameplay/Hidable.h"
#include "gameplay/Icon.h"
#include "gameplay/InputHandler.h"
#include "gameplay/Item.h"
#include "gameplay/Players.h"
#include "gameplay/WaypointEntity.h"
#include "gameplay/WaypointNode.h"
#include "gameplay/WaypointSystem.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/SpriteRenderer.h"
#include "physics/Collider2D.h"
#include "physics/PhysicsSystem.h"
#include "physics/RigidBody2D.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"

#include <benchmark/benchmark.h>

#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

namespace
{
constexpr float frameTime = 1.0f / 60.0f;

GameObject* Character(ObjectManager& objects, const char* name, float x, bool ponta)
{
    GameObject* object = objects.CreateObject(name, {x, 0.0f});
    object->AddComponent<SpriteRenderer>()->SetTexture(true, true, "Data/Assets/Lobby/Lobby_Ponta.png", 8, 2);
    RigidBody2D* body = object->AddComponent<RigidBody2D>();
    body->AffectedByGravity = false;
    object->AddComponent<Collider2D>();
    object->AddBehaviour<InputHandler>();
    object->AddBehaviour<ActionPlayable>()->IsPonta = ponta;
    GameObject* icon = objects.CreateObject("Icon", {0.0f, 1.0f}, object);
    icon->AddComponent<SpriteRenderer>()->SetTexture(true, true, "Data/Assets/Icons/Icon_Inspect.png", 1, 1);
    icon->AddBehaviour<Icon>();
    return object;
}

void BM_LobbyFrame(benchmark::State& state)
{
    if (!EnsureBenchContext("playable bench", 320, 180))
    {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    std::ostringstream quiet;
    std::streambuf* saved = std::cout.rdbuf(quiet.rdbuf());
    auto messaging = std::make_unique<Messaging>();
    auto graphics = std::make_unique<GraphicsSystem>();
    graphics->Initialize();
    auto physics = std::make_unique<PhysicsSystem>(-9.8f);
    SetUpDefaultCollisionLayers();
    auto objects = std::make_unique<ObjectManager>();
    Time::frameTime = frameTime;
    Time::scaledFrameTime = frameTime;

    std::vector<ActionPlayable*> walkers;
    for (GameObject* character : {Character(*objects, "Ponta", -4.0f, true), Character(*objects, "Staff", 4.0f, false)})
        walkers.push_back(character->GetBehaviour<ActionPlayable>());
    for (int i = 0; i < 40; ++i)
    {
        GameObject* zone = objects->CreateObject("Zone", {-19.5f + static_cast<float>(i), 0.0f});
        zone->AddComponent<SpriteRenderer>()->SetTexture(true, true, "Data/Assets/Lobby/Item_Suitcase.png", 1, 1);
        zone->AddComponent<Collider2D>()->IsTrigger = true;
        if (i % 2 == 0)
            zone->AddBehaviour<Item>();
        else
            zone->AddBehaviour<Hidable>();
    }
    GameObject* system = objects->CreateObject("Waypoints");
    system->AddBehaviour<WaypointSystem>();
    GameObject* left = objects->CreateObject("Left desk", {-10.0f, 0.0f}, system);
    WaypointNode* leftNode = left->AddBehaviour<WaypointNode>();
    GameObject* right = objects->CreateObject("Right desk", {10.0f, 0.0f}, system);
    right->AddBehaviour<WaypointNode>()->CoordinatesX = 1.0f;
    WaypointNode* rightNode = right->GetBehaviour<WaypointNode>();
    std::vector<WaypointEntity*> guests;
    for (int i = 0; i < 20; ++i)
    {
        GameObject* guest = objects->CreateObject("Guest", {-10.0f + static_cast<float>(i), 0.0f}, system);
        guest->AddComponent<SpriteRenderer>()->SetTexture(true, true, "Data/Assets/White.png", 1, 1);
        guests.push_back(guest->AddBehaviour<WaypointEntity>());
    }

    int frames = 0;
    auto frame = [&] {
        ++frames;
        // Every 90 frames the characters turn; the guests head for the other desk when idle.
        const bool rightward = (frames / 90) % 2 == 0;
        for (ActionPlayable* walker : walkers)
            rightward ? walker->MoveRight() : walker->MoveLeft();
        WaypointSystem* waypoints = system->GetBehaviour<WaypointSystem>();
        for (WaypointEntity* guest : guests)
            if (!guest->IsBusy())
                waypoints->MoveEntityToNode(guest->owner->transform.GetWorldPosition().x < 0.0f ? rightNode : leftNode,
                                            guest);
        physics->EarlyUpdate();
        physics->Update();
        objects->Update();
        physics->LateUpdate();
        objects->LateUpdate();
    };
    for (int i = 0; i < 60; ++i)
        frame();

    std::uint64_t touched = 0;
    for (auto _ : state)
    {
        frame();
        for (const ActionPlayable* walker : walkers)
            touched += walker->touchedInteractables.size();
    }
    state.counters["touched/frame"] = benchmark::Counter(static_cast<double>(touched), benchmark::Counter::kAvgIterations);

    objects->End();
    objects.reset();
    physics.reset();
    graphics.reset();
    messaging.reset();
    std::cout.rdbuf(saved);
}
BENCHMARK(BM_LobbyFrame)->Unit(benchmark::kMicrosecond);
} // namespace
