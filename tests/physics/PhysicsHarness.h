#pragma once
// A headless physics scene: the physics service, objects with transforms whose
// sprite size is set directly, a behaviour that records every contact call,
// a fixed frame time and the three physics phases per frame.
#include "engine/TimeSystem.h"
#include "physics/Collider2D.h"
#include "physics/PhysicsSystem.h"
#include "physics/RigidBody2D.h"
#include "scene/GameObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

inline constexpr float FrameTime = 1.0f / 60.0f;

struct ContactEvent
{
    int frame;
    std::string receiver;
    std::string call;
    std::string other;
    bool operator==(const ContactEvent&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const ContactEvent& e)
{
    return out << "{" << e.frame << " " << e.receiver << " " << e.call << " " << e.other << "}";
}

class ContactRecorder : public ScriptableBehaviour
{
public:
    explicit ContactRecorder(GameObject* owner) : ScriptableBehaviour(owner, "ContactRecorder") {}

    void OnCollisionEnter(Collider2D* other) override { Note("Enter", other); }
    void OnCollisionStay(Collider2D* other) override { Note("Stay", other); }
    void OnCollisionExit(Collider2D* other) override { Note("Exit", other); }

    std::vector<ContactEvent>* log = nullptr;
    const int* frame = nullptr;
    // Extra work a test wants done inside a callback.
    std::function<void(const std::string& call, Collider2D* other)> onCall;

private:
    void Note(const char* call, Collider2D* other)
    {
        if (log != nullptr)
            log->push_back({*frame, owner->name, call, other->owner->name});
        if (onCall)
            onCall(call, other);
    }
};

class PhysicsHarness : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Time::scaledFrameTime = FrameTime;
        physics = std::make_unique<PhysicsSystem>(-9.8f);
    }

    void TearDown() override
    {
        objects.clear();
        physics.reset();
        Time::scaledFrameTime = 0.0f;
    }

    // An object at position whose sprite is drawn at size world units, with a
    // body (when moving) and then a collider, and a recording behaviour.
    GameObject* Make(const std::string& name, Vector2 position, Vector2 size, bool moving,
                     int shape = Collider2D::SQUARE)
    {
        auto object = std::make_unique<GameObject>(name);
        GameObject* raw = object.get();
        objects.push_back(std::move(object));
        raw->transform.SetLocalPosition(position);
        raw->transform.spriteScale = size * 100.0f;
        if (moving)
            raw->AddComponent<RigidBody2D>();
        raw->AddComponent<Collider2D>()->Shape = shape;
        auto* recorder = new ContactRecorder(raw);
        recorder->log = &events;
        recorder->frame = &frame;
        raw->AttachBehaviour(recorder);
        raw->AwakeNewBehaviours();
        raw->StartNewBehaviours();
        return raw;
    }

    // A moving object that ignores gravity and keeps all of its bounce.
    GameObject* MakeFree(const std::string& name, Vector2 position, Vector2 size, Vector2 velocity,
                         int shape = Collider2D::SQUARE)
    {
        GameObject* object = Make(name, position, size, true, shape);
        Body(object)->AffectedByGravity = false;
        Body(object)->Velocity = velocity;
        return object;
    }

    static RigidBody2D* Body(GameObject* object) { return object->GetComponent<RigidBody2D>(); }
    static Collider2D* Collider(GameObject* object) { return object->GetComponent<Collider2D>(); }
    static ContactRecorder* Recorder(GameObject* object) { return object->GetBehaviour<ContactRecorder>(); }
    static Vector2 Position(GameObject* object) { return object->transform.GetWorldPosition(); }

    void Step()
    {
        ++frame;
        physics->EarlyUpdate();
        physics->Update();
        physics->LateUpdate();
    }

    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            Step();
    }

    std::vector<ContactEvent> EventsOf(const std::string& receiver) const
    {
        std::vector<ContactEvent> found;
        for (const ContactEvent& e : events)
            if (e.receiver == receiver)
                found.push_back(e);
        return found;
    }

    // Destroys an object as the object manager finally does.
    void Destroy(GameObject* object)
    {
        for (auto it = objects.begin(); it != objects.end(); ++it)
            if (it->get() == object)
            {
                objects.erase(it);
                return;
            }
    }

    std::unique_ptr<PhysicsSystem> physics;
    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<ContactEvent> events;
    int frame = 0;
};
