// The behaviour pass across frames: Awake, Start, Update, LateUpdate and removals.
#include "SceneTestSupport.h"

using Log = std::vector<std::string>;

// The pass goes step by step over the whole scene, not object by object: "Awake D" on the second
// object comes before "Start B" on the first. Within a step, objects run in creation order and
// behaviours in the order they were added.
TEST_F(SceneTest, AwakeOfEveryNewBehaviourPrecedesAnyStart)
{
    GameObject* first = manager.CreateObject("1");
    first->AddBehaviour<RecorderB>()->label = "B";
    first->AddBehaviour<RecorderC>()->label = "C";
    manager.CreateObject("2")->AddBehaviour<Recorder>()->label = "D";
    Frame();
    EXPECT_EQ(CallLog(), (Log{"Awake B", "Awake C", "Awake D", "Start B", "Start C", "Start D", "Update B", "Update C",
                              "Update D", "LateUpdate B", "LateUpdate C", "LateUpdate D"}));
    // The second frame holds no Awake or Start entries, so each behaviour gets those calls once
    // and then only the per-frame ones.
    CallLog().clear();
    Frame();
    EXPECT_EQ(CallLog(), (Log{"Update B", "Update C", "Update D", "LateUpdate B", "LateUpdate C", "LateUpdate D"}));
}

TEST_F(SceneTest, WhatAnUpdateCreatesJoinsAtTheNextPass)
{
    GameObject* spawner = manager.CreateObject("spawner");
    Recorder* script = spawner->AddBehaviour<Recorder>();
    Frame();
    GameObject* spawned = nullptr;
    // The callback runs on each later Update, so the check on spawned limits the creation to one
    // frame. Without it the third frame would create a second object.
    script->onUpdate = [&] {
        if (spawned != nullptr)
            return;
        spawner->AddBehaviour<RecorderB>()->label = "added";
        spawned = manager.CreateObject("spawned");
        spawned->AddBehaviour<Recorder>();
        // Found at once, though it runs only from the next frame.
        EXPECT_EQ(manager.FindObject("spawned"), spawned);
    };
    CallLog().clear();
    Frame();
    EXPECT_EQ(CallLog(), (Log{"Update spawner", "LateUpdate spawner"}));
    CallLog().clear();
    Frame();
    // The added behaviour comes before the spawned object because its owner is older. The
    // spawner's own script already ran, so it gets no second Awake, yet it keeps its first place
    // in Update.
    EXPECT_EQ(CallLog(), (Log{"Awake added", "Awake spawned", "Start added", "Start spawned", "Update spawner",
                              "Update added", "Update spawned", "LateUpdate spawner", "LateUpdate added",
                              "LateUpdate spawned"}));
}

TEST_F(SceneTest, BehaviourAddedInAwakeWaitsForTheNextPass)
{
    GameObject* object = manager.CreateObject("o");
    Recorder* first = object->AddBehaviour<Recorder>();
    first->label = "first";
    struct AddsInAwake : Recorder
    {
        explicit AddsInAwake(GameObject* owner) : Recorder(owner, "AddsInAwake") {}
        void Awake() override
        {
            Log("Awake");
            // This adds to the object's behaviours while the Awake step is still working through
            // them. The new one must not join the step under way: "late" is missing from the whole
            // first frame, its Update included.
            owner->AddBehaviour<RecorderB>()->label = "late";
        }
    };
    object->AddBehaviour<AddsInAwake>()->label = "adder";
    Frame();
    // LogWithout drops the LateUpdate entries, which add nothing to the question of when "late"
    // joins.
    EXPECT_EQ(LogWithout("LateUpdate"),
              (Log{"Awake first", "Awake adder", "Start first", "Start adder", "Update first", "Update adder"}));
    CallLog().clear();
    Frame();
    EXPECT_EQ(LogWithout("LateUpdate"), (Log{"Awake late", "Start late", "Update first", "Update adder", "Update late"}));
}

