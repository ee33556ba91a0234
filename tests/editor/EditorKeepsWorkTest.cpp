// What keeps a level designer's files whole: the name a new or refused level
// is saved under, the question before another level's file is replaced, the
// build orders that are refused, the safety copy that must be written before
// a scene goes, quick clicks and taps, and long names. Mostly through clicks
// and typed text at the rectangles the editor reports for what it drew.
#include "EditorTestSupport.h"

#include <algorithm>

using edtest::EditorTest;

namespace
{
std::vector<std::string> SceneNames(ObjectManager* objects)
{
    std::vector<std::string> names;
    for (const auto* list : {&objects->GetCreatedObjects(), &objects->GetInitializedObjects()})
        for (GameObject* object : *list)
            names.push_back(object->name);
    return names;
}

bool HasObject(ObjectManager* objects, const std::string& name)
{
    const auto names = SceneNames(objects);
    return std::find(names.begin(), names.end(), name) != names.end();
}

const char* const saveDialog = "Please input the name of the level.";

// The virtual key records of a key going down and up.
RawKeyboard KeyMake(std::uint16_t makeCode, std::uint32_t virtualKey)
{
    return {makeCode, RawKeyFlags::Make, virtualKey};
}
RawKeyboard KeyBreak(std::uint16_t makeCode, std::uint32_t virtualKey)
{
    return {makeCode, RawKeyFlags::Break, virtualKey};
}
}

class EditorKeepsWork : public EditorTest
{
protected:
    // Loads a level through "Level Selection" and runs its entry frame.
    void LoadThroughLevelSelection(const std::string& label)
    {
        ASSERT_TRUE(Click("File"));
        ASSERT_TRUE(Click("Load level"));
        Frame();
        ASSERT_TRUE(Click(label, "Level Selection")) << label;
        Frame();
    }

    // "File" > "Save level", then "Save" with what the dialog holds.
    void SaveThroughTheDialog()
    {
        ASSERT_TRUE(Click("File"));
        ASSERT_TRUE(Click("Save level"));
        Frame();
        ASSERT_TRUE(Click("Save", saveDialog));
        Frame();
    }

    // Selects the dialog's name field and types over what it holds.
    void TypeName(const std::string& name)
    {
        ASSERT_TRUE(Click("##levelName", saveDialog));
        Frame({}, {KeyMake(0x1D, 17), KeyMake(0x1E, 65)});
        Frame({}, {KeyBreak(0x1E, 65), KeyBreak(0x1D, 17)});
        Type(name);
    }
};

TEST_F(EditorKeepsWork, ANewLevelIsSavedUnderTheDefaultNameNotTheOneLoadedBefore)
{
    const std::string fixture = edtest::ReadText(Levels() / "FixtureLevel.xml");
    OpenEditor();
    LoadThroughLevelSelection("FixtureLevel");
    ASSERT_TRUE(HasObject(objects, "FixtureThing"));
    ASSERT_STREQ(editor->levelName, "FixtureLevel");

    ASSERT_TRUE(Click("File"));
    ASSERT_TRUE(Click("New level"));
    Frame();
    EXPECT_EQ(editor->currentLevelName, "LevelName");
    EXPECT_STREQ(editor->levelName, "LevelName");
    editor->CreateNewObject();
    SaveThroughTheDialog();
    EXPECT_EQ(editor->message, "Save Successful!");
    EXPECT_EQ(edtest::ReadText(Levels() / "FixtureLevel.xml"), fixture);
    EXPECT_NE(edtest::ReadText(Levels() / "LevelName.xml").find("New Creation1"), std::string::npos);
}

