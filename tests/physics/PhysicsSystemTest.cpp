/*
 * Checks the physics service's bookkeeping: its single instance, the lists that pair bodies with
 * colliders, the layer table, creation of components by name and the hover arithmetic. Components
 * enter and leave the service's lists as they are added to and removed from objects, so many tests
 * inspect those lists without running a frame. Layers are reached through static functions, yet
 * the table lives and dies with the service instance. The fixture builds a new service for each
 * test, which therefore starts without layers and must add its own.
 */
#include "PhysicsHarness.h"

#include "engine/DebugExcept.h"
#include "scene/ComponentFactory.h"

#include <algorithm>

namespace
{
using PhysicsSystemTest = PhysicsHarness;

// Keeps the table's order, so comparisons also pin where each entry stands. An unknown layer gives
// an empty list.
std::vector<std::pair<std::string, int>> PairsOf(const std::string& layer)
{
    std::vector<std::pair<std::string, int>> pairs;
    if (const CollisionLayer* found = PhysicsSystem::FindCollisionLayer(layer))
        for (const LayerPair& pair : found->pairs)
            pairs.emplace_back(pair.name, pair.mode);
    return pairs;
}

TEST_F(PhysicsSystemTest, OnlyOneInstance)
{
    EXPECT_EQ(PhysicsSystem::Get(), physics.get());
    EXPECT_EQ(physics->GetName(), "PhysicsSystem");
    try
    {
        PhysicsSystem second;
        FAIL() << "a second physics service was built";
    }
    catch (const DebugExcept& e)
    {
        EXPECT_NE(std::string(e.what()).find("An instance of physics system already exist."), std::string::npos);
    }
    // The failed construction must leave the first instance registered.
    EXPECT_EQ(PhysicsSystem::Get(), physics.get());
}

// A body without a collider waits, a collider without a body is static, and an object holding both
// is one moving pair. Removing either half sends the other back to its own list.
TEST_F(PhysicsSystemTest, BodiesAndCollidersPairByObject)
{
    objects.push_back(std::make_unique<GameObject>("First"));
    GameObject* first = objects.back().get();
    objects.push_back(std::make_unique<GameObject>("Second"));
    GameObject* second = objects.back().get();

    RigidBody2D* body1 = first->AddComponent<RigidBody2D>();
    Collider2D* collider2 = second->AddComponent<Collider2D>();
    EXPECT_EQ(physics->GetWaitingBodies(), std::vector<RigidBody2D*>{body1});
    EXPECT_EQ(physics->GetStaticColliders(), std::vector<Collider2D*>{collider2});

    // Second is completed before First, so its pair comes first although its object was created
    // later.
    RigidBody2D* body2 = second->AddComponent<RigidBody2D>();
    Collider2D* collider1 = first->AddComponent<Collider2D>();
    ASSERT_EQ(physics->GetMovingPairs().size(), 2u);
    // In the order of pairing.
    EXPECT_EQ(physics->GetMovingPairs()[0].body, body2);
    EXPECT_EQ(physics->GetMovingPairs()[0].collider, collider2);
    EXPECT_EQ(physics->GetMovingPairs()[1].body, body1);
    EXPECT_EQ(physics->GetMovingPairs()[1].collider, collider1);
    EXPECT_TRUE(physics->GetWaitingBodies().empty());
    EXPECT_TRUE(physics->GetStaticColliders().empty());

    collider1->RemoveFromOwner();
    EXPECT_EQ(physics->GetWaitingBodies(), std::vector<RigidBody2D*>{body1});
    body2->RemoveFromOwner();
    EXPECT_EQ(physics->GetStaticColliders(), std::vector<Collider2D*>{collider2});
    EXPECT_TRUE(physics->GetMovingPairs().empty());
    physics->UnregisterCollider(collider2);
    physics->UnregisterCollider(collider2); // an unlisted pointer is ignored
    EXPECT_TRUE(physics->GetAllColliders().empty());
}

// The box starts exactly touching, since the half heights 0.5 and 0.5 add up to its y of 1. With
// its collider it would meet the floor; without it, gravity still moves the body but no contact is
// reported.
TEST_F(PhysicsSystemTest, WaitingBodyMovesButNeverCollides)
{
    Make("Floor", {0, 0}, {10, 1}, false);
    GameObject* box = Make("Box", {0, 1}, {1, 1}, true);
    Collider(box)->RemoveFromOwner();
    Steps(10);
    EXPECT_LT(Position(box).y, 1.0f);
    EXPECT_TRUE(EventsOf("Floor").empty());
}

TEST_F(PhysicsSystemTest, LayerTableIsSymmetric)
{
    PhysicsSystem::AddCollisionLayer("A");
    PhysicsSystem::AddCollisionLayer("B");
    // Adding an existing name changes nothing; a second entry would show up in the lists below.
    PhysicsSystem::AddCollisionLayer("A");
    using Pairs = std::vector<std::pair<std::string, int>>;
    // A new layer lists itself first and then the earlier layers, while each earlier layer gets
    // the newcomer at its end. Mode 0 is collide, 1 ignore and 2 report.
    EXPECT_EQ(PairsOf("A"), (Pairs{{"A", 0}, {"B", 0}}));
    EXPECT_EQ(PairsOf("B"), (Pairs{{"B", 0}, {"A", 0}}));
    PhysicsSystem::SetLayerPair("A", "B", LayerIgnore);
    EXPECT_EQ(PairsOf("A"), (Pairs{{"A", 0}, {"B", 1}}));
    EXPECT_EQ(PairsOf("B"), (Pairs{{"B", 0}, {"A", 1}}));
    // A pair naming an unknown layer is dropped whole: it neither creates C nor touches A's
    // entries.
    PhysicsSystem::SetLayerPair("A", "C", LayerIgnore);
    PhysicsSystem::SetLayerPair("A", "A", LayerReport);
    EXPECT_EQ(PairsOf("A"), (Pairs{{"A", 2}, {"B", 1}}));
    EXPECT_FALSE(PhysicsSystem::HasCollisionLayer("C"));
    EXPECT_FALSE(PhysicsSystem::HasCollisionLayer("a"));

    // The exact lists are compared before this point because the first collider adds "Default",
    // which would appear in them.
    GameObject* one = Make("One", {0, 0}, {1, 1}, false);
    GameObject* two = Make("Two", {0, 0}, {1, 1}, false);
    Collider(one)->SetLayer("A");
    Collider(two)->SetLayer("B");
    EXPECT_EQ(PhysicsSystem::GetLayerPairMode(Collider(one), Collider(two)), LayerIgnore);
    EXPECT_EQ(PhysicsSystem::GetLayerPairMode(Collider(one), Collider(one)), LayerReport);
    EXPECT_EQ(PhysicsSystem::GetLayerPairMode(Collider(two), Collider(two)), LayerCollide);
    // A layer added after the colliders joined theirs keeps their modes right.
    PhysicsSystem::AddCollisionLayer("Late");
    EXPECT_EQ(PhysicsSystem::GetLayerPairMode(Collider(one), Collider(two)), LayerIgnore);
}

// Layers made at start-up (the game's "Player" and "Object") are the
// program's for the whole run, not a level's.
TEST_F(PhysicsSystemTest, DefaultLayersSurviveALevelSwitch)
{
    PhysicsSystem::AddCollisionLayer("Player");
    PhysicsSystem::AddCollisionLayer("Object");
    PhysicsSystem::SetLayerPair("Object", "Object", LayerReport);
    PhysicsSystem::SetLayerPair("Player", "Object", LayerReport);
    PhysicsSystem::SetLayerPair("Player", "Player", LayerReport);
    Make("First", {0, 0}, {1, 1}, false); // the first collider adds "Default"
    using Pairs = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(PairsOf("Player"), (Pairs{{"Player", 2}, {"Object", 2}, {"Default", 0}}));
    EXPECT_EQ(PairsOf("Object"), (Pairs{{"Object", 2}, {"Player", 2}, {"Default", 0}}));
    EXPECT_EQ(PairsOf("Default"), (Pairs{{"Default", 0}, {"Player", 0}, {"Object", 0}}));
    // The reset comes while the level's object still exists, and the object is destroyed after it.
    // Layer names, modes and order must survive both steps, and the collider list must end up
    // empty.
    physics->ResetSystem();
    objects.clear();
    EXPECT_EQ(physics->GetLayers().size(), 3u);
    EXPECT_EQ(PairsOf("Player"), (Pairs{{"Player", 2}, {"Object", 2}, {"Default", 0}}));
    EXPECT_TRUE(physics->GetAllColliders().empty());
}

TEST_F(PhysicsSystemTest, UnknownLayerIsNeverTested)
{
    objects.push_back(std::make_unique<GameObject>("Loose"));
    Collider2D* loose = objects.back()->AddComponent<Collider2D>();
    GameObject* other = Make("Other", {0, 0}, {1, 1}, false);
    // A table without the collider's layer, as after a service rebuilt mid-run.
    physics.reset();
    // The old service must be gone before this line, because the constructor throws while another
    // instance exists. The new table has no layers, so the colliders' layer can't be found and the
    // lookup falls back to ignore, as it does for a null collider.
    physics = std::make_unique<PhysicsSystem>();
    EXPECT_EQ(PhysicsSystem::GetLayerPairMode(loose, Collider(other)), LayerIgnore);
    EXPECT_EQ(PhysicsSystem::GetLayerPairMode(nullptr, loose), LayerIgnore);
    objects.clear();
}

TEST_F(PhysicsSystemTest, ComponentsAreMadeByName)
{
    objects.push_back(std::make_unique<GameObject>("Loaded"));
    GameObject* object = objects.back().get();
    // Set before the collider is made, because the collider takes its reference scale from the
    // sprite scale at creation.
    object->transform.spriteScale = {250, 80};
    ComponentFactory::Creator makeBody = ComponentFactory::Find("RigidBody2D");
    ComponentFactory::Creator makeCollider = ComponentFactory::Find("Collider2D");
    ASSERT_NE(makeBody, nullptr);
    ASSERT_NE(makeCollider, nullptr);
    Component* body = makeBody(object);
    Component* collider = makeCollider(object);
    EXPECT_EQ(body, object->GetComponent<RigidBody2D>());
    EXPECT_EQ(collider, object->GetComponent<Collider2D>());
    EXPECT_EQ(body->name, "RigidBody2D");
    EXPECT_EQ(collider->name, "Collider2D");
    EXPECT_EQ(static_cast<Collider2D*>(collider)->refScale_, Vector2(250, 80));
    ASSERT_EQ(physics->GetMovingPairs().size(), 1u);
    // Asking again returns the existing collider instead of adding a second one.
    EXPECT_EQ(makeCollider(object), collider) << "one collider an object";
}

// The match is exact, including the space before the newline.
TEST_F(PhysicsSystemTest, SortStaticCollidersAnnouncesItself)
{
    testing::internal::CaptureStdout();
    physics->SortStaticColliders();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Sorting all static objects - colliders should be working now \n");
}

// Thirty frames are half a second, in which gravity would pull an active box down about 1.2 units.
// The gap to the floor is 1, so it would both move and log a contact.
TEST_F(PhysicsSystemTest, InactiveObjectsTakeNoPart)
{
    Make("Floor", {0, 0}, {10, 1}, false);
    GameObject* box = Make("Box", {0, 2}, {1, 1}, true);
    box->active = false;
    Steps(30);
    EXPECT_EQ(Position(box).y, 2.0f);
    EXPECT_EQ(Body(box)->Velocity, Vector2(0, 0));
    EXPECT_TRUE(events.empty());
}

// The mouse is made relative to the screen centre first, so (1050, 540) becomes (90, 0), outside
// the turned box's half width of 50. The circle's rim lies 100 out along x, half of the 200 width,
// and counts as a hit. A shape that is neither box nor circle is missed even at its centre.
TEST_F(PhysicsSystemTest, HoverHitTest)
{
    struct Case
    {
        const char* what;
        Vector2 mouse; // in the 1920 x 1080 space, origin bottom-left
        float rotation;
        int shape;
        bool hit;
    } cases[] = {
        {"inside the box", {1050, 580}, 0, 0, true},
        {"beside the box", {1070, 540}, 0, 0, false},
        {"turned box, inside", {1000, 630}, 90, 0, true},
        {"turned box, beside", {1050, 540}, 90, 0, false},
        {"circle, on the rim", {1060, 540}, 0, 1, true},
        {"circle, just outside", {1060.01f, 540}, 0, 1, false},
        {"unknown shape", {960, 540}, 0, 2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PhysicsSystem::HoverHit(c.mouse - Vector2(960, 540), {0, 0}, {200, 100}, c.rotation, c.shape), c.hit)
            << c.what;
}

// Hovered follows each frame's hit at once, so the single miss in the third frame lowers it and
// the next hit raises it again. The variables live outside the loop because the roll carries state
// from one call to the next, and it must clear the hit itself.
TEST_F(PhysicsSystemTest, HoverFlagsRoll)
{
    bool hovered = false, hit = false, last = false;
    const bool hits[] = {true, true, false, true};
    const bool expected[] = {true, true, false, true};
    for (int i = 0; i < 4; ++i)
    {
        hit = hits[i];
        PhysicsSystem::RollHover(hovered, hit, last);
        EXPECT_EQ(hovered, expected[i]) << i;
        EXPECT_FALSE(hit);
    }
}
} // namespace
