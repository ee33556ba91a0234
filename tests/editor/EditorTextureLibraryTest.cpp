// The texture library view on a small assets tree of its own: the folder and
// file lists, ticking and erasing, the slicing, the animation list, the
// catalogue "Save library" writes, and images dropped on the window.
#include "EditorTestSupport.h"

#include "graphics/SpriteRenderer.h"
#include "graphics/UIRenderer.h"

#include <algorithm>

using edtest::EditorTest;
namespace fs = std::filesystem;

namespace
{
class TextureLibraryTest : public EditorTest
{
protected:
    void BeforeEditorInitialize() override
    {
        // The pictures the editor itself loads stay; every other picture and
        // the catalogue make way for a tree this test knows.
        const fs::path assets = root / "Data/Assets";
        const fs::path kept = root / "kept";
        fs::create_directories(kept);
        for (const char* own : {"White.png", "White540.png", "Motion_Editor.png"})
            fs::copy_file(assets / own, kept / own);
        fs::remove_all(assets);
        fs::create_directories(assets);
        for (const char* own : {"White.png", "White540.png", "Motion_Editor.png"})
            fs::copy_file(kept / own, assets / own);
        for (const char* picture : {"b.png", "a.jpg", "Zeta/z.png", "alpha/x.png", "alpha/deep/y.jpg"})
            Picture(assets / picture);
        edtest::WriteText(assets / "Animator.xml",
                          "<TextureLibrary>\n"
                          "    <TextureLibraryData Name=\"TextureLibraryData\" Size=\"0\"/>\n"
                          "</TextureLibrary>\n");
        FileSystem::ClearDocumentCache();
    }

    void SetUp() override
    {
        EditorTest::SetUp();
        OpenEditor();
        editor->OpenTextureLibrary();
        // "Texture UI" fits its height to its buttons: measured in its first frame.
        Frames(2);
    }

    // A small picture under its own name: a copy of the plain white one.
    void Picture(const fs::path& path)
    {
        fs::create_directories(path.parent_path());
        fs::copy_file(root / "kept/White.png", path, fs::copy_options::overwrite_existing);
    }

    const std::map<std::string, TextureLibraryEntry>& Library() const { return graphics->textureManager.GetLibrary(); }

    // Opens a folder's header in "Select Texture".
    void OpenFolder(const std::string& folder) { ASSERT_TRUE(Click(folder, "Select Texture")); }
};
}

TEST_F(TextureLibraryTest, TheListsHoldEveryFolderDepthFirstAndItsImagesSorted)
{
    EXPECT_EQ(editor->textureFolders, (std::vector<std::string>{"Data/Assets/", "Data/Assets/alpha/",
                                                               "Data/Assets/alpha/deep/", "Data/Assets/Zeta/"}));
    using Lists = std::vector<std::vector<std::string>>;
    EXPECT_EQ(editor->pngFiles, (Lists{{"b.png", "Motion_Editor.png", "White.png", "White540.png"}, {"x.png"}, {},
                                       {"z.png"}}));
    EXPECT_EQ(editor->jpgFiles, (Lists{{"a.jpg"}, {}, {"y.jpg"}, {}}));

    // "Update filelist" finds a picture added since.
    Picture(root / "Data/Assets/alpha/w.png");
    ASSERT_TRUE(Click("Update filelist", "Texture UI"));
    EXPECT_EQ(editor->pngFiles[1], (std::vector<std::string>{"w.png", "x.png"}));
}

