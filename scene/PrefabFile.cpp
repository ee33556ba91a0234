// Prefab files and object copies. Both go through the GameObject element of
// the level file, so a copy holds exactly what the classes' serializers store
// and starts from their constructors for everything else.
#include "engine/DebugExcept.h"
#include "engine/DebugSystem.h"
#include "platform/FileSystem.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"
#include "scene/XmlLookup.h"
#include "scene/XmlValues.h"

#include <tinyxml2.h>

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

namespace
{
// The object manager copies and loads through these two; setting them when
// this file is linked means any program that can save a prefab can read one.
const bool readersRegistered = [] {
    ObjectManager::SetCloneFunction(&FileSystem::CloneGameObject);
    ObjectManager::SetPrefabLoader(&FileSystem::LoadPrefab);
    return true;
}();
} // namespace

bool FileSystem::SavePrefab(const std::string& prefabName, GameObject* object)
{
    if (object == nullptr || !FileSystem::IsPlainFileName(prefabName))
    {
        DebugSystem::LogAndPrint("SavePrefab : refused prefab name \"" + prefabName + "\"");
        return false;
    }
    if (object->notSaved)
    {
        DebugSystem::LogAndPrint("SavePrefab : \"" + object->name + "\" belongs to a service, not to the level; \"" +
                                 prefabName + "\" not written");
        return false;
    }
    const std::string path = PrefabsFolder + prefabName + ".xml";
    XMLDocument* document = FetchDocument(path);
    document->Clear();
    XMLElement* root = document->NewElement("Prefab");
    document->InsertFirstChild(root);
    WriteXmlElement(*document, root, "PrefabName", prefabName);
    // A child object is written like a root: its GlobalPosition is where it is.
    root->InsertEndChild(SaveGameObject(*document, object));

    std::string reason;
    const bool readable = XmlLookup::ReadsBack(*document, reason);
    if (!readable)
        DebugSystem::LogAndPrint("SavePrefab : " + path + " would not read back (" + reason + "); the file is kept");
    const bool saved = readable && SaveDocument(*document, path);
    if (readable && !saved)
        DebugSystem::LogAndPrint("SavePrefab : could not write " + path);

    // The next instance is built from the document just rebuilt, saved or not.
    if (ObjectManager* manager = ObjectManager::Get())
        manager->RemovePrefab(prefabName);
    return saved;
}

GameObject* FileSystem::LoadPrefab(const std::string& prefabName)
{
    (void)readersRegistered;
    const std::string path = PrefabsFolder + prefabName + ".xml";
    XMLElement* root = XmlLookup::Root(FetchDocument(path));
    XMLElement* element = root != nullptr ? root->FirstChildElement("GameObject") : nullptr;
    if (element == nullptr)
        DebugSystem::ThrowError("Failed to fetch element \"GameObject\" from \"" + path + "\"");
    // Prefab files are not checked before they are read; a broken one stops
    // the game like a broken level would, and the log says which file it was.
    try
    {
        const XmlLookup::SourceScope source(path);
        return LoadPrefabObject(element, nullptr);
    }
    catch (const DebugExcept&)
    {
        DebugSystem::WriteLogLine("LoadPrefab : " + path + " could not be read");
        throw;
    }
}

GameObject* FileSystem::CloneGameObject(GameObject* object)
{
    if (object == nullptr)
        return nullptr;
    // A document of its own for every copy: a behaviour that instantiates or
    // clones while it reads its settings would otherwise clear the nodes that
    // the outer copy is still reading.
    XMLDocument document;
    XMLElement* root = document.NewElement("Clone");
    document.InsertFirstChild(root);
    WriteXmlElement(document, root, "CloneName", object->name);
    XMLElement* element = SaveGameObject(document, object);
    root->InsertEndChild(element);
    const XmlLookup::SourceScope source("");
    return LoadGameObject(element, nullptr);
}
