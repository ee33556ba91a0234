// Creation by name: the component and behaviour factories.
#include "SceneTestSupport.h"

#include "engine/DebugExcept.h"
#include "platform/FileSystem.h"
#include "scene/BehaviourFactory.h"
#include "scene/ComponentFactory.h"

#include <tinyxml2.h>

#include <set>

namespace
{
// Stand-ins registered under real table names for the length of a test.
struct NamedComponent : Component
{
    NamedComponent(GameObject* owner, const char* name) : Component(owner, name) {}
    Component* Clone(GameObject*) override { return nullptr; }
    void Serialize(tinyxml2::XMLDocument&, tinyxml2::XMLNode*) override {}
    // Adds one string per call, so reads shows how often and in what order an instance was given
    // entries. A missing or empty Value counts as an empty string instead of being dropped.
    void Deserialize(tinyxml2::XMLElement* entry) override
    {
        const tinyxml2::XMLElement* value = entry->FirstChildElement("Value");
        reads.push_back(value != nullptr && value->GetText() != nullptr ? value->GetText() : "");
    }
    std::vector<std::string> reads;
};
struct FakeSprite : NamedComponent
{
    explicit FakeSprite(GameObject* owner) : NamedComponent(owner, "SpriteRenderer") {}
    void Deserialize(tinyxml2::XMLElement* entry) override
    {
        NamedComponent::Deserialize(entry);
        // Set on reading, not on construction, so the collider can tell whether the sprite has
        // already read its entry.
        owner->transform.spriteScale = {64, 32};
    }
};
struct FakeBody : NamedComponent
{
    explicit FakeBody(GameObject* owner) : NamedComponent(owner, "RigidBody2D") {}
};
struct FakeCollider : NamedComponent
{
    // Copies the size as it is at construction; a sprite that reads later no longer changes it.
    explicit FakeCollider(GameObject* owner) : NamedComponent(owner, "Collider2D"), sizeAtBirth(owner->transform.spriteScale) {}
    Vector2 sizeAtBirth;
};
// Derives from Recorder so that its calls appear in CallLog; reads counts the entries instead of
// keeping them.
struct FakeInputHandler : Recorder
{
    explicit FakeInputHandler(GameObject* owner) : Recorder(owner, "InputHandler") {}
    void Deserialize(tinyxml2::XMLElement*) override { ++reads; }
    int reads = 0;
};

// Puts the fake classes under real table names for each test and restores the saved creators
// afterwards. The tables outlive the fixture, so a creator left behind would reach later tests in
// the same program.
class FactoryTest : public SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // Has to come before the registrations, which replace the entries read here.
        for (const char* name : {"SpriteRenderer", "RigidBody2D", "Collider2D"})
            savedComponents.emplace_back(name, ComponentFactory::Find(name));
        savedBehaviour = BehaviourFactory::Find("InputHandler");
        // Constructing each temporary does the registering; nothing needs to keep the object.
        ComponentRegistration<FakeSprite>("SpriteRenderer");
        ComponentRegistration<FakeBody>("RigidBody2D");
        ComponentRegistration<FakeCollider>("Collider2D");
        BehaviourRegistration<FakeInputHandler>("InputHandler");
    }
    void TearDown() override
    {
        for (const auto& [name, creator] : savedComponents)
            ComponentFactory::Register(name, creator);
        BehaviourFactory::Register("InputHandler", savedBehaviour);
    }

    // Loads "<Components>" entries given as {name, value} into a new object.
    GameObject* LoadComponents(const std::vector<std::pair<const char*, const char*>>& entries, int count)
    {
        // The document is a member, so its nodes outlive the call; clearing it ends those of the
        // previous call.
        document.Clear();
        tinyxml2::XMLElement* list = document.NewElement("Components");
        document.InsertEndChild(list);
        for (const auto& [name, value] : entries)
        {
            tinyxml2::XMLElement* entry = document.NewElement("Component");
            // A null name leaves the element out, which differs from an empty one.
            if (name != nullptr)
                entry->InsertNewChildElement("Name")->SetText(name);
            entry->InsertNewChildElement("Value")->SetText(value);
            list->InsertEndChild(entry);
            // Other elements between entries are passed over.
            list->InsertNewChildElement("Comment");
        }
        GameObject* object = manager.CreateObject("loaded");
        testing::internal::CaptureStdout();
        try
        {
            // The count is passed on as given and may disagree with the number of entries.
            FileSystem::LoadComponents(list->FirstChildElement("Component"), count, object);
        }
        catch (...)
        {
            // GoogleTest allows one capture of standard output at a time, so it must be ended on
            // the error path too, or the next capture would abort.
            log = testing::internal::GetCapturedStdout();
            throw;
        }
        log = testing::internal::GetCapturedStdout();
        return object;
    }

    std::vector<std::string> ComponentNames(const GameObject* object) const
    {
        std::vector<std::string> names;
        for (const Component* component : object->GetComponents())
            names.push_back(component->name);
        return names;
    }

    tinyxml2::XMLDocument document;
    std::string log;
    std::vector<std::pair<std::string, ComponentFactory::Creator>> savedComponents;
    BehaviourFactory::Creator savedBehaviour = nullptr;
};
} // namespace

