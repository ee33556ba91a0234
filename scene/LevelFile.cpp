// The level document: its checker, its reader and its writer, and the
// GameObject and Transform elements that prefab and clone documents share.
#include "engine/DebugSystem.h"
#include "platform/FileSystem.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"
#include "scene/XmlLookup.h"
#include "scene/XmlValues.h"

#include <tinyxml2.h>

#include <cmath>

using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

namespace
{
// Object names beginning with this are the engine's own helpers, never saved.
bool IsInternalName(const std::string& name) { return name.size() >= 2 && name[0] == '#' && name[1] == '#'; }

const char* TextOrNull(const std::string& text) { return text.empty() ? "NULL" : text.c_str(); }

std::string StoredText(const XMLElement* parent, const char* key)
{
    std::string text;
    ReadXmlText(parent, key, text);
    return text == "NULL" ? std::string() : text;
}

// A required entry of a counted list: "Count" entries named entryName, each
// with a "Name" that has text. The walk stops at the first missing entry, so
// a huge count costs no more than the entries that are there.
void ValidateEntries(XMLElement* list, const char* listName, const char* entryName)
{
    unsigned count = 0;
    if (!XmlLookup::UnsignedAttribute(list, "Count", count))
        XmlLookup::Invalid(listName);
    XMLElement* entry = list->FirstChildElement(entryName);
    for (unsigned i = 0; i < count; ++i)
    {
        if (entry == nullptr)
            XmlLookup::Invalid(entryName);
        XMLElement* name = XmlLookup::Require(entry, "Name");
        if (name->GetText() == nullptr)
            XmlLookup::Invalid("Name");
        entry = entry->NextSiblingElement(entryName);
    }
}

// A usable scale: both attributes of a size from 1/10000 to 10000, either
// sign. A zero component makes the transform's inverse impossible, and so
// does one so large or small that a child's scale, divided by its
// ancestors', overflows or underflows; within these bounds a hierarchy nine
// deep still inverts.
bool IsUsableScale(const XMLElement* scale)
{
    constexpr float smallest = 1e-4f;
    constexpr float largest = 1e4f;
    float x = 0.0f;
    float y = 0.0f;
    auto usable = [&](float v) { return std::fabs(v) >= smallest && std::fabs(v) <= largest; }; // false for NaN
    return XmlLookup::FloatAttribute(scale, "X", x) && XmlLookup::FloatAttribute(scale, "Y", y) && usable(x) &&
           usable(y);
}

// ---- Reading, shared by scene objects and prefab templates ----

// Everything after the object's creation: flags, placement, children,
// components and behaviours.
void ReadObjectBody(XMLElement* element, XMLElement* transformElement, GameObject* object, GameObject* parent,
                    Vector2 position, bool scene);

GameObject* LoadObjectElement(XMLElement* element, GameObject* parent, bool scene)
{
    ObjectManager* manager = ObjectManager::Get();
    if (manager == nullptr)
        DebugSystem::ThrowError("Cannot load objects without an ObjectManager");

    const std::string name = StoredText(element, "Name");

    XMLElement* transformElement = element->FirstChildElement("Transform");
    const char* positionKey = parent != nullptr ? "LocalPosition" : "GlobalPosition";
    XMLElement* positionElement = XmlLookup::Fetch(transformElement, positionKey);
    Vector2 position{0.0f, 0.0f};
    XmlLookup::FloatAttribute(positionElement, "X", position.x);
    XmlLookup::FloatAttribute(positionElement, "Y", position.y);

    GameObject* object = scene ? manager->CreateObject(name, Vector2{0.0f, 0.0f}, nullptr)
                               : manager->CreateTemplateObject(name, Vector2{0.0f, 0.0f}, nullptr);
    if (scene)
    {
        ReadObjectBody(element, transformElement, object, parent, position, true);
        return object;
    }
    // A template belongs to no list until the reader returns it: one that
    // fails half-way is deleted here, with whatever children it already had.
    try
    {
        ReadObjectBody(element, transformElement, object, parent, position, false);
    }
    catch (...)
    {
        if (object->transform.GetParent() == nullptr)
            manager->DestroyTemplate(object);
        throw;
    }
    return object;
}

void ReadObjectBody(XMLElement* element, XMLElement* transformElement, GameObject* object, GameObject* parent,
                    Vector2 position, bool scene)
{
    bool active = true;
    ReadXmlBool(element, "Active", active);
    object->active = active;
    object->tag = StoredText(element, "Tag");
    object->transform.SetParent(parent);
    // A template takes its position before its transform is read, a scene
    // object after its children exist; both end at the same place.
    if (!scene)
        object->transform.SetLocalPosition(position);
    FileSystem::LoadTransform(transformElement, object->transform, object, scene);
    if (scene)
        object->transform.SetLocalPosition(position);

    if (XMLElement* components = element->FirstChildElement("Components"))
    {
        int count = 0;
        XmlLookup::IntAttribute(components, "Count", count);
        if (count != 0)
            FileSystem::LoadComponents(components->FirstChildElement("Component"), count, object);
    }
    if (XMLElement* behaviours = element->FirstChildElement("Behaviors"))
    {
        int count = 0;
        XmlLookup::IntAttribute(behaviours, "Count", count);
        if (count != 0)
            FileSystem::LoadBehaviours(behaviours->FirstChildElement("Behavior"), count, object);
    }

    if (scene)
        object->FillEditorBuffers();
}
} // namespace

