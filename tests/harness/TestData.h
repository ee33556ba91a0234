#pragma once
// A temporary game folder for scripted runs: Data/ holds the shipped
// folders (Assets, Audio, Fonts, Shaders, Configurations, linked, not
// copied) and copies of the shipped levels and prefabs, over which a test
// writes its own level order, levels and prefabs. Removed with the object.
//
//     TestData data;
//     data.WriteLevel("Fixture", {ObjectSpec("Player", {1, 0}).Behaviour("InputHandler"),
//                                 ObjectSpec("Box").Component("SpriteRenderer", {{"Path", "Data/Assets/White.png"}})});
//     data.WriteLevelOrder({{"EntryLevel", "Fixture"}});   // ErrorLevel is added
#include "engine/Vector2.h"

#include <string>
#include <utility>
#include <vector>

// One object of a fixture level or prefab, written in the level file's
// format: a component or behaviour is its name and its stored keys, in
// order, as elements with text ({"layer", "3"} -> <layer>3</layer>).
struct ObjectSpec
{
    using Fields = std::vector<std::pair<std::string, std::string>>;
    struct Part
    {
        std::string name;
        Fields fields;
    };

    explicit ObjectSpec(std::string name, Vector2 position = {}) : name(std::move(name)), position(position) {}

    ObjectSpec& Component(std::string partName, Fields fields = {});
    ObjectSpec& Behaviour(std::string partName, Fields fields = {});
    ObjectSpec& Child(ObjectSpec child);
    ObjectSpec& Tag(std::string value);
    ObjectSpec& Scale(Vector2 value);
    ObjectSpec& Inactive();

    std::string name;
    Vector2 position;   // local to the parent for a child
    Vector2 scale{1.0f, 1.0f};
    std::string tag = "NULL";
    bool active = true;
    std::vector<Part> components;
    std::vector<Part> behaviours;
    std::vector<ObjectSpec> children;
};

class TestData
{
public:
    // shippedData: the Data/ folder to start from, relative to the working
    // directory at construction (the worktree in the tests).
    explicit TestData(const std::string& shippedData = "Data");
    ~TestData();
    TestData(const TestData&) = delete;
    TestData& operator=(const TestData&) = delete;

    // The folder that holds Data/: the working directory of a run on it.
    const std::string& Root() const { return root; }

    struct LevelEntry
    {
        std::string label;
        std::string file; // file name in Data/Levels/ without ".xml"
    };
    // Replaces the level order. "EntryLevel" and "ErrorLevel" are added
    // (to the shipped files) when the list does not name them.
    void WriteLevelOrder(const std::vector<LevelEntry>& entries);
    void WriteLevel(const std::string& file, const std::vector<ObjectSpec>& objects);
    void WritePrefab(const std::string& prefabName, const ObjectSpec& object);
    // Any file below Data/, given relative to it ("Dialogue/Test.xml").
    void WriteFile(const std::string& relativePath, const std::string& text);

    // The texts the writers produce, for tests of the readers themselves.
    static std::string LevelText(const std::string& levelName, const std::vector<ObjectSpec>& objects);
    static std::string PrefabText(const std::string& prefabName, const ObjectSpec& object);

private:
    std::string root;
};
