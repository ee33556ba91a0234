// The texture catalogue file, read into and written from the texture
// manager. Registering an image loads its textures, so these tests run with
// a hidden window's GL context.
#include "scene/LevelTestSupport.h"

#include "editor/EditorSystem.h"
#include "engine/DebugExcept.h"
#include "graphics/GraphicsSystem.h"

using namespace levels_test;

namespace
{
// Feeds catalogue text to the reader through Load, inspects what reaches the texture manager, and
// compares saved files with the expected text. The path is relative: it names the document to
// read, and under the scratch root it is the file that gets written. Graphics and editor systems
// are built anew for each test after the GL context is ready, so no images carry over from one
// test to the next.
const std::string cataloguePath = "Data/Assets/Animator.xml";

// The catalogue as the writer prints it: images in name order, each
// followed by its animations.
const char* const canonical = R"(<TextureLibrary>
    <TextureLibraryData Name="TextureLibraryData" Size="2"/>
    <TextureData0 ImageName0="a.png" PathName0="Data/Assets/a.png" UVx0="2.5" UVy0="1" Png0="false" AnimSize0="0"/>
    <TextureData1 ImageName1="b.png" PathName1="Data/Assets/Sheets/b.png" UVx1="4" UVy1="2" Png1="true" AnimSize1="2"/>
    <AnimationData1frame0 FrameName0="Walk" startX0="0" startY0="0" EndX0="3" EndY0="0" Speed0="12"/>
    <AnimationData1frame1 FrameName1="Jump" startX1="0.5" startY1="1" EndX1="3" EndY1="1" Speed1="8.25"/>
</TextureLibrary>
)";

class TextureCatalogueTest : public ScratchGame
{
protected:
    void SetUp() override
    {
        ScratchGame::SetUp();
        ASSERT_TRUE(EnsureGLContext());
        // The folder is made up front, so that saving the catalogue has somewhere to write.
        fs::create_directories(root / "Data/Assets");
        graphics = std::make_unique<GraphicsSystem>();
        editor = std::make_unique<EditorSystem>();
    }

    void TearDown() override
    {
        // Reset by hand, in reverse order of creation. Left to the fixture's destructor, both
        // systems would outlive the scratch game's TearDown.
        editor.reset();
        graphics.reset();
        ScratchGame::TearDown();
    }

    TextureManager& Textures() { return graphics->textureManager; }

    // Loads text as the catalogue; the fatal error's text, or "" when none.
    std::string Load(const std::string& text)
    {
        DocumentWith(cataloguePath, text);
        try
        {
            // Only DebugExcept is turned into text; another kind of exception goes through and
            // fails the test.
            FileSystem::LoadTextureLibrary();
            return "";
        }
        catch (const DebugExcept& error)
        {
            return error.what();
        }
    }

    std::unique_ptr<GraphicsSystem> graphics;
    std::unique_ptr<EditorSystem> editor;
};

