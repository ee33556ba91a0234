// The object windows: "Archetypes", "Inspector" with its popups and commands,
// "Hierachy". Commands are called as the plain functions the windows call;
// what depends on the GUI goes through clicks at the rectangles the editor
// records for what it drew.
#include "EditorTestSupport.h"

#include "graphics/Camera.h"
#include "graphics/PanelPopups.h"
#include "graphics/SpriteRenderer.h"
#include "scene/BehaviourFactory.h"

#include <tinyxml2.h>

#include <algorithm>
#include <set>

using edtest::EditorTest;
namespace fs = std::filesystem;

namespace
{
// Fixture for tests that act on a scene in an open editor. The helpers change editor state and
// leave it changed, so a test that depends on the selection or on the message flag sets it again
// itself.
class ObjectWindowsTest : public EditorTest
{
protected:
    // The base set-up comes first because the next line already uses root. The prefab folder
    // exists before the editor opens, so the tests start from a folder that is present and empty.
    void SetUp() override
    {
        EditorTest::SetUp();
        fs::create_directories(root / "Data/Prefabs");
        OpenEditor();
    }

    // Puts the object at the origin, as a root when parent is null. The edit buffers are filled
    // here, once: a test that changes a field such as tag afterwards leaves the source's own
    // buffer with the older text.
    GameObject* Make(const std::string& name, GameObject* parent = nullptr)
    {
        GameObject* object = objects->CreateObject(name, Vector2(0.0f, 0.0f), parent);
        object->FillEditorBuffers();
        return object;
    }

    // Follows the path of the window's command: the object is taken from the selection and the
    // prefab name from the editor's fixed buffer. The object stays selected and the name stays in
    // the buffer afterwards. snprintf cuts a name that does not fit, and the "%s" keeps percent
    // signs in a name literal.
    bool Generate(GameObject* object, const std::string& prefab)
    {
        editor->selectedObject = object;
        std::snprintf(editor->archetypeName, sizeof editor->archetypeName, "%s", prefab.c_str());
        return editor->GenerateObject();
    }

    // Keeps the order of the list, so comparing the result with an expected vector checks the
    // order of the entries as well as which ones are there.
    static std::vector<std::string> Names(const std::vector<GameObject*>& list)
    {
        std::vector<std::string> names;
        for (const GameObject* object : list)
            names.push_back(object->name);
        return names;
    }

    // Compares addresses without reading through the pointer, so it can be asked about an object
    // that has been deleted. It looks in the created list alone; an object held in the initialized
    // list counts as not listed.
    bool Listed(const GameObject* object) const
    {
        const auto& created = objects->GetCreatedObjects();
        return std::find(created.begin(), created.end(), object) != created.end();
    }
};

// Walking up from every object ends: the tree has no loop.
bool Acyclic(const std::vector<GameObject*>& all)
{
    for (const GameObject* object : all)
    {
        std::size_t steps = 0;
        // A parent chain without a loop passes an object at most once, so it cannot be longer than
        // the list, provided the ancestors are in the list too. With 3 objects, a fourth step
        // proves a loop, and the count ends a walk that would otherwise run forever.
        for (const GameObject* o = object; o != nullptr; o = o->transform.GetParent())
            if (++steps > all.size())
                return false;
    }
    return true;
}
}

