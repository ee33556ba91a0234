// The commands of the menus and level windows, mostly called as the plain
// functions the windows call, and a few through clicks and typed text.
#include "EditorTestSupport.h"

#include "editor/EditorTheme.h"
#include "graphics/UIRenderer.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>

using edtest::EditorTest;

namespace
{
// The order each EditorTest starts from, as (label, file name without extension). Two rows share
// the file "EntryLevel", so a row is known by its label or its index, not by its file.
const std::vector<std::pair<std::string, std::string>> threeRows = {
    {"EntryLevel", "EntryLevel"}, {"ErrorLevel", "ErrorLevel"}, {"LevelMainMenu", "EntryLevel"}};
}

// Each case starts again from the three loaded rows, so an accepted label gives four rows and a
// refused one leaves three. Labels are compared with their case, "errorlevel" beside "ErrorLevel"
// being accepted, and the file is named without its extension: "FixtureLevel.xml" is refused where
// "FixtureLevel" is taken.
TEST_F(EditorTest, AddLevelChecksTheLabelThenTheFile)
{
    struct Case
    {
        const char* name;
        const char* label;
        const char* file;
        bool added;
        const char* message;
    };
    const Case cases[] = {
        {"a label already in the order", "ErrorLevel", "FixtureLevel", false, "Inserting a duplicate label"},
        {"labels differ in case", "errorlevel", "FixtureLevel", true, ""},
        {"no such file", "Fresh", "NoSuchLevel", false, "Inserting an invalid filename"},
        {"nothing chosen and no None.xml", "Fresh", "None", false, "Inserting an invalid filename"},
        {"an existing file", "Fresh", "FixtureLevel", true, ""},
        {"the file with its extension", "Fresh", "FixtureLevel.xml", false, "Inserting an invalid filename"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Drops the row an accepted case before this one added. Without it the second "Fresh" that
        // should succeed or fail on its file could be refused as a duplicate label instead.
        editor->ResetBuildOrder();
        editor->messageOpen = false;
        // An accepted case expects an empty message, so the text of an earlier refusal must not
        // linger.
        editor->message.clear();
        // AddLevel takes no arguments: it reads this label buffer and selectedLevelFile, the two
        // inputs the window fills. Both are static, so they keep their values from case to case
        // and have to be set each time.
        std::snprintf(EditorSystem::levelLabelInput, sizeof EditorSystem::levelLabelInput, "%s", c.label);
        EditorSystem::selectedLevelFile = c.file;
        EXPECT_EQ(editor->AddLevel(), c.added);
        EXPECT_EQ(editor->message, c.message);
        EXPECT_EQ(editor->messageOpen, !c.added);
        EXPECT_EQ(editor->buildOrder.size(), c.added ? 4u : 3u);
        if (c.added)
        {
            // A new row goes to the end of the order, with the label and the file exactly as they
            // were given.
            EXPECT_EQ(editor->buildOrder.back(), std::make_pair(std::string(c.label), std::string(c.file)));
        }
    }
    // A "None.xml" makes the untouched choice a valid one.
    edtest::WriteText(Levels() / "None.xml", edtest::LevelWith("x"));
    editor->ResetBuildOrder();
    // The label buffer still holds "Fresh" from the last case, so this repeats the refused "None"
    // case with one difference: the file now exists.
    EditorSystem::selectedLevelFile = "None";
    EXPECT_TRUE(editor->AddLevel());
}

TEST_F(EditorTest, EraseRowZeroOfThreeLeavesTheOtherTwoAndSaysSo)
{
    ASSERT_EQ(editor->buildOrder, threeRows);
    // The printed lines name the index that was erased. The click test below relies on the same
    // output to tell which row a button belongs to.
    const std::string output = edtest::CaptureStdout([&] { editor->EraseBuildOrderRow(0); });
    EXPECT_EQ(output, "Going to erase [0]\nErasing entry 0\n");
    EXPECT_EQ(editor->buildOrder, (std::vector<std::pair<std::string, std::string>>{threeRows[1], threeRows[2]}));
}

// Dear ImGui tells widgets apart by an ID made from their label, so buttons that all read "X" need
// something of their row in the ID. This clicks the middle one and checks that row 1, and no
// other, goes.
TEST_F(EditorTest, EachRowsXIsItsOwnButton)
{
    OpenEditor();
    editor->OpenBuildOrder();
    Frame();
    // Every row shows "X" and two rows show "EntryLevel": pick the second X.
    std::vector<const EditorSystem::DrawnItem*> crosses;
    for (const auto& item : editor->DrawnItems())
        if (item.label == "X")
            crosses.push_back(&item);
    // Stops the test here if the count is wrong, as crosses[1] is read next.
    ASSERT_EQ(crosses.size(), 3u);
    // The centre is worked out before another frame is drawn; the pointers in crosses are not used
    // after that.
    const float x = (crosses[1]->minX + crosses[1]->maxX) / 2.0f;
    const float y = (crosses[1]->minY + crosses[1]->maxY) / 2.0f;
    const std::string output = edtest::CaptureStdout([&] {
        // Move, press and release each get a frame of their own: the button is hovered before it
        // is pressed, and it acts on the release.
        Frame({Mouse(x, y)});
        Frame({Mouse(x, y, RawMouseButtons::LeftDown)});
        Frame({Mouse(x, y, RawMouseButtons::LeftUp)});
    });
    EXPECT_EQ(output, "Going to erase [1]\nErasing entry 1\n");
    EXPECT_EQ(editor->buildOrder, (std::vector<std::pair<std::string, std::string>>{threeRows[0], threeRows[2]}));
}

// The three loaded rows take indices 0 to 2, so "Fixture" becomes row 3 and "Spare" row 4. Erasing
// row 4 before the save leaves four rows to be written, and the file is then compared as a whole
// text, indentation and attribute order included.
TEST_F(EditorTest, SaveBuildOrderWritesTheRowsAndResetReadsBackWhatWasSaved)
{
    for (const char* label : {"Fixture", "Spare"})
    {
        std::snprintf(EditorSystem::levelLabelInput, sizeof EditorSystem::levelLabelInput, "%s", label);
        EditorSystem::selectedLevelFile = "FixtureLevel";
        ASSERT_TRUE(editor->AddLevel());
    }
    editor->EraseBuildOrderRow(4);
    ASSERT_TRUE(editor->SaveBuildOrder());
    EXPECT_EQ(edtest::ReadText(Levels() / "LevelOrder.xml"),
              "<LevelOrder>\n"
              "    <Level label=\"EntryLevel\" filename=\"EntryLevel\"/>\n"
              "    <Level label=\"ErrorLevel\" filename=\"ErrorLevel\"/>\n"
              "    <Level label=\"LevelMainMenu\" filename=\"EntryLevel\"/>\n"
              "    <Level label=\"Fixture\" filename=\"FixtureLevel\"/>\n"
              "</LevelOrder>\n");
    // A copy, so the erase below does not change what the reset is compared with.
    const auto saved = editor->buildOrder;

    // Edits that were not saved are dropped by a reset; saved ones stay.
    editor->EraseBuildOrderRow(0);
    editor->ResetBuildOrder();
    EXPECT_EQ(editor->buildOrder, saved);
}

// The counterpart of the test above: with no save in between, a reset goes back to the order read
// at the start.
TEST_F(EditorTest, ResetWithoutASaveGivesTheOrderAsLoaded)
{
    editor->EraseBuildOrderRow(1);
    editor->ResetBuildOrder();
    EXPECT_EQ(editor->buildOrder, threeRows);
}

// The file has to go before the editor initialises, because by the time a test body runs the
// editor has already filled its build order. That is why the removal is in this hook and not in
// the test.
class UnreadableOrder : public EditorTest
{
protected:
    void BeforeEditorInitialize() override
    {
        // The level manager has read its order; the editor finds it gone.
        edtest::fs::remove(Levels() / "LevelOrder.xml");
        // Removing the file alone might not be enough: a document still cached from the level
        // manager's read could be handed to the editor as if the file were there.
        FileSystem::ClearDocumentCache();
    }
};

// An order that could not be read looks like an empty one. Adding a row to it in memory is still
// allowed, but saving would replace the real order by that single row, so buildOrderReadable being
// false makes the save fail with a message and no file is made.
TEST_F(UnreadableOrder, GivesAnEmptyBuildOrderAndRefusesToWriteOverIt)
{
    EXPECT_TRUE(editor->buildOrder.empty());
    EXPECT_FALSE(editor->buildOrderReadable);
    std::snprintf(EditorSystem::levelLabelInput, sizeof EditorSystem::levelLabelInput, "Only");
    EditorSystem::selectedLevelFile = "FixtureLevel";
    ASSERT_TRUE(editor->AddLevel());
    EXPECT_FALSE(editor->SaveBuildOrder());
    EXPECT_TRUE(editor->messageOpen);
    EXPECT_FALSE(edtest::fs::exists(Levels() / "LevelOrder.xml"));
}

TEST_F(EditorTest, LevelSelectionLeavesOutOnlyTheEditorsOwnFiles)
{
    edtest::WriteText(Levels() / "LastSave.xml", edtest::LevelWith("a"));
    edtest::WriteText(Levels() / "EditorLevelGame.xml", edtest::LevelWith("b"));
    // This name and "LastSave.xml" have to stand side by side, so the test needs a folder that
    // tells names apart by case.
    edtest::WriteText(Levels() / "lastsave.xml", edtest::LevelWith("c"));
    edtest::WriteText(Levels() / "Notes.txt", "not a level");
    // Every level file of the folder but the editor's own and the order,
    // in name order whatever the case; a name that differs from "LastSave"
    // only by case is a designer's.
    const std::vector<std::string> files = editor->EditableLevelFiles();
    std::vector<std::string> expected;
    // The expected list is built from the folder itself, so a level added to the test data needs
    // no change here.
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(Levels()))
    {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() == ".xml" && name != "LastSave.xml" && name != "EditorLevelGame.xml" &&
            name != "LevelOrder.xml")
            expected.push_back(name);
    }
    std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            // std::tolower is undefined for negative values other than EOF, and a plain char may
            // be negative; hence the casts.
            return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
        });
    });
    EXPECT_EQ(files, expected);
    // Named files as well as the computed list, so that the comparison above cannot pass on two
    // empty lists.
    for (const char* shipped : {"EntryLevel.xml", "FixtureLevel.xml", "lastsave.xml", "LobbyMainMenu.xml"})
        EXPECT_NE(std::find(files.begin(), files.end(), shipped), files.end()) << shipped;
    OpenEditor();
    editor->OpenLevelSelection();
    Frame();
    // The window shows the names without ".xml", though EditableLevelFiles returns them with it.
    for (const char* label : {"EntryLevel", "ErrorLevel", "FixtureLevel", "LobbyMainMenu", "lastsave"})
        EXPECT_NE(editor->FindDrawnItem(label, "Level Selection"), nullptr) << label;
    EXPECT_EQ(editor->FindDrawnItem("LevelOrder", "Level Selection"), nullptr);
}

