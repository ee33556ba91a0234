/*
 * Keeps scene objects in lists of plain pointers and moves them from creation through the
 * behaviour pass to destruction. CreateObject fills the created list, Update promotes it, runs the
 * pass and then works off the queue that Destroy filled, and LateUpdate computes the world
 * matrices. Scene objects come from the memory pool and must go back to it, while prefab templates
 * stand in no object list and are freed with delete. Instantiate copies a template through a
 * registered clone function, which must be set beforehand.
 */
#include "scene/ObjectManager.h"

#include "engine/Assert.h"
#include "engine/DebugSystem.h"
#include "engine/MemoryManager.h"
#include "graphics/GraphicsSystem.h"
#include "platform/InputSystem.h"
#include "platform/KeyCode.h"
#include "scene/LevelManagerSystem.h"

#include <algorithm>
#include <iostream>

namespace
{
ObjectManager* processObjectManager = nullptr;
// Both function pointers are constant-initialized to null before any dynamic initialization runs,
// so another file may register them from a static initializer without the value being overwritten
// later.
ObjectManager::CloneFunction cloneFunction = nullptr;
ObjectManager::PrefabLoader prefabLoader = nullptr;

bool EraseKeepingOrder(std::vector<GameObject*>& list, GameObject* object)
{
    auto found = std::find(list.begin(), list.end(), object);
    if (found == list.end())
        return false;
    list.erase(found);
    return true;
}
} // namespace

ObjectManager::ObjectManager()
{
    if (processObjectManager == nullptr)
        processObjectManager = this;
}

ObjectManager::~ObjectManager()
{
    // The engine normally ends the service first; a test or an aborted start
    // may not, and the objects must not outlive their owner.
    ObjectManager::End();
    if (processObjectManager == this)
        processObjectManager = nullptr;
}

ObjectManager* ObjectManager::Get() { return processObjectManager; }

std::string ObjectManager::GetName() { return ClassNameFromFunction("ObjectManager::GetName"); }

void ObjectManager::SetCloneFunction(CloneFunction function) { cloneFunction = function; }
void ObjectManager::SetPrefabLoader(PrefabLoader loader) { prefabLoader = loader; }

// ---- Creation and destruction ----

GameObject* ObjectManager::AllocateObject(const std::string& name)
{
    return MemoryManager::ObjectPool().New<GameObject>(name);
}

void ObjectManager::FreeObject(GameObject* object) { MemoryManager::ObjectPool().Delete(object); }

GameObject* ObjectManager::CreateObject(const std::string& name, Vector2 position, GameObject* parent)
{
    GameObject* object = AllocateObject(name);
    createdObjects.push_back(object);
    object->transform.SetParent(parent);
    object->transform.SetLocalPosition(position);
    return object;
}

GameObject* ObjectManager::CreateTemplateObject(const std::string& name, Vector2 position, GameObject* parent)
{
    // Made with plain new, not from the pool, so it must be freed by DestroyTemplate and never by
    // FreeObject.
    GameObject* object = new GameObject(name);
    object->transform.SetParent(parent);
    object->transform.SetLocalPosition(position);
    return object;
}

GameObject* ObjectManager::Destroy(GameObject* object)
{
    if (resetting || object == nullptr || object->destroyQueued)
        return object;
    object->destroyQueued = true;
    destroyQueue.push_back(object);
    object->active = false;
    return object;
}

void ObjectManager::DestroyObjects()
{
    while (!destroyQueue.empty())
    {
        GameObject* object = destroyQueue.back();
        // Only Destroy queues, and it marks what it queues; RemoveObject takes
        // an object it frees out of the queue.
        HV_ASSERT(object != nullptr && object->destroyQueued, "every queued object marked as queued");
        auto found = std::find(initializedObjects.begin(), initializedObjects.end(), object);
        if (found != initializedObjects.end())
        {
            // The order of the initialized list is given up for a cheap removal: with [A, B, C, D]
            // and B destroyed, D takes B's place and the list becomes [A, D, C], which is also the
            // order of later passes.
            std::iter_swap(found, initializedObjects.end() - 1);
            // Popped before the object is freed: its destructor may push new entries, and a pop
            // afterwards would drop one of those instead of this object.
            destroyQueue.pop_back();
            // The destructor may queue the object's children; this loop takes them.
            FreeObject(object);
            initializedObjects.pop_back();
            continue;
        }
        // Created and destroyed within one pass: it never joined the scene.
        if (EraseKeepingOrder(createdObjects, object) || EraseKeepingOrder(stagingObjects, object))
        {
            destroyQueue.pop_back();
            FreeObject(object);
            continue;
        }
        destroyQueue.pop_back();
        DebugSystem::ThrowError("Attempting to destroy object that does not exist in ObjectManager");
    }
}