TEST_F(ObjectWindowsTest, ArchetypesListsThePrefabFolderSortedAndAButtonInstantiatesAtTheOriginSelected)
{
    // The names tell sort orders apart: creation order would give bravo first, and plain byte
    // order would put Charlie before bravo. The expected Alpha, bravo, Charlie comes out only when
    // case is ignored.
    for (const char* name : {"bravo", "Alpha", "Charlie"})
    {
        GameObject* source = Make(name);
        // The source stands away from the origin, so the (0, 0) checked later shows that the
        // button places the instance itself and does not take over the position of the source.
        source->transform.SetWorldPosition(Vector2(3.0f, 4.0f));
        ASSERT_TRUE(Generate(source, name));
    }
    edtest::WriteText(root / "Data/Prefabs/notes.txt", "not a prefab");
    EXPECT_EQ(editor->ArchetypeNames(), (std::vector<std::string>{"Alpha", "bravo", "Charlie"}));

    // Generate left the last source selected. Clearing it means a selection found after the click
    // was made by the button.
    editor->selectedObject = nullptr;
    Frame();
    ASSERT_TRUE(Click("bravo", "Archetypes"));
    GameObject* made = editor->selectedObject;
    ASSERT_NE(made, nullptr);
    // Checks the start of the name only, which leaves room for a suffix on the instance.
    EXPECT_EQ(made->name.rfind("bravo", 0), 0u);
    EXPECT_EQ(made->transform.GetWorldPosition(), Vector2(0.0f, 0.0f));
    // The buffer held "Charlie" from the last Generate, so this shows that the click also puts the
    // chosen prefab's name there.
    EXPECT_STREQ(editor->archetypeName, "bravo");
    EXPECT_TRUE(Listed(made));
}

TEST_F(ObjectWindowsTest, APrefabGeneratedAgainUnderItsNameIsReadAnewByTheNextInstantiation)
{
    GameObject* source = Make("Crate");
    source->tag = "Old";
    ASSERT_TRUE(Generate(source, "Crate"));
    // This first instantiation is needed for the test to mean anything: it has the prefab read
    // once, so contents remembered under the name "Crate" would show up below as the tag "Old".
    ASSERT_EQ(editor->InstantiateArchetype("Crate")->tag, "Old");

    source->tag = "New";
    ASSERT_TRUE(Generate(source, "Crate"));
    EXPECT_EQ(editor->InstantiateArchetype("Crate")->tag, "New");
}

// Covers an empty name, a bare parent folder, a path out of the folder, a path into a subfolder
// and a backslash as separator.
TEST_F(ObjectWindowsTest, GenerateObjectRefusesANameThatIsNoPlainFileNameAndSaysSo)
{
    GameObject* source = Make("Crate");
    for (const char* name : {"", "..", "../Escaped", "sub/Crate", "back\\slash"})
    {
        SCOPED_TRACE(name);
        // Closed before each name, so that a message left open by the name before cannot pass for
        // this one's.
        editor->messageOpen = false;
        EXPECT_FALSE(Generate(source, name));
        EXPECT_TRUE(editor->messageOpen);
    }
    // Where "../Escaped" would land when followed from Data/Prefabs. The emptiness check after it
    // covers the other names, including a "sub" folder made on the way to a refused file.
    EXPECT_FALSE(fs::exists(root / "Data/Escaped.xml"));
    EXPECT_TRUE(fs::is_empty(root / "Data/Prefabs"));
}

TEST_F(ObjectWindowsTest, CloneObjectSelectsACopyNamedCloneWithItsNameInTheEditBuffer)
{
    GameObject* source = Make("Lamp");
    // Set after Make filled the buffers, so "Light" in the clone's tag buffer must have come from
    // the tag itself and not from the source's buffer.
    source->tag = "Light";
    source->transform.SetWorldPosition(Vector2(2.0f, -1.0f));
    editor->selectedObject = source;
    GameObject* clone = editor->CloneSelectedObject();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(editor->selectedObject, clone);
    EXPECT_EQ(clone->name, "Lamp(Clone)");
    EXPECT_STREQ(clone->nameBuffer, "Lamp(Clone)");
    EXPECT_STREQ(clone->tagBuffer, "Light");
    EXPECT_EQ(clone->transform.GetWorldPosition(), Vector2(2.0f, -1.0f));
    EXPECT_TRUE(Listed(clone));
}

