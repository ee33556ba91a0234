/*
 * Checks how a rigid body turns forces into acceleration, velocity and movement, and how it is
 * saved, loaded, copied and unregistered. Most bodies here are made without a collider, so
 * contacts cannot disturb the numbers. A test either calls the body's own steps directly or runs
 * physics->EarlyUpdate and then physics->LateUpdate, which give the velocity first and the
 * position after it. Weight is a stored value, so a test that assigns Mass calls RecomputeWeight
 * before it relies on the weight. The fixture's objects list owns what the tests create.
 */
#include "PhysicsHarness.h"

#include "scene/XmlValues.h"

#include <tinyxml2.h>

#include <cmath>

namespace
{
using RigidBody2DTest = PhysicsHarness;

// The list keeps ownership and the caller gets a plain pointer. It stays valid while the list
// grows, because growth moves the unique_ptr and not the object, but it dangles once the object is
// removed from the list.
GameObject* MakeBare(std::vector<std::unique_ptr<GameObject>>& objects, const std::string& name)
{
    objects.push_back(std::make_unique<GameObject>(name));
    return objects.back().get();
}

TEST_F(RigidBody2DTest, NetForceByTypeAndGravity)
{
    struct Case
    {
        const char* what;
        int type;
        bool gravity;
        Vector2 acceleration;
    } cases[] = {
        {"dynamic", RigidBody2D::DYNAMIC, true, {1.5f, -9.8f}},
        {"dynamic without gravity", RigidBody2D::DYNAMIC, false, {1.5f, 0}},
        {"kinematic ignores its weight", RigidBody2D::KINEMATIC, true, {1.5f, 0}},
        {"static has no net force", RigidBody2D::STATIC, true, {0, 0}},
        {"unknown type: timed forces alone", 7, true, {0, 0}},
    };
    for (const Case& c : cases)
    {
        RigidBody2D* body = MakeBare(objects, c.what)->AddComponent<RigidBody2D>();
        body->Mass = 2.0f;
        // The stored weight becomes GravityScale * -9.8 * Mass, here 1 * -9.8 * 2 = -19.6.
        body->RecomputeWeight();
        EXPECT_EQ(body->Weight, Vector2(0, -19.6f)) << c.what;
        body->Type = c.type;
        body->AffectedByGravity = c.gravity;
        body->InternalForce = {3, 0};
        // Acceleration is the net force divided by the mass. The dynamic case sums (3, 0) and (0,
        // -19.6) and divides by 2, giving (1.5, -9.8); a kinematic body leaves the weight out.
        // With type 7 even InternalForce is left out, so the result is zero.
        body->UpdateForces(FrameTime);
        EXPECT_NEAR(body->Acceleration.x, c.acceleration.x, 1e-6) << c.what;
        EXPECT_NEAR(body->Acceleration.y, c.acceleration.y, 1e-6) << c.what;
    }
}

TEST_F(RigidBody2DTest, OneStepOfGravity)
{
    GameObject* object = MakeBare(objects, "Falling");
    RigidBody2D* body = object->AddComponent<RigidBody2D>();
    body->Mass = 2.0f;
    body->RecomputeWeight();
    physics->EarlyUpdate();
    EXPECT_EQ(body->Acceleration, Vector2(0, -9.8f));
    EXPECT_NEAR(body->Velocity.y, -9.8f / 60.0f, 1e-7);
    physics->LateUpdate();
    // The position uses the velocity just computed: -9.8 / 60 = -0.1633, then -0.1633 / 60 =
    // -0.0027. Moving with the old velocity would leave the object at 0 after this step.
    EXPECT_NEAR(object->transform.GetWorldPosition().y, body->Velocity.y / 60.0f, 1e-8);
}

TEST_F(RigidBody2DTest, TimedForcesActForTheirTime)
{
    RigidBody2D* body = MakeBare(objects, "Pushed")->AddComponent<RigidBody2D>();
    body->AffectedByGravity = false;

    // The acceleration below equals the force because the body has its default mass of 1. A force
    // is applied before it expires, so even a duration of 0 counts for one step.
    body->AddForce({10, 0}, 0.0f);
    body->UpdateForces(FrameTime);
    EXPECT_EQ(body->Acceleration, Vector2(10, 0));
    body->UpdateForces(FrameTime);
    EXPECT_EQ(body->Acceleration, Vector2(0, 0)) << "a 0-second force acts in one step";

    body->AddForce({0, 4}, 0.01f); // the players' push
    body->UpdateForces(0.0f);
    EXPECT_EQ(body->GetTimedForces().size(), 1u) << "nothing ages while paused";
    // 0.01 is shorter than a frame, so the first of these steps uses the force up and the second
    // runs without it.
    body->UpdateForces(FrameTime);
    body->UpdateForces(FrameTime);
    EXPECT_EQ(body->Acceleration, Vector2(0, 0));
    EXPECT_TRUE(body->GetTimedForces().empty());

    body->AddForce({0, 1}, 0.05f); // three steps at 1/60
    int steps = 0;
    // About 0.05, 0.033 and 0.017 seconds remain before the steps that use the force. Five passes
    // are run so that a force lasting too long would be counted as well.
    for (int i = 0; i < 5; ++i)
    {
        body->UpdateForces(FrameTime);
        steps += body->Acceleration.y != 0.0f;
    }
    EXPECT_EQ(steps, 3);

    body->AddForce({1, 1}, 2.0f);
    body->AddForce({1, 1}, -1.0f);
    EXPECT_EQ(body->GetTimedForces().size(), 1u) << "a negative duration adds nothing";
    // SetForce drops the earlier forces even when its own duration is refused, so the list ends up
    // empty rather than unchanged. A NaN duration behaves the same.
    body->SetForce({0, 5}, -1.0f);
    EXPECT_TRUE(body->GetTimedForces().empty());
    body->AddForce({1, 1}, 2.0f);
    body->SetForce({0, 5}, NAN);
    EXPECT_TRUE(body->GetTimedForces().empty());
    body->SetForce({0, 5}, 1.0f);
    EXPECT_EQ(body->GetTimedForces().size(), 1u);
    body->AddForce({NAN, 0}, 1.0f);
    EXPECT_EQ(body->GetTimedForces().size(), 1u) << "a non-finite force is refused";
}

TEST_F(RigidBody2DTest, IntegrationHonoursFreezesStaticAndWorldSpace)
{
    GameObject* frozen = MakeBare(objects, "Frozen");
    RigidBody2D* body = frozen->AddComponent<RigidBody2D>();
    body->FreezeX = true;
    body->Velocity = {3, 4};
    // A freeze blocks movement on its axis without touching the velocity: x stays 0 while y gains
    // 4 / 60.
    body->IntegratePosition(FrameTime);
    EXPECT_EQ(frozen->transform.GetWorldPosition().x, 0.0f);
    EXPECT_NEAR(frozen->transform.GetWorldPosition().y, 4.0f / 60.0f, 1e-7);
    EXPECT_EQ(body->Velocity, Vector2(3, 4));

    GameObject* still = MakeBare(objects, "Still");
    RigidBody2D* fixed = still->AddComponent<RigidBody2D>();
    fixed->Type = RigidBody2D::STATIC;
    fixed->Velocity = {1, 1};
    // Both phases are run, since either could move a static body that carries a velocity.
    physics->EarlyUpdate();
    physics->LateUpdate();
    EXPECT_EQ(still->transform.GetWorldPosition(), Vector2(0, 0));

    // A child of a turned, scaled parent moves by V dt in world space.
    GameObject* parent = MakeBare(objects, "Parent");
    parent->transform.SetLocalPosition({2, 1});
    parent->transform.SetLocalRotation(90);
    parent->transform.SetLocalScale({2, 2});
    GameObject* child = MakeBare(objects, "Child");
    child->transform.SetParent(parent);
    child->transform.SetLocalPosition({1, 0});
    const Vector2 before = child->transform.GetWorldPosition();
    RigidBody2D* childBody = child->AddComponent<RigidBody2D>();
    childBody->Velocity = {6, 0};
    // The step is (6, 0) * 0.5 = (3, 0) in world space. Added to the local position instead, it
    // would be doubled by the parent's scale and turned by 90 degrees, a move of 6 along y.
    childBody->IntegratePosition(0.5f);
    const Vector2 after = child->transform.GetWorldPosition();
    EXPECT_NEAR(after.x - before.x, 3.0f, 1e-5);
    EXPECT_NEAR(after.y - before.y, 0.0f, 1e-5);
}

TEST_F(RigidBody2DTest, XmlRoundTripAndLoadingRules)
{
    RigidBody2D* source = MakeBare(objects, "Source")->AddComponent<RigidBody2D>();
    source->Type = RigidBody2D::KINEMATIC;
    source->FreezeY = true;
    source->FreezeRot = true;
    source->AffectedByGravity = false;
    source->Mass = 3.0f;
    source->Velocity = {1.5f, -2};
    source->InternalForce = {0, 7};
    source->GravityScale = 0.5f;
    source->Bounciness = 0.25f;
    source->frictionCoeffK = 0.5f;
    source->frictionCoeffS = 0.125f;

    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* element = document.NewElement("Component");
    document.InsertEndChild(element);
    source->Serialize(document, element);
    // Keys are compared in order and letter by letter, so renaming or moving one in Serialize
    // fails here.
    const char* order[] = {"Type", "Constraints", "Mass", "Weight", "Velocity", "Acceleration", "InternalForce",
                           "GravityScale", "AffecetedByGravity", "Bounciness", "frictionCoeffK", "frictionCoeffS"};
    const tinyxml2::XMLElement* child = element->FirstChildElement();
    for (const char* key : order)
    {
        // Stops the test on a missing element, before the next line would follow a null pointer.
        ASSERT_NE(child, nullptr) << key;
        EXPECT_STREQ(child->Name(), key);
        child = child->NextSiblingElement();
    }
    EXPECT_STREQ(element->FirstChildElement("Constraints")->Attribute("FreezeY"), "true");
    EXPECT_STREQ(element->FirstChildElement("Constraints")->Attribute("FreezeX"), "false");

    RigidBody2D* copy = MakeBare(objects, "Copy")->AddComponent<RigidBody2D>();
    copy->Deserialize(element);
    EXPECT_EQ(copy->Type, RigidBody2D::KINEMATIC);
    EXPECT_FALSE(copy->FreezeX);
    EXPECT_TRUE(copy->FreezeY);
    EXPECT_TRUE(copy->FreezeRot);
    EXPECT_FALSE(copy->AffectedByGravity);
    EXPECT_EQ(copy->Mass, 3.0f);
    EXPECT_EQ(copy->Velocity, Vector2(1.5f, -2));
    EXPECT_EQ(copy->InternalForce, Vector2(0, 7));
    // This test calls RecomputeWeight nowhere, yet the loaded weight fits the loaded scale and
    // mass: 0.5 * -9.8 * 3 = -14.7.
    EXPECT_EQ(copy->Weight, Vector2(0, 0.5f * -9.8f * 3.0f));
    EXPECT_EQ(copy->frictionCoeffK, 0.5f);
    EXPECT_EQ(copy->inspectorFriction, 0.5f);
    EXPECT_EQ(copy->frictionCoeffS, 0.125f);

    // Bad values from a file: clamped, or kept when they are not numbers.
    tinyxml2::XMLDocument bad;
    // The infinite X of InternalForce discards the whole vector, its valid Y included, while a
    // missing attribute of Velocity affects only that component.
    bad.Parse("<Component><Mass>-5</Mass><Bounciness>-1</Bounciness><Velocity X=\"4\"/>"
              "<GravityScale>nan</GravityScale><frictionCoeffK>3</frictionCoeffK>"
              "<InternalForce X=\"inf\" Y=\"1\"/><Type></Type></Component>");
    RigidBody2D* loaded = MakeBare(objects, "Loaded")->AddComponent<RigidBody2D>();
    // These differ from a new body's values, so a kept value can be told from a reset one.
    loaded->Velocity = {9, 9};
    loaded->Type = RigidBody2D::KINEMATIC;
    testing::internal::CaptureStdout();
    loaded->Deserialize(bad.RootElement());
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("object \"Loaded\" has a \"Mass\" that is not positive; using 0.1"), std::string::npos)
        << log;
    EXPECT_EQ(loaded->Mass, 0.1f);
    EXPECT_EQ(loaded->Bounciness, 0.0f);
    EXPECT_NEAR(loaded->Weight.y, -0.98f, 1e-6);
    EXPECT_EQ(loaded->Velocity, Vector2(4, 9)) << "an absent attribute keeps its component";
    EXPECT_EQ(loaded->GravityScale, 1.0f);
    EXPECT_EQ(loaded->InternalForce, Vector2(0, 0));
    EXPECT_EQ(loaded->frictionCoeffK, 1.0f);
    EXPECT_EQ(loaded->Type, RigidBody2D::KINEMATIC) << "no text keeps the type";