TEST_F(TextureCatalogueTest, ReadAndWrittenBackTheCatalogueIsUnchanged)
{
    ASSERT_EQ(Load(canonical), "");
    const auto& library = Textures().GetLibrary();
    ASSERT_EQ(library.size(), 2u);
    // A reference into the live library, so the textures loaded further down become visible
    // through it without a new lookup.
    const TextureLibraryEntry& a = library.at("a.png");
    EXPECT_EQ(a.path, "Data/Assets/a.png");
    EXPECT_FLOAT_EQ(a.columns, 2.5f);
    EXPECT_FLOAT_EQ(a.rows, 1.0f);
    EXPECT_FALSE(a.alpha);
    // Named, not decoded: the catalogue holds every game's pictures.
    EXPECT_EQ(a.plainTexture, nullptr);
    EXPECT_EQ(a.mirroredTexture, nullptr);
    // Cache keys contain the image's path, so this shows that no texture was loaded for it under
    // any key.
    for (const auto& [key, texture] : Textures().CachedTextures())
        EXPECT_EQ(key.find("Data/Assets/a.png"), std::string::npos) << key;
    Textures().LoadEntryTextures(Textures().GetLibraryEntry("a.png"));
    EXPECT_NE(a.plainTexture, nullptr);
    EXPECT_NE(a.mirroredTexture, nullptr);
    EXPECT_NE(a.plainTexture, a.mirroredTexture);
    const TextureLibraryEntry& b = library.at("b.png");
    EXPECT_FLOAT_EQ(b.columns, 4.0f);
    EXPECT_FLOAT_EQ(b.rows, 2.0f);
    EXPECT_TRUE(b.alpha);
    const std::vector<AnimationFrame>& frames = Textures().GetAnimationFrames("b.png");
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1].name, "Jump");
    // The name is kept twice, as a string and in a fixed character buffer, and both must be
    // filled.
    EXPECT_STREQ(frames[1].nameBuffer, "Jump");
    EXPECT_FLOAT_EQ(frames[1].startColumn, 0.5f);
    EXPECT_FLOAT_EQ(frames[1].startRow, 1.0f);
    EXPECT_FLOAT_EQ(frames[1].endColumn, 3.0f);
    EXPECT_FLOAT_EQ(frames[1].endRow, 1.0f);
    EXPECT_FLOAT_EQ(frames[1].speed, 8.25f);
    EXPECT_TRUE(Textures().GetAnimationFrames("a.png").empty());

    ASSERT_TRUE(FileSystem::SaveTextureLibrary());
    // Compared as whole text, so attribute order, indentation and number format count: 8.25 stays
    // "8.25" and 4 gets no decimals.
    EXPECT_EQ(ReadFile(root / cataloguePath), canonical);
}

