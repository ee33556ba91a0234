// Prefab files, templates and copies through the serialized form.
#include "LevelTestSupport.h"

#include "engine/DebugExcept.h"

#include <algorithm>

using namespace levels_test;

namespace
{
// Adds a two-level object to ScratchGame, which supplies the object manager and the scratch root
// folder used throughout these tests.
class PrefabFileTest : public ScratchGame
{
protected:
    // A crate with a lid child, both carrying stored settings.
    GameObject* MakeCrate(float speed)
    {
        // The lid runs at twice the crate's speed, so 3 on the crate means 6 on the lid, and a
        // value read into the wrong object shows up at once.
        GameObject* crate = objects->CreateObject("Crate", Vector2{1.0f, 1.0f});
        crate->AddComponent<StoredEmitter>()->clip = "Knock.wav";
        crate->AddBehaviour<StoredPulsate>()->speed = speed;
        GameObject* lid = objects->CreateObject("Lid", Vector2{0.0f, 0.5f}, crate);
        lid->AddBehaviour<StoredPulsate>()->speed = speed * 2.0f;
        return crate;
    }
};

TEST_F(PrefabFileTest, TwoInstancesAreIndependentObjectsWithTheirOwnChildren)
{
    ASSERT_TRUE(FileSystem::SavePrefab("Crate", MakeCrate(3.0f)));
    const std::string file = ReadFile(root / "Data/Prefabs/Crate.xml");
    // Searching backwards from position 0 can only match at the start, so this is a "begins with"
    // test.
    EXPECT_EQ(file.rfind("<Prefab>", 0), 0u);
    EXPECT_NE(file.find("<PrefabName>Crate</PrefabName>"), std::string::npos);
    // Clears away the crate that was saved, so the object count further down covers instances
    // alone.
    objects->ResetSystem();

    GameObject* first = objects->Instantiate("Crate", Vector2{2.0f, 0.0f});
    GameObject* second = objects->Instantiate("Crate", Vector2{-2.0f, 0.0f});
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);
    for (GameObject* instance : {first, second})
    {
        EXPECT_EQ(instance->name, "Crate(Clone)");
        EXPECT_FALSE(instance->active) << "instances start off, like their template";
        ASSERT_EQ(instance->transform.children.size(), 1u);
        EXPECT_EQ(instance->transform.children[0]->name, "Lid");
        EXPECT_FLOAT_EQ(instance->GetBehaviour<StoredPulsate>()->speed, 3.0f);
        EXPECT_EQ(instance->GetComponent<StoredEmitter>()->clip, "Knock.wav");
    }
    EXPECT_NE(first->transform.children[0], second->transform.children[0]);
    EXPECT_FLOAT_EQ(first->transform.GetWorldPosition().x, 2.0f);
    EXPECT_FLOAT_EQ(second->transform.GetWorldPosition().x, -2.0f);

    // Changing one leaves the other and the template alone.
    first->GetBehaviour<StoredPulsate>()->speed = 9.0f;
    // The child is changed as well, because a copy that shared its lid with the template or with
    // another instance would pass the check on the root alone.
    first->transform.children[0]->GetBehaviour<StoredPulsate>()->speed = 9.0f;
    EXPECT_FLOAT_EQ(second->GetBehaviour<StoredPulsate>()->speed, 3.0f);
    EXPECT_FLOAT_EQ(second->transform.children[0]->GetBehaviour<StoredPulsate>()->speed, 6.0f);
    // Made after the first instance was altered: a speed of 3 shows the template was not touched.
    // It also brings the scene to three crates and three lids, six objects.
    GameObject* third = objects->Instantiate("Crate");
    EXPECT_FLOAT_EQ(third->GetBehaviour<StoredPulsate>()->speed, 3.0f);
    // The template is in no scene list; only the instances and their lids are.
    EXPECT_EQ(SceneObjects().size(), 6u);
    ASSERT_EQ(objects->GetPrefabs().size(), 1u);
}

