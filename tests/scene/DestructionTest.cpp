// Deferred destruction, the reset, and the unsafe requests made safe.
#include "SceneTestSupport.h"

#include "engine/DebugExcept.h"

using Log = std::vector<std::string>;

namespace
{
std::vector<std::string> Names(const std::vector<GameObject*>& objects)
{
    std::vector<std::string> names;
    for (const GameObject* object : objects)
        names.push_back(object->name);
    return names;
}
} // namespace

TEST_F(SceneTest, DestroyedObjectStopsAtOnceAndGoesAtTheEndOfTheUpdate)
{
    GameObject* killer = manager.CreateObject("killer");
    Recorder* killerScript = killer->AddBehaviour<Recorder>();
    GameObject* victim = manager.CreateObject("victim");
    Recorder* script = victim->AddBehaviour<Recorder>();
    victim->AddComponent<CountedComponent>();
    // The first frame gets creation out of the way: without it, the update under test would also
    // log the wake and start calls of both scripts.
    Frame();
    // The victim's OnDestroy still sees its own component.
    script->onDestroy = [&] { EXPECT_NE(victim->GetComponent<CountedComponent>(), nullptr); };
    // The request comes from inside a running script. Destroy only marks and queues: the victim
    // goes inactive at once, but FindObject still returns it, and the pointer stays valid until
    // the pass at the end of the update.
    killerScript->onUpdate = [&] {
        manager.Destroy(victim);
        EXPECT_FALSE(victim->active);
        EXPECT_EQ(manager.FindObject("victim"), victim);
    };
    CallLog().clear();
    manager.Update();
    // The victim has no Update or LateUpdate entry, as it was inactive before its turn came. Its
    // OnDestroy precedes the deletion of the component, which is what lets a script use its own
    // components there.
    EXPECT_EQ(CallLog(), (Log{"Update killer", "LateUpdate killer", "OnDestroy victim", "Delete component victim",
                              "Delete victim"}));
    EXPECT_EQ(manager.FindObject("victim"), nullptr);
}

TEST_F(SceneTest, DestroyingTakesTheLastObjectIntoTheGap)
{
    for (const char* name : {"A", "B", "C", "D"})
        manager.CreateObject(name);
    Frame();
    manager.Destroy(manager.FindObject("B"));
    Frame();
    // The gap is not closed by shifting: with A B C D, the last entry D moves to index 1 and the
    // list shrinks by one, giving A D C. List order is therefore not creation order once something
    // was destroyed.
    EXPECT_EQ(Names(manager.GetInitializedObjects()), (Log{"A", "D", "C"}));
}

TEST_F(SceneTest, DestroyingAParentTakesItsChildrenInTheSamePass)
{
    GameObject* parent = manager.CreateObject("parent", {5, 0});
    GameObject* left = manager.CreateObject("left", {1, 0}, parent);
    GameObject* right = manager.CreateObject("right", {2, 0}, parent);
    parent->AddBehaviour<Recorder>();
    left->AddBehaviour<Recorder>();
    right->AddBehaviour<Recorder>();
    Frame();
    CallLog().clear();
    bool detached = false;
    // The flag starts false, so it also shows that the callback ran. By then the child has no
    // parent, yet its place in the world is kept: 5 from the parent plus its own 1 gives 6.
    left->GetBehaviour<Recorder>()->onDestroy = [&] {
        detached = left->transform.GetParent() == nullptr && left->transform.GetWorldPosition() == Vector2(6, 0);
    };
    manager.Destroy(parent);
    manager.Update();
    EXPECT_TRUE(detached);
    // The children are queued while the parent is destroyed and go in the same pass, the later one
    // first.
    EXPECT_EQ(LogWithout("Delete"), (Log{"OnDestroy parent", "OnDestroy right", "OnDestroy left"}));
    EXPECT_TRUE(manager.GetInitializedObjects().empty());
    EXPECT_TRUE(manager.GetDestroyQueue().empty());
}