TEST_F(TextureCatalogueTest, ImagesAreWrittenInNameOrderWhateverTheOrderTheyCameIn)
{
    // Added in reverse name order, so the sorted result cannot come from the order of the calls.
    editor->AddTextureToLibrary(true, "b.png", "Data/Assets/b.png", Vector2{1.0f, 1.0f});
    editor->AddTextureToLibrary(true, "a.png", "Data/Assets/a.png", Vector2{3.0f, 1.0f});
    // A plain pick or drop passes (1, 1): the slicing already set stays.
    editor->AddTextureToLibrary(true, "a.png", "Data/Assets/a.png", Vector2{1.0f, 1.0f});
    ASSERT_TRUE(FileSystem::SaveTextureLibrary());
    tinyxml2::XMLDocument written;
    ASSERT_EQ(written.LoadFile((root / cataloguePath).c_str()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* catalogue = written.FirstChildElement("TextureLibrary");
    ASSERT_NE(catalogue, nullptr);
    EXPECT_STREQ(catalogue->FirstChildElement("TextureData0")->Attribute("ImageName0"), "a.png");
    // The 3 from the second call has survived the third, which named the same image and made no
    // second entry.
    EXPECT_STREQ(catalogue->FirstChildElement("TextureData0")->Attribute("UVx0"), "3");
    EXPECT_STREQ(catalogue->FirstChildElement("TextureData1")->Attribute("ImageName1"), "b.png");
    EXPECT_STREQ(catalogue->FirstChildElement("TextureData1")->Attribute("AnimSize1"), "0");
    EXPECT_EQ(catalogue->FirstChildElement("AnimationData1frame0"), nullptr);
}

TEST_F(TextureCatalogueTest, PartlyDamagedEntriesAreReadAsFarAsTheyGo)
{
    // Longer than the frame's name buffer, to show where the name is cut.
    const std::string longName(300, 'w');
    // Only attributes are damaged here; each element promised by a valid count is present, so
    // loading must succeed. Size 3 covers images 0 to 2, though a fourth follows.
    const std::string text = R"(<TextureLibrary>
    <TextureLibraryData Name="TextureLibraryData" Size="3"/>
    <TextureData0 PathName0="Data/Assets/nameless.png" AnimSize0="0"/>
    <TextureData1 ImageName1="flat.png" PathName1="Data/Assets/flat.png" UVy1="-2" AnimSize1="2"/>
    <AnimationData1frame0 FrameName0=")" + longName + R"(" Speed0="5"/>
    <AnimationData1frame1 startX1="1"/>
    <TextureData2 ImageName2="c.png" PathName2="Data/Assets/c.png" AnimSize2="many"/>
    <TextureData3 ImageName3="beyond.png" PathName3="Data/Assets/beyond.png"/>
</TextureLibrary>)";
    ASSERT_EQ(Load(text), "");
    const auto& library = Textures().GetLibrary();
    EXPECT_EQ(library.count("beyond.png"), 0u) << "only the first Size images are read";
    EXPECT_EQ(library.size(), 2u) << "the image without a name is skipped";
    // No frame count below one: the sheet counts as one frame that way.
    EXPECT_FLOAT_EQ(library.at("flat.png").columns, 1.0f);
    // The -2 is raised to 1, just as the missing UVx1 became 1 above.
    EXPECT_FLOAT_EQ(library.at("flat.png").rows, 1.0f);
    EXPECT_FALSE(library.at("flat.png").alpha);
    const std::vector<AnimationFrame>& frames = Textures().GetAnimationFrames("flat.png");
    ASSERT_EQ(frames.size(), 1u) << "the animation without a name is skipped";
    EXPECT_EQ(frames[0].name, longName);
    // The buffer keeps as many characters as fit before its terminator, while the string above
    // keeps all 300.
    EXPECT_EQ(std::string(frames[0].nameBuffer), longName.substr(0, sizeof(frames[0].nameBuffer) - 1));
    EXPECT_FLOAT_EQ(frames[0].speed, 5.0f);
    EXPECT_FLOAT_EQ(frames[0].startColumn, 0.0f);
    // "many" is no number and counts as 0, so no AnimationData2 element is asked for.
    EXPECT_TRUE(Textures().GetAnimationFrames("c.png").empty());
}

TEST_F(TextureCatalogueTest, MissingPromisedElementsAreTheFatalErrorNamingThem)
{
    // Each text promises more than it holds, and the message must name the first element not
    // found. The size of 4,000,000,000 is past the signed 32-bit limit of 2,147,483,647, yet image
    // 0 is read and the search stops at TextureData1.
    const struct
    {
        std::string text;
        const char* error;
    } cases[] = {
        {"", "Error fetching element: TextureLibraryData"},
        {"<TextureLibrary/>", "Error fetching element: TextureLibraryData"},
        {R"(<TextureLibrary><TextureLibraryData Size="4000000000"/>
            <TextureData0 ImageName0="a.png" PathName0="a.png"/></TextureLibrary>)",
         "Error fetching element: TextureData1"},
        {R"(<TextureLibrary><TextureLibraryData Size="1"/>
            <TextureData0 ImageName0="a.png" PathName0="a.png" AnimSize0="3"/></TextureLibrary>)",
         "Error fetching element: AnimationData0frame0"},
    };
    // A load without an error returns "", which does not contain the message either, so that fails
    // here too.
    for (const auto& c : cases)
        EXPECT_NE(Load(c.text).find(c.error), std::string::npos) << c.error;
}

TEST_F(TextureCatalogueTest, TheEditorReadsTheCatalogueOnceAndStartsSwitchedOff)
{
    DocumentWith(cataloguePath, canonical);
    // Animations already known under a name stay; the catalogue's follow.
    Textures().GetAnimationFrames("b.png").push_back(AnimationFrame{});
    editor->Initialize();
    // The second call must not read the file again: one frame known before plus the catalogue's
    // two makes 3, and another reading would make 5.
    editor->Initialize();
    EXPECT_FALSE(editor->active);
    EXPECT_EQ(Textures().GetAnimationFrames("b.png").size(), 3u);
    EXPECT_EQ(Textures().GetLibrary().size(), 2u);
}
} // namespace