// Saving a prefab drops the loaded template of the same name, so the next Instantiate reads the
// new file. With a stale template the instance would still run at 3 and have no Hinge.
TEST_F(PrefabFileTest, SavingOverALoadedTemplateRebuildsItAndTemplatesOutliveLevelResets)
{
    ASSERT_TRUE(FileSystem::SavePrefab("Crate", MakeCrate(3.0f)));
    objects->ResetSystem();
    objects->Instantiate("Crate");
    ASSERT_EQ(objects->GetPrefabs().size(), 1u);

    // The loaded template has a child: dropping it must take the child too.
    GameObject* changed = MakeCrate(5.0f);
    // The Hinge hangs below the lid, which gives the new version a third level and shows that
    // children are written and read at depth.
    objects->CreateObject("Hinge", Vector2{}, changed->transform.children[0]);
    ASSERT_TRUE(FileSystem::SavePrefab("Crate", changed));
    EXPECT_TRUE(objects->GetPrefabs().empty());
    objects->ResetSystem();

    GameObject* instance = objects->Instantiate("Crate");
    ASSERT_NE(instance, nullptr);
    EXPECT_FLOAT_EQ(instance->GetBehaviour<StoredPulsate>()->speed, 5.0f);
    ASSERT_EQ(instance->transform.children.size(), 1u);
    EXPECT_EQ(instance->transform.children[0]->transform.children.size(), 1u);

    // A level switch destroys every scene object but keeps the template.
    objects->ResetSystem();
    objects->Update();
    ASSERT_EQ(objects->GetPrefabs().size(), 1u);
    GameObject* after = objects->Instantiate("Crate");
    ASSERT_NE(after, nullptr);
    EXPECT_FLOAT_EQ(after->GetBehaviour<StoredPulsate>()->speed, 5.0f);
}

// The shelf at (2, 1) and the jar's offset (1, 1) give (3, 2). A template has no parent to add to
// its position, so the world position is what must be stored as its local one.
TEST_F(PrefabFileTest, APrefabSavedFromAChildIsARootAtItsWorldPosition)
{
    GameObject* parent = objects->CreateObject("Shelf", Vector2{2.0f, 1.0f});
    GameObject* child = objects->CreateObject("Jar", Vector2{1.0f, 1.0f}, parent);
    ASSERT_TRUE(FileSystem::SavePrefab("Jar", child));
    // Loaded directly instead of through Instantiate, the template is the test's to release, which
    // DestroyTemplate does at the end.
    GameObject* templateObject = FileSystem::LoadPrefab("Jar");
    ASSERT_NE(templateObject, nullptr);
    EXPECT_EQ(templateObject->transform.GetParent(), nullptr);
    EXPECT_FLOAT_EQ(templateObject->transform.localPosition.x, 3.0f);
    EXPECT_FLOAT_EQ(templateObject->transform.localPosition.y, 2.0f);
    EXPECT_EQ(objects->FindObject("Jar"), child) << "the template joins no scene list";
    objects->DestroyTemplate(templateObject);
}

