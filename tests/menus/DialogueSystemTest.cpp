// The dialogue tables from fixture folders: which files load, which are
// skipped whole, and which of two equal names stays.
#include "menus/DialogueSystem.h"

#include "engine/DebugExcept.h"
#include "platform/FileSystem.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace
{
// Gives each test an empty data folder of its own by pointing the global DataFolder at it. A test
// writes its files first and then calls Load, since the tables are filled from what is in the
// folder at that moment.
class DialogueSystemTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the name it chose over the X's, so it needs a buffer it can change, and
        // pattern holds the real path afterwards.
        std::string pattern = (fs::temp_directory_path() / "hv-dialogue-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // Paths are built by plain concatenation, so the folder has to end in a slash.
        root = pattern + "/";
        savedDataFolder = DataFolder;
        DataFolder = root;
    }
    void TearDown() override
    {
        // The service goes first, because a second one can't be constructed while it lives and the
        // next test makes its own.
        service.reset();
        DataFolder = savedDataFolder;
        FileSystem::ClearDocumentCache();
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    // Creates the Dialogue folder on first use, so a test that never calls this runs without one.
    // The stream is a temporary that closes at the end of its statement, which leaves the file
    // complete before Load reads it. Binary mode keeps the text byte for byte.
    void Write(const std::string& name, const std::string& text)
    {
        fs::create_directories(root + "Dialogue");
        std::ofstream(root + "Dialogue/" + name, std::ios::binary) << text;
    }

    void Load()
    {
        // The new service is constructed before the pointer lets go of its old one. A test that
        // loads twice must therefore reset service in between, or the constructor throws.
        service = std::make_unique<DialogueSystem>();
        service->Initialize();
    }

    std::string root;
    std::string savedDataFolder;
    std::unique_ptr<DialogueSystem> service;
};

// The text starts right at the root element, since a file with anything else in front of it is
// skipped. The second response has an empty Flavor, which is valid, unlike a missing one.
const char* const genericFile = R"(<Dialogue>
  <Info Type="Generic" Name="Greeting">
    <Response><Opener>Hello</Opener><Flavor>Nice day.</Flavor></Response>
    <Response><Opener>Hi</Opener><Flavor/></Response>
  </Info>
</Dialogue>)";

// One name with two events, the first with two responses, so that both levels of the table hold
// more than one item.
const char* const namedFile = R"(<Dialogue>
  <Info Type="Named" Name="Porter">
    <Prompt Event="Arrive"><Response>Welcome!</Response><Response>Bags?</Response></Prompt>
    <Prompt Event="Leave"><Response>Goodbye.</Response></Prompt>
  </Info>
</Dialogue>)";
}

TEST_F(DialogueSystemTest, GenericAndNamedFilesFillTheirTables)
{
    Write("a.xml", genericFile);
    Write("b.xml", namedFile);
    Load();

    const auto& generic = DialogueSystem::GetGenericResponses();
    // The sizes are asserted before anything is indexed. A size of 1 also shows that the Named
    // file added nothing to this table.
    ASSERT_EQ(generic.size(), 1u);
    const auto& lines = generic.at("Greeting");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].opener, "Hello");
    EXPECT_EQ(lines[0].flavour, "Nice day.");
    EXPECT_EQ(lines[1].opener, "Hi");
    EXPECT_EQ(lines[1].flavour, ""); // an element without text is an empty line

    const auto& named = DialogueSystem::GetNamedPrompts();
    ASSERT_EQ(named.size(), 1u);
    const auto& porter = named.at("Porter");
    ASSERT_EQ(porter.size(), 2u);
    EXPECT_EQ(porter.at("Arrive"), (std::vector<std::string>{"Welcome!", "Bags?"}));
    EXPECT_EQ(porter.at("Leave"), (std::vector<std::string>{"Goodbye."}));
}

TEST_F(DialogueSystemTest, MissingOrEmptyFolderLoadsNothing)
{
    Load();
    EXPECT_TRUE(DialogueSystem::GetGenericResponses().empty());
    EXPECT_TRUE(DialogueSystem::GetNamedPrompts().empty());
    // Lets the second Load construct a service. The first half ran without a Dialogue folder, and
    // from here on the folder exists but holds no files.
    service.reset();

    fs::create_directories(root + "Dialogue");
    Load();
    EXPECT_TRUE(DialogueSystem::GetGenericResponses().empty());
    EXPECT_TRUE(DialogueSystem::GetNamedPrompts().empty());
}