TEST_F(EditorKeepsWork, ALevelThatFailsToLoadLeavesTheSceneAndTheNameAsTheyWere)
{
    const std::string broken = "<Level>\n    <GameObject/>\n</Level>\n";
    edtest::WriteText(Levels() / "Broken.xml", broken);
    struct Case
    {
        const char* name;
        const char* loadedFirst; // null: a new level
        const char* nameBefore;
        const char* objectBefore;
    };
    const Case cases[] = {
        {"from a new level", nullptr, "LevelName", "New Creation1"},
        {"from a loaded level", "FixtureLevel", "FixtureLevel", "FixtureThing"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OpenEditor();
        if (c.loadedFirst != nullptr)
            LoadThroughLevelSelection(c.loadedFirst);
        else
            editor->CreateNewObject();
        LoadThroughLevelSelection("Broken");
        EXPECT_TRUE(editor->messageOpen);
        EXPECT_EQ(editor->message, "Could not load Broken.xml");
        EXPECT_EQ(editor->currentLevelName, c.nameBefore);
        EXPECT_STREQ(editor->levelName, c.nameBefore);
        EXPECT_TRUE(HasObject(objects, c.objectBefore));
        editor->messageOpen = false;
        editor->levelSelectionOpen = false;

        SaveThroughTheDialog();
        EXPECT_EQ(editor->message, "Save Successful!");
        EXPECT_EQ(edtest::ReadText(Levels() / "Broken.xml"), broken);
        EXPECT_NE(edtest::ReadText(Levels() / (std::string(c.nameBefore) + ".xml")).find(c.objectBefore),
                  std::string::npos);
        editor->messageOpen = false;
    }
}

TEST_F(EditorKeepsWork, SavingOverAnotherLevelsFileAsksFirst)
{
    struct Case
    {
        const char* name;
        const char* typed;
        const char* file;  // the file the name writes
        bool asks;
    };
    const Case cases[] = {
        {"another level, in other case", "entrylevel", "EntryLevel.xml", true},
        {"another level", "ErrorLevel", "ErrorLevel.xml", true},
        {"the level being edited", "FixtureLevel", "FixtureLevel.xml", false},
        {"the level being edited, in other case", "fixturelevel", "FixtureLevel.xml", false},
        {"a new file", "Fresh", "Fresh.xml", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OpenEditor();
        LoadThroughLevelSelection("FixtureLevel");
        GameObject* made = editor->CreateNewObject();
        made->transform.SetLocalPosition(Vector2(4.0f, 0.0f));
        const std::string before = edtest::ReadText(Levels() / c.file);
        editor->messageOpen = false;
        editor->message.clear();

        ASSERT_TRUE(Click("File"));
        ASSERT_TRUE(Click("Save level"));
        Frame();
        TypeName(c.typed);
        ASSERT_TRUE(Click("Save", saveDialog));
        Frame();
        if (c.asks)
        {
            EXPECT_NE(editor->FindDrawnItem("Yes", "Replace Level"), nullptr);
            EXPECT_EQ(editor->message, "");
            EXPECT_EQ(edtest::ReadText(Levels() / c.file), before);
            // "No" goes back to the dialog and writes nothing.
            ASSERT_TRUE(Click("No", "Replace Level"));
            Frame();
            EXPECT_EQ(editor->FindDrawnItem("Yes", "Replace Level"), nullptr);
            EXPECT_TRUE(editor->saveDialogOpen);
            EXPECT_EQ(edtest::ReadText(Levels() / c.file), before);
            // Asked again, "Yes" writes it.
            ASSERT_TRUE(Click("Save", saveDialog));
            Frame();
            ASSERT_TRUE(Click("Yes", "Replace Level"));
            Frame();
        }
        EXPECT_EQ(editor->FindDrawnItem("Yes", "Replace Level"), nullptr);
        EXPECT_FALSE(editor->saveDialogOpen);
        EXPECT_EQ(editor->message, "Save Successful!");
        EXPECT_NE(edtest::ReadText(Levels() / c.file).find(made->name), std::string::npos);
        // Saved once, the file is the one being edited: no second question.
        editor->messageOpen = false;
        EXPECT_TRUE(editor->SaveLevelAs(c.typed));
    }
}

TEST_F(EditorKeepsWork, ABuildOrderWithoutALabelTheProgramLoadsIsRefused)
{
    // The fixture order: EntryLevel, ErrorLevel, LevelMainMenu.
    const std::string order = edtest::ReadText(Levels() / "LevelOrder.xml");
    for (int row = 0; row < 3; ++row)
    {
        const std::string label = editor->buildOrder[static_cast<std::size_t>(row)].first;
        SCOPED_TRACE(label);
        editor->messageOpen = false;
        editor->EraseBuildOrderRow(row);
        EXPECT_FALSE(editor->SaveBuildOrder());
        EXPECT_TRUE(editor->messageOpen);
        EXPECT_NE(editor->message.find("no level labelled " + label), std::string::npos) << editor->message;
        EXPECT_EQ(edtest::ReadText(Levels() / "LevelOrder.xml"), order);
        // The order as the file holds it comes back whole.
        editor->ResetBuildOrder();
        EXPECT_EQ(editor->buildOrder.size(), 3u);
    }
    // With the three labels kept, the order is written.
    std::snprintf(EditorSystem::levelLabelInput, sizeof EditorSystem::levelLabelInput, "Fixture");
    EditorSystem::selectedLevelFile = "FixtureLevel";
    ASSERT_TRUE(editor->AddLevel());
    EXPECT_TRUE(editor->SaveBuildOrder());
    EXPECT_NE(edtest::ReadText(Levels() / "LevelOrder.xml").find("label=\"Fixture\""), std::string::npos);
}

TEST_F(EditorKeepsWork, TheSceneStaysWhenItsSafetyCopyCannotBeWritten)
{
    struct Case
    {
        const char* name;
        std::function<void()> leave;
    };
    const Case cases[] = {
        {"a level chosen in Level Selection",
         [this] {
             editor->OpenLevelSelection();
             Frame();
             ASSERT_TRUE(Click("FixtureLevel", "Level Selection"));
         }},
        {"Exit > Yes",
         [this] {
             // From the plain scene view "Editor back" asks at once.
             editor->backState = EditorSystem::BackState::LeavesEditor;
             ASSERT_TRUE(Click("Editor back"));
             Frame();
             ASSERT_TRUE(Click("Yes", "ExitWindow"));
         }},
    };
    // A folder where the file would go fails the write as a full disk or a
    // read-only folder would.
    edtest::fs::create_directories(Levels() / "LastSave.xml");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        OpenEditor();
        const std::string made = editor->CreateNewObject()->name;
        Frame();
        c.leave();
        Frame();
        EXPECT_TRUE(editor->IsEditing());
        EXPECT_TRUE(objects->active == false && graphics->views.editorViewport);
        EXPECT_TRUE(HasObject(objects, made));
        EXPECT_FALSE(HasObject(objects, "FixtureThing"));
        EXPECT_TRUE(editor->messageOpen);
        EXPECT_NE(editor->message.find("LastSave.xml"), std::string::npos) << editor->message;
        EXPECT_FALSE(levels->IsSwitchPending());
        EXPECT_STREQ(editor->levelName, "LevelName");
        editor->messageOpen = false;
        editor->levelSelectionOpen = false;
    }
}

TEST_F(EditorKeepsWork, TheFirstSafetyCopyOfARunKeepsTheOneBeforeIt)
{
    const std::string before = edtest::LevelWith("UnsavedWorkOfTheRunBefore");
    edtest::WriteText(Levels() / "LastSave.xml", before);
    OpenEditor();
    editor->CreateNewObject();
    LoadThroughLevelSelection("FixtureLevel");
    EXPECT_EQ(edtest::ReadText(Levels() / "LastSave.previous.xml"), before);
    EXPECT_NE(edtest::ReadText(Levels() / "LastSave.xml").find("New Creation1"), std::string::npos);

    // Later copies of the same run replace only "LastSave".
    LoadThroughLevelSelection("EntryLevel");
    EXPECT_EQ(edtest::ReadText(Levels() / "LastSave.previous.xml"), before);
    EXPECT_NE(edtest::ReadText(Levels() / "LastSave.xml").find("FixtureThing"), std::string::npos);

    // The kept copy is the editor's own file: not listed, not a save name.
    const auto files = editor->EditableLevelFiles();
    EXPECT_EQ(std::count(files.begin(), files.end(), "LastSave.previous.xml"), 0);
    EXPECT_FALSE(editor->SaveLevelAs("lastsave.previous"));
    EXPECT_EQ(edtest::ReadText(Levels() / "LastSave.previous.xml"), before);
}

TEST_F(EditorKeepsWork, APressAndReleaseWithinOneFrameReachTheGui)
{
    OpenEditor();
    const EditorSystem::DrawnItem* back = editor->FindDrawnItem("Editor back");
    ASSERT_NE(back, nullptr);
    const float x = (back->minX + back->maxX) / 2.0f;
    const float y = (back->minY + back->maxY) / 2.0f;
    Frame({Mouse(x, y)});
    Frame({Mouse(x, y, RawMouseButtons::LeftDown), Mouse(x, y, RawMouseButtons::LeftUp)});
    Frame();
    EXPECT_TRUE(editor->exitWindowOpen);
    editor->exitWindowOpen = false;

    editor->OpenSaveDialog();
    Frame();
    ASSERT_TRUE(Click("##levelName", saveDialog));
    Frame();
    ASSERT_STREQ(editor->levelName, "LevelName");
    // The cursor stands at the end of the text; each tap takes one letter.
    Frame({}, {KeyMake(0x0E, 8), KeyBreak(0x0E, 8)});
    Frame();
    EXPECT_STREQ(editor->levelName, "LevelNam");
    Frame({}, {KeyMake(0x0E, 8), KeyBreak(0x0E, 8)});
    Frame();
    EXPECT_STREQ(editor->levelName, "LevelNa");
}

TEST_F(EditorKeepsWork, ANameSavesWheneverItsFileNameFits)
{
    struct Case
    {
        const char* name;
        std::string level;
        bool saved;
    };
    std::string twoByteLetters;
    for (int i = 0; i < 125; ++i)
        twoByteLetters += "\xC3\xA9";
    const Case cases[] = {
        {"243 letters", std::string(243, 'a'), true},
        {"245 letters", std::string(245, 'b'), true},
        {"250 letters", std::string(250, 'c'), true},
        {"251 letters: 255 bytes with .xml", std::string(251, 'd'), true},
        {"125 two-byte letters", twoByteLetters, true},
        {"252 letters: too long a file name", std::string(252, 'e'), false},
    };
    OpenEditor();
    editor->CreateNewObject();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        editor->messageOpen = false;
        EXPECT_EQ(editor->SaveLevelAs(c.level), c.saved);
        EXPECT_EQ(editor->message == "Save Successful!", c.saved) << editor->message;
        std::error_code error;
        EXPECT_EQ(edtest::fs::exists(Levels() / (c.level + ".xml"), error), c.saved);
    }
    // No temporary file is left behind.
    for (const auto& entry : edtest::fs::directory_iterator(Levels()))
        EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
}