TEST_F(PrefabFileTest, CloneCopiesStoredSettingsButNotRunTimeState)
{
    GameObject* parent = objects->CreateObject("Turntable", Vector2{0.0f, 0.0f});
    // A quarter turn of the parent moves the child's offset (2, 0) onto the y axis, so local and
    // world position differ clearly. The rotations differ too, 10 locally against 100 in the
    // world, and the copy is expected to keep 10.
    parent->transform.SetLocalRotation(90.0f);
    GameObject* child = objects->CreateObject("Record", Vector2{0.0f, 0.0f}, parent);
    child->transform.SetLocalPosition(Vector2{2.0f, 0.0f});
    child->transform.SetLocalRotation(10.0f);
    child->transform.SetLocalScale(Vector2{0.5f, 0.5f});
    child->tag = "Music";
    StoredEmitter* emitter = child->AddComponent<StoredEmitter>();
    emitter->clip = "Spin.wav";
    // The play count and the Awake call below are run-time state that is not part of the stored
    // form, so the copy must start both counters at 0.
    emitter->playCount = 7;
    StoredPulsate* pulsate = child->AddBehaviour<StoredPulsate>();
    pulsate->speed = 1.5f;
    pulsate->Awake();

    GameObject* copy = objects->CloneObject(child);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Record(Clone)");
    EXPECT_EQ(copy->tag, "Music");
    EXPECT_EQ(copy->transform.GetParent(), nullptr);
    const Vector2 world = child->transform.GetWorldPosition();
    // One world coordinate is about zero after the turn, where a comparison relative to the value
    // would be too strict; a fixed tolerance suits it.
    EXPECT_NEAR(copy->transform.localPosition.x, world.x, 1e-5f);
    EXPECT_NEAR(copy->transform.localPosition.y, world.y, 1e-5f);
    EXPECT_FLOAT_EQ(copy->transform.rotation, 10.0f) << "the child's own rotation, not its world rotation";
    EXPECT_FLOAT_EQ(copy->transform.localScale.x, 0.5f);
    EXPECT_EQ(copy->GetComponent<StoredEmitter>()->clip, "Spin.wav");
    EXPECT_EQ(copy->GetComponent<StoredEmitter>()->playCount, 0);
    EXPECT_FLOAT_EQ(copy->GetBehaviour<StoredPulsate>()->speed, 1.5f);
    EXPECT_EQ(copy->GetBehaviour<StoredPulsate>()->awakeCount, 0);
    // A clone waits in the created list like any new object, to be promoted by a later update.
    EXPECT_NE(std::find(objects->GetCreatedObjects().begin(), objects->GetCreatedObjects().end(), copy),
              objects->GetCreatedObjects().end());
}

TEST_F(PrefabFileTest, ABrokenPrefabStopsWithItsFatalErrorAndLeavesNoTemplateBehind)
{
    // The child's zero scale has no inverse: the reader stops half-way, with
    // the root and its first child already made.
    std::string child = OneObjectLevel();
    // Cuts one whole GameObject element out of the level text; 13 is the length of the closing
    // tag. Taking the first closing tag is right because this object has no children.
    const std::size_t start = child.find("<GameObject>");
    child = child.substr(start, child.find("</GameObject>") + 13 - start);
    std::string broken = child;
    broken.replace(broken.find("<Scale X=\"1\" Y=\"1\"/>"), 21, "<Scale X=\"0\" Y=\"1\"/>");
    // The root gets a good child followed by the broken one, so the reader already holds two
    // finished objects when it fails. The local string hides the fixture's folder of the same
    // name, hence this->root below.
    std::string root = child;
    root.replace(root.find("<Children Count=\"0\"/>"), 21,
                 "<Children Count=\"2\">" + child + broken + "</Children>");
    WriteFile(this->root / "Data/Prefabs/Broken.xml", "<Prefab><PrefabName>Broken</PrefabName>" + root + "</Prefab>");

    // Both ways in are tried: reading the template directly and reading it on behalf of an
    // instance. Neither may leave a template or a scene object behind.
    EXPECT_THROW(FileSystem::LoadPrefab("Broken"), DebugExcept);
    EXPECT_THROW(objects->Instantiate("Broken"), DebugExcept);
    EXPECT_TRUE(objects->GetPrefabs().empty());
    EXPECT_TRUE(SceneObjects().empty());

    // A root so large that its child's scale, divided by the root's, has no
    // inverse: the child fails while it is being attached, and must still go
    // with the root (the sanitizer build's leak check sees one that does not).
    std::string huge = child;
    // A child scale of 1 under a root of 1e38 becomes 1e-38 on each axis. The product of the two,
    // 1e-76, is too small for a float and becomes zero, although each scale in the file looks
    // usable by itself.
    huge.replace(huge.find("<Scale X=\"1\" Y=\"1\"/>"), 21, "<Scale X=\"1e38\" Y=\"1e38\"/>");
    huge.replace(huge.find("<Children Count=\"0\"/>"), 21, "<Children Count=\"1\">" + child + "</Children>");
    WriteFile(this->root / "Data/Prefabs/Huge.xml", "<Prefab><PrefabName>Huge</PrefabName>" + huge + "</Prefab>");
    EXPECT_THROW(objects->Instantiate("Huge"), DebugExcept);
    EXPECT_TRUE(objects->GetPrefabs().empty());
    EXPECT_TRUE(SceneObjects().empty());
}

