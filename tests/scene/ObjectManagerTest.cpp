// The object manager's service work: level-switch pause, debug keys, prefab
// instances and copies through the serialized form.
#include "SceneTestSupport.h"

#include "platform/FileSystem.h"
#include "platform/InputSystem.h"
#include "platform/KeyCode.h"
#include "scene/BehaviourFactory.h"
#include "scene/LevelManagerSystem.h"
#include "scene/XmlValues.h"

#include <tinyxml2.h>

#include <algorithm>
#include <filesystem>

#include <unistd.h>

using Log = std::vector<std::string>;

// A pending switch freezes behaviour calls while the manager goes on promoting created objects and
// destroying doomed ones. The test puts one object in each situation and then runs a single
// update.
TEST_F(SceneTest, PendingLevelSwitchStopsBehavioursButNotPromotionOrDestruction)
{
    LevelManagerSystem levels;
    ASSERT_EQ(LevelManagerSystem::Get(), &levels);
    // The shipped level order is read, never written.
    levels.Initialize();
    // doomed gets a whole frame first, so it is an established scene object by the time the switch
    // is requested. Clearing the log afterwards leaves only what the paused update adds.
    GameObject* doomed = manager.CreateObject("doomed");
    doomed->AddBehaviour<Recorder>();
    Frame();
    CallLog().clear();
    levels.LoadLevel("EntryLevel");
    ASSERT_TRUE(levels.IsSwitchPending());
    manager.CreateObject("fresh")->AddBehaviour<Recorder>();
    manager.Destroy(doomed);
    manager.Update();
    // The exact log is the proof of the pause: no "Awake fresh" and no "Update doomed" appear, yet
    // the destroyed object still gets OnDestroy before its recorder is deleted.
    EXPECT_EQ(CallLog(), (Log{"OnDestroy doomed", "Delete doomed"}));
    // The switch's own loading picture may have joined as well.
    const std::vector<GameObject*>& scene = manager.GetInitializedObjects();
    EXPECT_NE(std::find(scene.begin(), scene.end(), manager.FindObject("fresh")), scene.end());
    EXPECT_EQ(manager.FindObject("doomed"), nullptr);
}

TEST_F(SceneTest, LeftControlWithZeroPrintsTheDump)
{
    // Control must be down and zero must go down in this very frame. The third case holds both
    // keys and expects no dump, so a long press prints once instead of in each frame.
    const struct
    {
        bool control;
        KeyState zero;
        bool dumped;
    } cases[] = {{true, KeyState::Pressed, true}, {false, KeyState::Pressed, false}, {true, KeyState::Held, false}};
    // windowInputEnabled and keyStates outlive the test, so the flag is saved here and both are
    // put back at the end. A key left down would be seen by later tests in the same process.
    const bool wasEnabled = windowInputEnabled;
    windowInputEnabled = true;
    for (const auto& c : cases)
    {
        keyStates[static_cast<int>(KeyCode::LeftControl)] = c.control ? KeyState::Held : KeyState::Up;
        keyStates[static_cast<int>(KeyCode::Alpha0)] = c.zero;
        // The capture is opened and closed inside the loop, around one update, so each case judges
        // only its own output.
        testing::internal::CaptureStdout();
        manager.Update();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.find("Object Manager Dump End") != std::string::npos, c.dumped) << c.control;
    }
    keyStates[static_cast<int>(KeyCode::LeftControl)] = KeyState::Up;
    keyStates[static_cast<int>(KeyCode::Alpha0)] = KeyState::Up;
    windowInputEnabled = wasEnabled;
}

namespace
{
// Stands in for a stored behaviour of the game: one value it writes and reads.
struct StoredScript : Recorder
{
    // The class name handed to Recorder has to match the name registered in SetUp, because a
    // stored behaviour is made again by looking its name up in the factory.
    explicit StoredScript(GameObject* owner) : Recorder(owner, "Bloom") {}
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override
    {
        WriteXmlElement(document, parent, "strength", strength);
    }
    void Deserialize(tinyxml2::XMLElement* element) override { ReadXmlFloat(element, "strength", strength); }
    float strength = 0.0f;
};

// Swaps the "Bloom" creator for StoredScript's and points PrefabsFolder at a scratch directory.
// Both are process-wide, so TearDown has to restore them.
class CopyTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // Fetched before the next line replaces the entry; the other way round, the test's own
        // creator would be saved and later put back.
        saved = BehaviourFactory::Find("Bloom");
        BehaviourRegistration<StoredScript>("Bloom");
        savedPrefabs = PrefabsFolder;
        // The process id keeps test programs running at the same time out of each other's folder.
        folder = std::filesystem::temp_directory_path() / ("scene-prefabs-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        // The trailing slash belongs to the value, since file names are appended to it directly.
        PrefabsFolder = folder.string() + "/";
    }
    void TearDown() override
    {
        // The manager is ended while the test creator and the scratch folder are still in place;
        // only then are they taken away.
        manager.End();
        BehaviourFactory::Register("Bloom", saved);
        PrefabsFolder = savedPrefabs;
        std::filesystem::remove_all(folder);
    }
    BehaviourFactory::Creator saved = nullptr;
    std::string savedPrefabs;
    std::filesystem::path folder;
};
} // namespace

