#pragma once
#include "engine/System.h"
#include "engine/Vector2.h"
#include "scene/GameObject.h"

#include <string>
#include <vector>

// The sixteenth service: owns every scene object. New objects wait in the
// created list until the next Update, then join the initialized list, over
// which the behaviour pass runs once a frame. Destruction is deferred to the
// end of Update. Prefab templates stay loaded for the whole run.
class ObjectManager : public System
{
public:
    ObjectManager();
    ~ObjectManager() override;

    // The process-wide instance, or null when none exists.
    static ObjectManager* Get();

    // ---- Creation and destruction ----
    // A scene object at position (local to parent when there is one); it
    // takes part in the behaviour pass from the next Update.
    GameObject* CreateObject(const std::string& name, Vector2 position = {}, GameObject* parent = nullptr);
    // A template object for prefabs: in no list, never updated; its owner
    // (the prefab list, or whoever made it) deletes it with DestroyTemplate.
    GameObject* CreateTemplateObject(const std::string& name, Vector2 position = {}, GameObject* parent = nullptr);
    // Queues the object and switches it off at once. Queuing an object twice
    // is harmless, and an object created in the same frame is destroyed too.
    // Does nothing while resetting. Returns the object.
    GameObject* Destroy(GameObject* object);
    // The editor's immediate removal, outside the behaviour pass.
    void RemoveObject(GameObject* object);
    // Deletes a template object and its descendants, children first.
    void DestroyTemplate(GameObject* templateObject);
    void DestroyChildrenRecursive(GameObject* object);

    // ---- Prefabs and copies ----
    // A new instance of a prefab, named with "(Clone)" appended; it starts
    // inactive, like its template. A missing or broken prefab file is the
    // reader's fatal error; null only when no reader or copier is set up.
    GameObject* Instantiate(const std::string& prefabName, Vector2 position = {}, GameObject* parent = nullptr);
    // The editor's copy of a live object, named with "(Clone)" appended.
    GameObject* CloneObject(GameObject* object);
    // Drops a loaded template (the editor saved that prefab again).
    void RemovePrefab(const std::string& prefabName);

    // The seam to the level and prefab readers, which copy objects through
    // their serialized form: the clone function makes a new scene object
    // (in the created list, without parent, at the source's world position)
    // from any object; the prefab loader reads a prefab file into a template
    // object. Until they are set, Instantiate and CloneObject log and give null.
    using CloneFunction = GameObject* (*)(GameObject* source);
    using PrefabLoader = GameObject* (*)(const std::string& prefabName);
    static void SetCloneFunction(CloneFunction function);
    static void SetPrefabLoader(PrefabLoader loader);

    // ---- Lookup: created list, then staging, then initialized ----
    // Finds inactive objects and objects waiting for destruction too.
    GameObject* FindObject(const std::string& name) const;
    std::vector<GameObject*> FindObjectsWithTag(const std::string& tag) const;
    // Whether the object is one of this manager's scene objects, in any of
    // its lists (a template or a freed object is not).
    bool Holds(const GameObject* object) const;
    // Every behaviour that is a T (subclasses too), enabled or not, of every
    // object; the running list of each object before its new list.
    template <typename T>
    std::vector<T*> FindObjectsOfType() const
    {
        std::vector<T*> found;
        for (const std::vector<GameObject*>* list : {&createdObjects, &stagingObjects, &initializedObjects})
            for (GameObject* object : *list)
            {
                for (ScriptableBehaviour* behaviour : object->runningBehaviours)
                    if (T* match = dynamic_cast<T*>(behaviour))
                        found.push_back(match);
                for (ScriptableBehaviour* behaviour : object->newBehaviours)
                    if (T* match = dynamic_cast<T*>(behaviour))
                        found.push_back(match);
            }
        return found;
    }

    // ---- Service operations ----
    // Promotion, the behaviour pass (skipped while a level switch is
    // pending), destruction, then the debug keys.
    void Update() override;
    // Every initialized object's world matrix, active or not.
    void LateUpdate() override;
    // Destroys every object of every list; prefab templates survive.
    void ResetSystem() override;
    void End() override;
    std::string GetName() override;

    void PromoteNewObjects();
    void RunBehaviourPass();
    void DestroyObjects();
    void Dump() const;
    bool IsResetting() const { return resetting; }

    const std::vector<GameObject*>& GetCreatedObjects() const { return createdObjects; }
    const std::vector<GameObject*>& GetInitializedObjects() const { return initializedObjects; }
    const std::vector<GameObject*>& GetDestroyQueue() const { return destroyQueue; }

    struct PrefabEntry
    {
        std::string name;
        GameObject* templateObject = nullptr;
    };
    const std::vector<PrefabEntry>& GetPrefabs() const { return prefabs; }

private:
    GameObject* AllocateObject(const std::string& name);
    void FreeObject(GameObject* object);
    void PlaceCopy(GameObject* copy, Vector2 position, GameObject* parent);

    std::vector<GameObject*> createdObjects;
    std::vector<GameObject*> stagingObjects;
    std::vector<GameObject*> initializedObjects;
    std::vector<GameObject*> destroyQueue;
    std::vector<PrefabEntry> prefabs;
    bool resetting = false;
};
