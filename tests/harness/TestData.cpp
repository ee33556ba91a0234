/*
 * Turns object descriptions built by chained calls into level and prefab XML, and keeps a
 * temporary game folder for such files. LevelText and PrefabText build a tinyxml2 document,
 * AddObject recurses through an object and its children, Print makes the document a string, and
 * WriteFile puts it below Data/. The constructor fills that folder with copies and links, so the
 * writers replace a link before they write beneath it. The root path is the state the TestData
 * methods share, and the destructor deletes what lies under it.
 */
#include "harness/TestData.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

// ---- Object descriptions ----

ObjectSpec& ObjectSpec::Component(std::string partName, Fields fields)
{
    // Parts land in the file in call order, and two with the same name stay two entries. The
    // returned reference is to this object, so a chain begun on a temporary must be copied or used
    // before the full expression ends.
    components.push_back({std::move(partName), std::move(fields)});
    return *this;
}

ObjectSpec& ObjectSpec::Behaviour(std::string partName, Fields fields)
{
    behaviours.push_back({std::move(partName), std::move(fields)});
    return *this;
}

ObjectSpec& ObjectSpec::Child(ObjectSpec child)
{
    children.push_back(std::move(child));
    return *this;
}

ObjectSpec& ObjectSpec::Tag(std::string value)
{
    tag = std::move(value);
    return *this;
}

ObjectSpec& ObjectSpec::Scale(Vector2 value)
{
    scale = value;
    return *this;
}

ObjectSpec& ObjectSpec::Inactive()
{
    active = false;
    return *this;
}

// ---- Writing ----

namespace
{
using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

XMLElement* AddText(XMLDocument& document, XMLElement* parent, const char* name, const std::string& text)
{
    XMLElement* element = document.NewElement(name);
    element->SetText(text.c_str());
    parent->InsertEndChild(element);
    return element;
}

XMLElement* AddVector(XMLDocument& document, XMLElement* parent, const char* name, Vector2 value)
{
    XMLElement* element = document.NewElement(name);
    element->SetAttribute("X", value.x);
    element->SetAttribute("Y", value.y);
    parent->InsertEndChild(element);
    return element;
}

void AddIdentity(XMLDocument& document, XMLElement* parent, const char* name)
{
    XMLElement* element = document.NewElement(name);
    element->SetAttribute("Size", 9);
    // i % 4 is 0 at elem0, elem4 and elem8, the diagonal of a 3x3 matrix; the other six elements
    // get 0.
    for (int i = 0; i < 9; ++i)
        element->SetAttribute(("elem" + std::to_string(i)).c_str(), (i % 4 == 0) ? 1 : 0);
    parent->InsertEndChild(element);
}

XMLElement* AddObject(XMLDocument& document, XMLElement* parent, const ObjectSpec& spec, Vector2 parentWorld)
{
    // Positions add up on the way down: a child at (2, 3) under a parent whose world position is
    // (1, 0) gets GlobalPosition (3, 3) and LocalPosition (2, 3).
    const Vector2 world{parentWorld.x + spec.position.x, parentWorld.y + spec.position.y};
    XMLElement* object = document.NewElement("GameObject");
    parent->InsertEndChild(object);
    AddText(document, object, "Name", spec.name);
    AddText(document, object, "Active", spec.active ? "true" : "false");
    AddText(document, object, "Tag", spec.tag);

    XMLElement* transform = document.NewElement("Transform");
    object->InsertEndChild(transform);
    AddVector(document, transform, "GlobalPosition", world);
    AddVector(document, transform, "LocalPosition", spec.position);
    AddVector(document, transform, "Scale", spec.scale);
    AddText(document, transform, "Rotation", "0");
    AddIdentity(document, transform, "LinearMap");
    AddIdentity(document, transform, "LinearMapInverse");
    AddIdentity(document, transform, "TransMat");
    AddVector(document, transform, "SpriteScale", {100.0f, 100.0f});
    // Children nest inside the Transform element, not directly under the object. Count covers the
    // direct children; grandchildren are counted in their own parent's list.
    XMLElement* children = document.NewElement("Children");
    children->SetAttribute("Count", static_cast<unsigned>(spec.children.size()));
    transform->InsertEndChild(children);
    for (const ObjectSpec& child : spec.children)
        AddObject(document, children, child, world);

    const auto addParts = [&](const char* listName, const char* entryName, const std::vector<ObjectSpec::Part>& parts,
                              bool withActive) {
        XMLElement* list = document.NewElement(listName);
        list->SetAttribute("Count", static_cast<unsigned>(parts.size()));
        object->InsertEndChild(list);
        for (const ObjectSpec::Part& part : parts)
        {
            XMLElement* entry = document.NewElement(entryName);
            list->InsertEndChild(entry);
            AddText(document, entry, "Name", part.name);
            // A component without an Active key of its own gets Active true ahead of its fields.
            // One that brings the key keeps just its own element, so the file does not hold two
            // values for it. Behaviours are passed withActive false and get no such default.
            bool hasActive = false;
            for (const auto& [key, value] : part.fields)
                hasActive = hasActive || key == "Active";
            if (withActive && !hasActive)
                AddText(document, entry, "Active", "true");
            for (const auto& [key, value] : part.fields)
                AddText(document, entry, key.c_str(), value);
        }
    };
    addParts("Components", "Component", spec.components, true);
    addParts("Behaviors", "Behavior", spec.behaviours, false);
    return object;
}

std::string Print(XMLDocument& document)
{
    tinyxml2::XMLPrinter printer;
    document.Print(&printer);
    // CStr points into the printer's own buffer, so the text must be copied into the returned
    // string before the printer goes away.
    return printer.CStr();
}

void WriteText(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    // A linked file would be written through into the shipped data.
    std::error_code ignored;
    if (fs::is_symlink(path))
        fs::remove(path, ignored);
    // Binary mode keeps the line ends as given. A failed open leaves the stream failed through the
    // write, so the one check below catches that too.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out)
        throw std::runtime_error("TestData: cannot write " + path.string());
}
}