// Requests that used to end the game or free twice: each must leave every
// object destroyed exactly once (the sanitizer build checks the "once").
TEST_F(SceneTest, UnsafeDestructionRequestsAreSafe)
{
    struct Case
    {
        const char* what;
        std::function<void(ObjectManager&, GameObject* parent, GameObject* child)> request;
    };
    const Case cases[] = {
        {"twice in a frame", [](ObjectManager& m, GameObject* p, GameObject*) { m.Destroy(p); m.Destroy(p); }},
        {"parent then child", [](ObjectManager& m, GameObject* p, GameObject* c) { m.Destroy(p); m.Destroy(c); }},
        {"child then parent", [](ObjectManager& m, GameObject* p, GameObject* c) { m.Destroy(c); m.Destroy(p); }},
        {"created this frame",
         [](ObjectManager& m, GameObject*, GameObject*) { m.Destroy(m.CreateObject("fresh", {}, m.CreateObject("x"))); }},
        {"null", [](ObjectManager& m, GameObject*, GameObject*) { m.Destroy(nullptr); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ObjectManager& m = manager;
        // Clears what the case before left alive, such as the object x, which its case creates but
        // does not destroy.
        m.ResetSystem();
        GameObject* parent = m.CreateObject("parent");
        GameObject* child = m.CreateObject("child", {}, parent);
        Recorder* script = parent->AddBehaviour<Recorder>();
        Frame();
        script->onUpdate = [&] { c.request(m, parent, child); };
        CallLog().clear();
        // In the last two cases the parent survives, so the second frame makes the request once
        // more; in the others it would trip over anything stale left behind by the first.
        EXPECT_NO_THROW(Frame());
        EXPECT_NO_THROW(Frame());
        EXPECT_TRUE(m.GetDestroyQueue().empty());
        int deletes = 0;
        for (const std::string& line : CallLog())
            deletes += line == "Delete parent";
        // At most one, since the last two cases leave the parent alive and count 0.
        EXPECT_LE(deletes, 1);
    }
}

TEST_F(SceneTest, UnknownObjectInTheQueueIsTheFatalError)
{
    // A template object is not entered in the manager's lists. Destroy takes it without complaint,
    // and the lookup fails only when the update works through the queue.
    GameObject* stray = manager.CreateTemplateObject("stray");
    manager.Destroy(stray);
    try
    {
        manager.Update();
        FAIL() << "no error";
    }
    catch (const DebugExcept& e)
    {
        // rfind with start 0 matches at position 0 or not at all, so this asks how the message
        // begins and leaves its end open.
        EXPECT_EQ(std::string(e.what()).rfind("Error: Attempting to destroy object that does not exist in ObjectManager", 0),
                  0u);
    }
    // The stray survives the error, and the manager's lists do not hold it, so the test frees it
    // itself.
    manager.DestroyTemplate(stray);
}

// A broken internal invariant is no data error to recover from: the
// destruction pass stops the program at once and says what it expected.
TEST_F(SceneTest, AQueuedObjectThatLostItsMarkStopsTheDestructionPass)
{
#if defined(HV_ASSERTS)
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            GameObject* object = manager.CreateObject("marked");
            manager.Destroy(object);
            object->destroyQueued = false;
            manager.Update();
        },
        "invariant broken: every queued object marked as queued");
#else
    GTEST_SKIP() << "assertions are compiled out of this build";
#endif
}

TEST_F(SceneTest, ResetDestroysEveryObjectAtEveryStage)
{
    GameObject* parent = manager.CreateObject("parent");
    manager.CreateObject("child", {}, parent)->AddBehaviour<Recorder>();
    Frame();
    // Gives the reset all three stages at once: this object is only created, child is initialized,
    // and parent is queued.
    manager.CreateObject("new")->AddBehaviour<Recorder>();
    manager.Destroy(parent);
    CallLog().clear();
    manager.ResetSystem();
    EXPECT_TRUE(manager.GetCreatedObjects().empty());
    EXPECT_TRUE(manager.GetInitializedObjects().empty());
    EXPECT_TRUE(manager.GetDestroyQueue().empty());
    // The object still in the created list goes first. The parent has no Recorder and so no entry.
    EXPECT_EQ(LogWithout("Delete"), (Log{"OnDestroy new", "OnDestroy child"}));
    EXPECT_FALSE(manager.IsResetting());
}

TEST_F(SceneTest, EditorRemovalIsImmediateAndKeepsTheOrder)
{
    for (const char* name : {"A", "B", "C"})
        manager.CreateObject(name);
    GameObject* child = manager.CreateObject("child", {}, manager.FindObject("C"));
    Frame();
    // Unlike Destroy, this needs no update, and it moves the later entries up so that their order
    // holds.
    manager.RemoveObject(manager.FindObject("A"));
    EXPECT_EQ(Names(manager.GetInitializedObjects()), (Log{"B", "C", "child"}));
    // Removing a queued object takes it out of the queue too; its child is
    // queued by its destruction and goes at the next update.
    manager.Destroy(manager.FindObject("C"));
    manager.RemoveObject(manager.FindObject("C"));
    EXPECT_EQ(manager.GetDestroyQueue(), std::vector<GameObject*>{child});
    EXPECT_NO_THROW(Frame());
    EXPECT_EQ(Names(manager.GetInitializedObjects()), (Log{"B"}));
    manager.RemoveObject(nullptr);
}

TEST_F(SceneTest, LookupByNameAndTagIsExact)
{
    GameObject* door = manager.CreateObject("Door");
    manager.CreateObject("Door1")->tag = "STAIRS";
    Frame();
    GameObject* late = manager.CreateObject("Door");
    late->tag = "STAIRS";
    door->tag = "STAIRS";
    // The created list is searched first.
    EXPECT_EQ(manager.FindObject("Door"), late);
    EXPECT_EQ(manager.FindObject("door"), nullptr);
    EXPECT_EQ(manager.FindObject("Doo"), nullptr);
    EXPECT_EQ(Names(manager.FindObjectsWithTag("STAIRS")), (Log{"Door", "Door", "Door1"}));
    EXPECT_TRUE(manager.FindObjectsWithTag("stairs").empty());
}

TEST_F(SceneTest, DumpListsEveryInitializedObject)
{
    GameObject* object = manager.CreateObject("Lamp");
    object->AddComponent<CountedComponent>();
    object->AddBehaviour<Recorder>();
    manager.Update();
    testing::internal::CaptureStdout();
    manager.Dump();
    const std::string out = testing::internal::GetCapturedStdout();
    // Compared to the letter, blank lines included, but accepted anywhere in the output, so text
    // printed before or after it does no harm.
    EXPECT_NE(out.find("\n========================================\nDumping Object Manager's Initialized Objects\n\n"
                       "# of objects waiting to be initialized: 0\n# of initialized objects: 1\nPrefabs loaded: \n"
                       "\n Dumping Object Data\n========================================\n"
                       "Object name:     Lamp\nObject active:   1\nComponents: \nCountedComponent\n\n"
                       "Behaviours: \nRecorder\n\nEnd Object: Lamp\n\n==============================\n\n"
                       "\nObject Manager Dump End\n========================================\n\n"),
              std::string::npos)
        << out;
}