// ---- Writing ----

bool FileSystem::SaveLevel(const std::string& levelName)
{
    if (!FileSystem::IsPlainFileName(levelName))
    {
        DebugSystem::LogAndPrint("SaveLevel : refused level name \"" + levelName + "\": not a plain file name");
        return false;
    }
    const std::string path = LevelsFolder + levelName + ".xml";
    XMLDocument* document = FetchDocument(path);
    document->Clear();
    XMLElement* root = document->NewElement("Level");
    document->InsertFirstChild(root);

    int written = 0;
    if (ObjectManager* manager = ObjectManager::Get())
        for (const std::vector<GameObject*>* list : {&manager->GetCreatedObjects(), &manager->GetInitializedObjects()})
            for (GameObject* object : *list)
            {
                // Children are written inside their parents.
                if (object->transform.GetParent() != nullptr || IsInternalName(object->name) || object->notSaved)
                    continue;
                root->InsertEndChild(SaveGameObject(*document, object));
                ++written;
            }

    XMLElement* levelData = document->NewElement("LevelData");
    levelData->SetAttribute("Name", levelName.c_str());
    levelData->SetAttribute("Size", written);
    root->InsertFirstChild(levelData);

    std::string reason;
    if (!XmlLookup::ReadsBack(*document, reason))
    {
        DebugSystem::LogAndPrint("SaveLevel : " + path + " would not read back (" + reason + "); the file is kept");
        return false;
    }
    if (!SaveDocument(*document, path))
    {
        DebugSystem::LogAndPrint("SaveLevel : could not write " + path);
        return false;
    }
    return true;
}