std::string TestData::LevelText(const std::string& levelName, const std::vector<ObjectSpec>& objects)
{
    XMLDocument document;
    XMLElement* root = document.NewElement("Level");
    document.InsertFirstChild(root);
    XMLElement* levelData = document.NewElement("LevelData");
    levelData->SetAttribute("Name", levelName.c_str());
    // Size counts the top-level objects, which follow LevelData as its siblings: one object with
    // two children adds 1, not 3.
    levelData->SetAttribute("Size", static_cast<unsigned>(objects.size()));
    root->InsertEndChild(levelData);
    for (const ObjectSpec& object : objects)
        AddObject(document, root, object, {});
    return Print(document);
}

std::string TestData::PrefabText(const std::string& prefabName, const ObjectSpec& object)
{
    XMLDocument document;
    XMLElement* root = document.NewElement("Prefab");
    document.InsertFirstChild(root);
    AddText(document, root, "PrefabName", prefabName);
    AddObject(document, root, object, {});
    return Print(document);
}

// ---- The folder ----

TestData::TestData(const std::string& shippedData)
{
    // Made absolute because link targets are stored from it: a relative target would be resolved
    // from the link's own folder and miss the shipped data.
    const fs::path shipped = fs::absolute(shippedData);
    // mkdtemp overwrites the X characters in place, so this must be a writable array, not a
    // pointer to a literal.
    char pattern[] = "/tmp/hv-play-data-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        throw std::runtime_error("TestData: no temporary folder");
    root = pattern;
    const fs::path data = fs::path(root) / "Data";
    fs::create_directories(data);
    for (const fs::directory_entry& entry : fs::directory_iterator(shipped))
    {
        const std::string name = entry.path().filename().string();
        // Levels and prefabs are copied: tests write over them, and the
        // program's own saves must never reach the shipped files.
        if (entry.is_directory() && (name == "Levels" || name == "Prefabs" || name == "PreFabs"))
            fs::copy(entry.path(), data / name, fs::copy_options::recursive);
        else
            fs::create_symlink(entry.path(), data / name);
    }
    fs::create_directories(data / "Levels");
    fs::create_directories(data / "Prefabs");
}

TestData::~TestData()
{
    // remove_all deletes a link itself and does not follow it, so the shipped files stay. The
    // error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

void TestData::WriteLevelOrder(const std::vector<LevelEntry>& entries)
{
    XMLDocument document;
    XMLElement* order = document.NewElement("LevelOrder");
    document.InsertFirstChild(order);
    bool hasEntry = false;
    bool hasError = false;
    for (const LevelEntry& entry : entries)
    {
        hasEntry = hasEntry || entry.label == "EntryLevel";
        hasError = hasError || entry.label == "ErrorLevel";
    }
    // Works on a copy to leave the caller's list alone. EntryLevel goes to the front and
    // ErrorLevel to the end: a list of just Two becomes EntryLevel, Two, ErrorLevel, and an empty
    // list becomes the two defaults.
    std::vector<LevelEntry> all = entries;
    if (!hasEntry)
        all.insert(all.begin(), {"EntryLevel", "EntryLevel"});
    if (!hasError)
        all.push_back({"ErrorLevel", "ErrorLevel"});
    for (const LevelEntry& entry : all)
    {
        XMLElement* level = document.NewElement("Level");
        level->SetAttribute("label", entry.label.c_str());
        level->SetAttribute("filename", entry.file.c_str());
        order->InsertEndChild(level);
    }
    WriteFile("Levels/LevelOrder.xml", Print(document));
}

void TestData::WriteLevel(const std::string& file, const std::vector<ObjectSpec>& objects)
{
    WriteFile("Levels/" + file + ".xml", LevelText(file, objects));
}

void TestData::WritePrefab(const std::string& prefabName, const ObjectSpec& object)
{
    WriteFile("Prefabs/" + prefabName + ".xml", PrefabText(prefabName, object));
}

void TestData::WriteFile(const std::string& relativePath, const std::string& text)
{
    // The shipped folders are linked, not copied: a folder on the way to the
    // file becomes a real one of links first, so the write stays in here.
    fs::path folder = fs::path(root) / "Data";
    const fs::path parent = fs::path(relativePath).parent_path();
    // Walks the folders from the top. For Assets/Menus/A.png, the link Data/Assets becomes a real
    // folder of links, which makes Data/Assets/Menus a link for the next round to replace.
    for (const fs::path& part : parent)
    {
        folder /= part;
        if (!fs::is_symlink(folder))
            continue;
        // The target must be read before the link is removed, and the link removed before a folder
        // can take its name. The target's entries are then linked one by one, so the run still
        // sees the neighbours of the written file.
        const fs::path shipped = fs::read_symlink(folder);
        fs::remove(folder);
        fs::create_directories(folder);
        for (const fs::directory_entry& entry : fs::directory_iterator(shipped))
            fs::create_symlink(entry.path(), folder / entry.path().filename());
    }
    WriteText(fs::path(root) / "Data" / relativePath, text);
}
