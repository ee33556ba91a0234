// A prefab file as Instantiate takes it: read into a template with the real
// component and behaviour factories, then copied into the scene.
#include "../FuzzSupport.h"

#include "engine/DebugExcept.h"
#include "engine/Engine.h"
#include "platform/FileSystem.h"
#include "scene/ObjectManager.h"

#include <tinyxml2.h>

#include <algorithm>

namespace
{
const char* const prefabName = "Fuzzed";
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::StartEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Engine& engine = fuzz::StartEngine();
    ObjectManager& objects = *ObjectManager::Get();
    engine.ResetSystems();

    const std::string text = fuzz::Text(data, size);
    tinyxml2::XMLDocument* document = FileSystem::FetchDocument(PrefabsFolder + prefabName + ".xml");
    document->Clear();
    document->Parse(text.c_str(), text.size());
    try
    {
        objects.Instantiate(prefabName, Vector2{1.0f, 2.0f});
        objects.Update();
        objects.LateUpdate();
    }
    catch (const DebugExcept&)
    {
        // A broken prefab is fatal in the game; what it half-built must be gone.
        for (const ObjectManager::PrefabEntry& entry : objects.GetPrefabs())
            if (entry.name == prefabName)
                fuzz::Fail("a refused prefab stayed loaded");
        // Objects the template's components made for themselves (particles)
        // go at the end of the next frame, queued when the template went.
        const std::vector<GameObject*>& queued = objects.GetDestroyQueue();
        std::string left;
        for (const std::vector<GameObject*>* list : {&objects.GetCreatedObjects(), &objects.GetInitializedObjects()})
            for (GameObject* object : *list)
                if (std::find(queued.begin(), queued.end(), object) == queued.end())
                    left += " \"" + object->name + "\"";
        if (!left.empty())
            fuzz::Fail("a refused prefab left objects in the scene:" + left);
    }
    objects.RemovePrefab(prefabName);
    engine.ResetSystems();
    FileSystem::ClearDocumentCache();
    return 0;
}