TEST_F(CopyTest, CloneRoundTripsAnObjectThroughItsSerializedForm)
{
    // The parent at (10, 0) and the local offset (1, 2) put the lamp at (11, 2). The copy has no
    // parent, so it must carry that world position itself. The parent is not rotated, so 30
    // degrees is both the local and the world rotation.
    GameObject* parent = manager.CreateObject("parent", {10, 0});
    GameObject* lamp = manager.CreateObject("Lamp", {1, 2}, parent);
    lamp->tag = "Light";
    lamp->transform.SetLocalRotation(30);
    lamp->AddBehaviour<StoredScript>()->strength = 0.75f;
    manager.CreateObject("Bulb", {0, 1}, lamp);

    GameObject* copy = manager.CloneObject(lamp);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, lamp);
    EXPECT_EQ(copy->name, "Lamp(Clone)");
    EXPECT_EQ(copy->tag, "Light");
    EXPECT_EQ(copy->transform.GetParent(), nullptr);
    EXPECT_NEAR(copy->transform.GetWorldPosition().x, 11, 1e-4);
    EXPECT_NEAR(copy->transform.GetWorldPosition().y, 2, 1e-4);
    EXPECT_NEAR(copy->transform.GetWorldRotation(), 30, 1e-4);
    ASSERT_NE(copy->GetBehaviour<StoredScript>(), nullptr);
    EXPECT_FLOAT_EQ(copy->GetBehaviour<StoredScript>()->strength, 0.75f);
    ASSERT_EQ(copy->transform.GetChildren().size(), 1u);
    EXPECT_EQ(copy->transform.GetChildren()[0]->name, "Bulb");
    // A new scene object, waiting in the created list like any other.
    EXPECT_EQ(manager.FindObject("Lamp(Clone)"), copy);
    EXPECT_EQ(manager.CloneObject(nullptr), nullptr);
}

// A behaviour queued for removal is gone as far as any copy is concerned,
// even in the frame before its object lets it go.
TEST_F(CopyTest, ABehaviourBeingRemovedIsNeitherWrittenNorCopied)
{
    GameObject* lamp = manager.CreateObject("Lamp");
    lamp->AddBehaviour<StoredScript>()->strength = 0.5f;
    lamp->RemoveBehaviour<StoredScript>();
    ASSERT_EQ(lamp->GetBehaviours().size(), 1u) << "still held until the late step";

    tinyxml2::XMLDocument document;
    // Count and the Behavior elements are checked separately, because a skipped behaviour must be
    // missing from both.
    tinyxml2::XMLElement* behaviours = FileSystem::SaveGameObject(document, lamp)->FirstChildElement("Behaviors");
    ASSERT_NE(behaviours, nullptr);
    EXPECT_STREQ(behaviours->Attribute("Count"), "0");
    EXPECT_EQ(behaviours->FirstChildElement("Behavior"), nullptr);

    GameObject* copy = manager.CloneObject(lamp);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->GetBehaviours().empty());
}

TEST_F(CopyTest, FirstInstanceOfAPrefabReadsTheFileAndWakesAtOnce)
{
    GameObject* source = manager.CreateObject("Crate");
    source->AddBehaviour<StoredScript>()->strength = 2;
    ASSERT_TRUE(FileSystem::SavePrefab("Crate", source));
    // With the source removed, the strength of 2 found in the instances has to come through the
    // saved form.
    manager.RemoveObject(source);
    CallLog().clear();

    GameObject* first = manager.Instantiate("Crate", {3, 4});
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(LogWithout("Delete"), Log{"Awake Crate(Clone)"});
    ASSERT_EQ(manager.GetPrefabs().size(), 1u);
    EXPECT_EQ(manager.GetPrefabs()[0].name, "Crate");
    std::filesystem::remove(folder / "Crate.xml"); // the template is kept, the file not needed again

    CallLog().clear();
    // The file is gone by now, so this instance can only come from the kept template. It logs
    // nothing, while the first one was woken inside Instantiate.
    GameObject* second = manager.Instantiate("Crate", {0, 0}, first);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(CallLog().empty());
    for (GameObject* copy : {first, second})
    {
        EXPECT_EQ(copy->name, "Crate(Clone)");
        EXPECT_FALSE(copy->active);
        EXPECT_FLOAT_EQ(copy->GetBehaviour<StoredScript>()->strength, 2);
    }
    EXPECT_EQ(first->transform.GetWorldPosition(), Vector2(3, 4));
    EXPECT_EQ(second->transform.GetParent(), first);

    // Templates survive a level switch; the scene does not.
    manager.ResetSystem();
    // The reset ends the life of first and second, so neither pointer may be used from here on.
    EXPECT_EQ(manager.GetPrefabs().size(), 1u);
    EXPECT_EQ(manager.FindObject("Crate(Clone)"), nullptr);
    // Switched on, the second instance wakes in its first pass.
    GameObject* third = manager.Instantiate("Crate");
    // Instances start inactive and would be passed over by the frame. Once active, this one goes
    // through Awake, Start, Update and LateUpdate within a single frame.
    third->active = true;
    CallLog().clear();
    Frame();
    EXPECT_EQ(CallLog(), (Log{"Awake Crate(Clone)", "Start Crate(Clone)", "Update Crate(Clone)", "LateUpdate Crate(Clone)"}));
}
