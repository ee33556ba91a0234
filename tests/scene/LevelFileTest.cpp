// The level file: writer, checker and reader.
#include "LevelTestSupport.h"

#include "engine/DebugExcept.h"

#include <cstring>

using namespace levels_test;

namespace
{
// Runs against a scratch game folder under root. The helpers reduce the checker to a string that
// can be compared and build the scene for the writer tests.
class LevelFileTest : public ScratchGame
{
protected:
    // The checker's verdict: "" for a valid document, else the element named.
    static std::string Verdict(tinyxml2::XMLDocument* document, const std::string& file = "T")
    {
        // ValidateLevel reports through an exception: a normal return means valid, a Validity
        // carries the name of the offending element. An exception of any other type is not caught
        // and fails the test.
        try
        {
            FileSystem::ValidateLevel(document, file);
            return "";
        }
        catch (const FileSystem::Validity& validity)
        {
            return validity.name;
        }
    }

    static std::string Verdict(const std::string& text)
    {
        tinyxml2::XMLDocument document;
        document.Parse(text.c_str());
        return Verdict(&document);
    }

    // Builds a small scene of every kind of content the file holds.
    void BuildScene()
    {
        // X and Y differ in each pair, so that swapped coordinates would show after the round
        // trip.
        GameObject* crate = objects->CreateObject("Crate", Vector2{1.5f, -2.0f});
        crate->tag = "Props";
        crate->active = false;
        crate->transform.SetLocalScale(Vector2{2.0f, 3.0f});
        crate->transform.SetLocalRotation(30.0f);
        crate->transform.spriteScale = Vector2{64.0f, 32.0f};
        StoredEmitter* emitter = crate->AddComponent<StoredEmitter>();
        emitter->clip = "Knock.wav";
        emitter->volume = 0.25f;
        emitter->active = false;
        crate->AddBehaviour<StoredPulsate>()->speed = 2.5f;
        crate->AddBehaviour<PlainBloom>();

        // Crate, Lid and Hinge form a chain of three, so a child's children are covered too.
        GameObject* lid = objects->CreateObject("Lid", Vector2{0.0f, 1.0f}, crate);
        lid->AddBehaviour<StoredPulsate>()->speed = 4.0f;
        objects->CreateObject("Hinge", Vector2{0.5f, 0.0f}, lid);
        objects->CreateObject("", Vector2{-3.0f, 0.0f}); // empty name and tag
        objects->CreateObject("##Tools");                // the engine's own: not saved
        objects->CreateObject("#");                       // one '#' is an ordinary name
    }
};

TEST_F(LevelFileTest, WrittenSceneReadsBackWithEveryObjectComponentBehaviourAndValue)
{
    BuildScene();
    objects->PromoteNewObjects(); // the writer walks both the created and the initialized list
    objects->CreateObject("Late", Vector2{9.0f, 9.0f});
    ASSERT_TRUE(FileSystem::SaveLevel("RoundTrip"));
    const fs::path file = root / "Data/Levels/RoundTrip.xml";
    ASSERT_TRUE(fs::exists(file));

    // Empties the scene, so whatever is found afterwards can come only from the file.
    objects->ResetSystem();
    // Read the file itself, not the cached copy the writer left.
    tinyxml2::XMLDocument fromDisk;
    ASSERT_EQ(fromDisk.LoadFile(file.c_str()), tinyxml2::XML_SUCCESS);
    // Holds the writer to the checker's rules: a level that the game saves must also pass
    // validation.
    EXPECT_EQ(Verdict(&fromDisk), "");
    FileSystem::LoadLevelObjects(&fromDisk);

    std::vector<std::string> rootNames;
    for (GameObject* object : RootObjects())
        rootNames.push_back(object->name);
    // The created list is written before the initialized one.
    EXPECT_EQ(rootNames, (std::vector<std::string>{"Late", "Crate", "", "#"}));

    GameObject* crate = objects->FindObject("Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->tag, "Props");
    EXPECT_FALSE(crate->active);
    EXPECT_FLOAT_EQ(crate->transform.localPosition.x, 1.5f);
    EXPECT_FLOAT_EQ(crate->transform.localPosition.y, -2.0f);
    EXPECT_FLOAT_EQ(crate->transform.localScale.x, 2.0f);
    EXPECT_FLOAT_EQ(crate->transform.localScale.y, 3.0f);
    EXPECT_FLOAT_EQ(crate->transform.rotation, 30.0f);
    EXPECT_FLOAT_EQ(crate->transform.spriteScale.x, 64.0f);
    EXPECT_FLOAT_EQ(crate->transform.spriteScale.y, 32.0f);
    EXPECT_STREQ(crate->nameBuffer, "Crate");
    EXPECT_STREQ(crate->tagBuffer, "Props");

    ASSERT_EQ(crate->components.size(), 1u);
    StoredEmitter* emitter = crate->GetComponent<StoredEmitter>();
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->clip, "Knock.wav");
    EXPECT_FLOAT_EQ(emitter->volume, 0.25f);
    EXPECT_FALSE(emitter->active);
    std::vector<std::string> behaviourNames;
    for (ScriptableBehaviour* behaviour : crate->GetBehaviours())
        behaviourNames.push_back(behaviour->name);
    // Order matters here: behaviours come back in the order in which they were added.
    EXPECT_EQ(behaviourNames, (std::vector<std::string>{"Pulsate", "Bloom"}));
    EXPECT_FLOAT_EQ(crate->GetBehaviour<StoredPulsate>()->speed, 2.5f);

    ASSERT_EQ(crate->transform.children.size(), 1u);
    GameObject* lid = crate->transform.children[0];
    EXPECT_EQ(lid->name, "Lid");
    EXPECT_FLOAT_EQ(lid->transform.localPosition.x, 0.0f);
    EXPECT_FLOAT_EQ(lid->transform.localPosition.y, 1.0f);
    EXPECT_FLOAT_EQ(lid->GetBehaviour<StoredPulsate>()->speed, 4.0f);
    ASSERT_EQ(lid->transform.children.size(), 1u);
    EXPECT_EQ(lid->transform.children[0]->name, "Hinge");

    // Index 2 follows from the order checked above: Late, Crate, then the object with the empty
    // name.
    GameObject* unnamed = RootObjects()[2];
    EXPECT_EQ(unnamed->name, "");
    EXPECT_EQ(unnamed->tag, "");
    EXPECT_EQ(objects->FindObject("##Tools"), nullptr);
}

TEST_F(LevelFileTest, SavingTwiceGivesTheSameFileAndAnEmptySceneGivesSizeZero)
{
    BuildScene();
    ASSERT_TRUE(FileSystem::SaveLevel("Twice"));
    // Read before the second save overwrites the file. The two must match byte for byte, so saving
    // neither changes the scene nor writes anything that varies between saves.
    const std::string first = ReadFile(root / "Data/Levels/Twice.xml");
    ASSERT_TRUE(FileSystem::SaveLevel("Twice"));
    EXPECT_EQ(ReadFile(root / "Data/Levels/Twice.xml"), first);
    EXPECT_EQ(first.rfind("<Level>", 0), 0u) << "no declaration: the root is the first node";

    objects->ResetSystem();
    // The scene is not empty but holds nothing to save, so Size must be 0 and not 1.
    objects->CreateObject("##Tools");
    ASSERT_TRUE(FileSystem::SaveLevel("Empty"));
    tinyxml2::XMLDocument empty;
    ASSERT_EQ(empty.LoadFile((root / "Data/Levels/Empty.xml").c_str()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* level = empty.FirstChildElement("Level");
    ASSERT_NE(level, nullptr);
    const tinyxml2::XMLElement* levelData = level->FirstChildElement();
    ASSERT_NE(levelData, nullptr);
    EXPECT_STREQ(levelData->Name(), "LevelData");
    EXPECT_STREQ(levelData->Attribute("Name"), "Empty");
    EXPECT_STREQ(levelData->Attribute("Size"), "0");
    // LevelData is written even for an empty level, as the checker needs it, but nothing follows
    // it.
    EXPECT_EQ(levelData->NextSiblingElement(), nullptr);
}

// What a service makes for itself belongs to the running scene, not to the
// level: files and copies leave it out, children and all.
TEST_F(LevelFileTest, ObjectsMarkedNotSavedStayOutOfLevelsPrefabsAndCopies)
{
    GameObject* crate = objects->CreateObject("Crate");
    objects->CreateObject("Lid", {0.0f, 1.0f}, crate);
    GameObject* sparkle = objects->CreateObject("Sparkle", {}, crate);
    objects->CreateObject("Spark", {}, sparkle);
    // Spark below it has no mark of its own and must go with its parent.
    sparkle->notSaved = true;
    GameObject* cursor = objects->CreateObject("[WindowSystem] Cursor");
    cursor->notSaved = true;

    ASSERT_TRUE(FileSystem::SaveLevel("Marked"));
    ASSERT_TRUE(FileSystem::SavePrefab("Crate", crate));
    for (const fs::path& file : {root / "Data/Levels/Marked.xml", root / "Data/Prefabs/Crate.xml"})
    {
        const std::string text = ReadFile(file);
        EXPECT_NE(text.find("<Name>Lid</Name>"), std::string::npos) << file;
        EXPECT_EQ(text.find("Spark"), std::string::npos) << file;
        EXPECT_EQ(text.find("Cursor"), std::string::npos) << file;
        // Crate has two children in the scene but one in the file. A Count of 2 would make the
        // checker look for a second GameObject and reject the level.
        EXPECT_NE(text.find("<Children Count=\"1\">"), std::string::npos) << "counts what is written: " << file;
    }
    EXPECT_NE(ReadFile(root / "Data/Levels/Marked.xml").find("Size=\"1\""), std::string::npos);

    testing::internal::CaptureStdout();
    // A marked object as the root of a prefab is refused with a message, instead of giving an
    // empty file.
    EXPECT_FALSE(FileSystem::SavePrefab("Cursor", cursor));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("SavePrefab : \"[WindowSystem] Cursor\""),
              std::string::npos);
    EXPECT_FALSE(fs::exists(root / "Data/Prefabs/Cursor.xml"));

    GameObject* copy = objects->CloneObject(crate);
    ASSERT_NE(copy, nullptr);
    // CloneObject follows the same rule as the files: Sparkle and Spark are missing from the copy.
    ASSERT_EQ(copy->transform.children.size(), 1u);
    EXPECT_EQ(copy->transform.children[0]->name, "Lid");
    // The mark is not stored: a copy of a marked object is an ordinary one.
    GameObject* cursorCopy = objects->CloneObject(cursor);
    ASSERT_NE(cursorCopy, nullptr);
    EXPECT_FALSE(cursorCopy->notSaved);
}

// The XML library reads no document nested as deep as a hierarchy of forty
// objects: such a save reports failure and keeps the file that reads.
TEST_F(LevelFileTest, AHierarchyTooDeepToReadBackIsNotSavedOverAReadableFile)
{
    // Saves a readable level and prefab first and keeps their text, as proof later that the
    // refused saves left both alone.
    GameObject* top = objects->CreateObject("Top");
    ASSERT_TRUE(FileSystem::SaveLevel("Deep"));
    ASSERT_TRUE(FileSystem::SavePrefab("Deep", top));
    const std::string level = ReadFile(root / "Data/Levels/Deep.xml");
    const std::string prefab = ReadFile(root / "Data/Prefabs/Deep.xml");

    GameObject* parent = top;
    // Each new object is the parent of the next. One link adds at least two levels of nesting to
    // the file, a Children and a GameObject, so 40 links add 80 or more.
    for (int i = 0; i < 40; ++i)
        parent = objects->CreateObject("Link", {}, parent);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(FileSystem::SaveLevel("Deep"));
    EXPECT_FALSE(FileSystem::SavePrefab("Deep", top));
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("SaveLevel : " + LevelsFolder + "Deep.xml would not read back"), std::string::npos)
        << printed;
    EXPECT_NE(printed.find("SavePrefab : " + PrefabsFolder + "Deep.xml would not read back"), std::string::npos)
        << printed;
    // The same bytes as before: a save that cannot be read back must not cost the last good file.
    EXPECT_EQ(ReadFile(root / "Data/Levels/Deep.xml"), level);
    EXPECT_EQ(ReadFile(root / "Data/Prefabs/Deep.xml"), prefab);
}

TEST_F(LevelFileTest, SaveRefusesNamesThatLeaveTheLevelsFolderAndReportsAFailedWrite)
{
    objects->CreateObject("Crate");
    // A climb out of the folder, a subfolder, the parent itself and the empty name: all give
    // false.
    for (const char* name : {"../Escaped", "Sub/Level", "..", ""})
        EXPECT_FALSE(FileSystem::SaveLevel(name)) << name;
    // From Data/Levels, ../Escaped would land in Data, so that is the place to look.
    EXPECT_FALSE(fs::exists(root / "Data/Escaped.xml"));

    // A folder where the file should go cannot be replaced by the save.
    fs::create_directories(root / "Data/Levels/Blocked.xml/keep");
    EXPECT_FALSE(FileSystem::SaveLevel("Blocked"));
    EXPECT_TRUE(fs::exists(root / "Data/Levels/Blocked.xml/keep"));
}

// Each case breaks the valid one-object level in one way: every occurrence
// of from becomes to.
TEST_F(LevelFileTest, CheckerNamesTheFirstMissingOrUnusableElement)
{
    // An empty verdict means that the changed text is still valid.
    struct Case
    {
        const char* from;
        const char* to;
        const char* verdict;
    };
    // An unusable Count is charged to the list, a missing entry to the entry: Count -1 gives
    // Components, Count 2 with one entry gives Component. For Scale the sign is free, but the size
    // is bounded at both ends and zero is refused: -1 and 0.001 pass, while -3e9 and 1e-38 fail. A
    // left-out attribute is accepted only in some elements: LocalPosition without X and Y passes,
    // Scale without Y does not.
    const Case cases[] = {
        {"<LevelData Name=\"T\" Size=\"1\"/>", "", "LevelData"},
        {"Size=\"1\"", "", "LevelData"},
        {"Size=\"1\"", "Size=\"-1\"", "LevelData"},
        {"<Name>Red</Name>", "", "Name"},
        {"<LocalPosition X=\"7\" Y=\"7\"/>", "", "LocalPosition"},
        {"<GlobalPosition X=\"1.5\" Y=\"-2\"/>", "", "GlobalPosition"},
        {"<Scale X=\"1\" Y=\"1\"/>", "", "Scale"},
        {"<Rotation>0</Rotation>", "", "Rotation"},
        {"<LinearMap ", "<Other ", "LinearMap"},
        {"<LinearMapInverse ", "<Other ", "LinearMapInverse"},
        {"<TransMat ", "<Other ", "TransMat"},
        {"<SpriteScale X=\"100\" Y=\"100\"/>", "", "SpriteScale"},
        {"Components", "Parts", "Components"},
        {"Behaviors", "Actions", "Behaviors"},
        // Beyond what the format strictly requires: what the reader would
        // otherwise have to guess or would stop the game on.
        {"<Active>true</Active>", "", "Active"},
        {"<Active>true</Active>", "<Active>maybe</Active>", "Active"},
        {"<Tag>NULL</Tag>", "", "Tag"},
        {"<Scale X=\"1\" Y=\"1\"/>", "<Scale X=\"1\"/>", "Scale"},
        {"<Scale X=\"1\" Y=\"1\"/>", "<Scale X=\"0\" Y=\"1\"/>", "Scale"},
        // So large or small that a child's scale divided by it would overflow
        // or underflow, and the transform's inverse with it.
        {"<Scale X=\"1\" Y=\"1\"/>", "<Scale X=\"1e38\" Y=\"1\"/>", "Scale"},
        {"<Scale X=\"1\" Y=\"1\"/>", "<Scale X=\"1\" Y=\"-3e9\"/>", "Scale"},
        {"<Scale X=\"1\" Y=\"1\"/>", "<Scale X=\"1e-38\" Y=\"1\"/>", "Scale"},
        {"<Scale X=\"1\" Y=\"1\"/>", "<Scale X=\"nan\" Y=\"1\"/>", "Scale"},
        {"<Scale X=\"1\" Y=\"1\"/>", "<Scale X=\"-1\" Y=\"0.001\"/>", ""},
        {"<Rotation>0</Rotation>", "<Rotation>north</Rotation>", "Rotation"},
        {"<GlobalPosition X=\"1.5\"", "<GlobalPosition X=\"left\"", "GlobalPosition"},
        {"<SpriteScale X=\"100\" Y=\"100\"/>", "<SpriteScale Y=\"1e99\"/>", "SpriteScale"},
        {"<LocalPosition X=\"7\" Y=\"7\"/>", "<LocalPosition/>", ""},
        {"<Rotation>0</Rotation>", "<Rotation>inf</Rotation>", "Rotation"},
        {"<Components Count=\"1\">", "<Components Count=\"2\">", "Component"},
        {"<Components Count=\"1\">", "<Components Count=\"4000000000\">", "Component"},
        {"<Components Count=\"1\">", "<Components Count=\"-1\">", "Components"},
        {"<Components Count=\"1\">", "<Components>", "Components"},
        {"<Behaviors Count=\"1\">", "<Behaviors Count=\"3\">", "Behavior"},
        {"<Name>Pulsate</Name>", "<Label>Pulsate</Label>", "Name"},
        {"<Name>AudioEmitter</Name>", "<Name/>", "Name"},
        {"<Children Count=\"0\"/>", "<Children Count=\"2\"/>", "GameObject"},
        {"<Children Count=\"0\"/>", "<Children Count=\"-3\"/>", "Children"},
        {"<Children Count=\"0\"/>", "<Children Count=\"many\"/>", "Children"},
        // Accepted: "Children" is optional.
        {"<Children Count=\"0\"/>", "", ""},
    };
    const std::string valid = OneObjectLevel();
    // Proves the starting text valid, so a later verdict can come only from the change.
    ASSERT_EQ(Verdict(valid), "");
    for (const Case& c : cases)
    {
        std::string text = valid;
        const std::string from = c.from;
        // Ties the cases to the text they change: a from that no longer occurs would change
        // nothing, and a case expecting an empty verdict would pass without testing anything.
        ASSERT_NE(text.find(from), std::string::npos) << from;
        // Replacing every occurrence keeps the XML well formed: Components becomes Parts in the
        // opening and the closing tag alike. The search goes on behind the inserted text, at + 5
        // in that case, so a replacement that contained its own from could not loop for ever.
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + std::strlen(c.to)))
            text.replace(at, from.size(), c.to);
        EXPECT_EQ(Verdict(text), c.verdict) << c.from << " -> " << c.to;
    }
}