TEST_F(TextureLibraryTest, TickingAddsAndSelectsAndClearingErasesAndDeselects)
{
    OpenFolder("Data/Assets/alpha/");
    ASSERT_TRUE(Click("##x.png", "Select Texture"));
    ASSERT_EQ(Library().count("x.png"), 1u);
    EXPECT_EQ(Library().at("x.png").path, "Data/Assets/alpha/x.png");
    EXPECT_TRUE(Library().at("x.png").alpha);
    EXPECT_EQ(editor->SelectedTextureName(), "x.png");
    EXPECT_NE(editor->SelectedAnimations(), nullptr);
    EXPECT_EQ(editor->textureViewer->sprite.texturePath, "Data/Assets/alpha/x.png");
    Frame();
    EXPECT_TRUE(WindowDrawnThisFrame("Animation Data"));

    ASSERT_TRUE(Click("##x.png", "Select Texture"));
    EXPECT_EQ(Library().count("x.png"), 0u);
    EXPECT_EQ(editor->SelectedAnimations(), nullptr);
    EXPECT_EQ(editor->selectedTexture, nullptr);
    Frame();
    EXPECT_FALSE(WindowDrawnThisFrame("Animation Data"));
    EXPECT_TRUE(WindowDrawnThisFrame("Select Texture"));

    // A sprite that took an image lets go of its entry when it is erased.
    editor->AddTextureToLibrary(true, "x.png", "Data/Assets/alpha/x.png", Vector2(1.0f, 1.0f));
    GameObject* holder = objects->CreateObject("Holder", Vector2(0.0f, 0.0f), nullptr);
    auto* sprite = holder->AddComponent<SpriteRenderer>();
    sprite->sprite.SetAnimationSet("x.png");
    ASSERT_NE(sprite->sprite.libraryEntry, nullptr);
    editor->EraseLibraryTexture("x.png");
    EXPECT_EQ(sprite->sprite.libraryEntry, nullptr);
    EXPECT_NE(sprite->sprite.texture, nullptr);

    // Erasing an entry that is not the selected one keeps the selection.
    editor->AddTextureToLibrary(true, "b.png", "Data/Assets/b.png", Vector2(1.0f, 1.0f));
    editor->AddTextureToLibrary(false, "a.jpg", "Data/Assets/a.jpg", Vector2(1.0f, 1.0f));
    editor->EraseLibraryTexture("b.png");
    EXPECT_EQ(editor->SelectedTextureName(), "a.jpg");
    EXPECT_EQ(Library().count("b.png"), 0u);
}

TEST_F(TextureLibraryTest, ChoosingAnImageAgainKeepsItsSlicingAndASlicingBelowOneIsOne)
{
    editor->AddTextureToLibrary(true, "b.png", "Data/Assets/b.png", Vector2(4.0f, 2.0f));
    OpenFolder("Data/Assets/");
    ASSERT_TRUE(Click("b.png", "Select Texture"));
    EXPECT_EQ(Library().at("b.png").columns, 4.0f);
    EXPECT_EQ(Library().at("b.png").rows, 2.0f);
    EXPECT_EQ(editor->uvSliceInput[0], 4);
    EXPECT_EQ(editor->uvSliceInput[1], 2);

    struct Case
    {
        int columns, rows;
        float storedColumns, storedRows;
    };
    for (const Case& c : {Case{3, 5, 3.0f, 5.0f}, Case{0, -2, 1.0f, 1.0f}, Case{-7, 2, 1.0f, 2.0f}})
    {
        editor->SetSelectedSlicing(c.columns, c.rows);
        EXPECT_EQ(Library().at("b.png").columns, c.storedColumns);
        EXPECT_EQ(Library().at("b.png").rows, c.storedRows);
        EXPECT_EQ(editor->textureViewer->sprite.columns, c.storedColumns);
    }
    // A catalogue slicing below 1 is stored as 1 as well.
    editor->AddTextureToLibrary(true, "z.png", "Data/Assets/Zeta/z.png", Vector2(0.0f, 3.0f));
    EXPECT_EQ(Library().at("z.png").columns, 1.0f);
    EXPECT_EQ(Library().at("z.png").rows, 3.0f);
}

