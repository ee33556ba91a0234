#include "scene/GameObject.h"

#include "engine/Assert.h"
#include "engine/DebugExcept.h"
#include "scene/ObjectManager.h"

#include <imgui.h>

#include <algorithm>
#include <cstring>
#include <iostream>

namespace
{
void CopyCut(char* buffer, std::size_t size, const std::string& text)
{
    const std::size_t length = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), length);
    std::memset(buffer + length, 0, size - length);
}

std::string FromBuffer(const char* buffer, std::size_t size) { return std::string(buffer, strnlen(buffer, size)); }

// Unlinks child from parent keeping its world placement. Under a zero-scaled
// ancestor that placement has no inverse, which is fatal elsewhere; in the
// middle of a destruction the child still leaves, its map as it stands.
void DetachDuringDestruction(GameObject* parent, GameObject* child)
{
    try
    {
        parent->transform.RemoveChild(child);
    }
    catch (const DebugExcept&)
    {
        child->transform.parent = nullptr;
        std::erase(parent->transform.children, child);
    }
}

void EraseFirst(std::list<ScriptableBehaviour*>& list, ScriptableBehaviour* behaviour)
{
    auto found = std::find(list.begin(), list.end(), behaviour);
    if (found != list.end())
        list.erase(found);
}
} // namespace

GameObject::GameObject(const std::string& name) : name(name), transform(this) {}

GameObject::~GameObject()
{
    // Behaviours commonly keep pointers to their object's components from
    // Awake and use them in OnDestroy (stop a sound, hide a sprite), so every
    // OnDestroy runs before any component goes.
    for (ScriptableBehaviour* behaviour : runningBehaviours)
        behaviour->OnDestroy();
    for (ScriptableBehaviour* behaviour : newBehaviours)
        behaviour->OnDestroy();

    while (!components.empty())
    {
        Component* component = components.front();
        components.pop_front();
        delete component;
    }
    toRemove.clear();
    while (!runningBehaviours.empty())
    {
        ScriptableBehaviour* behaviour = runningBehaviours.front();
        runningBehaviours.pop_front();
        delete behaviour;
    }
    while (!newBehaviours.empty())
    {
        ScriptableBehaviour* behaviour = newBehaviours.front();
        newBehaviours.pop_front();
        delete behaviour;
    }

    if (transform.parent != nullptr)
        DetachDuringDestruction(transform.parent, this);

    ObjectManager* manager = ObjectManager::Get();
    for (GameObject* child : transform.GetChildren())
    {
        DetachDuringDestruction(this, child);
        // Destroy does nothing while the manager resets: the reset itself
        // destroys every object of its lists.
        if (manager != nullptr)
            manager->Destroy(child);
    }
    // Last, so that nothing subscribed from an OnDestroy either is moved into
    // the freed object at the next Messaging::LateUpdate.
    Messaging::ForgetObject(this);
}

std::vector<Component*> GameObject::GetComponents() const { return {components.begin(), components.end()}; }

std::vector<ScriptableBehaviour*> GameObject::GetBehaviours() const
{
    std::vector<ScriptableBehaviour*> all(runningBehaviours.begin(), runningBehaviours.end());
    all.insert(all.end(), newBehaviours.begin(), newBehaviours.end());
    return all;
}

// ---- Behaviour stages ----

void GameObject::AwakeNewBehaviours()
{
    // Awake may add behaviours to this list; they belong to the next pass.
    behavioursToStart = newBehaviours.size();
    awakePass = currentPass;
    std::size_t index = 0;
    for (auto it = newBehaviours.begin(); index < behavioursToStart && it != newBehaviours.end(); ++it, ++index)
    {
        ScriptableBehaviour* behaviour = *it;
        if (behaviour->active && !behaviour->awoken)
        {
            behaviour->Awake();
            behaviour->awoken = true;
        }
    }
}

void GameObject::StartNewBehaviours()
{
    // An object switched on between the two steps waits for the next pass.
    // Removals wait for LateUpdate, so the behaviours Awake counted are all
    // still in the new list.
    HV_ASSERT(awakePass != currentPass || behavioursToStart <= newBehaviours.size(),
              "the behaviours awoken this pass still waiting to start");
    const std::size_t count = awakePass == currentPass ? std::min(behavioursToStart, newBehaviours.size()) : 0;
    behavioursToStart = 0;
    std::size_t index = 0;
    for (auto it = newBehaviours.begin(); index < count && it != newBehaviours.end(); ++it, ++index)
        if ((*it)->active)
            (*it)->Start();
    auto end = newBehaviours.begin();
    std::advance(end, std::min(count, newBehaviours.size()));
    runningBehaviours.splice(runningBehaviours.end(), newBehaviours, newBehaviours.begin(), end);
}