// The number rises by two with each object made. The name, the text buffer for editing it and the
// selection must all follow the new object.
TEST_F(EditorTest, NewObjectsAreNamedOneThreeFive)
{
    OpenEditor();
    const char* expected[] = {"New Creation1", "New Creation3", "New Creation5"};
    for (const char* name : expected)
    {
        GameObject* object = editor->CreateNewObject();
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->name, name);
        EXPECT_STREQ(object->nameBuffer, name);
        EXPECT_EQ(editor->selectedObject, object);
    }
}

// Going back has two stages: from another view it only returns to the scene view, and from the
// scene view it opens the exit question. The backdrop's width tells whether the texture view is
// showing: above 0 there, 0 in the scene.
TEST_F(EditorTest, EditorBackReturnsFromTheTextureViewFirstAndAsksToLeaveSecond)
{
    OpenEditor();
    editor->OpenTextureLibrary();
    EXPECT_EQ(editor->viewMode, EditorSystem::ViewMode::TextureLibrary);
    EXPECT_GT(editor->viewerBackdrop->size.x, 0.0f);
    editor->EditorBack();
    EXPECT_FALSE(editor->exitWindowOpen);
    EXPECT_EQ(editor->viewMode, EditorSystem::ViewMode::Scene);
    EXPECT_EQ(editor->viewerBackdrop->size.x, 0.0f);
    editor->EditorBack();
    EXPECT_TRUE(editor->exitWindowOpen);

    // "Load level" counts as away from the plain scene view too.
    editor->exitWindowOpen = false;
    // The flag was cleared by hand just before, so if this way back asked to leave it would show.
    editor->OpenLevelSelection();
    editor->EditorBack();
    EXPECT_FALSE(editor->exitWindowOpen);
}