TEST_F(TextureLibraryTest, ErasingAnimationOneOfThreeMovesTheLastUpAndSaveLibraryWritesTheCatalogue)
{
    editor->AddTextureToLibrary(true, "b.png", "Data/Assets/b.png", Vector2(4.0f, 2.0f));
    Frame();
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(Click("Add Animation", "Animation Data"));
        Frame(); // the button stands lower once the new one is drawn
    }
    std::vector<AnimationFrame>& animations = *editor->SelectedAnimations();
    ASSERT_EQ(animations.size(), 3u);
    const char* names[] = {"Walk", "Jump", "Fall"};
    for (int i = 0; i < 3; ++i)
    {
        std::snprintf(animations[i].nameBuffer, sizeof animations[i].nameBuffer, "%s", names[i]);
        animations[i].startColumn = static_cast<float>(i);
        animations[i].endColumn = static_cast<float>(i + 1);
        animations[i].endRow = 1.0f;
        animations[i].speed = 8.0f;
    }
    Frame(); // the names are taken from their fields
    editor->EraseAnimation(1);
    ASSERT_EQ(animations.size(), 2u);
    EXPECT_EQ(animations[0].name, "Walk");
    EXPECT_EQ(animations[1].name, "Fall");
    EXPECT_EQ(animations[1].startColumn, 2.0f);

    editor->AddTextureToLibrary(false, "a.jpg", "Data/Assets/a.jpg", Vector2(1.0f, 1.0f));
    editor->OpenTextureLibrary();
    Frame();
    ASSERT_TRUE(Click("Save library", "Texture UI"));
    EXPECT_EQ(edtest::ReadText(root / "Data/Assets/Animator.xml"),
              "<TextureLibrary>\n"
              "    <TextureLibraryData Name=\"TextureLibraryData\" Size=\"2\"/>\n"
              "    <TextureData0 ImageName0=\"a.jpg\" PathName0=\"Data/Assets/a.jpg\" UVx0=\"1\" UVy0=\"1\" "
              "Png0=\"false\" AnimSize0=\"0\"/>\n"
              "    <TextureData1 ImageName1=\"b.png\" PathName1=\"Data/Assets/b.png\" UVx1=\"4\" UVy1=\"2\" "
              "Png1=\"true\" AnimSize1=\"2\"/>\n"
              "    <AnimationData1frame0 FrameName0=\"Walk\" startX0=\"0\" startY0=\"0\" EndX0=\"1\" EndY0=\"1\" "
              "Speed0=\"8\"/>\n"
              "    <AnimationData1frame1 FrameName1=\"Fall\" startX1=\"2\" startY1=\"0\" EndX1=\"3\" EndY1=\"1\" "
              "Speed1=\"8\"/>\n"
              "</TextureLibrary>\n");
}

TEST_F(TextureLibraryTest, DeselectHidesTheViewerAndAnimationDataButNotSelectTexture)
{
    editor->AddTextureToLibrary(true, "b.png", "Data/Assets/b.png", Vector2(1.0f, 1.0f));
    Frame();
    EXPECT_GT(editor->textureViewer->size.x, 0.0f);
    ASSERT_TRUE(Click("Deselect", "Texture UI"));
    EXPECT_EQ(editor->textureViewer->size.x, 0.0f);
    Frame();
    EXPECT_FALSE(WindowDrawnThisFrame("Animation Data"));
    EXPECT_TRUE(WindowDrawnThisFrame("Select Texture"));
    EXPECT_EQ(Library().count("b.png"), 1u);
}

TEST_F(TextureLibraryTest, ADroppedImageIsCopiedOnceRegisteredListedAndNotShown)
{
    const fs::path incoming = root / "incoming";
    Picture(incoming / "dropped.png");
    edtest::WriteText(incoming / "b.png", "not the b.png of the assets");
    const std::string before = edtest::ReadText(root / "Data/Assets/b.png");

    editor->EditorBack(); // back in the scene view: the drop is taken there too
    Frame();
    // What the window's event pump does with each dropped path.
    for (const fs::path& file : {incoming / "dropped.png", incoming / "b.png"})
        WindowSystem::ImportDroppedFile(file.string());
    EXPECT_EQ(edtest::ReadText(root / "Data/Assets/dropped.png"), edtest::ReadText(incoming / "dropped.png"));
    EXPECT_EQ(edtest::ReadText(root / "Data/Assets/b.png"), before) << "never overwritten";
    ASSERT_EQ(Library().count("dropped.png"), 1u);
    EXPECT_EQ(Library().at("dropped.png").path, "Data/Assets/dropped.png");
    EXPECT_EQ(Library().count("b.png"), 1u);
    const std::vector<std::string>& listed = editor->pngFiles[0];
    EXPECT_NE(std::find(listed.begin(), listed.end(), "dropped.png"), listed.end());
    EXPECT_EQ(editor->textureViewer->size.x, 0.0f);

    // A name the file layer would read as a path is refused.
    Picture(incoming / "..\\escaped.png");
    WindowSystem::ImportDroppedFile((incoming / "..\\escaped.png").string());
    EXPECT_FALSE(fs::exists(root / "Data/Assets/..\\escaped.png"));
    EXPECT_EQ(Library().count("..\\escaped.png"), 0u);
}