// Activity is inherited through the parents: only the grandparent is switched off, two levels up,
// and the child's own flag is never touched. Two frames are run to show that the behaviour waits
// as long as needed and stays in newBehaviours, not merely one pass.
TEST_F(SceneTest, InactiveObjectsKeepTheirBehavioursWaiting)
{
    GameObject* grandparent = manager.CreateObject("grandparent");
    GameObject* parent = manager.CreateObject("parent", {}, grandparent);
    GameObject* child = manager.CreateObject("child", {}, parent);
    child->AddBehaviour<Recorder>();
    grandparent->active = false;
    EXPECT_FALSE(child->IsActiveInHierarchy());
    Frame();
    Frame();
    EXPECT_TRUE(CallLog().empty());
    EXPECT_EQ(child->newBehaviours.size(), 1u);

    grandparent->active = true;
    EXPECT_TRUE(child->IsActiveInHierarchy());
    Frame();
    EXPECT_EQ(CallLog(), (Log{"Awake child", "Start child", "Update child", "LateUpdate child"}));
}

// A disabled behaviour differs from one on an inactive object: it is not kept waiting. The first
// pass moves it to runningBehaviours without calling it, so enabling it later brings Update and
// LateUpdate alone.
TEST_F(SceneTest, BehaviourInactiveAtItsStartStepNeverGetsAwakeOrStart)
{
    GameObject* object = manager.CreateObject("o");
    Recorder* script = object->AddBehaviour<Recorder>();
    script->SetActive(false);
    Frame();
    EXPECT_TRUE(CallLog().empty());
    EXPECT_EQ(object->runningBehaviours.size(), 1u);
    script->SetActive(true);
    Frame();
    EXPECT_EQ(CallLog(), (Log{"Update o", "LateUpdate o"}));
}

// Removal is a request carried out at the end of the frame. Until then the behaviour is inactive
// but still listed, and the checks inside the callback go on using its pointer. The callback also
// belongs to the script being removed, so deleting at once would destroy it while it runs.
TEST_F(SceneTest, RemovedBehaviourLeavesAtTheLateStepWithoutOnDestroy)
{
    GameObject* object = manager.CreateObject("o");
    Recorder* script = object->AddBehaviour<Recorder>();
    object->AddBehaviour<RecorderB>()->label = "other";
    Frame();
    script->onUpdate = [&] {
        object->RemoveBehaviour<Recorder>();
        // A second request in the same frame must not delete it twice.
        object->RemoveBehaviour<Recorder>();
        EXPECT_EQ(object->GetBehaviours().size(), 2u);
        EXPECT_EQ(object->GetBehaviour<Recorder>(), script);
        // Adding the same class again before the delete returns the instance already due to go,
        // not a new one, and does not revive it: it is still inactive and gets no LateUpdate.
        EXPECT_EQ(object->AddBehaviour<Recorder>(), script);
        EXPECT_FALSE(script->IsActive());
    };
    CallLog().clear();
    Frame();
    EXPECT_EQ(CallLog(), (Log{"Update o", "Update other", "LateUpdate other", "Delete o"}));
    EXPECT_EQ(object->GetBehaviours().size(), 1u);
}

// The behaviour never reaches a pass, so the delete is its only log entry. The first Frame logs
// nothing because the object is still empty, which is why the log needs no clearing.
TEST_F(SceneTest, BehaviourAddedAndRemovedInOneFrameIsDeletedFromTheNewList)
{
    GameObject* object = manager.CreateObject("o");
    Frame();
    object->AddBehaviour<Recorder>();
    object->RemoveBehaviour<Recorder>();
    object->RemoveBehaviour<RecorderB>(); // none there: nothing happens
    Frame();
    EXPECT_EQ(CallLog(), (Log{"Delete o"}));
    EXPECT_TRUE(object->GetBehaviours().empty());
}