TEST_F(EditorTest, TheSaveDialogWritesTheTypedNameAndRefusesTheEditorsOwnFiles)
{
    OpenEditor();
    editor->CreateNewObject();
    editor->OpenSaveDialog();
    Frame();
    ASSERT_TRUE(Click("##levelName", "Please input the name of the level."));
    // Select the whole field, then type over it.
    Frame({}, {{0x1D, RawKeyFlags::Make, 17}, {0x1E, RawKeyFlags::Make, 65}});
    // The keys come up in the reverse of the order they went down, so the second is not left held
    // without the first while the name is typed.
    Frame({}, {{0x1E, RawKeyFlags::Break, 65}, {0x1D, RawKeyFlags::Break, 17}});
    Type("Typed");
    EXPECT_STREQ(editor->levelName, "Typed");
    ASSERT_TRUE(Click("Save", "Please input the name of the level."));
    EXPECT_EQ(editor->message, "Save Successful!");
    EXPECT_FALSE(editor->saveDialogOpen);
    EXPECT_NE(edtest::ReadText(Levels() / "Typed.xml").find("New Creation1"), std::string::npos);

    const std::string order = edtest::ReadText(Levels() / "LevelOrder.xml");
    // Reserved names are refused here whatever their case. The selection list is stricter about
    // the match: it offers "lastsave" as a level, yet a save under "LASTSAVE" is refused.
    for (const char* name : {"LevelOrder", "levelorder", "LASTSAVE", "EditorLevelGame"})
    {
        SCOPED_TRACE(name);
        editor->messageOpen = false;
        EXPECT_FALSE(editor->SaveLevelAs(name));
        EXPECT_TRUE(editor->messageOpen);
        // On the first pass the message still holds "Save Successful!" from the save of "Typed",
        // so this also proves that the refusal replaced it.
        EXPECT_NE(editor->message, "Save Successful!");
    }
    EXPECT_EQ(edtest::ReadText(Levels() / "LevelOrder.xml"), order);
    EXPECT_FALSE(edtest::fs::exists(Levels() / "LASTSAVE.xml"));

    // The saver's own refusals are reported, not taken for success.
    for (const char* name : {"", "../Escaped", "sub/Level"})
    {
        SCOPED_TRACE(name);
        // An empty name, a step up out of the levels folder and a subfolder all fail. "../Escaped"
        // would have landed in Data, one folder up, which is where the last check looks.
        EXPECT_FALSE(editor->SaveLevelAs(name));
        EXPECT_NE(editor->message, "Save Successful!");
    }
    EXPECT_FALSE(edtest::fs::exists(root / "Data/Escaped.xml"));
}