XMLElement* FileSystem::SaveGameObject(XMLDocument& document, GameObject* object)
{
    XMLElement* element = document.NewElement("GameObject");
    WriteXmlElement(document, element, "Name", TextOrNull(object->name));
    WriteXmlElement(document, element, "Active", object->active);
    WriteXmlElement(document, element, "Tag", TextOrNull(object->tag));
    element->InsertEndChild(SaveTransform(document, object->transform));

    XMLElement* components = document.NewElement("Components");
    components->SetAttribute("Count", static_cast<unsigned>(object->components.size()));
    for (Component* component : object->components)
    {
        XMLElement* entry = document.NewElement("Component");
        WriteXmlElement(document, entry, "Name", component->name);
        WriteXmlElement(document, entry, "Active", component->active);
        component->Serialize(document, entry);
        components->InsertEndChild(entry);
    }
    element->InsertEndChild(components);

    // Behaviours waiting for removal are gone as far as the file is concerned:
    // a copy made in the frame of a removal must not bring them back.
    std::vector<ScriptableBehaviour*> behaviourList = object->GetBehaviours();
    std::erase_if(behaviourList,
                  [object](const ScriptableBehaviour* behaviour) { return object->IsQueuedForRemoval(behaviour); });
    XMLElement* behaviours = document.NewElement("Behaviors");
    behaviours->SetAttribute("Count", static_cast<unsigned>(behaviourList.size()));
    for (ScriptableBehaviour* behaviour : behaviourList)
    {
        XMLElement* entry = document.NewElement("Behavior");
        WriteXmlElement(document, entry, "Name", behaviour->name);
        behaviour->Serialize(document, entry);
        behaviours->InsertEndChild(entry);
    }
    element->InsertEndChild(behaviours);
    return element;
}

XMLElement* FileSystem::SaveTransform(XMLDocument& document, Transform& transform)
{
    XMLElement* element = document.NewElement("Transform");
    WriteXmlVector(document, element, "GlobalPosition", transform.LocalToWorld(transform.GetLocalPosition()));
    WriteXmlVector(document, element, "LocalPosition", transform.localPosition);
    WriteXmlVector(document, element, "Scale", transform.localScale);
    WriteXmlElement(document, element, "Rotation", transform.rotation);
    WriteXmlMatrix(document, element, "LinearMap", transform.linearMap);
    WriteXmlMatrix(document, element, "LinearMapInverse", transform.linearMapInverse);
    WriteXmlMatrix(document, element, "TransMat", transform.worldMatrix);
    WriteXmlVector(document, element, "SpriteScale", transform.spriteScale);

    XMLElement* children = document.NewElement("Children");
    unsigned written = 0;
    for (GameObject* child : transform.children)
        if (!child->notSaved)
        {
            children->InsertEndChild(SaveGameObject(document, child));
            ++written;
        }
    children->SetAttribute("Count", written);
    element->InsertEndChild(children);
    return element;
}

// ---- Checking ----

void FileSystem::ValidateLevel(XMLDocument* document, const std::string& fileName)
{
    if (document == nullptr)
        XmlLookup::Invalid(fileName);
    XMLElement* root = XmlLookup::Root(document);
    if (root == nullptr)
        XmlLookup::Invalid("LevelData");
    XMLElement* levelData = XmlLookup::Require(root, "LevelData");
    unsigned size = 0;
    if (!XmlLookup::UnsignedAttribute(levelData, "Size", size))
        XmlLookup::Invalid("LevelData");
    if (size == 0)
        return;
    for (XMLElement* object = XmlLookup::Require(root, "GameObject"); object != nullptr;
         object = object->NextSiblingElement("GameObject"))
        ValidateGameObject(object);
}

void FileSystem::ValidateGameObject(XMLElement* element)
{
    XmlLookup::Require(element, "Name");
    ValidateTransform(XmlLookup::Require(element, "Transform"));
    ValidateEntries(XmlLookup::Require(element, "Components"), "Components", "Component");
    ValidateEntries(XmlLookup::Require(element, "Behaviors"), "Behaviors", "Behavior");

    // The reader needs these too; without them the object would load with
    // guessed values, so the level goes to the error level instead.
    XmlLookup::Require(element, "Active");
    bool active = false;
    if (!ReadXmlBool(element, "Active", active))
        XmlLookup::Invalid("Active");
    XmlLookup::Require(element, "Tag");
}