// Names the factories do not know are passed over; the log line names the
// prefab file they came from, while a copy made in memory names none.
TEST_F(PrefabFileTest, UnknownNamesAreSkippedWithALogLineNamingThePrefabFile)
{
    ASSERT_TRUE(FileSystem::SavePrefab("Odd", MakeCrate(1.0f)));
    objects->ResetSystem();
    const std::string path = PrefabsFolder + "Odd.xml";
    std::string text = ReadFile(root / "Data/Prefabs/Odd.xml");
    // Only the component's name is misspelt, by one missing letter; the 25 characters replaced are
    // exactly the old element. The behaviour next to it stays valid and must still load.
    text.replace(text.find("<Name>AudioEmitter</Name>"), 25, "<Name>AudioEmiter</Name>");
    DocumentWith(path, text);

    testing::internal::CaptureStdout();
    GameObject* first = objects->Instantiate("Odd");
    const std::string printed = testing::internal::GetCapturedStdout();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetComponent<StoredEmitter>(), nullptr);
    EXPECT_NE(first->GetBehaviour<StoredPulsate>(), nullptr) << "the rest of the object loads";
    EXPECT_NE(printed.find("unknown component AudioEmiter on Crate in " + path), std::string::npos) << printed;

    GameObject* lamp = objects->CreateObject("Lamp");
    // Renaming the live component makes its stored name one the factory does not know, which
    // triggers the same skip on a copy that never passes through a file.
    lamp->AddComponent<StoredEmitter>()->name = "Lantern";
    testing::internal::CaptureStdout();
    ASSERT_NE(objects->CloneObject(lamp), nullptr);
    const std::string copied = testing::internal::GetCapturedStdout();
    // The object's name is followed directly by "skipped", so this match also proves that no file
    // name was put between them.
    EXPECT_NE(copied.find("unknown component Lantern on Lamp skipped"), std::string::npos) << copied;
}

TEST_F(PrefabFileTest, MissingPrefabsAndUnsafeNames)
{
    // Caught by hand because the text of the error matters, not just its type. ADD_FAILURE covers
    // the case where nothing is thrown.
    try
    {
        FileSystem::LoadPrefab("Nowhere");
        ADD_FAILURE() << "no error for a missing prefab";
    }
    catch (const DebugExcept& error)
    {
        // A missing file surfaces as a missing GameObject element, with the full path in the
        // message to show which prefab was asked for.
        const std::string expected =
            "Failed to fetch element \"GameObject\" from \"" + PrefabsFolder + "Nowhere.xml\"";
        EXPECT_NE(std::string(error.what()).find(expected), std::string::npos) << error.what();
    }
    GameObject* crate = MakeCrate(1.0f);
    // Names with a path separator, the parent folder itself and the empty name are refused by
    // returning false, without an exception.
    for (const char* name : {"../Crate", "a/b", "..", ""})
        EXPECT_FALSE(FileSystem::SavePrefab(name, crate)) << name;
    EXPECT_FALSE(FileSystem::SavePrefab("Crate", nullptr));
    // This is where "../Crate" would have landed, one level above the prefab folder, so the
    // refusal is also checked on disk.
    EXPECT_FALSE(fs::exists(root / "Data/Crate.xml"));
}
} // namespace