TEST_F(EditorTest, TheToolBarShowsOnlyInTheSceneViewAndEditorBackInBoth)
{
    OpenEditor();
    for (const char* tool : {"Play", "New GameObject", "Translate", "Scale", "Rotate", "Zoom In", "Zoom out",
                             "Locate", "Editor back"})
        EXPECT_NE(editor->FindDrawnItem(tool, "##MainMenuBar"), nullptr) << tool;
    const EditorSystem::DrawnItem* back = editor->FindDrawnItem("Editor back");
    // The button's left edge is at 1920 - 110 = 1810.
    EXPECT_FLOAT_EQ(back->minX, 1920.0f - 110.0f);
    editor->OpenTextureLibrary();
    // The drawn items change only with a new frame, so the new view has to be drawn once before it
    // is looked at.
    Frame();
    EXPECT_EQ(editor->FindDrawnItem("Play"), nullptr);
    EXPECT_NE(editor->FindDrawnItem("Editor back"), nullptr);
}

TEST_F(EditorTest, ThemeItemsStandInTheirOrderWithTheCurrentOneDisabled)
{
    using Items = std::vector<std::pair<std::string, int>>;
    const auto items = [](std::int8_t theme) {
        Items out;
        for (const auto& [label, value] : EditorTheme::MenuItems(theme))
            out.emplace_back(label, value);
        return out;
    };
    // "Default" comes first whichever theme is on. Theme 1 puts "Light" ahead of "Dark"; themes 2
    // and 0 put "Dark" ahead of "Light".
    EXPECT_EQ(items(2), (Items{{"Default", 0}, {"Dark", 2}, {"Light", 1}}));
    EXPECT_EQ(items(1), (Items{{"Default", 0}, {"Light", 1}, {"Dark", 2}}));
    EXPECT_EQ(items(0), (Items{{"Default", 0}, {"Dark", 2}, {"Light", 1}}));

    OpenEditor();
    // The menus are opened one level at a time, since an item can be clicked only once its parent
    // menu has drawn it.
    ASSERT_TRUE(Click("Window"));
    ASSERT_TRUE(Click("Editor Theme"));
    ASSERT_TRUE(Click("Light"));
    EXPECT_EQ(editor->theme, 1);
}

