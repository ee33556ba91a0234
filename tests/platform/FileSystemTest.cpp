/*
 * Exercises the file service against real files in a throwaway directory tree, covering folder
 * locations, case-insensitive paths, the document cache, element lookups, saving, user copies of
 * settings and directory listings. SetUp points HOME into a new tree before the test body builds a
 * FileSystem, whose constructor fills the global folder strings from the environment and working
 * directory. TearDown then restores the environment, the working directory and DataFolder before
 * deleting the tree. The document cache belongs to the process, not to a FileSystem object, so
 * tests measure its count against a starting value, clear it, or fill it in a forked child.
 * Outcomes are read from return values, captured standard output and thrown exceptions.
 */
#include "platform/FileSystem.h"

#include "engine/DebugExcept.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
using Paths = std::vector<std::string>;

// Parent folders are made first because ofstream does not create them. The unnamed stream is
// destroyed at the end of its statement, so the text is flushed and the file closed before the
// caller reads it back. An existing file is truncated.
void WriteFile(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened yields an empty string, the same result as an empty file, so
// callers compare against known non-empty text.
std::string ReadFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A fresh temporary tree with HOME inside it, so neither the repository's
// Data nor the real home is ever written. The service is built per test.
struct FileSystemTest : ::testing::Test
{
    fs::path root;
    fs::path home;
    std::string savedHome;
    std::string savedConfigHome;
    // Tells an unset XDG_CONFIG_HOME from one set to an empty string, so TearDown can leave it
    // unset again when it was.
    bool hadConfigHome = false;
    fs::path savedWorkingFolder;
    std::string savedDataFolder;

    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "hv-files-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters in place, which is why it gets the
        // string's own mutable buffer.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        // Links in the temporary path are resolved here because the working directory is reported
        // with links resolved. Without this, expectations built from root could differ from paths
        // the service derives from the current folder.
        root = fs::canonical(pattern);
        home = root / "home";
        fs::create_directories(home);
        const char* oldHome = std::getenv("HOME");
        // The value is copied at once, since the pointer from getenv may no longer be valid after
        // the setenv below.
        savedHome = oldHome != nullptr ? oldHome : "";
        const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
        hadConfigHome = oldConfig != nullptr;
        savedConfigHome = hadConfigHome ? oldConfig : "";
        setenv("HOME", home.c_str(), 1);
        // With this unset, the user-dirs.dirs settings file is looked for under .config in the
        // temporary home. An inherited value would lead the service to the real user's settings.
        unsetenv("XDG_CONFIG_HOME");
        savedWorkingFolder = fs::current_path();
        savedDataFolder = DataFolder;
    }

    void TearDown() override
    {
        // Some tests move into the tree, so the process steps out of it before the tree is
        // deleted.
        fs::current_path(savedWorkingFolder);
        DataFolder = savedDataFolder;
        setenv("HOME", savedHome.c_str(), 1);
        if (hadConfigHome)
            setenv("XDG_CONFIG_HOME", savedConfigHome.c_str(), 1);
        // The error code overloads keep a cleanup problem from throwing out of TearDown.
        std::error_code error;
        // Tests leave folders without write permission, and their entries could not be removed as
        // they stand. The iterator hands out a folder before stepping into it, so the owner's
        // rights are back by the time its contents are read. Links are passed over so that
        // permissions outside the link itself are not touched.
        for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::recursive_directory_iterator();
             it.increment(error))
            if (it->is_directory() && !it->is_symlink())
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
        fs::remove_all(root, error);
    }

    // Backslashes in the argument are ordinary characters to the path type on this platform, so
    // P("LEVELS\\Fresh.xml") reaches the service with its backslash intact. A trailing slash is
    // kept too.
    std::string P(const std::string& relative) const { return (root / relative).string(); }

    static std::string RootName(tinyxml2::XMLDocument* document)
    {
        return document->RootElement() != nullptr ? document->RootElement()->Name() : "<none>";
    }

    static std::string ChildText(tinyxml2::XMLDocument* document, const char* name)
    {
        const tinyxml2::XMLElement* child =
            document->RootElement() != nullptr ? document->RootElement()->FirstChildElement(name) : nullptr;
        return child != nullptr && child->GetText() != nullptr ? child->GetText() : "<none>";
    }

    // Sorted because directory iteration has no fixed order. Hidden and temporary names are
    // included, which is how the saving tests notice a temporary file left behind.
    Paths Leftovers(const fs::path& folder) const
    {
        Paths names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Runs body in a child process (as an unprivileged user when we are root,
// so folder permissions apply) and returns its exit status.
template <typename Body>
int RunAsChild(bool dropPrivileges, Body body)
{
    // The child works on a copy of the parent's memory, so whatever it does to the document cache
    // is gone when it exits. Files it writes are real and stay.
    const pid_t pid = fork();
    if (pid == 0)
    {
        // The group is changed first because a process that has given up root may no longer change
        // it. Exit status 99 separates a failed drop from a body that returned false.
        if (dropPrivileges && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(99);
        // _exit skips exit handlers and static destructors, so the copied test runner does not
        // finish its own run in the child. The body's boolean is what reaches the parent: true
        // becomes 0 and false becomes 1.
        _exit(body() ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal gives -1, so a crash also fails a test that expects 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
}

// ---- Folders ----

TEST_F(FileSystemTest, FoldersComeFromTheHomeAndTheWorkingDirectory)
{
    FileSystem files;
    EXPECT_EQ(FileSystem::Get(), &files);
    EXPECT_EQ(files.GetName(), "FileSystem");
    EXPECT_EQ(UserFolder, (home / "Documents/Thornbrook/").string());
    // The folder strings end in a slash, so a name is appended by plain concatenation.
    EXPECT_EQ(DebugFolder, UserFolder + "Debug/");
    EXPECT_TRUE(fs::is_directory(DebugFolder));
    EXPECT_EQ(DataFolder, (fs::current_path() / "Data/").string());
    EXPECT_EQ(LevelsFolder, DataFolder + "Levels/");
    EXPECT_EQ(PrefabsFolder, DataFolder + "Prefabs/");
    EXPECT_EQ(AssetsFolder, DataFolder + "Assets/");

    // A second instance leaves the first recorded.
    {
        // The inner scope checks the recorded instance twice: while the second service is alive
        // and again after its destructor has run.
        FileSystem second;
        EXPECT_EQ(FileSystem::Get(), &files);
    }
    EXPECT_EQ(FileSystem::Get(), &files);
}

TEST_F(FileSystemTest, UserFolderFollowsTheXdgDocumentsSetting)
{
    struct Case
    {
        std::string line;
        std::string expected;
    };
    // The cases cover $HOME being expanded, an absolute path taken as it is, and a commented-out
    // line being skipped, which leaves the Documents folder under home as the default.
    const Case cases[] = {
        {"XDG_DOCUMENTS_DIR=\"$HOME/Papers\"", (home / "Papers/Thornbrook/").string()},
        {"XDG_DOCUMENTS_DIR=\"" + (root / "elsewhere").string() + "\"", (root / "elsewhere/Thornbrook/").string()},
        {"# XDG_DOCUMENTS_DIR=\"$HOME/Ignored\"", (home / "Documents/Thornbrook/").string()},
    };
    for (const Case& c : cases)
    {
        // The file is rewritten on each pass and the call below must see the new text, so the
        // setting cannot be remembered between calls. The desktop line in front checks that other
        // keys are passed over.
        WriteFile(home / ".config/user-dirs.dirs", std::string("XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n") + c.line + "\n");
        EXPECT_EQ(FileSystem::GetUserFolder(), c.expected) << c.line;
        EXPECT_TRUE(fs::is_directory(c.expected)) << c.line;
    }

    // XDG_CONFIG_HOME moves the settings file.
    WriteFile(root / "config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Other\"\n");
    // The file under .config still holds the commented-out line of the last case, which would give
    // Documents. Getting Other therefore proves that the file in the new folder was read.
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    EXPECT_EQ(FileSystem::GetUserFolder(), (home / "Other/Thornbrook/").string());
}

TEST_F(FileSystemTest, UnwritableDocumentsFallBackToACreatedFolder)
{
    // A file where the Documents folder should be makes it unusable.
    WriteFile(home / "Documents", "not a folder");
    // The fallback folder is created under the working directory, so the test moves into the
    // temporary tree first. Otherwise UserData would appear wherever the tests were started.
    fs::current_path(root);
    EXPECT_EQ(FileSystem::GetUserFolder(), (root / "UserData/").string());
    EXPECT_TRUE(fs::is_directory(root / "UserData"));
}

// ---- Path resolver ----

TEST_F(FileSystemTest, ResolverMatchesCaseComponentByComponent)
{
    WriteFile(root / "Data/Assets/UI/Cursor_Hands.png", "png");
    WriteFile(root / "Data/Levels/Level1.xml", "<Level/>");
    // The odd capitals matter: the resolver must return the spelling found on disk, not the usual
    // "Prefabs".
    fs::create_directories(root / "Data/PreFabs");

    struct Case
    {
        std::string given;
        std::string expected;
    };
    // Each component is matched against the names in the folder resolved so far. For
    // "DATA/Nowhere/Sub/a.xml", DATA becomes Data, Nowhere has no match, and the rest is kept as
    // given. Backslashes come out as forward slashes and a trailing separator survives.
    const Case cases[] = {
        {P("Data/Levels/Level1.xml"), P("Data/Levels/Level1.xml")},
        {P("data/LEVELS/level1.XML"), P("Data/Levels/Level1.xml")},
        {P("Data/Assets/UI/Cursor_Hands.PNG"), P("Data/Assets/UI/Cursor_Hands.png")},
        {root.string() + "\\Data\\Levels\\Level1.xml", P("Data/Levels/Level1.xml")},
        {root.string() + "\\data\\prefabs\\", P("Data/PreFabs/")},
        // Missing names keep their spelling under the folders that exist.
        {P("data/levels/New.xml"), P("Data/Levels/New.xml")},
        {P("DATA/Nowhere/Sub/a.xml"), P("Data/Nowhere/Sub/a.xml")},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileSystem::ResolvePath(c.given), c.expected) << c.given;

    // Relative paths stay relative.
    fs::current_path(root);
    EXPECT_EQ(FileSystem::ResolvePath("data\\assets\\ui\\CURSOR_hands.png"), "Data/Assets/UI/Cursor_Hands.png");
    // The leading "./" is kept, so callers get back the same kind of path they passed in.
    EXPECT_EQ(FileSystem::ResolvePath("./DATA/Levels/level1.xml"), "./Data/Levels/Level1.xml");
    EXPECT_EQ(FileSystem::ResolvePath("missing/File.xml"), "missing/File.xml");
}

// ---- Document cache ----

TEST_F(FileSystemTest, EachPathIsLoadedOnceWhateverItsCase)
{
    FileSystem files;
    WriteFile(root / "Data/Levels/A.xml", "<Level><Name>first</Name></Level>");
    // Documents fetched by earlier tests in this process may still be counted, so the later check
    // looks for a growth of one.
    const int before = FileSystem::CachedDocumentCount();

    tinyxml2::XMLDocument* document = FileSystem::FetchDocument(P("Data/Levels/A.xml"));
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(ChildText(document, "Name"), "first");

    // Changes on disk are not seen: the file was read once.
    WriteFile(root / "Data/Levels/A.xml", "<Level><Name>second</Name></Level>");
    // The three spellings differ in case and in separators, yet must lead to the entry already
    // made. A cache keyed on the raw text would load the changed file again and count four
    // entries.
    for (const std::string& other :
         {P("data/levels/a.XML"), root.string() + "\\Data\\Levels\\A.xml", P("DATA/LEVELS/A.XML")})
        EXPECT_EQ(FileSystem::FetchDocument(other), document) << other;
    EXPECT_EQ(ChildText(document, "Name"), "first");
    EXPECT_EQ(FileSystem::CachedDocumentCount(), before + 1);

    // A simulated restart reads the disk again; the old pointer stays valid.
    FileSystem::ClearDocumentCache();
    EXPECT_EQ(FileSystem::CachedDocumentCount(), 0);
    tinyxml2::XMLDocument* fresh = FileSystem::FetchDocument(P("data/levels/a.xml"));
    EXPECT_EQ(ChildText(fresh, "Name"), "second");
    EXPECT_EQ(FileSystem::CachedDocumentCount(), 1);
    // Two outcomes are accepted after clearing: the same document object was used again for the
    // new load, or the old one still exists but has been emptied. Code holding an old pointer may
    // therefore find no nodes behind it.
    EXPECT_TRUE(document == fresh || document->FirstChild() == nullptr);
}

TEST_F(FileSystemTest, MissingAndMalformedFilesAreLoggedOnceAndStayEmpty)
{
    FileSystem files;
    WriteFile(root / "broken.xml", "<Level><Name>x</Level>");
    struct Case
    {
        std::string path;
        const char* reason;
    };
    // The last case passes an existing folder, which must be reported as not being a file instead
    // of with a parser error.
    const Case cases[] = {{P("missing.xml"), "XML_ERROR_FILE_NOT_FOUND"},
                          {P("broken.xml"), "XML_ERROR_MISMATCHED_ELEMENT"},
                          {root.string(), "not a file"}};
    for (const Case& c : cases)
    {
        // The capture spans both fetches, so a second log line for the same path would show up in
        // it.
        testing::internal::CaptureStdout();
        tinyxml2::XMLDocument* document = FileSystem::FetchDocument(c.path);
        FileSystem::FetchDocument(c.path);
        const std::string printed = testing::internal::GetCapturedStdout();
        // A failed load still gives a document, not null. Callers detect the failure by its
        // missing root element.
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(document->RootElement(), nullptr) << c.path;
        EXPECT_NE(printed.find("\"" + c.path + "\""), std::string::npos) << printed;
        EXPECT_NE(printed.find(c.reason), std::string::npos) << printed;
        // The first newline must be the last character, which means exactly one line. Empty output
        // would pass this comparison by wraparound, but the two searches above already rule it
        // out.
        EXPECT_EQ(printed.find('\n'), printed.size() - 1) << "logged more than once: " << printed;
    }

    try
    {
        FileSystem::FetchElement("Name", P("missing.xml"));
        FAIL() << "no fatal error";
    }
    catch (const DebugExcept& error)
    {
        // rfind with position 0 tests for a prefix, so the message may carry further details after
        // the quoted path.
        EXPECT_EQ(std::string(error.what()).rfind("Error: Failed to fetch element \"Name\" from \"" + P("missing.xml") + "\"", 0), 0u)
            << error.what();
    }
}

TEST_F(FileSystemTest, ARewrittenDocumentIsWhatLaterFetchesSee)
{
    FileSystem files;
    const std::string path = P("user/Window.xml");
    WriteFile(path, "<Window><Fullscreen>false</Fullscreen></Window>");
    tinyxml2::XMLDocument* document = FileSystem::FetchDocument(path);
    ASSERT_EQ(ChildText(document, "Fullscreen"), "false");

    // As the window service does at shutdown: clear, rebuild, save.
    document->Clear();
    tinyxml2::XMLElement* rootElement = document->NewElement("Window");
    document->InsertEndChild(rootElement);
    tinyxml2::XMLElement* flag = document->NewElement("Fullscreen");
    flag->SetText("true");
    rootElement->InsertEndChild(flag);
    ASSERT_TRUE(FileSystem::SaveDocument(*document, path));

    fs::remove(path); // a fetch that read the disk would now find nothing
    // The cache hands out the live document, so edits made through one pointer are seen by later
    // fetches without reloading.
    EXPECT_EQ(FileSystem::FetchDocument(path), document);
    EXPECT_EQ(ChildText(FileSystem::FetchDocument(path), "Fullscreen"), "true");
}

TEST_F(FileSystemTest, The128thPathIsCachedAndThe129thIsFatal)
{
    FileSystem files;
    // The cache is process-wide; fill it in a child so other tests keep theirs.
    const int status = RunAsChild(false, [&] {
        // The child starts with what the parent had cached, so it adds just enough to reach the
        // limit. With a limit of 128 and 3 entries present, it would write doc0 to doc124 and the
        // last index would be 124.
        const int free = FileSystem::maxCachedDocuments - FileSystem::CachedDocumentCount();
        tinyxml2::XMLDocument* last = nullptr;
        for (int i = 0; i < free; ++i)
        {
            const fs::path path = root / ("doc" + std::to_string(i) + ".xml");
            WriteFile(path, "<Doc><Index>" + std::to_string(i) + "</Index></Doc>");
            last = FileSystem::FetchDocument(path.string());
        }
        // Checks in the child are returned as false instead of using test macros, because a
        // failure recorded there would not reach the parent's test runner.
        if (free < 1 || last == nullptr || ChildText(last, "Index") != std::to_string(free - 1))
            return false;
        if (FileSystem::CachedDocumentCount() != FileSystem::maxCachedDocuments)
            return false;
        // Cached paths still answer once the table is full.
        if (FileSystem::FetchDocument(P("DOC0.XML")) == nullptr)
            return false;
        try
        {
            // A new path needs a slot even if its file does not exist, so the full table is
            // reported by an exception before a missing file could matter.
            FileSystem::FetchDocument(P("one-too-many.xml"));
        }
        catch (const DebugExcept& error)
        {
            return std::string(error.what()).rfind("Error: Ran out of allocated space for files.", 0) == 0;
        }
        return false;
    });
    EXPECT_EQ(status, 0);
}

// ---- Element lookups ----

TEST_F(FileSystemTest, FetchAndRequireFindTheFirstChildOfTheRoot)
{
    FileSystem files;
    // Two Name elements with different text show that the lookup returns the first in document
    // order.
    WriteFile(root / "declared.xml", "<?xml version=\"1.0\"?>\n<!-- made by hand -->\n<Level><Name>a</Name><Name>b</Name></Level>");
    tinyxml2::XMLDocument* declared = FileSystem::FetchDocument(P("declared.xml"));
    tinyxml2::XMLDocument empty;
    tinyxml2::XMLElement* levelRoot = declared->RootElement();
    ASSERT_NE(levelRoot, nullptr);

    // A declaration or a comment before the root does not hide it.
    EXPECT_STREQ(FileSystem::FetchElement("Name", declared)->GetText(), "a");
    EXPECT_STREQ(FileSystem::FetchElement("Name", P("declared.xml"))->GetText(), "a");
    EXPECT_STREQ(FileSystem::FetchElement("Name", levelRoot)->GetText(), "a");
    EXPECT_STREQ(FileSystem::RequireElement("Name", declared)->GetText(), "a");
    EXPECT_STREQ(FileSystem::RequireElement("Name", levelRoot)->GetText(), "a");
    // The overload taking a parent element answers null for a missing child, so its result has to
    // be checked. The document and path overloads throw in the same situation, as the cases below
    // show.
    EXPECT_EQ(FileSystem::FetchElement("Missing", levelRoot), nullptr);

    struct FatalCase
    {
        std::function<void()> call;
        std::string text;
    };
    // A null parent is fatal even for the overload that tolerates a missing child. The cast on
    // nullptr picks the element overload, since a bare nullptr would not say which pointer type is
    // meant.
    const FatalCase fatal[] = {
        {[&] { FileSystem::FetchElement("Missing", declared); }, "Error fetching element: Missing"},
        {[&] { FileSystem::FetchElement("Name", &empty); }, "Error fetching element: Name"},
        {[&] { FileSystem::FetchElement("Name", static_cast<tinyxml2::XMLElement*>(nullptr)); },
         "Error fetching element: Name"},
        {[&] { FileSystem::FetchElement("Missing", P("declared.xml")); },
         "Failed to fetch element \"Missing\" from \"" + P("declared.xml") + "\""},
    };
    for (const FatalCase& c : fatal)
    {
        try
        {
            c.call();
            // ADD_FAILURE records the failure and carries on, so one missing exception does not
            // hide the results of the remaining cases.
            ADD_FAILURE() << "no fatal error for " << c.text;
        }
        catch (const DebugExcept& error)
        {
            EXPECT_EQ(std::string(error.what()).rfind("Error: " + c.text, 0), 0u) << error.what();
        }
    }

    struct ValidityCase
    {
        std::function<void()> call;
        const char* name;
    };
    // RequireElement is stricter than FetchElement: a missing child of a given element throws here
    // too. It also throws Validity instead of DebugExcept, so a handler for one does not stand in
    // for the other.
    const ValidityCase invalid[] = {
        {[&] { FileSystem::RequireElement("Missing", declared); }, "Missing"},
        {[&] { FileSystem::RequireElement("Name", &empty); }, "Name"},
        {[&] { FileSystem::RequireElement("Missing", levelRoot); }, "Missing"},
        {[&] { FileSystem::RequireElement("Name", static_cast<tinyxml2::XMLElement*>(nullptr)); }, "Name"},
    };
    for (const ValidityCase& c : invalid)
    {
        try
        {
            c.call();
            ADD_FAILURE() << "no Validity for " << c.name;
        }
        catch (const FileSystem::Validity& validity)
        {
            EXPECT_EQ(validity.name, c.name);
            EXPECT_FALSE(validity.flag);
        }
    }
}

// ---- Saving ----

TEST_F(FileSystemTest, SavingReplacesTheFileWholeAndKeepsItsMode)
{
    const fs::path target = root / "Levels/Level1.xml";
    WriteFile(target, "<Old/>");
    // The mode is set to owner read and write plus group read, which a newly created file would
    // not usually have. It can survive a save that swaps in a new file only if it is carried over.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    tinyxml2::XMLDocument document;
    document.Parse("<Level><Name>new</Name></Level>");
    // The folder is found ignoring case, like every other path.
    ASSERT_TRUE(FileSystem::SaveDocument(document, P("levels/level1.xml")));

    tinyxml2::XMLDocument reread;
    ASSERT_EQ(reread.LoadFile(target.c_str()), tinyxml2::XML_SUCCESS);
    EXPECT_STREQ(reread.RootElement()->FirstChildElement("Name")->GetText(), "new");
    // The exact text is part of the check: four spaces of indentation and a final newline.
    EXPECT_EQ(ReadFile(target), "<Level>\n    <Name>new</Name>\n</Level>\n");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // A single entry shows both that no temporary file remains and that the lower-case path did
    // not create a second file beside the original.
    EXPECT_EQ(Leftovers(root / "Levels"), Paths{"Level1.xml"});

    // A new file in a folder whose case differs on disk keeps its own name.
    ASSERT_TRUE(FileSystem::SaveDocument(document, P("LEVELS\\Fresh.xml")));
    EXPECT_EQ(Leftovers(root / "Levels"), (Paths{"Fresh.xml", "Level1.xml"}));
}

TEST_F(FileSystemTest, AFailedSaveReportsItAndLeavesTheOldFileWhole)
{
    tinyxml2::XMLDocument document;
    document.Parse("<Settings><Volume>1.0</Volume></Settings>");
    const std::string old = "<Settings><Volume>0.3</Volume></Settings>";

    // A read-only folder: the temporary file cannot be made.
    const fs::path locked = root / "locked";
    WriteFile(locked / "Sound.xml", old);
    // mkdtemp makes the tree accessible to its owner alone. The child may run as another user, so
    // it needs the right to pass through root, or the save would fail for the wrong reason.
    fs::permissions(root, fs::perms::others_exec | fs::perms::group_exec, fs::perm_options::add);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // Folder permissions do not stop root, hence the dropped privileges. The result is negated, so
    // a refused save becomes exit status 0.
    const int status = RunAsChild(true, [&] { return !FileSystem::SaveDocument(document, (locked / "Sound.xml").string()); });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadFile(locked / "Sound.xml"), old);
    EXPECT_EQ(Leftovers(locked), Paths{"Sound.xml"});

    // A target that is a folder: the rename fails and the temporary goes.
    fs::create_directories(root / "plain/Sound.xml");
    // The file inside makes the target folder non-empty and also shows afterwards that its
    // contents were not disturbed.
    WriteFile(root / "plain/Sound.xml/keep", old);
    // Besides the folder target, these cover a parent folder that does not exist and is not
    // created, a ".." that leads back inside, a ".." that climbs out through backslashes, a path
    // without a file name, and an empty path.
    const std::string refused[] = {
        (root / "plain/Sound.xml").string(),
        (root / "nowhere/Sound.xml").string(),
        (root / "plain/../plain/Other.xml").string(),
        root.string() + "\\plain\\..\\..\\escape.xml",
        (root / "plain/").string(),
        "",
    };
    for (const std::string& path : refused)
    {
        testing::internal::CaptureStdout();
        EXPECT_FALSE(FileSystem::SaveDocument(document, path)) << path;
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_NE(printed.find("FileSystem::SaveDocument"), std::string::npos) << path;
    }
    EXPECT_EQ(Leftovers(root / "plain"), Paths{"Sound.xml"});
    EXPECT_EQ(ReadFile(root / "plain/Sound.xml/keep"), old);
    EXPECT_FALSE(fs::exists(root / "plain/Other.xml"));
    // The backslash path would land here: from plain, two steps up lead to the parent of root.
    EXPECT_FALSE(fs::exists(root.parent_path() / "escape.xml"));
}

// These checks work on path text alone, so they need neither the temporary tree nor a FileSystem
// object, and /data does not have to exist.
TEST(FileSystemNames, PlainNamesAndFolderContainment)
{
    struct Case
    {
        const char* name;
        bool plain;
    };
    // Either separator disqualifies a name, as do the exact names "." and "..". Leading dots alone
    // do not, so "..hidden" is accepted.
    const Case names[] = {{"Level1", true},  {"My Level.xml", true}, {"", false},    {".", false},
                          {"..", false},     {"../x", false},        {"a/b", false}, {"a\\b", false},
                          {"..hidden", true}};
    for (const Case& c : names)
        EXPECT_EQ(FileSystem::IsPlainFileName(c.name), c.plain) << c.name;

    EXPECT_TRUE(FileSystem::IsInsideFolder("/data/Levels/a.xml", "/data/"));
    // Dots are resolved before comparing: this path becomes /data/b.xml and stays inside, while
    // the next becomes /etc/passwd and does not.
    EXPECT_TRUE(FileSystem::IsInsideFolder("/data/Levels/../b.xml", "/data"));
    EXPECT_FALSE(FileSystem::IsInsideFolder("/data/../etc/passwd", "/data/"));
    // Containment goes by whole components. A bare text prefix test against "/data" would wrongly
    // accept /database.
    EXPECT_FALSE(FileSystem::IsInsideFolder("/database/a.xml", "/data/"));
    // The folder itself does not count as being inside itself.
    EXPECT_FALSE(FileSystem::IsInsideFolder("/data", "/data/"));
    EXPECT_FALSE(FileSystem::IsInsideFolder("\\data\\..\\x", "/data/"));
}

// ---- Copies of the shipped settings ----

TEST_F(FileSystemTest, UserCopiesComeFromTheShippedDefaults)
{
    FileSystem files;
    // This must follow the construction of the service, which sets DataFolder from the working
    // directory. The other order would overwrite the redirect and copy the repository's defaults.
    DataFolder = P("Data/");
    const std::string shipped = "<Window><Resolution Width=\"1280\" Height=\"720\"/><Fullscreen>false</Fullscreen></Window>";
    WriteFile(root / "Data/Configurations/Window.xml", shipped);
    const fs::path user = fs::path(UserFolder) / "Window.xml";

    // Missing: copied.
    ASSERT_TRUE(FileSystem::EnsureUserCopy("Window.xml"));
    tinyxml2::XMLDocument copy;
    ASSERT_EQ(copy.LoadFile(user.c_str()), tinyxml2::XML_SUCCESS);
    EXPECT_EQ(copy.RootElement()->FirstChildElement("Resolution")->IntAttribute("Width"), 1280);

    // A good user file is left as the user made it.
    WriteFile(user, "<Window><Fullscreen>true</Fullscreen></Window>");
    // True means that a usable user file exists, not that a copy was made on this call.
    ASSERT_TRUE(FileSystem::EnsureUserCopy("Window.xml"));
    EXPECT_EQ(ReadFile(user), "<Window><Fullscreen>true</Fullscreen></Window>");

    // Malformed or empty: replaced, with a log line; a cached broken copy is
    // replaced too, at the same address.
    for (const char* broken : {"<Window><Fullscreen>true</Window>", "", "<!-- only a comment -->"})
    {
        WriteFile(user, broken);
        // Fetching first puts the broken version in the cache, so the checks below cover a caller
        // that already holds the pointer.
        tinyxml2::XMLDocument* cached = FileSystem::FetchDocument(user.string());
        testing::internal::CaptureStdout();
        ASSERT_TRUE(FileSystem::EnsureUserCopy("Window.xml")) << broken;
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_NE(printed.find(user.string()), std::string::npos) << printed;
        ASSERT_EQ(copy.LoadFile(user.c_str()), tinyxml2::XML_SUCCESS) << broken;
        EXPECT_EQ(FileSystem::FetchDocument(user.string()), cached);
        // The shipped text says false and the malformed sample says true, so this value can only
        // come from the refreshed defaults.
        EXPECT_EQ(ChildText(cached, "Fullscreen"), "false") << broken;
    }

    // Nothing to copy from, or a name that climbs out of the folder.
    EXPECT_FALSE(FileSystem::EnsureUserCopy("Sound.xml"));
    // A failed copy must not leave an empty or partial file in the user folder.
    EXPECT_FALSE(fs::exists(fs::path(UserFolder) / "Sound.xml"));
    EXPECT_FALSE(FileSystem::EnsureUserCopy("../Window.xml"));
}

TEST_F(FileSystemTest, ShippedSettingsHoldEveryKey)
{
    // The repository's own defaults, read in place and copied to the user folder.
    FileSystem files;
    // DataFolder is left as the constructor set it, so the tests must be started from the folder
    // that holds Data.
    for (const char* name : {"Window.xml", "Inputs.xml", "Sound.xml"})
        ASSERT_TRUE(FileSystem::EnsureUserCopy(name)) << name;

    tinyxml2::XMLDocument window;
    ASSERT_EQ(window.LoadFile((UserFolder + "Window.xml").c_str()), tinyxml2::XML_SUCCESS);
    // Stricter than asking for the root element: a declaration or comment placed before it in the
    // shipped file would fail here.
    ASSERT_STREQ(window.FirstChild()->Value(), "Window"); // the first node is the root
    const tinyxml2::XMLElement* resolution = window.RootElement()->FirstChildElement("Resolution");
    ASSERT_NE(resolution, nullptr);
    EXPECT_GT(resolution->IntAttribute("Width"), 0);
    EXPECT_GT(resolution->IntAttribute("Height"), 0);
    EXPECT_EQ(ChildText(&window, "Fullscreen"), "false");

    tinyxml2::XMLDocument sound;
    ASSERT_EQ(sound.LoadFile((UserFolder + "Sound.xml").c_str()), tinyxml2::XML_SUCCESS);
    ASSERT_STREQ(sound.FirstChild()->Value(), "Sound");
    // The text is compared as written, so "1" would fail although it is the same number.
    for (const char* key : {"Master", "BGM", "SFX"})
        EXPECT_EQ(ChildText(&sound, key), "1.0") << key;

    tinyxml2::XMLDocument inputs;
    ASSERT_EQ(inputs.LoadFile((UserFolder + "Inputs.xml").c_str()), tinyxml2::XML_SUCCESS);
    ASSERT_STREQ(inputs.FirstChild()->Value(), "Input");
    // Each inner list is one Profile in file order. Vectors are compared element by element, so
    // reordering the keys in the shipped file fails the test as surely as changing a code.
    const std::vector<std::vector<std::pair<std::string, int>>> expected = {
        {{"ActionDown", 71}, {"ActionLeft", 70}, {"ActionRight", 72}, {"ActionUp", 84}, {"Down", 83},
         {"Left", 65}, {"Pause", 27}, {"Right", 68}, {"Up", 87}},
        {{"ActionDown", 98}, {"ActionLeft", 97}, {"ActionRight", 99}, {"ActionUp", 101}, {"Down", 40},
         {"Left", 37}, {"Pause", 13}, {"Right", 39}, {"Up", 38}},
    };
    const tinyxml2::XMLElement* profile = inputs.RootElement()->FirstChildElement("Profile");
    for (const auto& keys : expected)
    {
        // Stops the test if the file has fewer profiles than expected, before the null pointer is
        // used below.
        ASSERT_NE(profile, nullptr);
        std::vector<std::pair<std::string, int>> found;
        for (const tinyxml2::XMLElement* key = profile->FirstChildElement("Key"); key != nullptr;
             key = key->NextSiblingElement("Key"))
            found.emplace_back(key->Attribute("Type"), key->IntAttribute("Keycode"));
        EXPECT_EQ(found, keys);
        profile = profile->NextSiblingElement("Profile");
    }
    // After the expected profiles have been walked there must be no further one.
    EXPECT_EQ(profile, nullptr);
}

// ---- Directory listing ----

struct FileSystemListingTest : FileSystemTest
{
    void SetUp() override
    {
        // The base set-up comes first because root, used by all the lines below, is empty until
        // then.
        FileSystemTest::SetUp();
        // The names sit on the edges of the filter: an ending that goes on (c.wave), a name that
        // is nothing but the ending (.wav), and one with the letters but no dot (slowav).
        // A/top.txt and Flat/one.txt lie directly in the folders that get indexed.
        for (const char* file : {"Data/Audio/b.wav", "Data/Audio/a.WAV", "Data/Audio/c.wave", "Data/Audio/.wav",
                                 "Data/Audio/slowav", "Data/Audio/Zed.wav", "A/top.txt", "A/D/h.txt", "A/B/f.txt",
                                 "A/B/C/g.txt", "A/B/C/skip.png", "Flat/one.txt"})
            WriteFile(root / file, "x");
        fs::create_directories(root / "Data/Levels");
        fs::create_directories(root / "Data/Audio/folder.wav");
        // A folder with more attributes than the plain directory one is still a folder.
        fs::permissions(root / "Data/Audio/folder.wav", fs::perms::owner_read | fs::perms::owner_exec);
        // The listing tests pass relative paths and compare them as text, so they depend on this
        // working directory.
        fs::current_path(root);
    }
};

TEST_F(FileSystemListingTest, FilesAreFilteredByTheirEndingIgnoringCase)
{
    struct Case
    {
        std::string folder;
        std::string extension;
        Paths expected;
    };
    // A name must be longer than the ending: ".wav" does not match the file .wav, but "wav" does,
    // and it also takes slowav. Sorting ignores case, since byte order would put Zed.wav first.
    // The folder folder.wav is left out, and a missing folder or a file given as the folder yields
    // an empty list.
    const Case cases[] = {
        {"Data/Audio", ".wav", {"a.WAV", "b.wav", "Zed.wav"}},
        {"Data/Audio", ".WAV", {"a.WAV", "b.wav", "Zed.wav"}},
        {"Data/Audio", "wav", {".wav", "a.WAV", "b.wav", "slowav", "Zed.wav"}},
        {"Data/Audio", "", {".wav", "a.WAV", "b.wav", "c.wave", "slowav", "Zed.wav"}},
        {"data\\audio", ".wav", {"a.WAV", "b.wav", "Zed.wav"}},
        {"Data/Missing", "", {}},
        {"Data/Audio/a.WAV", "", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileSystem::ListDirectory(c.folder, c.extension, true), c.expected) << c.folder << " " << c.extension;
}

TEST_F(FileSystemListingTest, PathFormsFollowTheSeparatorAndCleanFlags)
{
    struct Case
    {
        const char* what;
        Paths result;
        Paths expected;
    };
    // FetchDirectory joins folder, separator and name as given, so a trailing slash is doubled,
    // while the path listings drop it. The clean flag removes the leading dot, as in "./Data" to
    // "/Data/Audio", but has no effect with backslashes. Indexing lists a folder's own files
    // before those of its sub-folders and leaves out files directly in the starting folder, such
    // as A/top.txt.
    const Case cases[] = {
        {"fetch", FileSystem::FetchDirectory("./Data/Audio", ".wav", true),
         {"./Data/Audio/a.WAV", "./Data/Audio/b.wav", "./Data/Audio/Zed.wav"}},
        {"fetch, trailing slash", FileSystem::FetchDirectory("./Data/Audio/", "d.WAV", true),
         {"./Data/Audio//Zed.wav"}},
        {"fetch, backslash", FileSystem::FetchDirectory(".\\Data\\Audio", ".wave", false), {".\\Data\\Audio\\c.wave"}},
        {"sub-folders", FileSystem::ListDirectoryPaths("./Data", true, false, false), {"Audio", "Levels"}},
        {"append", FileSystem::ListDirectoryPaths("./Data", true, true, false), {"./Data/Audio", "./Data/Levels"}},
        {"append, trailing slash", FileSystem::ListDirectoryPaths("./Data/", true, true, false),
         {"./Data/Audio", "./Data/Levels"}},
        {"append, clean", FileSystem::ListDirectoryPaths("./Data", true, true, true), {"/Data/Audio", "/Data/Levels"}},
        {"clean without forward slashes", FileSystem::ListDirectoryPaths(".\\Data", false, true, true),
         {".\\Data\\Audio", ".\\Data\\Levels"}},
        {"folder named like a sound", FileSystem::ListDirectoryPaths("Data/Audio", true, false, false), {"folder.wav"}},
        {"index folders", FileSystem::IndexDirectoryPaths("A", true, false), {"A/B", "A/B/C", "A/D"}},
        {"index folders, backslash", FileSystem::IndexDirectoryPaths("A", false, false), {"A\\B", "A\\B\\C", "A\\D"}},
        {"index folders, clean", FileSystem::IndexDirectoryPaths("./A/", true, true), {"/A/B", "/A/B/C", "/A/D"}},
        {"index files", FileSystem::IndexDirectory("A", ".txt", true, false), {"A/B/f.txt", "A/B/C/g.txt", "A/D/h.txt"}},
        {"index files, clean", FileSystem::IndexDirectory("./A", "", true, true),
         {"/A/B/f.txt", "/A/B/C/g.txt", "/A/B/C/skip.png", "/A/D/h.txt"}},
        {"index files, only top-level files", FileSystem::IndexDirectory("Flat", "", true, false), {}},
        {"missing: list paths", FileSystem::ListDirectoryPaths("Nope", true, true, false), {}},
        {"missing: index paths", FileSystem::IndexDirectoryPaths("Nope", true, false), {}},
        {"missing: index files", FileSystem::IndexDirectory("Nope", "", true, false), {}},
        {"missing: fetch", FileSystem::FetchDirectory("Nope", "", true), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
}

TEST_F(FileSystemListingTest, ALinkBackUpTheTreeEndsTheIndex)
{
    // The link leads back to the folder being indexed. Following it would find B, C and loop again
    // below itself, over and over.
    fs::create_directory_symlink(root / "A", root / "A/B/C/loop");
    const Paths folders = FileSystem::IndexDirectoryPaths("A", true, false);
    // The link is listed as a folder but not entered, and the walk still goes on to its remaining
    // sibling A/D.
    EXPECT_EQ(folders, (Paths{"A/B", "A/B/C", "A/B/C/loop", "A/D"}));
}