    // Finite values whose weight overflows are refused together; a small
    // positive mass is a mass like any other.
    struct Case
    {
        const char* xml;
        float mass, gravityScale;
    };
    // In the first case 10 * 9.8 * 1e38 exceeds the float range, so mass and scale both stay at
    // their earlier 2 and 1. In the second the mass of 0.05 is kept, not raised to the 0.1 that
    // replaced the negative mass above.
    const Case weights[] = {
        {"<Component><Mass>1e38</Mass><GravityScale>10</GravityScale></Component>", 2.0f, 1.0f},
        {"<Component><Mass>0.05</Mass></Component>", 0.05f, 1.0f},
    };
    for (const Case& c : weights)
    {
        SCOPED_TRACE(c.xml);
        tinyxml2::XMLDocument document;
        document.Parse(c.xml);
        GameObject* object = Make("Weighed", {0, 5}, {1, 1}, true);
        Body(object)->Mass = 2.0f;
        testing::internal::CaptureStdout();
        Body(object)->Deserialize(document.RootElement());
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(Body(object)->Mass, c.mass);
        EXPECT_EQ(Body(object)->GravityScale, c.gravityScale);
        EXPECT_EQ(Body(object)->Weight, Vector2(0, c.gravityScale * -9.8f * c.mass));
        Step();
        EXPECT_LT(Body(object)->Velocity.y, 0.0f) << "the body falls";
        // Removes this case's object, or the next one would start in the same place, on top of it.
        objects.pop_back();
    }
}