TEST_F(SceneTest, LookupsFindSubclassesAndNeverSiblings)
{
    class OtherComponent : public CountedComponent
    {
    public:
        using CountedComponent::CountedComponent;
    };
    GameObject* object = manager.CreateObject("o");
    // The counter is shared by all instances, so the test compares against its value at this
    // point. A rise of exactly one proves that the second AddComponent built no temporary object.
    const int before = CountedComponent::constructed;
    CountedComponent* component = object->AddComponent<CountedComponent>();
    EXPECT_EQ(object->AddComponent<CountedComponent>(), component);
    EXPECT_EQ(CountedComponent::constructed, before + 1);
    EXPECT_EQ(object->GetComponents().size(), 1u);

    // A lookup by base class finds the derived instance, while RecorderC, another subclass of
    // Recorder, gives null.
    RecorderB* derived = object->AddBehaviour<RecorderB>();
    EXPECT_EQ(object->GetBehaviour<Recorder>(), derived);
    EXPECT_EQ(object->GetBehaviour<RecorderB>(), derived);
    EXPECT_EQ(object->GetBehaviour<RecorderC>(), nullptr);
    EXPECT_EQ(object->AddBehaviour<RecorderB>(), derived);
    EXPECT_EQ(object->GetBehaviours().size(), 1u);
    // Disabled behaviours and components are still found.
    derived->SetActive(false);
    component->active = false;
    EXPECT_EQ(object->GetBehaviour<Recorder>(), derived);
    EXPECT_EQ(object->GetComponent<CountedComponent>(), component);

    // RemoveComponent takes the exact class only.
    object->RemoveComponent<OtherComponent>();
    EXPECT_EQ(object->GetComponent<CountedComponent>(), component);
    // Components go at once, with no Frame needed, unlike behaviours, which stay listed until the
    // late step.
    object->RemoveComponent<CountedComponent>();
    EXPECT_EQ(object->GetComponent<CountedComponent>(), nullptr);
}

// The object's list must not keep a pointer to a behaviour whose constructor threw, since the
// language has already destroyed its base part. The exception itself must still reach the caller.
TEST_F(SceneTest, ThrowingConstructorAddsNothing)
{
    struct Refuses : ScriptableBehaviour
    {
        explicit Refuses(GameObject* owner) : ScriptableBehaviour(owner, "Refuses") { throw std::runtime_error("no"); }
    };
    GameObject* object = manager.CreateObject("o");
    EXPECT_THROW(object->AddBehaviour<Refuses>(), std::runtime_error);
    EXPECT_TRUE(object->GetBehaviours().empty());
}

TEST_F(SceneTest, FindObjectsOfTypeListsNewestObjectsFirst)
{
    GameObject* old = manager.CreateObject("old");
    old->AddBehaviour<RecorderB>();
    old->AddBehaviour<RecorderC>();
    // This frame gives the old object its pass, while the fresh one has had none when the search
    // runs. The search must cover both.
    Frame();
    GameObject* fresh = manager.CreateObject("fresh");
    fresh->active = false;
    fresh->AddBehaviour<RecorderC>()->SetActive(false);
    // Inactive objects and disabled behaviours count too. Newest first applies to objects only:
    // the old object's two behaviours keep the order they were added in, giving fresh C, old B,
    // old C.
    const std::vector<Recorder*> all = manager.FindObjectsOfType<Recorder>();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->owner, fresh);
    EXPECT_EQ(all[1], old->GetBehaviour<RecorderB>());
    EXPECT_EQ(all[2], old->GetBehaviour<RecorderC>());
    EXPECT_TRUE(manager.FindObjectsOfType<RecorderB>().size() == 1u);
    struct Unused : ScriptableBehaviour
    {
        using ScriptableBehaviour::ScriptableBehaviour;
    };
    EXPECT_TRUE(manager.FindObjectsOfType<Unused>().empty());
}

// The sleeper is created first, so its turn in the Awake step has passed by the time the waker
// switches it on.
TEST_F(SceneTest, ObjectSwitchedOnBetweenAwakeAndStartWaitsForItsAwake)
{
    GameObject* sleeper = manager.CreateObject("sleeper");
    sleeper->AddBehaviour<Recorder>();
    sleeper->active = false;
    struct Waker : Recorder
    {
        explicit Waker(GameObject* owner) : Recorder(owner, "Waker") {}
        void Awake() override
        {
            Log("Awake");
            target->active = true;
        }
        GameObject* target = nullptr;
    };
    // Awake dereferences target, so it must be set before the first Frame.
    manager.CreateObject("waker")->AddBehaviour<Waker>()->target = sleeper;
    Frame();
    // The sleeper missed this pass's Awake step, so it is not started either.
    EXPECT_EQ(CallLog(), (Log{"Awake waker", "Start waker", "Update waker", "LateUpdate waker"}));
    CallLog().clear();
    Frame();
    EXPECT_EQ(CallLog(), (Log{"Awake sleeper", "Start sleeper", "Update sleeper", "Update waker", "LateUpdate sleeper",
                              "LateUpdate waker"}));
}