// Each bad file sits beside a good one, which must still load.
TEST_F(DialogueSystemTest, InvalidFilesAreSkippedWholeAndTheOthersLoad)
{
    // The description is shown when a check fails, and the text becomes the whole content of the
    // bad file.
    struct Case
    {
        const char* what;
        const char* text;
    };
    // The first case matters most: its Generic info is complete, but the Named one after it is
    // not. X must then be missing too, so a file can't leave its good half behind in the tables.
    const Case cases[] = {
        {"a Named info without a Prompt, after a good Generic one",
         R"(<D><Info Type="Generic" Name="X"><Response><Opener>o</Opener><Flavor>f</Flavor></Response></Info>)"
         R"(<Info Type="Named" Name="Y"/></D>)"},
        {"a Generic response without Flavor",
         R"(<D><Info Type="Generic" Name="X"><Response><Opener>o</Opener></Response></Info></D>)"},
        {"a Generic info without a Response", R"(<D><Info Type="Generic" Name="X"/></D>)"},
        {"a Prompt without a Response", R"(<D><Info Type="Named" Name="Y"><Prompt Event="E"/></Info></D>)"},
        {"an XML declaration first",
         "<?xml version=\"1.0\"?>\n<D><Info Type=\"Generic\" Name=\"X\"><Response><Opener>o</Opener>"
         "<Flavor>f</Flavor></Response></Info></D>"},
        {"a comment first",
         "<!-- lines --><D><Info Type=\"Generic\" Name=\"X\"><Response><Opener>o</Opener>"
         "<Flavor>f</Flavor></Response></Info></D>"},
        {"an unknown Type", R"(<D><Info Type="Other" Name="X"/></D>)"},
        {"no Type", R"(<D><Info Name="X"/></D>)"},
        {"no Info", R"(<D><Other/></D>)"},
        {"broken XML", R"(<D><Info Type="Generic")"},
        {"an empty file", ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Called by hand to give each case a fresh folder and no service. The calls stay paired,
        // because the framework has run SetUp before the loop and runs TearDown after the test.
        TearDown();
        SetUp();
        // The name sorts before b_good.xml, so the bad file is met first and the good one shows
        // that loading goes on after it.
        Write("a_bad.xml", c.text);
        Write("b_good.xml", genericFile);
        Load();
        const auto& generic = DialogueSystem::GetGenericResponses();
        EXPECT_EQ(generic.size(), 1u);
        EXPECT_EQ(generic.count("Greeting"), 1u);
        EXPECT_EQ(generic.count("X"), 0u);
        EXPECT_TRUE(DialogueSystem::GetNamedPrompts().empty());
    }
}

TEST_F(DialogueSystemTest, TheFileListedFirstKeepsADuplicateName)
{
    // Listed in sorted order, whatever order the folder holds them in.
    Write("b.xml", R"(<D><Info Type="Generic" Name="Same"><Response><Opener>second</Opener><Flavor/></Response>)"
                   R"(</Info><Info Type="Named" Name="Same"><Prompt Event="E"><Response>second</Response></Prompt>)"
                   R"(<Prompt Event="F"><Response>only here</Response></Prompt></Info></D>)");
    Write("a.xml", R"(<D><Info Type="Generic" Name="Same"><Response><Opener>first</Opener><Flavor/></Response>)"
                   R"(</Info><Info Type="Named" Name="Same"><Prompt Event="E"><Response>first</Response>)"
                   R"(</Prompt><Prompt Event="E"><Response>repeat</Response></Prompt></Info></D>)");
    // a.xml is read first, although it was written last. Its Generic and Named infos take the name
    // Same in their own tables, and those in b.xml come too late for both.
    Load();
    EXPECT_EQ(DialogueSystem::GetGenericResponses().at("Same").at(0).opener, "first");
    const auto& prompts = DialogueSystem::GetNamedPrompts().at("Same");
    EXPECT_EQ(prompts.size(), 1u); // the second file's info is ignored whole, "F" included
    // The same rule holds inside one info: the second Prompt for E is dropped, and its "repeat" is
    // not added to the responses of the first.
    EXPECT_EQ(prompts.at("E"), (std::vector<std::string>{"first"}));
}

TEST_F(DialogueSystemTest, OneFileMayHoldBothTypes)
{
    Write("both.xml", R"(<D><Info Type="Named" Name="N"><Prompt Event="E"><Response>r</Response></Prompt></Info>)"
                      R"(<Info Type="Generic" Name="G"><Response><Opener>o</Opener><Flavor>f</Flavor></Response>)"
                      R"(</Info></D>)");
    // Only names ending in "xml" are read.
    Write("notes.txt", genericFile);
    Load();
    // Each name is looked up in both tables, which shows that the Type of an info decides where it
    // goes and not the file it came from.
    EXPECT_EQ(DialogueSystem::GetNamedPrompts().count("N"), 1u);
    EXPECT_EQ(DialogueSystem::GetNamedPrompts().count("G"), 0u);
    EXPECT_EQ(DialogueSystem::GetGenericResponses().count("G"), 1u);
    EXPECT_EQ(DialogueSystem::GetGenericResponses().count("N"), 0u);
    // Greeting is the name inside notes.txt, whose content would load under an xml name.
    EXPECT_EQ(DialogueSystem::GetGenericResponses().count("Greeting"), 0u);
}

TEST_F(DialogueSystemTest, ASecondServiceIsFatal)
{
    Load();
    // The constructor itself throws, before any Initialize. The first service is not touched by
    // this and is released in TearDown as usual.
    EXPECT_THROW(DialogueSystem second, DebugExcept);
}

// The shipped files are written without a declaration, so both load.
TEST_F(DialogueSystemTest, TheShippedFilesLoad)
{
    // A relative path, so the test depends on the working directory. TearDown deletes root and not
    // DataFolder, which keeps the shipped files out of the clean-up.
    DataFolder = "Data/";
    Load();
    EXPECT_FALSE(DialogueSystem::GetGenericResponses().empty());
    EXPECT_FALSE(DialogueSystem::GetNamedPrompts().empty());
}
