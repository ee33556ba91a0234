#pragma once
// Recording behaviours and components shared by the scene tests.
#include <gtest/gtest.h>

#include "scene/GameObject.h"
#include "scene/ObjectManager.h"

#include <functional>
#include <string>
#include <vector>

// Every lifecycle call of every Recorder, as "Awake B", "Update C", ...
inline std::vector<std::string>& CallLog()
{
    static std::vector<std::string> log;
    return log;
}

// A behaviour that logs its calls under a label and can run a hook in Update.
class Recorder : public ScriptableBehaviour
{
public:
    explicit Recorder(GameObject* owner, const char* className = "Recorder") : ScriptableBehaviour(owner, className) {}
    void Awake() override { Log("Awake"); }
    void Start() override { Log("Start"); }
    void Update() override
    {
        Log("Update");
        if (onUpdate)
            onUpdate();
    }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDestroy() override
    {
        Log("OnDestroy");
        if (onDestroy)
            onDestroy();
    }
    ~Recorder() override { CallLog().push_back("Delete " + Label()); }

    std::string Label() const { return label.empty() ? owner->name : label; }
    void Log(const char* what) { CallLog().push_back(std::string(what) + " " + Label()); }

    std::string label;
    std::function<void()> onUpdate;
    std::function<void()> onDestroy;
};

// Distinct classes, so one object can hold several recorders.
class RecorderB : public Recorder
{
public:
    explicit RecorderB(GameObject* owner) : Recorder(owner, "RecorderB") {}
};
class RecorderC : public Recorder
{
public:
    explicit RecorderC(GameObject* owner) : Recorder(owner, "RecorderC") {}
};

// A component that counts its constructions and destructions.
class CountedComponent : public Component
{
public:
    explicit CountedComponent(GameObject* owner) : Component(owner, "CountedComponent") { ++constructed; }
    ~CountedComponent() override
    {
        ++destroyed;
        CallLog().push_back("Delete component " + owner->name);
    }
    Component* Clone(GameObject*) override { return nullptr; }
    void Serialize(tinyxml2::XMLDocument&, tinyxml2::XMLNode*) override {}
    void Deserialize(tinyxml2::XMLElement*) override {}
    void RemoveFromOwner() override { owner->RemoveComponent<CountedComponent>(); }

    static inline int constructed = 0;
    static inline int destroyed = 0;
};

// A fresh object manager per test, with a clean log.
class SceneTest : public ::testing::Test
{
protected:
    void SetUp() override { CallLog().clear(); }
    // Runs one frame of the manager's work.
    void Frame()
    {
        manager.Update();
        manager.LateUpdate();
    }
    std::vector<std::string> LogWithout(const std::string& prefix) const
    {
        std::vector<std::string> kept;
        for (const std::string& line : CallLog())
            if (line.rfind(prefix, 0) != 0)
                kept.push_back(line);
        return kept;
    }
    ObjectManager manager;
};