TEST_F(ObjectWindowsTest, DeleteObjectTakesTheSubtreeEmptiesTheInspectorAndHidesTheGizmoNextFrame)
{
    GameObject* doomed = Make("Doomed");
    GameObject* child = Make("Child", doomed);
    GameObject* kept = Make("Kept");
    editor->selectedObject = doomed;
    editor->AddComponentByLabel("SpriteRenderer");
    // Points the texture picker into a component of the object about to go. Were the target not
    // cleared along with the object, it would be left pointing at freed memory.
    editor->textureTarget = &doomed->GetComponent<SpriteRenderer>()->sprite;
    // Draws the Inspector for the new selection, which gives the button a rectangle to click, and
    // brings up the gizmo whose hiding is checked further down.
    Frame();
    ASSERT_TRUE(editor->gizmoSprites[0]->active);
    ASSERT_TRUE(Click("Delete Object", "Inspector"));
    EXPECT_EQ(editor->selectedObject, nullptr);
    EXPECT_EQ(editor->textureTarget, nullptr);
    EXPECT_FALSE(Listed(doomed));
    EXPECT_FALSE(Listed(child));
    EXPECT_TRUE(Listed(kept));
    // The deletion is complete by the time the click returns; nothing waits in the queue for a
    // later frame. The gizmo sprites are different: they are checked after one more frame.
    EXPECT_TRUE(objects->GetDestroyQueue().empty());
    Frame();
    for (SpriteRenderer* sprite : editor->gizmoSprites)
        EXPECT_FALSE(sprite->active);
    EXPECT_EQ(editor->FindDrawnItem("Delete Object"), nullptr);
}

TEST_F(ObjectWindowsTest, ParentingListsLeaveOutTheObjectItsLoopsAndInternalNames)
{
    // Top > Middle > Bottom, Middle > ##Spark; Other and ##Particle alone.
    GameObject* top = Make("Top");
    GameObject* middle = Make("Middle", top);
    GameObject* bottom = Make("Bottom", middle);
    Make("##Spark", middle);
    Make("Other");
    Make("##Particle");
    // A copy of the list, taken while all the objects exist. Acyclic uses its size as the limit
    // for its walks, and nothing in this test deletes an object it points to.
    const std::vector<GameObject*> everything = objects->GetCreatedObjects();

    struct Case
    {
        GameObject* selected;
        std::vector<std::string> parents;
        std::vector<std::string> children;
        std::vector<std::string> removable;
    };
    GameObject* camera = objects->FindObject("MainCam");
    ASSERT_NE(camera, nullptr);
    // For Middle, the parents leave out itself, its descendants and "##" names but keep its
    // present parent Top. Its children leave out itself, its ancestor Top and its direct child
    // Bottom. For Top, the grandchild Bottom is still offered, since moving it up makes no loop.
    // Removable children are the direct ones, and there "##Spark" does appear.
    const Case cases[] = {
        {top, {"MainCam", "Other"}, {"MainCam", "Bottom", "Other"}, {"Middle"}},
        {middle, {"MainCam", "Top", "Other"}, {"MainCam", "Other"}, {"Bottom", "##Spark"}},
        {bottom, {"MainCam", "Top", "Middle", "Other"}, {"MainCam", "Other"}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.selected->name);
        editor->selectedObject = c.selected;
        EXPECT_EQ(Names(editor->ParentCandidates()), c.parents);
        EXPECT_EQ(Names(editor->ChildCandidates()), c.children);
        EXPECT_EQ(Names(editor->RemovableChildren()), c.removable);
    }

    // Asked for directly, a loop is still not made.
    editor->selectedObject = top;
    // Tries the same loop from both ends: first Top is put under its descendant Bottom, then
    // Bottom is asked to take Top as its child. The candidate lists offer neither, so this tests
    // the commands' own guard.
    editor->ChooseParent(bottom);
    EXPECT_TRUE(Acyclic(everything));
    editor->selectedObject = bottom;
    editor->ChooseChild(objects->FindObject("Top"));
    EXPECT_TRUE(Acyclic(everything));

    editor->selectedObject = nullptr;
    EXPECT_TRUE(editor->ParentCandidates().empty());
    EXPECT_TRUE(editor->ChildCandidates().empty());
}

// The selection decides who moves. ChooseParent moves the selected object under its argument,
// while the two child commands move their argument under or out of the selected object. A removed
// child becomes a root, with a null parent.
TEST_F(ObjectWindowsTest, TheParentingPopupsMoveObjectsInTheTree)
{
    GameObject* parent = Make("Parent");
    GameObject* child = Make("Child");
    editor->selectedObject = child;
    editor->ChooseParent(parent);
    EXPECT_EQ(child->transform.GetParent(), parent);
    editor->selectedObject = parent;
    editor->ChooseChildToRemove(child);
    EXPECT_EQ(child->transform.GetParent(), nullptr);
    editor->ChooseChild(child);
    EXPECT_EQ(child->transform.GetParent(), parent);
}

