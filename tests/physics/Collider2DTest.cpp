/*
 * Checks how a collider gets its size, is copied and stored, and reports contacts to the
 * behaviours on its object. The contact tests either write contacts by hand with RecordContact and
 * deliver them with LateUpdate, or place touching objects and let Steps run the physics. Recorders
 * on the objects append each call to the shared events list, stamped with the shared frame
 * counter, and the tests compare that list in order. Tests that call LateUpdate directly must
 * therefore advance the frame counter themselves.
 */
#include "PhysicsHarness.h"

#include <tinyxml2.h>

namespace
{
using Collider2DTest = PhysicsHarness;

TEST_F(Collider2DTest, SizedFromTheSpriteAtConstruction)
{
    // One world unit corresponds to 100 in refScale_, so 2.5 by 0.8 gives 250 by 80. The radius is
    // half the longer side: 2.5 / 2 = 1.25.
    GameObject* sized = Make("Sized", {0, 0}, {2.5f, 0.8f}, false);
    Collider2D* collider = Collider(sized);
    EXPECT_EQ(collider->refScale_, Vector2(250, 80));
    EXPECT_NEAR(collider->worldScaleMul.x, 2.5f, 1e-6);
    EXPECT_NEAR(collider->worldScaleMul.y, 0.8f, 1e-6);
    EXPECT_NEAR(collider->GetSize().x, 2.5f, 1e-6);
    EXPECT_NEAR(collider->GetSize().y, 0.8f, 1e-6);
    EXPECT_NEAR(collider->GetRadius(), 1.25f, 1e-6);

    // The size is worldScaleMul times the collider's own Scale times the transform's scale: 2.5 *
    // 2 * 0.5 = 2.5 across and 0.8 * 1 * 2 = 1.6 up.
    collider->Scale = {2, 1};
    sized->transform.SetLocalScale({0.5f, 2});
    EXPECT_NEAR(collider->GetSize().x, 2.5f, 1e-6);
    EXPECT_NEAR(collider->GetSize().y, 1.6f, 1e-6);
    sized->transform.spriteScale = {10, 10};
    EXPECT_NEAR(collider->GetSize().x, 2.5f, 1e-6) << "a later sprite change does not resize it";

    // With no sprite size set before the collider is added, it falls back to 100 by 100, which is
    // one world unit a side.
    objects.push_back(std::make_unique<GameObject>("Plain"));
    Collider2D* plain = objects.back()->AddComponent<Collider2D>();
    EXPECT_EQ(plain->refScale_, Vector2(100, 100));
    EXPECT_EQ(plain->worldScaleMul, Vector2(1, 1));
    EXPECT_EQ(plain->GetLayer(), "Default");
}

TEST_F(Collider2DTest, CloneCopiesShapeScaleAndTriggerOnly)
{
    GameObject* source = Make("Source", {0, 0}, {2, 2}, false, Collider2D::CIRCLE);
    Collider(source)->Scale = {3, 4};
    Collider(source)->IsTrigger = true;
    Collider(source)->SetLayer("Object");
    // The target has no sprite size of its own, so a refScale_ of 100 by 100 on the copy proves
    // that the source's 200 by 200 was not carried over.
    objects.push_back(std::make_unique<GameObject>("Target"));
    GameObject* target = objects.back().get();
    auto* copy = static_cast<Collider2D*>(Collider(source)->Clone(target));
    target->AttachComponent(copy);
    EXPECT_EQ(copy->Shape, Collider2D::CIRCLE);
    EXPECT_EQ(copy->Scale, Vector2(3, 4));
    EXPECT_TRUE(copy->IsTrigger);
    EXPECT_EQ(copy->GetLayer(), "Default");
    EXPECT_EQ(copy->refScale_, Vector2(100, 100)) << "sized from its new owner";
    EXPECT_EQ(Collider(source)->GetLayer(), "Object");
}

TEST_F(Collider2DTest, XmlRoundTrip)
{
    GameObject* source = Make("Source", {0, 0}, {2.5f, 0.8f}, false);
    Collider(source)->Scale = {1.5f, 2};
    Collider(source)->IsTrigger = true;
    // Shape travels as a plain number, so 5 must come back as 5.
    Collider(source)->Shape = 5;
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* element = document.NewElement("Component");
    document.InsertEndChild(element);
    Collider(source)->Serialize(document, element);
    // The loop walks the siblings in step with this list, so a renamed, reordered or inserted
    // element fails. One added after worldScaleMul would go unnoticed.
    const char* order[] = {"refScale_", "Scale", "IsTrigger", "Shape", "worldScaleMul"};
    const tinyxml2::XMLElement* child = element->FirstChildElement();
    for (const char* key : order)
    {
        ASSERT_NE(child, nullptr) << key;
        EXPECT_STREQ(child->Name(), key);
        child = child->NextSiblingElement();
    }

    objects.push_back(std::make_unique<GameObject>("Copy"));
    Collider2D* copy = objects.back()->AddComponent<Collider2D>();
    // With Y gone, only X is read: the 7 by 7 set below becomes 1.5 by 7.
    element->FirstChildElement("Scale")->DeleteAttribute("Y");
    copy->Scale = {7, 7};
    copy->Deserialize(element);
    EXPECT_EQ(copy->Scale, Vector2(1.5f, 7)) << "an absent attribute keeps its component";
    EXPECT_TRUE(copy->IsTrigger);
    EXPECT_EQ(copy->Shape, 5);
    EXPECT_EQ(copy->refScale_, Vector2(250, 80));
    EXPECT_EQ(copy->worldScaleMul, Vector2(1, 1)) << "the stored size does not resize it";

    // Y holds a good number here, yet it stays 7 rather than becoming 2: one bad component refuses
    // the whole vector.
    tinyxml2::XMLDocument bad;
    bad.Parse("<Component><Scale X=\"nan\" Y=\"2\"/></Component>");
    copy->Deserialize(bad.RootElement());
    EXPECT_EQ(copy->Scale, Vector2(1.5f, 7)) << "a value that is not a number is refused";
}

// Contacts recorded directly, without detection.
TEST_F(Collider2DTest, EnterStayExitSequence)
{
    // The boxes lie far apart and Update is never called, so the recorded contacts are the only
    // source of events.
    GameObject* a = Make("A", {0, 0}, {1, 1}, false);
    GameObject* b = Make("B", {9, 9}, {1, 1}, false);
    for (int f = 1; f <= 4; ++f)
    {
        ++frame;
        if (f <= 3)
        {
            // Each collider keeps its own list, so both directions are recorded. Frame 4 records
            // neither, which turns the contact into an Exit on both sides.
            Collider(a)->RecordContact(Collider(b));
            Collider(b)->RecordContact(Collider(a));
        }
        physics->LateUpdate();
    }
    const std::vector<ContactEvent> expected = {
        {1, "A", "Enter", "B"}, {1, "B", "Enter", "A"}, {2, "A", "Stay", "B"}, {2, "B", "Stay", "A"},
        {3, "A", "Stay", "B"},  {3, "B", "Stay", "A"},  {4, "A", "Exit", "B"}, {4, "B", "Exit", "A"}};
    EXPECT_EQ(events, expected);
}

TEST_F(Collider2DTest, InactiveColliderDropsItsExit)
{
    GameObject* a = Make("A", {0, 0}, {1, 1}, false);
    GameObject* b = Make("B", {9, 9}, {1, 1}, false);
    auto touch = [&] {
        Collider(a)->RecordContact(Collider(b));
        Collider(b)->RecordContact(Collider(a));
    };
    ++frame;
    touch();
    physics->LateUpdate();
    ++frame;
    // B still gets its Exit in frame 2, but A's is dropped for good: switching A on again in frame
    // 3 delivers nothing late.
    Collider(a)->active = false;
    physics->LateUpdate(); // the contact ends while a is switched off
    ++frame;
    Collider(a)->active = true;
    physics->LateUpdate();
    const std::vector<ContactEvent> expected = {{1, "A", "Enter", "B"}, {1, "B", "Enter", "A"}, {2, "B", "Exit", "A"}};
    EXPECT_EQ(events, expected);
}

TEST_F(Collider2DTest, OnlyRunningActiveBehavioursAreCalled)
{
    GameObject* a = Make("A", {0, 0}, {1, 1}, false);
    GameObject* b = Make("B", {9, 9}, {1, 1}, false);
    // This second recorder writes to the same log, so a call to it would show up as a duplicate
    // Enter for A.
    auto* waiting = new ContactRecorder(a); // still in the new list
    waiting->log = &events;
    waiting->frame = &frame;
    a->AttachBehaviour(waiting);
    Recorder(b)->active = false;
    Collider(a)->RecordContact(Collider(b));
    Collider(b)->RecordContact(Collider(a));
    ++frame;
    physics->LateUpdate();
    EXPECT_EQ(events, (std::vector<ContactEvent>{{1, "A", "Enter", "B"}}));
}

TEST_F(Collider2DTest, DestroyedPartnerGetsOneExitAndIsForgotten)
{
    // The box's centre is one unit above the floor's, half a unit from each, so they touch from
    // the first step.
    GameObject* floor = Make("Floor", {0, 0}, {10, 1}, false);
    GameObject* box = Make("Box", {0, 1}, {1, 1}, true);
    Make("Far", {50, 50}, {1, 1}, false);
    Steps(2);
    Collider2D* dying = Collider(box);
    Collider2D* seen = nullptr;
    Recorder(floor)->onCall = [&](const std::string& call, Collider2D* other) {
        if (call == "Exit")
        {
            seen = other;
            // The partner can still be read while its exit is delivered.
            EXPECT_EQ(other->owner->name, "Box");
        }
    };
    // The Exit arrives during the destruction itself, before another step, hence frame 2 in the
    // expected event. Afterwards dying is used only as an address to compare and look up, never
    // read through.
    Destroy(box);
    EXPECT_EQ(seen, dying);
    EXPECT_EQ(EventsOf("Floor").back(), (ContactEvent{2, "Floor", "Exit", "Box"}));
    EXPECT_FALSE(Collider(floor)->Lists(dying));
    const std::size_t count = events.size();
    Steps(3);
    EXPECT_EQ(events.size(), count) << "nothing comes back through the gone collider";
    EXPECT_EQ(physics->GetAllColliders().size(), 2u);
}

TEST_F(Collider2DTest, CallbacksMayCreateAndDestroyColliders)
{
    // Each callback of the first contact pass reshapes the scene: a new
    // object with a collider appears, the receiver loses its body, a partner
    // loses its collider, and one collider removes itself.
    Make("Floor", {0, 0}, {20, 1}, false);
    GameObject* spawner = Make("Spawner", {-4, 1}, {1, 1}, true);
    GameObject* shedder = Make("Shedder", {0, 1}, {1, 1}, true);
    GameObject* victim = Make("Victim", {4, 1}, {1, 1}, true);
    GameObject* quitter = Make("Quitter", {8, 1}, {1, 1}, true);
    // Each spawned box appears on top of the spawner and can cause another Enter, so the count
    // caps what would otherwise keep feeding itself.
    int spawned = 0;
    Recorder(spawner)->onCall = [&](const std::string& call, Collider2D*) {
        if (call == "Enter" && spawned < 3)
            Make("Spawned" + std::to_string(++spawned), {-4, 1}, {1, 1}, true);
    };
    // This runs on every call, not just Enter, so the body may already be gone and has to be
    // looked up afresh each time.
    Recorder(shedder)->onCall = [&](const std::string& call, Collider2D*) {
        if (RigidBody2D* body = Body(shedder))
            body->RemoveFromOwner();
    };
    // Victim and Quitter both try to remove Quitter's collider. Whichever callback runs second
    // finds null, so the lookup must come before the removal.
    Recorder(victim)->onCall = [&](const std::string& call, Collider2D* other) {
        if (Collider2D* floorCollider = other; floorCollider->owner->name == "Floor" && call == "Enter")
            if (Collider2D* own = Collider(quitter))
                own->RemoveFromOwner();
    };
    Recorder(quitter)->onCall = [&](const std::string&, Collider2D*) {
        if (Collider2D* own = Collider(quitter))
            own->RemoveFromOwner();
    };
    Steps(5);
    EXPECT_EQ(Body(shedder), nullptr);
    EXPECT_EQ(Collider(quitter), nullptr);
    EXPECT_EQ(spawned, 3);
    // A remembered contact that is no longer registered would be a pointer to a removed collider,
    // ready to be used in the next pass.
    for (Collider2D* collider : physics->GetAllColliders())
        for (Collider2D* other : collider->GetPreviousContacts())
            EXPECT_NE(std::find(physics->GetAllColliders().begin(), physics->GetAllColliders().end(), other),
                      physics->GetAllColliders().end());
    // The body that lost its collider waits: it still falls, through everything.
    EXPECT_NE(std::find(physics->GetWaitingBodies().begin(), physics->GetWaitingBodies().end(), Body(quitter)),
              physics->GetWaitingBodies().end());
    EXPECT_LT(Position(quitter).y, 1.0f);
}

TEST_F(Collider2DTest, LevelResetForgetsContactsWithoutCalls)
{
    Make("Floor", {0, 0}, {10, 1}, false);
    Make("Box", {0, 1}, {1, 1}, true);
    Steps(2);
    const std::size_t count = events.size();
    // The reset comes before the objects are destroyed: destroying a touching collider while its
    // contacts are still listed would deliver an Exit to its partner.
    physics->ResetSystem();
    objects.clear();
    EXPECT_EQ(events.size(), count) << "a level switch delivers no exits to objects on their way out";
}
} // namespace
