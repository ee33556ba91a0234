#pragma once
#include "engine/Message.h"
#include "scene/Component.h"
#include "scene/ScriptableBehaviour.h"
#include "scene/Transform.h"

#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

// A named, tagged scene node with an embedded transform, its components and
// three behaviour lists. Created, found and destroyed only through ObjectManager.
class GameObject
{
public:
    explicit GameObject(const std::string& name);
    // Calls OnDestroy on every behaviour while the components still exist,
    // then deletes the components and the behaviours, leaves the parent and
    // detaches the children, which are queued for destruction unless the
    // object manager is resetting. Called only by ObjectManager.
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::vector<Component*> GetComponents() const;
    // The running list followed by the new list.
    std::vector<ScriptableBehaviour*> GetBehaviours() const;
    // Walked upwards without recursion; SetParent keeps the chain acyclic.
    bool IsActiveInHierarchy() const
    {
        for (const GameObject* o = this; o != nullptr; o = o->transform.parent)
            if (!o->active)
                return false;
        return true;
    }

    // Behaviour stages, driven by the object manager's behaviour pass; each
    // runs over every object before the next begins. Only the behaviours that
    // were in the new list when the Awake step reached this object are
    // started, so a behaviour added during a pass waits, Awake and all, for
    // the next pass.
    void AwakeNewBehaviours();
    void StartNewBehaviours();
    // Counts behaviour passes, so a Start step only takes what the same
    // pass's Awake step saw; the object manager moves it on once a pass.
    static inline unsigned long long currentPass = 0;
    void UpdateBehaviours();
    // LateUpdate on the running behaviours, then ApplyRemovals.
    void LateUpdateBehaviours();
    // Unlinks and deletes the queued behaviours, without OnDestroy.
    void ApplyRemovals();

    // The editor's panel for the object; FillEditorBuffers copies the name
    // and the tag into the text fields, cut to fit them.
    void Inspect();
    void FillEditorBuffers();
    // Told the label of each item Inspect draws itself (the name and tag
    // fields, the active box, each panel's header) just after drawing it:
    // the editor keeps their places for scripted runs. Empty: nobody is told.
    static void SetInspectItemHook(std::function<void(const char* label)> hook);
    // The object's part of the object manager's console dump.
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
        // Released only once the list holds it: a failed append deletes the
        // new component, whose destructor unregisters it again.
        components.push_back(created.get());
        return created.release();
    }

    // Get or add; a new behaviour waits in the new list for the next pass.
    template <typename T>
    T* AddBehaviour()
    {
        if (T* existing = GetBehaviour<T>())
            return existing;
        auto created = std::make_unique<T>(this);
        newBehaviours.push_back(created.get());
        return created.release();
    }

    // Queues the object's T for removal at its late step and disables it.
    template <typename T>
    void RemoveBehaviour()
    {
        if (T* found = GetBehaviour<T>())
            QueueBehaviourRemoval(found);
    }

    // Removes and deletes the first component of exactly this type (its
    // destructor unregisters it from its service).
    template <typename T>
    void RemoveComponent()
    {
        for (auto it = components.begin(); it != components.end(); ++it)
        {
            const Component& component = **it;
            if (typeid(component) == typeid(T))
            {
                Component* doomed = *it;
                components.erase(it);
                delete doomed;
                return;
            }
        }
    }

    // Takes ownership of a component or behaviour made elsewhere (the factories).
    void AttachComponent(Component* component) { components.push_back(component); }
    void AttachBehaviour(ScriptableBehaviour* behaviour) { newBehaviours.push_back(behaviour); }
    // Disables the behaviour and queues it for deletion. A behaviour that is
    // already queued, or that this object does not hold, is left alone, so
    // it is deleted exactly once.
    void QueueBehaviourRemoval(ScriptableBehaviour* behaviour);
    bool IsQueuedForRemoval(const ScriptableBehaviour* behaviour) const;

    std::string name;
    std::string tag;
    Transform transform;
    static constexpr std::size_t EditBufferSize = 255;
    char nameBuffer[EditBufferSize] = "new Creation";
    char tagBuffer[EditBufferSize] = {};
    std::vector<Subscriber> subscribers;
    std::list<Component*> components;
    std::list<ScriptableBehaviour*> runningBehaviours;
    std::list<ScriptableBehaviour*> newBehaviours;
    std::vector<ScriptableBehaviour*> toRemove;
    bool active = true;
    // Set by ObjectManager::Destroy: the object is in the destroy queue.
    bool destroyQueued = false;
    // Set on an object a service makes for itself in the running scene (the
    // window's cursor, the loading picture, the menus' sound and transition
    // objects): it is not part of the level, so saving a level or a prefab
    // leaves it out, with its subtree, and so does a copy of its parent.
    // The mark itself is never stored: an object read from a file, or a copy
    // of a marked object, is saved as usual.
    bool notSaved = false;

private:
    // How many entries of the new list the Awake step of pass awakePass reached.
    std::size_t behavioursToStart = 0;
    unsigned long long awakePass = 0;
};