TEST_F(RigidBody2DTest, CloneCopiesEverythingButTheTimedForces)
{
    RigidBody2D* source = MakeBare(objects, "Source")->AddComponent<RigidBody2D>();
    source->Mass = 4.0f;
    // Gives the source a weight of -39.2, so the equality below cannot hold just because both have
    // a default weight.
    source->RecomputeWeight();
    source->Velocity = {1, 2};
    source->Bounciness = 0.5f;
    source->AddForce({1, 0}, 3.0f);
    GameObject* target = MakeBare(objects, "Target");
    auto* copy = static_cast<RigidBody2D*>(source->Clone(target));
    // Clone is told the target, but attaching the copy to it is left to the caller.
    target->AttachComponent(copy);
    EXPECT_EQ(copy->owner, target);
    EXPECT_EQ(copy->Mass, 4.0f);
    EXPECT_EQ(copy->Weight, source->Weight);
    EXPECT_EQ(copy->Velocity, Vector2(1, 2));
    EXPECT_EQ(copy->Bounciness, 0.5f);
    EXPECT_TRUE(copy->GetTimedForces().empty());
    EXPECT_EQ(physics->GetAllBodies().size(), 2u) << "the copy registers itself";
}

TEST_F(RigidBody2DTest, InspectorFrictionIsClamped)
{
    EXPECT_EQ(RigidBody2D::ClampFriction(0.5f), 0.5f);
    EXPECT_EQ(RigidBody2D::ClampFriction(3.0f), 1.0f);
    EXPECT_EQ(RigidBody2D::ClampFriction(-1.0f), 0.0f);
    // NaN compares false with both limits, so a plain clamp would return it unchanged; here it
    // must become 0.
    EXPECT_EQ(RigidBody2D::ClampFriction(NAN), 0.0f);
}

TEST_F(RigidBody2DTest, RemoveFromOwnerUnregisters)
{
    GameObject* object = MakeBare(objects, "Object");
    object->AddComponent<RigidBody2D>()->RemoveFromOwner();
    EXPECT_EQ(object->GetComponent<RigidBody2D>(), nullptr);
    // Both of the system's lists must have let go of the body, not just its owner.
    EXPECT_TRUE(physics->GetAllBodies().empty());
    EXPECT_TRUE(physics->GetWaitingBodies().empty());
}
} // namespace