TEST_F(LevelFileTest, CheckerEdgesOfTheDocumentAndTheObjectList)
{
    // Without a document there is no element to name, so the file name itself is the verdict.
    EXPECT_EQ(Verdict(nullptr, "Missing"), "Missing");
    tinyxml2::XMLDocument empty;
    EXPECT_EQ(Verdict(&empty), "LevelData");
    // A declaration or a comment ahead of the root is passed over.
    EXPECT_EQ(Verdict("<?xml version=\"1.0\"?><!-- saved by hand -->" + OneObjectLevel()), "");
    // Size 0 passes whatever follows; a non-zero Size checks every object.
    EXPECT_EQ(Verdict(OneObjectLevel("<GameObject/>", 0)), "");
    EXPECT_EQ(Verdict(OneObjectLevel("<Nothing/>", 1)), "GameObject");
    const std::string broken = "<GameObject><Name>B</Name></GameObject>";
    // B goes in behind the valid object while Size stays 1, and is still checked. It has a Name,
    // so Transform is what gets reported.
    std::string two = OneObjectLevel();
    two.insert(two.rfind("</Level>"), broken);
    EXPECT_EQ(Verdict(two), "Transform");
    // A child is checked as thoroughly as a root.
    std::string nested = OneObjectLevel();
    // 21 is the length of the Children element, which is thus replaced whole.
    nested.replace(nested.find("<Children Count=\"0\"/>"), 21, "<Children Count=\"1\">" + broken + "</Children>");
    EXPECT_EQ(Verdict(nested), "Transform");
}