TEST_F(ObjectWindowsTest, EachAddComponentEntryAddsItsClassOnce)
{
    // Label and class name can differ, as in "Particle Emitter" for ParticleEmitter. The loop
    // compares by index, so the order of the entries is fixed too.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"AudioEmitter", "AudioEmitter"},         {"Camera", "Camera"},
        {"Collider2D", "Collider2D"},             {"RigidBody2D", "RigidBody2D"},
        {"Particle Emitter", "ParticleEmitter"}, {"Particle Renderer", "ParticleRenderer"},
        {"SpriteRenderer", "SpriteRenderer"},     {"UIRenderer", "UIRenderer"},
        {"TextRenderer", "TextRenderer"},
    };
    ASSERT_EQ(EditorSystem::ComponentEntries.size(), expected.size());
    GameObject* object = Make("Host");
    editor->selectedObject = object;
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE(expected[i].first);
        EXPECT_EQ(EditorSystem::ComponentEntries[i].label, expected[i].first);
        Component* added = editor->AddComponentByLabel(expected[i].first);
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->name, expected[i].second);
        // Asking again must hand back the component already there. That is why the count after the
        // loop equals the number of entries and not twice that number.
        EXPECT_EQ(editor->AddComponentByLabel(expected[i].first), added);
    }
    EXPECT_EQ(object->GetComponents().size(), expected.size());
    EXPECT_EQ(editor->AddComponentByLabel("Nothing"), nullptr);
}

TEST_F(ObjectWindowsTest, AFifthCameraIsRefusedWithAMessage)
{
    // MainCam is the first.
    for (int i = 0; i < 3; ++i)
    {
        // A fresh object each time, since adding a camera to the same object again would not raise
        // the number of cameras. With MainCam these three make four, the limit named in the
        // message.
        editor->selectedObject = Make("Cam" + std::to_string(i));
        ASSERT_NE(editor->AddComponentByLabel("Camera"), nullptr);
    }
    Frame();
    editor->selectedObject = Make("Fifth");
    EXPECT_EQ(editor->AddComponentByLabel("Camera"), nullptr);
    EXPECT_EQ(editor->message, "Maximum Camera Limit 4");
    EXPECT_TRUE(editor->messageOpen);
    EXPECT_EQ(editor->selectedObject->GetComponent<Camera>(), nullptr);
}

TEST_F(ObjectWindowsTest, AddingASpriteRendererAgainResetsItsTexture)
{
    GameObject* object = Make("Painted");
    SpriteRenderer* sprite = object->AddComponent<SpriteRenderer>();
    sprite->SetTexture(false, true, "Data/Assets/White.png", 1.0f, 1.0f);
    editor->selectedObject = object;
    // The second request returns the same component but is not without effect: the texture goes
    // from White.png, set just above, back to White540.png.
    EXPECT_EQ(editor->AddComponentByLabel("SpriteRenderer"), sprite);
    EXPECT_EQ(sprite->sprite.texturePath, "Data/Assets/White540.png");
}

