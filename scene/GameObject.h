#pragma once
#include "engine/Message.h"
#include "scene/Component.h"
#include "scene/ScriptableBehaviour.h"
#include "scene/Transform.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

// A named, tagged scene node with an embedded transform, its components and
// three behaviour lists. Created, found and destroyed only through ObjectManager.
class GameObject
{
public:
    explicit GameObject(const std::string& name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::vector<Component*> GetComponents() const;
    // The running list followed by the new list.
    std::vector<ScriptableBehaviour*> GetBehaviours() const;
    bool IsActiveInHierarchy() const;

    // Behaviour stages, driven by the object manager's behaviour pass.
    void AwakeNewBehaviours();
    void StartNewBehaviours();
    void UpdateBehaviours();
    void LateUpdateBehaviours();
    void ApplyRemovals();

    void Inspect();
    void Dump() const;

    // ---- Per-type lookup and creation; T matches its subclasses too ----
    template <typename T>
    T* GetComponent() const
    {
        for (Component* component : components)
            if (T* match = dynamic_cast<T*>(component))
                return match;
        return nullptr;
    }

    template <typename T>
    T* GetBehaviour() const
    {
        for (ScriptableBehaviour* behaviour : runningBehaviours)
            if (T* match = dynamic_cast<T*>(behaviour))
                return match;
        for (ScriptableBehaviour* behaviour : newBehaviours)
            if (T* match = dynamic_cast<T*>(behaviour))
                return match;
        return nullptr;
    }

    // Get or add.
    template <typename T>
    T* AddComponent()
    {
        if (T* existing = GetComponent<T>())
            return existing;
        auto created = std::make_unique<T>(this);
        T* raw = created.get();
        components.push_back(created.release());
        return raw;
    }

    // Get or add; a new behaviour waits in the new list for the next pass.
    template <typename T>
    T* AddBehaviour()
    {
        if (T* existing = GetBehaviour<T>())
            return existing;
        auto created = std::make_unique<T>(this);
        T* raw = created.get();
        newBehaviours.push_back(created.release());
        return raw;
    }

    // Queues the object's T for removal at its late step and disables it.
    template <typename T>
    void RemoveBehaviour()
    {
        if (T* found = GetBehaviour<T>())
            QueueBehaviourRemoval(found);
    }

    // Removes and deletes the first component of exactly this type.
    template <typename T>
    void RemoveComponent()
    {
        for (auto it = components.begin(); it != components.end(); ++it)
            if (dynamic_cast<T*>(*it) != nullptr)
            {
                Component* doomed = *it;
                components.erase(it);
                delete doomed;
                return;
            }
    }

    // Takes ownership of a component or behaviour made elsewhere (the factories).
    void AttachComponent(Component* component) { components.push_back(component); }
    void AttachBehaviour(ScriptableBehaviour* behaviour) { newBehaviours.push_back(behaviour); }
    void QueueBehaviourRemoval(ScriptableBehaviour* behaviour);

    std::string name;
    std::string tag;
    Transform transform;
    char nameBuffer[255] = "new Creation";
    char tagBuffer[255] = {};
    std::vector<Subscriber> subscribers;
    std::list<Component*> components;
    std::list<ScriptableBehaviour*> runningBehaviours;
    std::list<ScriptableBehaviour*> newBehaviours;
    std::vector<ScriptableBehaviour*> toRemove;
    bool active = true;
};