TEST_F(FactoryTest, TheColliderIsMadeLastAfterTheSpriteSetItsSize)
{
    // The body stands behind the collider in the list, so the collider has to wait for the entries
    // after it as well. The size it must see, (64, 32), is what FakeSprite sets while reading.
    GameObject* object = LoadComponents({{"SpriteRenderer", "s"}, {"Collider2D", "c"}, {"RigidBody2D", "b"}}, 3);
    EXPECT_EQ(ComponentNames(object), (std::vector<std::string>{"SpriteRenderer", "RigidBody2D", "Collider2D"}));
    const auto* collider = object->GetComponent<FakeCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(collider->sizeAtBirth, Vector2(64, 32));
    EXPECT_EQ(collider->reads, std::vector<std::string>{"c"});
}

TEST_F(FactoryTest, RepeatedNamesGiveOneInstance)
{
    GameObject* object =
        LoadComponents({{"Collider2D", "first"}, {"SpriteRenderer", "1"}, {"Collider2D", "second"}, {"SpriteRenderer", "2"}}, 4);
    ASSERT_EQ(object->GetComponents().size(), 2u);
    // The collider reads only the last of its entries, the others every one.
    EXPECT_EQ(object->GetComponent<FakeCollider>()->reads, std::vector<std::string>{"second"});
    EXPECT_EQ(object->GetComponent<FakeSprite>()->reads, (std::vector<std::string>{"1", "2"}));
}

TEST_F(FactoryTest, NamesOutsideTheTableAreSkippedAndTheRestLoads)
{
    // Two names that the table does not hold, one that differs only in case, and one entry without
    // a Name, all ahead of the good one: a loader that stopped at the first bad entry would lose
    // the body.
    GameObject* object = LoadComponents(
        {{"Button", "x"}, {"Menu", "x"}, {"spriterenderer", "x"}, {nullptr, "no name"}, {"RigidBody2D", "b"}}, 5);
    EXPECT_EQ(ComponentNames(object), std::vector<std::string>{"RigidBody2D"});
    EXPECT_NE(log.find("LoadComponents: unknown component Button on loaded skipped"), std::string::npos) << log;
    EXPECT_NE(log.find("LoadComponents: an entry of loaded has no Name, skipped"), std::string::npos) << log;
    // Neither can be registered under such a name.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(ComponentFactory::Register("Button", [](GameObject*) -> Component* { return nullptr; }));
    EXPECT_FALSE(BehaviourFactory::Register("MenuTransition", [](GameObject*) -> ScriptableBehaviour* { return nullptr; }));
    testing::internal::GetCapturedStdout();
}

TEST_F(FactoryTest, TheCountDecidesHowManyEntriesAreRead)
{
    // A negative count reads nothing, like 0, and a count of 2 for three entries leaves the
    // collider unmade.
    const struct
    {
        int count;
        std::size_t made;
    } cases[] = {{0, 0}, {-1, 0}, {1, 1}, {2, 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.count);
        GameObject* object = LoadComponents({{"SpriteRenderer", "s"}, {"RigidBody2D", "b"}, {"Collider2D", "c"}}, c.count);
        EXPECT_EQ(object->GetComponents().size(), c.made);
    }
    try
    {
        // Asking for more entries than exist is an error, not a shorter read: the first is fine,
        // the second is missing, and its Name is the first thing asked for.
        LoadComponents({{"SpriteRenderer", "s"}}, 2);
        FAIL() << "no error";
    }
    catch (const DebugExcept& e)
    {
        EXPECT_EQ(std::string(e.what()).rfind("Error: Error fetching element: Name", 0), 0u);
    }
}

TEST_F(FactoryTest, BehavioursLoadIntoTheNewListAndWakeAtTheNextPass)
{
    document.Clear();
    tinyxml2::XMLElement* list = document.NewElement("Behaviors");
    document.InsertEndChild(list);
    // The repeated name must end in one instance that reads both entries, with the unknown name
    // between them passed over.
    for (const char* name : {"InputHandler", "MenuTransition", "InputHandler"})
        list->InsertNewChildElement("Behavior")->InsertNewChildElement("Name")->SetText(name);
    GameObject* object = manager.CreateObject("player");
    testing::internal::CaptureStdout();
    FileSystem::LoadBehaviours(list->FirstChildElement("Behavior"), 3, object);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("LoadBehaviours: unknown behaviour MenuTransition on player skipped"), std::string::npos);
    // The instance waits in newBehaviours, not yet awoken although it has already read its
    // entries, until the frame below wakes it.
    ASSERT_EQ(object->newBehaviours.size(), 1u);
    auto* handler = object->GetBehaviour<FakeInputHandler>();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->name, "InputHandler");
    EXPECT_EQ(handler->reads, 2);
    EXPECT_FALSE(handler->awoken);
    Frame();
    EXPECT_EQ(CallLog(), (std::vector<std::string>{"Awake player", "Start player", "Update player", "LateUpdate player"}));
}

TEST(FactoryTables, EveryNameIsItsClassNameAndUnique)
{
    std::set<std::string> seen;
    // insert reports false in second for a name already seen, so a repeat fails with that name.
    for (const char* name : BehaviourFactory::Names)
        EXPECT_TRUE(seen.insert(name).second) << name;
    // Pins the size of the table: adding or removing a behaviour name means changing this number
    // too.
    EXPECT_EQ(seen.size(), 86u);
    EXPECT_TRUE(BehaviourFactory::IsTableName("Instructions_MakeupMayhem_Face"));
    EXPECT_FALSE(BehaviourFactory::IsTableName("MenuTransition"));
    EXPECT_TRUE(ComponentFactory::IsTableName("ParticleEmitter"));
    EXPECT_FALSE(ComponentFactory::IsTableName("Menu"));
}