TEST_F(ObjectWindowsTest, TheBehaviourLabelsNameClassesOfTheFactoryAndAddThemWhereBuilt)
{
    // The pairs whose label is not the class name itself, in the order of the table, because the
    // vectors are compared element by element.
    const std::vector<std::pair<std::string, std::string>> differing = {
        {"Function Tester", "FunctionTester"}, {"Input Handler", "InputHandler"},
        {"Action Playable", "ActionPlayable"}, {"Transition_Level", "LevelTransition"},
        {"Transition_LevelP2", "LevelTransitionP2"}, {"Disco", "DiscoDanceoff"},
        {"Bouquet Playable", "BouquetPlayable"}, {"Bouquet Main", "BouquetMain"},
        {"Bouquet Ground", "BouquetGroundCheck"},
    };
    std::vector<std::pair<std::string, std::string>> found;
    std::set<std::string> labels;
    std::set<std::string> classes;
    for (const EditorSystem::AddEntry& entry : EditorSystem::BehaviourEntries)
    {
        SCOPED_TRACE(entry.label);
        EXPECT_TRUE(BehaviourFactory::IsTableName(entry.className));
        // insert reports false for a value already in the set, so a label or class that stands
        // twice in the table fails here with its label in the trace.
        EXPECT_TRUE(labels.insert(entry.label).second);
        EXPECT_TRUE(classes.insert(entry.className).second);
        if (std::string(entry.label) != entry.className)
            found.emplace_back(entry.label, entry.className);
    }
    EXPECT_EQ(found, differing);
    EXPECT_EQ(std::string(EditorSystem::BehaviourEntries.front().label), "Function Tester");
    EXPECT_EQ(std::string(EditorSystem::BehaviourEntries.back().label), "MenuCam");
    // The factory's classes that only level files bring.
    std::vector<std::string> fileOnly;
    for (const char* name : BehaviourFactory::Names)
        if (classes.count(name) == 0)
            fileOnly.push_back(name);
    EXPECT_EQ(fileOnly, (std::vector<std::string>{"UnitTesting", "SplashScreen", "MainMenu", "Instructions_FF",
                                                  "Instructions_RR", "Instructions_TT", "Instructions_DD",
                                                  "Instructions_MM"}));

    // Each label adds its class where this build holds it, once; the rest
    // are refused with a message and add nothing.
    GameObject* object = Make("Host");
    editor->selectedObject = object;
    std::size_t built = 0;
    for (const EditorSystem::AddEntry& entry : EditorSystem::BehaviourEntries)
    {
        SCOPED_TRACE(entry.label);
        // Find gives null for a class that no source registered. Adding and the message must then
        // be exact opposites: a behaviour and no message, or a message and no behaviour.
        const bool registered = BehaviourFactory::Find(entry.className) != nullptr;
        editor->messageOpen = false;
        ScriptableBehaviour* added = editor->AddBehaviourByLabel(entry.label);
        EXPECT_EQ(added != nullptr, registered);
        EXPECT_EQ(editor->messageOpen, !registered);
        if (added != nullptr)
        {
            ++built;
            EXPECT_EQ(added->name, entry.className);
            EXPECT_EQ(editor->AddBehaviourByLabel(entry.label), added);
        }
    }
    EXPECT_EQ(object->GetBehaviours().size(), built);
    RecordProperty("BehaviourLabelsBuilt", static_cast<int>(built));
    // With every game in the build, every label adds its class, and every
    // name a file may give makes its behaviour.
    EXPECT_EQ(built, EditorSystem::BehaviourEntries.size());
    for (const char* name : BehaviourFactory::Names)
        EXPECT_NE(BehaviourFactory::Find(name), nullptr) << name << " is registered by no source";
}

TEST_F(ObjectWindowsTest, EveryRegisteredPanelDrawsForAFreshInstance)
{
    // Components through their entries, behaviours through the factory: each
    // alone on an object that the inspector draws with every header open.
    std::vector<std::string> behaviours;
    for (const char* name : BehaviourFactory::Names)
        if (BehaviourFactory::Find(name) != nullptr)
            behaviours.push_back(name);
    std::vector<std::string> components;
    for (const EditorSystem::AddEntry& entry : EditorSystem::ComponentEntries)
        components.push_back(entry.label);
    for (const bool behaviour : {false, true})
        for (const std::string& name : behaviour ? behaviours : components)
        {
            SCOPED_TRACE(name);
            GameObject* object = Make("Panel " + name);
            editor->selectedObject = object;
            if (behaviour)
                ASSERT_NE(BehaviourFactory::Find(name)(object), nullptr);
            else
                ASSERT_NE(editor->AddComponentByLabel(name), nullptr);
            // A header keeps its open state in the window, by its label's
            // id under the panel's pushed pointer.
            ImGuiWindow* inspector = ImGui::FindWindowByName("Inspector");
            ASSERT_NE(inspector, nullptr);
            // Repeats how ImGui builds the id: the bytes of the pointer are hashed with the
            // window's id as seed, then the label with that result. This must match what the panel
            // pushes and the label it draws; with another id the header would stay closed and its
            // widgets would not be drawn.
            const auto open = [inspector](const void* panel, const std::string& label) {
                const ImGuiID seed = ImHashData(&panel, sizeof panel, inspector->ID);
                inspector->StateStorage.SetInt(ImHashStr(label.c_str(), 0, seed), 1);
            };
            for (Component* component : object->GetComponents())
                open(component, component->name);
            for (ScriptableBehaviour* b : object->GetBehaviours())
                open(b, b->name);
            Frames(2);
            EXPECT_EQ(editor->selectedObject, object);
            // Takes the object away so the next panel is again alone, and so the Camera entry does
            // not use up a place under the camera limit.
            editor->DeleteSelectedObject();
        }
    RecordProperty("BehaviourPanelsDrawn", static_cast<int>(behaviours.size()));
}