TEST(EditorTheme, EveryColourNameHasItsSlotOrIsOneWithoutASlot)
{
    // Colour names with no matching Dear ImGui colour. They carry a negative slot, and a name
    // outside this list with such a slot fails the test.
    const std::vector<std::string> withoutSlot = {"ComboBg", "CloseButton", "CloseButtonHovered",
                                                  "CloseButtonActive"};
    const auto& colours = EditorTheme::Colours();
    ASSERT_EQ(colours.size(), 43u);
    std::vector<int> slotsUsed;
    for (const EditorTheme::Colour& colour : colours)
    {
        SCOPED_TRACE(colour.name);
        if (colour.slot < 0)
        {
            EXPECT_NE(std::find(withoutSlot.begin(), withoutSlot.end(), colour.name), withoutSlot.end());
            continue;
        }
        // Two names differ from what Dear ImGui calls their slots and are translated before the
        // comparison; the rest must match letter for letter.
        std::string expected = colour.name;
        if (expected == "ChildWindowBg")
            expected = "ChildBg";
        if (expected == "ModalWindowDarkening")
            expected = "ModalWindowDimBg";
        EXPECT_EQ(ImGui::GetStyleColorName(colour.slot), expected);
        // Each slot may be used once: with two names on one slot, the later colour would overwrite
        // the earlier.
        EXPECT_EQ(std::count(slotsUsed.begin(), slotsUsed.end(), colour.slot), 0);
        slotsUsed.push_back(colour.slot);
    }
}

TEST(EditorTheme, DefaultChangesItsFiveColoursAndTheRoundingInPlace)
{
    ImGuiStyle style;
    style.WindowRounding = 7.0f;
    // A slot counts as untouched while its red, green and blue still equal this marker; alpha is
    // not compared.
    const ImVec4 marker(0.5f, 0.25f, 0.125f, 1.0f);
    for (ImVec4& colour : style.Colors)
        colour = marker;
    EditorTheme::Apply(0, style);
    EXPECT_EQ(style.WindowRounding, 0.0f);
    const ImGuiCol changed[] = {ImGuiCol_WindowBg, ImGuiCol_TitleBg, ImGuiCol_TitleBgCollapsed, ImGuiCol_Button,
                                ImGuiCol_ButtonHovered};
    for (int slot = 0; slot < ImGuiCol_COUNT; ++slot)
    {
        SCOPED_TRACE(ImGui::GetStyleColorName(slot));
        const bool inDefault = std::find(std::begin(changed), std::end(changed), slot) != std::end(changed);
        const ImVec4& c = style.Colors[slot];
        // Checks both directions at once: the five listed slots must differ from the marker and
        // the others must still equal it.
        EXPECT_EQ(c.x == marker.x && c.y == marker.y && c.z == marker.z, !inDefault);
    }
    EXPECT_FLOAT_EQ(style.Colors[ImGuiCol_Button].z, 0.35f);
    // Any other number is Default too.
    ImGuiStyle other = style;
    EditorTheme::Apply(5, other);
    EXPECT_EQ(std::memcmp(other.Colors, style.Colors, sizeof style.Colors), 0);
}

// Light goes first, while the rounding is still 7, to show that it leaves it alone. Dark is then
// applied to the same style and brings it to 0; the other way round, Light would have nothing to
// preserve.
TEST(EditorTheme, LightLeavesTheRoundingAndDarkSetsIt)
{
    ImGuiStyle style;
    style.WindowRounding = 7.0f;
    EditorTheme::Apply(1, style);
    EXPECT_EQ(style.WindowRounding, 7.0f);
    EXPECT_FLOAT_EQ(style.Colors[ImGuiCol_WindowBg].x, 0.42f);
    EXPECT_FLOAT_EQ(style.Colors[ImGuiCol_ModalWindowDimBg].x, 0.2f);
    EditorTheme::Apply(2, style);
    EXPECT_EQ(style.WindowRounding, 0.0f);
    EXPECT_FLOAT_EQ(style.Colors[ImGuiCol_ChildBg].w, 0.0f);
    EXPECT_FLOAT_EQ(style.Colors[ImGuiCol_Text].x, 0.91f);
}