TEST_F(LevelFileTest, ReaderFollowsTheFormatsReadingRules)
{
    std::string text = OneObjectLevel();
    // Three objects under a Size of 1 all load.
    const std::size_t start = text.find("<GameObject>");
    // Cuts out one whole element: 13 is the length of the closing tag. The first closing tag is
    // the right one because this object has no child objects.
    const std::string object = text.substr(start, text.find("</GameObject>") + 13 - start);
    std::string second = object;
    // The second argument of each replace is the length of the text searched for, 16 for the Name
    // element; the two have to be changed together.
    second.replace(second.find("<Name>Red</Name>"), 16, "<Name>NULL</Name>");
    second.replace(second.find("<Rotation>0</Rotation>"), 22, "<Rotation>725</Rotation>");
    second.replace(second.find("<SpriteScale X=\"100\" Y=\"100\"/>"), 30, "<SpriteScale X=\"40\"/>");
    // The component entry itself stays in the text, so the empty component list below shows that
    // Count decides.
    second.replace(second.find("<Components Count=\"1\">"), 22, "<Components Count=\"0\">");
    std::string third = object;
    third.replace(third.find("<Name>Red</Name>"), 16, "<Name>Blue</Name>");
    third.replace(third.find("<Rotation>0</Rotation>"), 22, "<Rotation>-90</Rotation>");
    // Count 1 with two entries reads only the first.
    third.replace(third.find("<speed>2</speed>"), 16,
                  "<speed>3</speed></Behavior><Behavior><Name>Bloom</Name>");
    // A child's GlobalPosition is ignored, its LocalPosition used.
    third.replace(third.find("<Children Count=\"0\"/>"), 21,
                  "<Children Count=\"1\">" + object + "</Children>");
    text.insert(text.rfind("</Level>"), second + third);
    tinyxml2::XMLDocument* document = DocumentWith(LevelsFolder + "Rules.xml", text);
    // Passing the checker here shows that none of these variations is an error, only a matter of
    // how it is read.
    ASSERT_EQ(Verdict(document), "");
    FileSystem::LoadLevelObjects(document);

    const std::vector<GameObject*> roots = RootObjects();
    ASSERT_EQ(roots.size(), 3u);
    GameObject* red = roots[0];
    EXPECT_EQ(red->name, "Red");
    // The text holds 1.5 as the GlobalPosition and 7 as the LocalPosition. The child below is made
    // from the same text and gets 7.
    EXPECT_FLOAT_EQ(red->transform.localPosition.x, 1.5f) << "a root reads GlobalPosition";
    EXPECT_EQ(red->GetComponent<StoredEmitter>()->clip, "Knock.wav");
    EXPECT_FLOAT_EQ(red->GetBehaviour<StoredPulsate>()->speed, 2.0f);

    GameObject* unnamed = roots[1];
    EXPECT_EQ(unnamed->name, "");
    // 725 minus two full turns of 360 leaves 5.
    EXPECT_FLOAT_EQ(unnamed->transform.rotation, 5.0f);
    EXPECT_FLOAT_EQ(unnamed->transform.spriteScale.x, 40.0f);
    EXPECT_FLOAT_EQ(unnamed->transform.spriteScale.y, 100.0f);
    EXPECT_TRUE(unnamed->components.empty());

    GameObject* blue = roots[2];
    // A negative angle is brought into the same range: -90 + 360 = 270.
    EXPECT_FLOAT_EQ(blue->transform.rotation, 270.0f);
    EXPECT_EQ(blue->GetBehaviours().size(), 1u);
    ASSERT_EQ(blue->transform.children.size(), 1u);
    GameObject* child = blue->transform.children[0];
    EXPECT_FLOAT_EQ(child->transform.localPosition.x, 7.0f);
    EXPECT_FLOAT_EQ(child->transform.localPosition.y, 7.0f);
    // Every object is created before its components: the child's exist too.
    EXPECT_NE(child->GetComponent<StoredEmitter>(), nullptr);
}