// Frees the object only if one of the three lists holds it, so a template is left untouched.
// Unlike DestroyObjects it keeps the order of the remaining objects.
void ObjectManager::RemoveObject(GameObject* object)
{
    if (object == nullptr)
        return;
    for (std::vector<GameObject*>* list : {&initializedObjects, &createdObjects, &stagingObjects})
        if (EraseKeepingOrder(*list, object))
        {
            // A queued entry would point at freed memory at the next Update.
            std::erase(destroyQueue, object);
            FreeObject(object);
            return;
        }
}

// Goes down before it deletes: for a root with child A and grandchild B, B goes before A. The root
// itself is left to the caller. Descendants must not come from the pool, since they are freed with
// delete.
void ObjectManager::DestroyChildrenRecursive(GameObject* object)
{
    for (GameObject* child : object->transform.GetChildren())
    {
        DestroyChildrenRecursive(child);
        delete child;
    }
}

void ObjectManager::DestroyTemplate(GameObject* templateObject)
{
    if (templateObject == nullptr)
        return;
    DestroyChildrenRecursive(templateObject);
    delete templateObject;
}

// ---- Prefabs and copies ----

void ObjectManager::PlaceCopy(GameObject* copy, Vector2 position, GameObject* parent)
{
    copy->name += "(Clone)";
    copy->transform.SetParent(parent);
    // Without a parent, local and world space are the same.
    copy->transform.SetLocalPosition(position);
}

namespace
{
// The copy's renderers joined the draw lists at the end; their layers decide.
void SortDrawLists()
{
    if (GraphicsSystem* graphics = GraphicsSystem::Get())
    {
        graphics->SortWorldList();
        graphics->SortUIList();
    }
}
} // namespace

// The first call for a name loads the template and keeps it in prefabs; later calls find it there
// and just clone it. The clone function is tested first, so no template is loaded that could not
// be copied.
GameObject* ObjectManager::Instantiate(const std::string& prefabName, Vector2 position, GameObject* parent)
{
    if (cloneFunction == nullptr)
    {
        DebugSystem::LogAndPrint("Instantiate : no object copier is set up, cannot make " + prefabName);
        return nullptr;
    }
    for (const PrefabEntry& entry : prefabs)
        if (entry.name == prefabName)
        {
            GameObject* copy = cloneFunction(entry.templateObject);
            if (copy != nullptr)
                PlaceCopy(copy, position, parent);
            SortDrawLists();
            return copy;
        }

    if (prefabLoader == nullptr)
    {
        DebugSystem::LogAndPrint("Instantiate : no prefab reader is set up, cannot read " + prefabName);
        return nullptr;
    }
    GameObject* templateObject = prefabLoader(prefabName);
    if (templateObject == nullptr)
        return nullptr;
    templateObject->active = false;
    // Stored before the copy is made and woken, so an Instantiate of the same prefab from an Awake
    // finds the template instead of loading it again. It also stays loaded when the copy fails.
    prefabs.push_back({prefabName, templateObject});
    GameObject* copy = cloneFunction(templateObject);
    if (copy == nullptr)
        return nullptr;
    PlaceCopy(copy, position, parent);
    // The first instance of a prefab in a run is woken here; later ones at
    // their first behaviour pass.
    for (ScriptableBehaviour* behaviour : std::vector<ScriptableBehaviour*>(copy->newBehaviours.begin(),
                                                                          copy->newBehaviours.end()))
        if (behaviour->active && !behaviour->awoken)
        {
            // The loop walks a copy of the new list, so an Awake that adds a behaviour doesn't
            // disturb the walk; the added one is not woken here.
            behaviour->Awake();
            behaviour->awoken = true;
        }
    SortDrawLists();
    return copy;
}

GameObject* ObjectManager::CloneObject(GameObject* object)
{
    if (object == nullptr)
        return nullptr;
    if (cloneFunction == nullptr)
    {
        DebugSystem::LogAndPrint("CloneObject : no object copier is set up, cannot copy " + object->name);
        return nullptr;
    }
    GameObject* copy = cloneFunction(object);
    // The suffix is added to whatever the copy is called, so a copy named "Coin(Clone)" becomes
    // "Coin(Clone)(Clone)".
    if (copy != nullptr)
        copy->name += "(Clone)";
    return copy;
}

// Only the template goes; instances already in the scene stay, and the next Instantiate of this
// name calls the loader again.
void ObjectManager::RemovePrefab(const std::string& prefabName)
{
    for (auto it = prefabs.begin(); it != prefabs.end(); ++it)
        if (it->name == prefabName)
        {
            DestroyTemplate(it->templateObject);
            prefabs.erase(it);
            return;
        }
}

// ---- Lookup ----

GameObject* ObjectManager::FindObject(const std::string& name) const
{
    // The first match wins, so of two objects with the same name, one created since the last
    // promotion hides an older one.
    for (const std::vector<GameObject*>* list : {&createdObjects, &stagingObjects, &initializedObjects})
        for (GameObject* object : *list)
            if (object->name == name)
                return object;
    return nullptr;
}

