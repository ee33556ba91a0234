// A level file as the level manager takes it: the check, and for a level the
// check passes, its objects built with the real component and behaviour
// factories, one frame of the object service, then the switch's reset.
#include "../FuzzSupport.h"

#include "engine/DebugExcept.h"
#include "engine/Engine.h"
#include "platform/FileSystem.h"
#include "scene/ObjectManager.h"
#include "scene/XmlLookup.h"

#include <tinyxml2.h>

namespace
{
const char* const levelPath = "Data/Levels/Fuzzed.xml";

bool SceneIsEmpty(const ObjectManager& objects)
{
    return objects.GetCreatedObjects().empty() && objects.GetInitializedObjects().empty();
}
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
    tinyxml2::XMLDocument* document = FileSystem::FetchDocument(levelPath);
    document->Clear();
    document->Parse(text.c_str(), text.size());
    try
    {
        FileSystem::ValidateLevel(document, "Fuzzed");
    }
    catch (const FileSystem::Validity&)
    {
        if (!SceneIsEmpty(objects))
            fuzz::Fail("a refused level left objects in the scene");
        return 0;
    }

    // A level that passed the check must load: the game has no fallback for
    // a level that fails half-way.
    try
    {
        const XmlLookup::SourceScope source(levelPath);
        FileSystem::LoadLevelObjects(document);
        objects.Update();
        objects.LateUpdate();
    }
    catch (const DebugExcept& error)
    {
        fuzz::Fail(std::string("a checked level failed to load: ") + error.what());
    }
    engine.ResetSystems();
    // Components may fetch documents named in the level; the cache holds 128.
    FileSystem::ClearDocumentCache();
    return 0;
}