TEST_F(LevelFileTest, LongNamesLoadWholeWhileTheEditBuffersKeepWhatFits)
{
    const std::string longName(300, 'n');
    std::string text = OneObjectLevel();
    text.replace(text.find("<Name>Red</Name>"), 16, "<Name>" + longName + "</Name>");
    text.replace(text.find("<Tag>NULL</Tag>"), 15, "<Tag>" + longName + "</Tag>");
    tinyxml2::XMLDocument document;
    document.Parse(text.c_str());
    ASSERT_EQ(Verdict(&document), "");
    FileSystem::LoadLevelObjects(&document);
    // at throws when nothing was loaded, where a plain index would read past the end.
    GameObject* object = RootObjects().at(0);
    EXPECT_EQ(object->name, longName);
    EXPECT_EQ(object->tag, longName);
    // One byte of the buffer goes to the closing zero, so at most EditBufferSize - 1 characters
    // fit. Building the string from the buffer relies on that zero to know where to stop.
    EXPECT_EQ(std::string(object->nameBuffer), longName.substr(0, GameObject::EditBufferSize - 1));
    EXPECT_EQ(std::string(object->tagBuffer), longName.substr(0, GameObject::EditBufferSize - 1));
}

TEST_F(LevelFileTest, ReaderStopsWithTheFatalErrorsOnAnUncheckedBrokenDocument)
{
    struct Case
    {
        std::string text;
        std::string error;
    };
    std::string missingTransform = OneObjectLevel();
    // Opening and closing tag are both renamed, so that the text still parses and only the element
    // is missing.
    missingTransform.replace(missingTransform.find("<Transform>"), 11, "<Elsewhere>");
    missingTransform.replace(missingTransform.find("</Transform>"), 12, "</Elsewhere>");
    std::string missingChild = OneObjectLevel();
    missingChild.replace(missingChild.find("<Children Count=\"0\"/>"), 21, "<Children Count=\"2\"/>");
    // The reader is called without the checker, and it names what it fails to fetch, not what is
    // absent: without Transform it stops at GlobalPosition, without the promised children at Name.
    // The checker names Transform and GameObject for such gaps.
    const Case cases[] = {
        {"<Level/>", "Error fetching element: LevelData"},
        {"<Level><LevelData Size=\"1\"/></Level>", "Error fetching element: GameObject"},
        {missingTransform, "Error fetching element: GlobalPosition"},
        {missingChild, "Error fetching element: Name"},
    };
    for (const Case& c : cases)
    {
        tinyxml2::XMLDocument document;
        document.Parse(c.text.c_str());
        try
        {
            FileSystem::LoadLevelObjects(&document);
            // ADD_FAILURE records the failure and goes on, so the remaining cases still run.
            ADD_FAILURE() << "no error for " << c.error;
        }
        catch (const DebugExcept& error)
        {
            EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
        }
    }
}
} // namespace