bool ObjectManager::Holds(const GameObject* object) const
{
    for (const std::vector<GameObject*>* list : {&createdObjects, &stagingObjects, &initializedObjects})
        if (std::find(list->begin(), list->end(), object) != list->end())
            return true;
    return false;
}

std::vector<GameObject*> ObjectManager::FindObjectsWithTag(const std::string& tag) const
{
    std::vector<GameObject*> found;
    for (const std::vector<GameObject*>* list : {&createdObjects, &stagingObjects, &initializedObjects})
        for (GameObject* object : *list)
            if (object->tag == tag)
                found.push_back(object);
    return found;
}

// ---- Service operations ----

void ObjectManager::PromoteNewObjects()
{
    // Created objects pass through staging and land behind the older ones in creation order: [A]
    // with B and C created becomes [A, B, C]. Both waiting lists are empty afterwards.
    stagingObjects.insert(stagingObjects.end(), createdObjects.begin(), createdObjects.end());
    createdObjects.clear();
    initializedObjects.insert(initializedObjects.end(), stagingObjects.begin(), stagingObjects.end());
    stagingObjects.clear();
}

void ObjectManager::RunBehaviourPass()
{
    // Objects created during the pass go to the created list and destroyed
    // ones to the queue, so the initialized list holds still while walked.
    ++GameObject::currentPass;
    // Each stage finishes for the whole list before the next begins, so new behaviours of all
    // objects active at this point are woken before any is started. Activity is tested anew in
    // each stage, because a behaviour may switch objects on or off.
    for (GameObject* object : initializedObjects)
        if (object->IsActiveInHierarchy())
            object->AwakeNewBehaviours();
    for (GameObject* object : initializedObjects)
        if (object->IsActiveInHierarchy())
            object->StartNewBehaviours();
    for (GameObject* object : initializedObjects)
        if (object->IsActiveInHierarchy())
            object->UpdateBehaviours();
    for (GameObject* object : initializedObjects)
        if (object->IsActiveInHierarchy())
            object->LateUpdateBehaviours();
}

void ObjectManager::Update()
{
    PromoteNewObjects();
    const LevelManagerSystem* levels = LevelManagerSystem::Get();
    // While a switch is pending no behaviour runs, but promotion and destruction go on. Without a
    // level manager the pass runs normally.
    if (levels == nullptr || !levels->IsSwitchPending())
        RunBehaviourPass();
    DestroyObjects();

    if (Input::IsKeyDown(KeyCode::LeftControl))
    {
        if (Input::IsKeyTriggered(KeyCode::Alpha0))
            Dump();
        if (Input::IsKeyTriggered(KeyCode::Alpha9))
            MemoryManager::ObjectPool().DumpPages();
    }
}

void ObjectManager::LateUpdate()
{
    // Objects created during this frame's pass are still in the created list, so this loop first
    // reaches them in the next frame.
    for (GameObject* object : initializedObjects)
        object->transform.ComputeWorldMatrix();
}

void ObjectManager::ResetSystem()
{
    // Makes Destroy do nothing, so destructors that destroy their children queue no objects that
    // these loops free anyway.
    resetting = true;
    // An OnDestroy may still create objects; they go with the rest.
    while (!createdObjects.empty() || !stagingObjects.empty() || !initializedObjects.empty())
        for (std::vector<GameObject*>* list : {&createdObjects, &stagingObjects, &initializedObjects})
            while (!list->empty())
            {
                GameObject* object = list->back();
                // Unlisted before it is freed, so lookups made by its destructor no longer find
                // it.
                list->pop_back();
                FreeObject(object);
            }
    destroyQueue.clear();
    resetting = false;
}

void ObjectManager::End()
{
    ResetSystem();
    while (!prefabs.empty())
    {
        // Emptying the list as it goes makes a second End, such as the one from the destructor,
        // find nothing left to free.
        DestroyTemplate(prefabs.back().templateObject);
        prefabs.pop_back();
    }
}

void ObjectManager::Dump() const
{
    std::cout << '\n' << "========================================" << '\n'
              << "Dumping Object Manager's Initialized Objects" << '\n' << '\n';
    std::cout << "# of objects waiting to be initialized: " << createdObjects.size() << '\n';
    std::cout << "# of initialized objects: " << initializedObjects.size() << '\n';
    std::cout << "Prefabs loaded: " << '\n';
    for (const PrefabEntry& entry : prefabs)
        std::cout << entry.name << '\n';
    std::cout << "\n Dumping Object Data" << '\n' << "========================================" << '\n';
    for (const GameObject* object : initializedObjects)
    {
        object->Dump();
        std::cout << '\n' << "End Object: " << object->name << '\n' << '\n'
                  << "==============================" << '\n' << '\n';
    }
    std::cout << '\n' << "Object Manager Dump End" << '\n' << "========================================" << '\n'
              << '\n';
    std::cout.flush();
}