TEST_F(ObjectWindowsTest, ASpritePanelsTexturePickerOpensInTheInspectorAndSetsTheTexture)
{
    GameObject* object = Make("Painted");
    editor->selectedObject = object;
    auto* sprite = static_cast<SpriteRenderer*>(editor->AddComponentByLabel("SpriteRenderer"));
    // Named to come first in the picker: the shipped catalogue's entries
    // make the list taller than the window, and a click lands only on what
    // shows.
    editor->AddTextureToLibrary(true, "0_White.png", "Data/Assets/White.png", Vector2(1.0f, 1.0f));
    Frame();
    // What the panel's "Select Texture" asks for, from inside its own id.
    PanelPopups::Ask("selectTexture", &sprite->sprite);
    Frames(2);
    EXPECT_EQ(editor->textureTarget, &sprite->sprite);
    ASSERT_TRUE(Click("0_White.png"));
    // Compares addresses: the sprite must point at the library's own entry, not at an equal copy.
    EXPECT_EQ(sprite->sprite.libraryEntry, &graphics->textureManager.GetLibraryEntry("0_White.png"));
    EXPECT_FALSE(sprite->sprite.playing);
    EXPECT_EQ(sprite->sprite.currentColumn, 0);
}

TEST_F(ObjectWindowsTest, ClicksInTheHierarchyAndTheAddComponentPopupGiveTheSelectionASprite)
{
    Make("First");
    GameObject* second = Make("Second");
    Make("Hidden", second);
    Make("##Particle");
    Frame();
    // Roots only (the nodes start closed), internal names left out.
    std::vector<std::string> shown;
    for (const auto& item : editor->DrawnItems())
        if (item.window == "Hierachy")
            shown.push_back(item.label);
    EXPECT_EQ(shown, (std::vector<std::string>{"MainCam", "First", "Second"}));

    ASSERT_TRUE(Click("Second", "Hierachy"));
    EXPECT_EQ(editor->selectedObject, second);
    ASSERT_TRUE(Click("Add Component", "Inspector"));
    // A click needs a rectangle recorded by a drawn frame, so the popup has to be drawn once
    // before its entry can be clicked.
    Frame();
    ASSERT_TRUE(Click("SpriteRenderer"));
    SpriteRenderer* sprite = second->GetComponent<SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->sprite.texturePath, "Data/Assets/White540.png");
}

namespace
{
// The stored form of an object's components or behaviours.
std::string StoredParts(GameObject* object, const char* parts)
{
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* element = FileSystem::SaveGameObject(document, object);
    document.InsertEndChild(element);
    tinyxml2::XMLPrinter printer;
    element->FirstChildElement(parts)->Accept(&printer);
    return printer.CStr();
}
}