void FileSystem::ValidateTransform(XMLElement* element)
{
    static const char* const required[] = {"LocalPosition", "GlobalPosition", "Scale",    "Rotation",
                                           "LinearMap",     "LinearMapInverse", "TransMat", "SpriteScale"};
    for (const char* name : required)
        XmlLookup::Require(element, name);

    XMLElement* children = element->FirstChildElement("Children");
    int count = 0;
    if (children != nullptr && children->Attribute("Count") != nullptr &&
        !XmlLookup::IntAttribute(children, "Count", count))
        XmlLookup::Invalid("Children");
    if (count < 0)
        XmlLookup::Invalid("Children");
    if (count != 0)
    {
        XMLElement* child = children->FirstChildElement("GameObject");
        for (int i = 0; i < count; ++i)
        {
            if (child == nullptr)
                XmlLookup::Invalid("GameObject");
            ValidateGameObject(child);
            child = child->NextSiblingElement("GameObject");
        }
    }

    // A coordinate may be left out (it reads as 0, or keeps the sprite
    // size), but one that is there must be a number.
    for (const char* name : {"GlobalPosition", "LocalPosition", "SpriteScale"})
    {
        const XMLElement* vector = element->FirstChildElement(name);
        float ignored = 0.0f;
        for (const char* axis : {"X", "Y"})
            if (vector->Attribute(axis) != nullptr && !XmlLookup::FloatAttribute(vector, axis, ignored))
                XmlLookup::Invalid(name);
    }
    if (!IsUsableScale(element->FirstChildElement("Scale")))
        XmlLookup::Invalid("Scale");
    float rotation = 0.0f;
    if (!ReadXmlFloat(element, "Rotation", rotation) || !std::isfinite(rotation))
        XmlLookup::Invalid("Rotation");
}

// ---- Reading ----

void FileSystem::LoadLevelObjects(XMLDocument* document)
{
    XMLElement* root = XmlLookup::Root(document);
    XMLElement* levelData = XmlLookup::Fetch(root, "LevelData");
    unsigned size = 0;
    XmlLookup::UnsignedAttribute(levelData, "Size", size);
    if (size == 0)
        return;
    for (XMLElement* object = XmlLookup::Fetch(root, "GameObject"); object != nullptr;
         object = object->NextSiblingElement("GameObject"))
        LoadGameObject(object, nullptr);
}

GameObject* FileSystem::LoadGameObject(XMLElement* element, GameObject* parent)
{
    return LoadObjectElement(element, parent, true);
}

GameObject* FileSystem::LoadPrefabObject(XMLElement* element, GameObject* parent)
{
    return LoadObjectElement(element, parent, false);
}

void FileSystem::LoadTransform(XMLElement* element, Transform& transform, GameObject* owner, bool scene)
{
    XMLElement* scale = element->FirstChildElement("Scale");
    Vector2 localScale{0.0f, 0.0f};
    XmlLookup::FloatAttribute(scale, "X", localScale.x);
    XmlLookup::FloatAttribute(scale, "Y", localScale.y);
    transform.localScale = localScale;
    transform.SetLinearMap();

    float rotation = 0.0f;
    ReadXmlFloat(element, "Rotation", rotation);
    transform.rotation = Transform::WrapDegrees(rotation);
    transform.SetLinearMap();

    // An absent coordinate keeps the constructor's sprite size.
    XMLElement* spriteScale = element->FirstChildElement("SpriteScale");
    XmlLookup::FloatAttribute(spriteScale, "X", transform.spriteScale.x);
    XmlLookup::FloatAttribute(spriteScale, "Y", transform.spriteScale.y);

    XMLElement* children = element->FirstChildElement("Children");
    int count = 0;
    XmlLookup::IntAttribute(children, "Count", count);
    if (count <= 0)
        return;
    XMLElement* child = children->FirstChildElement("GameObject");
    for (int i = 0; i < count; ++i)
    {
        // More children promised than written: the reader asks for the Name
        // of an entry that is not there.
        if (child == nullptr)
            DebugSystem::ThrowError("Error fetching element: Name");
        if (scene)
            LoadGameObject(child, owner);
        else
            LoadPrefabObject(child, owner);
        child = child->NextSiblingElement("GameObject");
    }
}