void GameObject::UpdateBehaviours()
{
    for (ScriptableBehaviour* behaviour : runningBehaviours)
        if (behaviour->active)
            behaviour->Update();
}

void GameObject::LateUpdateBehaviours()
{
    for (ScriptableBehaviour* behaviour : runningBehaviours)
        if (behaviour->active)
            behaviour->LateUpdate();
    ApplyRemovals();
}

void GameObject::ApplyRemovals()
{
    // Taken first: nothing a destructor does may reach this list mid-walk.
    std::vector<ScriptableBehaviour*> doomed;
    doomed.swap(toRemove);
    for (ScriptableBehaviour* behaviour : doomed)
    {
        EraseFirst(runningBehaviours, behaviour);
        EraseFirst(newBehaviours, behaviour);
        delete behaviour;
    }
}

bool GameObject::IsQueuedForRemoval(const ScriptableBehaviour* behaviour) const
{
    return std::find(toRemove.begin(), toRemove.end(), behaviour) != toRemove.end();
}

void GameObject::QueueBehaviourRemoval(ScriptableBehaviour* behaviour)
{
    if (behaviour == nullptr || IsQueuedForRemoval(behaviour))
        return;
    const bool held = std::find(runningBehaviours.begin(), runningBehaviours.end(), behaviour) !=
                          runningBehaviours.end() ||
                      std::find(newBehaviours.begin(), newBehaviours.end(), behaviour) != newBehaviours.end();
    if (!held)
        return;
    toRemove.push_back(behaviour);
    behaviour->active = false;
}

// ---- Editor panel ----

void GameObject::FillEditorBuffers()
{
    CopyCut(nameBuffer, EditBufferSize, name);
    CopyCut(tagBuffer, EditBufferSize, tag);
}

namespace
{
std::function<void(const char*)> inspectItemHook;

void Drawn(const char* label)
{
    if (inspectItemHook)
        inspectItemHook(label);
}
}

void GameObject::SetInspectItemHook(std::function<void(const char* label)> hook) { inspectItemHook = std::move(hook); }

void GameObject::Inspect()
{
    ImGui::InputText("Name", nameBuffer, EditBufferSize);
    Drawn("Name");
    name = FromBuffer(nameBuffer, EditBufferSize);
    ImGui::InputText("Tag", tagBuffer, EditBufferSize);
    Drawn("Tag");
    tag = FromBuffer(tagBuffer, EditBufferSize);
    ImGui::Checkbox("GameObject Active", &active);
    Drawn("GameObject Active");
    transform.Inspect();

    // A header closed last frame removes its component; one per frame, as
    // the removal changes the list being drawn.
    for (Component* component : GetComponents())
    {
        if (!component->editorOpen)
        {
            component->RemoveFromOwner();
            // A class that cannot be removed keeps its place and its header,
            // rather than hiding every component after it for good.
            if (std::find(components.begin(), components.end(), component) != components.end())
                component->editorOpen = true;
            break;
        }
        ImGui::Separator();
        ImGui::PushID(component);
        const bool componentOpen = ImGui::CollapsingHeader(component->name.c_str(), &component->editorOpen);
        Drawn(component->name.c_str());
        if (componentOpen)
            component->Inspect();
        ImGui::PopID();
    }

    for (ScriptableBehaviour* behaviour : std::vector<ScriptableBehaviour*>(newBehaviours.begin(), newBehaviours.end()))
    {
        if (!behaviour->editorOpen)
        {
            behaviour->RemoveFromOwner();
            if (!IsQueuedForRemoval(behaviour))
                behaviour->editorOpen = true;
            break;
        }
        ImGui::Separator();
        ImGui::PushID(behaviour);
        const bool behaviourOpen = ImGui::CollapsingHeader(behaviour->name.c_str(), &behaviour->editorOpen);
        Drawn(behaviour->name.c_str());
        if (behaviourOpen)
            behaviour->Inspect();
        ImGui::PopID();
    }
    ApplyRemovals();
}

void GameObject::Dump() const
{
    std::cout << "Object name:     " << name << '\n';
    std::cout << "Object active:   " << (IsActiveInHierarchy() ? 1 : 0) << '\n';
    std::cout << "Components: " << '\n';
    for (const Component* component : components)
        std::cout << component->name << '\n';
    std::cout << '\n';
    std::cout << "Behaviours: " << '\n';
    for (const ScriptableBehaviour* behaviour : runningBehaviours)
        std::cout << behaviour->name << '\n';
    for (const ScriptableBehaviour* behaviour : newBehaviours)
        std::cout << behaviour->name << '\n';
}