// The first widget of each panel, edited through the GUI (a click, then "7"
// typed over what a field holds), either leaves the stored form as it was (a
// button, a list) or changes it in a way a copy made through the stored form
// keeps: what the panel edits is what Serialize writes and Deserialize reads.
TEST_F(ObjectWindowsTest, AnEditThroughEachPanelIsKeptByTheStoredForm)
{
    std::vector<std::pair<std::string, bool>> panels; // name, behaviour
    for (const EditorSystem::AddEntry& entry : EditorSystem::ComponentEntries)
        panels.emplace_back(entry.label, false);
    for (const char* name : BehaviourFactory::Names)
        if (BehaviourFactory::Find(name) != nullptr)
            panels.emplace_back(name, true);
    std::vector<std::string> edited;
    for (const auto& [name, behaviour] : panels)
    {
        SCOPED_TRACE(name);
        GameObject* object = Make("Edited " + name);
        editor->selectedObject = object;
        const bool added = behaviour ? BehaviourFactory::Find(name)(object) != nullptr
                                     : editor->AddComponentByLabel(name) != nullptr;
        ASSERT_TRUE(added);
        // The header shows the class name, not the menu label: "Particle Emitter" is found under
        // ParticleEmitter. front() is the right one because the object is new and holds just this
        // part.
        const std::string header =
            behaviour ? object->GetBehaviours().front()->name : object->GetComponents().front()->name;
        const char* parts = behaviour ? "Behaviors" : "Components";
        Frame();
        ASSERT_TRUE(Click(header, "Inspector"));
        Frame();
        // Taken after the header was opened, so that a difference later comes from the edit and
        // not from opening the panel.
        const std::string before = StoredParts(object, parts);
        const EditorSystem::DrawnItem* drawn = editor->FindDrawnItem(header, "Inspector");
        ASSERT_NE(drawn, nullptr);
        // The middle of the first row below the header. With a header ending at 100, a spacing of
        // 4 and a frame height of 20, the click lands at 114.
        const float y = drawn->maxY + ImGui::GetStyle().ItemSpacing.y + ImGui::GetFrameHeight() / 2.0f;
        Frame({Mouse(drawn->minX + 30.0f, y)});
        Frame({Mouse(drawn->minX + 30.0f, y, RawMouseButtons::LeftDown)});
        Frame({Mouse(drawn->minX + 30.0f, y, RawMouseButtons::LeftUp)});
        // Both keys go down in one frame and up in the next, in reverse order, so that the "7"
        // replaces the old text and is not added to it.
        Frame({}, {{0x1D, RawKeyFlags::Make, 17}, {0x1E, RawKeyFlags::Make, 65}});
        Frame({}, {{0x1E, RawKeyFlags::Break, 65}, {0x1D, RawKeyFlags::Break, 17}});
        Type("7");
        Frame({}, {{0x1C, RawKeyFlags::Make, 13}});
        Frame({}, {{0x1C, RawKeyFlags::Break, 13}});
        // Away from any field, so nothing is being typed into.
        Frame({Mouse(900.0f, 500.0f, RawMouseButtons::LeftDown)});
        Frame({Mouse(900.0f, 500.0f, RawMouseButtons::LeftUp)});
        // The first widget may have opened a list, which would otherwise still be open when the
        // next panel is clicked.
        ImGui::ClosePopupsExceptModals();
        Frame();
        // The clicks above may have changed the selection, so it is set again before the work goes
        // on.
        editor->selectedObject = object;
        const std::string after = StoredParts(object, parts);
        // An unchanged form is accepted here, since a button or a list stores nothing. The check
        // at the end of the test is stricter for the engine's components, whose entries must all
        // be in the edited list.
        if (after != before)
        {
            edited.push_back(name);
            GameObject* copy = objects->CloneObject(object);
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(StoredParts(copy, parts), after);
            // The copy goes before the original, so the next panel starts without either. For
            // Camera this matters: MainCam, the object and its copy already take three of the four
            // places.
            objects->RemoveObject(copy);
        }
        editor->selectedObject = object;
        editor->DeleteSelectedObject();
        Frame();
    }
    std::string list;
    for (const std::string& name : edited)
        list += name + " ";
    RecordProperty("PanelsEdited", list);
    // The engine's own panels each open on a field or a box.
    for (const EditorSystem::AddEntry& entry : EditorSystem::ComponentEntries)
        EXPECT_NE(std::find(edited.begin(), edited.end(), entry.label), edited.end()) << entry.label << " kept no edit";
}
