#pragma once
// A scratch game folder for the level, prefab and catalogue tests: the test
// runs in a fresh temporary working directory with its own Data/Levels and
// Data/Prefabs and HOME, so nothing is written to the repository or the real
// home. Stand-in classes are registered under real factory names and the
// previous registrations restored afterwards.
#include <gtest/gtest.h>

#include "platform/FileSystem.h"
#include "platform/GLContext.h"
#include "platform/PlatformWindow.h"
#include "scene/BehaviourFactory.h"
#include "scene/ComponentFactory.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"
#include "scene/XmlValues.h"

#include <tinyxml2.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace levels_test
{
namespace fs = std::filesystem;

// A component with stored settings and one run-time field that is not stored.
struct StoredEmitter : Component
{
    explicit StoredEmitter(GameObject* owner) : Component(owner, "AudioEmitter") {}
    Component* Clone(GameObject*) override { return nullptr; }
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override
    {
        WriteXmlElement(document, parent, "clip", clip);
        WriteXmlElement(document, parent, "volume", volume);
    }
    void Deserialize(tinyxml2::XMLElement* element) override
    {
        ReadXmlBool(element, "Active", active);
        ReadXmlText(element, "clip", clip);
        ReadXmlFloat(element, "volume", volume);
    }
    std::string clip = "none";
    float volume = 1.0f;
    int playCount = 0; // run-time only
};

struct StoredPulsate : ScriptableBehaviour
{
    explicit StoredPulsate(GameObject* owner) : ScriptableBehaviour(owner, "Pulsate") {}
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override
    {
        WriteXmlElement(document, parent, "speed", speed);
    }
    void Deserialize(tinyxml2::XMLElement* element) override { ReadXmlFloat(element, "speed", speed); }
    void Awake() override { ++awakeCount; }
    float speed = 1.0f;
    int awakeCount = 0; // run-time only
};

// A behaviour that stores nothing.
struct PlainBloom : ScriptableBehaviour
{
    explicit PlainBloom(GameObject* owner) : ScriptableBehaviour(owner, "Bloom") {}
};

// One hidden window and GL context for the whole test binary.
inline bool EnsureGLContext()
{
    static bool ready = [] {
        if (!PlatformWindow::Create("level tests", 160, 90, false, true))
            return false;
        std::string error;
        return GLContext::Create(error);
    }();
    return ready;
}

// The two documents every run reads by a fixed relative path share one
// cache entry across the tests of a binary; a test that replaces their
// content puts back what the working directory holds.
inline const char* const fixedDocuments[] = {"Data/Levels/LevelOrder.xml", "Data/Assets/Animator.xml"};

inline std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A valid level holding one object, for the checker and reader tests; each
// case edits a copy of it.
inline std::string OneObjectLevel(const std::string& objects = "", int size = 1)
{
    const std::string identity =
        R"(Size="9" elem0="1" elem1="0" elem2="0" elem3="0" elem4="1" elem5="0" elem6="0" elem7="0" elem8="1")";
    const std::string object = R"(
    <GameObject>
        <Name>Red</Name>
        <Active>true</Active>
        <Tag>NULL</Tag>
        <Transform>
            <GlobalPosition X="1.5" Y="-2"/>
            <LocalPosition X="7" Y="7"/>
            <Scale X="1" Y="1"/>
            <Rotation>0</Rotation>
            <LinearMap )" + identity + R"(/>
            <LinearMapInverse )" + identity + R"(/>
            <TransMat )" + identity + R"(/>
            <SpriteScale X="100" Y="100"/>
            <Children Count="0"/>
        </Transform>
        <Components Count="1">
            <Component>
                <Name>AudioEmitter</Name>
                <Active>true</Active>
                <clip>Knock.wav</clip>
            </Component>
        </Components>
        <Behaviors Count="1">
            <Behavior>
                <Name>Pulsate</Name>
                <speed>2</speed>
            </Behavior>
        </Behaviors>
    </GameObject>)";
    return "<Level>\n    <LevelData Name=\"T\" Size=\"" + std::to_string(size) + "\"/>" +
           (objects.empty() ? object : objects) + "\n</Level>\n";
}

class ScratchGame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        original = fs::current_path();
        char pattern[] = "/tmp/hv_levels_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        fs::create_directories(root / "Data" / "Levels");
        fs::create_directories(root / "Data" / "Prefabs");
        const char* home = std::getenv("HOME");
        savedHome = home != nullptr ? home : "";
        setenv("HOME", root.c_str(), 1);
        fs::current_path(root);
        files = std::make_unique<FileSystem>();
        objects = std::make_unique<ObjectManager>();
        ObjectManager::SetCloneFunction(&FileSystem::CloneGameObject);
        ObjectManager::SetPrefabLoader(&FileSystem::LoadPrefab);

        savedComponent = ComponentFactory::Find("AudioEmitter");
        savedPulsate = BehaviourFactory::Find("Pulsate");
        savedBloom = BehaviourFactory::Find("Bloom");
        ComponentFactory::Register("AudioEmitter",
                                   [](GameObject* o) -> Component* { return o->AddComponent<StoredEmitter>(); });
        BehaviourFactory::Register("Pulsate",
                                   [](GameObject* o) -> ScriptableBehaviour* { return o->AddBehaviour<StoredPulsate>(); });
        BehaviourFactory::Register("Bloom",
                                   [](GameObject* o) -> ScriptableBehaviour* { return o->AddBehaviour<PlainBloom>(); });
    }

    void TearDown() override
    {
        if (objects)
            objects->End();
        objects.reset();
        files.reset();
        ComponentFactory::Register("AudioEmitter", savedComponent);
        BehaviourFactory::Register("Pulsate", savedPulsate);
        BehaviourFactory::Register("Bloom", savedBloom);
        fs::current_path(original);
        for (const char* path : fixedDocuments)
            FileSystem::FetchDocument(path)->LoadFile(path);
        setenv("HOME", savedHome.c_str(), 1);
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    // A cached document given this content, as if the file had been read.
    static tinyxml2::XMLDocument* DocumentWith(const std::string& path, const std::string& text)
    {
        tinyxml2::XMLDocument* document = FileSystem::FetchDocument(path);
        document->Clear();
        document->Parse(text.c_str());
        return document;
    }

    // Every object of the scene lists, created first.
    static std::vector<GameObject*> SceneObjects()
    {
        ObjectManager* manager = ObjectManager::Get();
        std::vector<GameObject*> all = manager->GetCreatedObjects();
        for (GameObject* object : manager->GetInitializedObjects())
            all.push_back(object);
        return all;
    }

    static std::vector<GameObject*> RootObjects()
    {
        std::vector<GameObject*> roots;
        for (GameObject* object : SceneObjects())
            if (object->transform.GetParent() == nullptr)
                roots.push_back(object);
        return roots;
    }

    fs::path original;
    fs::path root;
    std::string savedHome;
    std::unique_ptr<FileSystem> files;
    std::unique_ptr<ObjectManager> objects;
    ComponentFactory::Creator savedComponent = nullptr;
    BehaviourFactory::Creator savedPulsate = nullptr;
    BehaviourFactory::Creator savedBloom = nullptr;
};
} // namespace levels_test
