/*
 * Finds, loads, lists and saves files on a POSIX system, accepting either slash and ignoring
 * letter case where an exact path does not exist. The FileSystem constructor works out the user
 * and data folders and puts them in one shared state, so the folder names are ready only once it
 * has run. Loads go through ResolvePath into a fixed table of parsed XML documents that is kept
 * until cleared. Saves write a temporary file beside the target and rename it into place.
 * EnsureUserCopy joins these parts: it checks a user file, replaces it from the shipped one and
 * refreshes the cached document.
 */
#include "platform/FileSystem.h"

#include "engine/DebugSystem.h"
#include "scene/XmlValues.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <utility>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

FileState fileState;

// These names are references into fileState, not copies: a write through either is seen by both,
// and when ResetState assigns a new state they read the new values.
std::string& UserFolder = fileState.userFolder;
std::string& DataFolder = fileState.dataFolder;
std::string& LevelsFolder = fileState.levelsFolder;
std::string& PrefabsFolder = fileState.prefabsFolder;
std::string& AssetsFolder = fileState.assetsFolder;
std::string& DebugFolder = fileState.debugFolder;

namespace
{
// The first FileSystem constructed, not owned. Only that object's destructor clears it, so
// destroying a second one leaves Get() working.
FileSystem* instance = nullptr;

struct CachedDocument
{
    // The path as the caller gave it, with forward slashes and in upper case, but not resolved:
    // "Data\a.xml" and "data/A.XML" share an entry, while "./Data/a.xml" gets its own.
    std::string key;
    tinyxml2::XMLDocument document;
    // Entries are taken from index 0 upward and released only all together, so those in use form
    // an unbroken run. FindCached and CachedDocumentCount stop at the first free entry; releasing
    // a single one would hide those after it.
    bool inUse = false;
};

// A fixed table, so a cached document keeps its address for the whole run
// (the level table holds raw pointers to them). Built on first use rather
// than before main, so no other global's construction order matters.
CachedDocument* Cache()
{
    static CachedDocument entries[FileSystem::maxCachedDocuments];
    return entries;
}

std::string Slashes(std::string path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::string CacheKey(const std::string& path) { return ToUpper(Slashes(path)); }

CachedDocument* FindCached(const std::string& key)
{
    CachedDocument* entries = Cache();
    for (int i = 0; i < FileSystem::maxCachedDocuments && entries[i].inUse; ++i)
        if (entries[i].key == key)
            return &entries[i];
    return nullptr;
}

bool EndsWith(const std::string& text, char c) { return !text.empty() && text.back() == c; }

bool SameIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    // toupper is defined for unsigned char values, and the bytes of a UTF-8 name can be negative
    // as plain char, hence the casts.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

bool Exists(const std::string& path)
{
    // The error_code overload does not throw for a file system error; a path that cannot be
    // examined counts as absent.
    std::error_code error;
    return fs::exists(fs::path(path), error);
}

bool IsDirectory(const std::string& path)
{
    std::error_code error;
    return fs::is_directory(fs::path(path), error);
}

bool MakeFolders(const std::string& path)
{
    std::error_code error;
    fs::create_directories(fs::path(path), error);
    // create_directories returns false for a folder that was already there, so success is judged
    // by whether the folder exists afterwards.
    return IsDirectory(path);
}

// ---- Folder enumeration ----

struct Entry
{
    std::string name;
    bool folder = false;
};

// Upper-cased byte order, then raw: the same order on every run and every
// file system, close to what a case-insensitive listing shows.
bool ListingOrder(const std::string& a, const std::string& b)
{
    const std::string ua = ToUpper(a);
    const std::string ub = ToUpper(b);
    if (ua != ub)
        return ua < ub;
    return a < b;
}

std::vector<Entry> Enumerate(const std::string& folder)
{
    std::vector<Entry> entries;
    std::error_code error;
    fs::directory_iterator it(fs::path(FileSystem::ResolvePath(folder)),
                              fs::directory_options::skip_permission_denied, error);
    // A folder that is missing or cannot be opened lists as empty, with no log line.
    if (error)
        return entries;
    for (const fs::directory_iterator end; it != end; it.increment(error))
    {
        if (error)
            break;
        std::error_code kindError;
        // Every folder counts as a folder, whatever other attributes it has:
        // a read-only folder named "x.wav" must never reach the sound loader.
        entries.push_back({it->path().filename().string(), it->is_directory(kindError)});
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return ListingOrder(a.name, b.name); });
    return entries;
}

// The entry of folder (which exists) that equals name ignoring case; of
// several ("Prefabs" beside "PreFabs") the first in listing order, so every
// run opens the same one.
std::string MatchIgnoringCase(const std::string& folder, const std::string& name)
{
    std::string match;
    std::error_code error;
    fs::directory_iterator it(fs::path(folder), fs::directory_options::skip_permission_denied, error);
    if (error)
        return match;
    for (const fs::directory_iterator end; it != end; it.increment(error))
    {
        if (error)
            break;
        std::string entry = it->path().filename().string();
        // Keeps the best match so far instead of sorting. "Prefabs" and "PreFabs" are equal in
        // upper case, so the raw bytes decide: 'F' sorts before 'f' and "PreFabs" wins, whichever
        // the iterator yields first.
        if (SameIgnoringCase(entry, name) && (match.empty() || ListingOrder(entry, match)))
            match = std::move(entry);
    }
    return match;
}

bool MatchesExtension(const std::string& name, const std::string& upperExtension)
{
    if (upperExtension.empty())
        return true;
    // The name must be longer than the extension, which also keeps the substr start from wrapping
    // below zero. With ".WAV", "hit.wav" matches on its last four characters, while a file named
    // just ".wav" does not.
    if (name.size() <= upperExtension.size())
        return false;
    return ToUpper(name.substr(name.size() - upperExtension.size())) == upperExtension;
}

std::string Join(const std::string& folder, const std::string& name, char separator)
{
    // Only the separator asked for counts as an ending: "Data/" joined to "x" with a backslash
    // gives "Data/\x", which ResolvePath reads as "Data//x", the same place.
    if (EndsWith(folder, separator))
        return folder + name;
    return folder + separator + name;
}

void Clean(std::vector<std::string>& paths, bool forwardSlash, bool clean)
{
    // Both flags are needed. Then one leading character goes from each path, whatever it is:
    // "/Music/a.ogg" becomes "Music/a.ogg".
    if (!(forwardSlash && clean))
        return;
    for (std::string& path : paths)
        path = path.empty() ? path : path.substr(1);
}

void IndexFolders(const std::string& folder, char separator, std::set<std::string>& visited,
                  std::vector<std::string>& result)
{
    // A symbolic link back up the tree would otherwise recurse until the
    // stack runs out.
    std::error_code error;
    const std::string canonical = fs::canonical(fs::path(FileSystem::ResolvePath(folder)), error).string();
    if (error || !visited.insert(canonical).second)
        return;
    for (const std::string& name : FileSystem::ListDirectoryPaths(folder, false, false, false))
    {
        const std::string path = Join(folder, name, separator);
        // The path is added before the recursion checks it, so parents come before their children,
        // and a link to a folder already visited is still listed although the walk does not go
        // below it again.
        result.push_back(path);
        IndexFolders(path, separator, visited, result);
    }
}

// ---- User folder ----

std::string HomeFolder()
{
    // A relative HOME is ignored, since it would change meaning with the working folder. The
    // account's entry in the user database is tried next; an empty result sends GetUserFolder to
    // its fallback.
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return home;
    if (const passwd* user = getpwuid(getuid()); user != nullptr && user->pw_dir != nullptr && user->pw_dir[0] == '/')
        return user->pw_dir;
    return {};
}

// XDG_DOCUMENTS_DIR as user-dirs.dirs writes it: "$HOME/Documents" or an
// absolute path, in double quotes.
std::string XdgDocumentsFolder(const std::string& home)
{
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    const std::string config =
        configHome != nullptr && configHome[0] == '/' ? std::string(configHome) : home + "/.config";
    std::ifstream file(config + "/user-dirs.dirs");
    std::string line;
    const std::string prefix = "XDG_DOCUMENTS_DIR=";
    // Lines for other folders and values that are not absolute after expansion are passed over. A
    // missing file ends the loop at once, and the empty result makes the caller use its default.
    while (std::getline(file, line))
    {
        const std::size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, prefix.size(), prefix) != 0)
            continue;
        std::string value = line.substr(start + prefix.size());
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        // With home "/home/u", "$HOME/Documents" becomes "/home/u/Documents"; 5 is the length of
        // "$HOME".
        if (value.rfind("$HOME", 0) == 0)
            value = home + value.substr(5);
        if (!value.empty() && value[0] == '/')
            return value;
    }
    return {};
}

std::string FallbackUserFolder()
{
    std::error_code error;
    const std::string folder = fs::current_path(error).string() + "/UserData/";
    MakeFolders(folder);
    return folder;
}

// ---- Saving ----

bool HasParentStep(const std::string& path)
{
    // Compares whole components, so "a/../b" is found and "a..b" is not. Only '/' separates here,
    // so the caller converts backslashes first.
    std::size_t start = 0;
    while (start <= path.size())
    {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        if (path.compare(start, end - start, "..") == 0 && end - start == 2)
            return true;
        start = end + 1;
    }
    return false;
}

bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0)
    {
        // write may accept fewer bytes than offered, so the loop moves on by what was taken. A
        // signal that arrives before any byte is written gives EINTR, which is no failure and is
        // tried again.
        const ssize_t written = write(fd, data, size);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

mode_t NewFileMode(const std::string& target)
{
    // mkstemp creates the temporary file for its owner alone, so SaveDocument needs the mode the
    // final file should have. A file being replaced keeps its own; a new one gets 0666 less the
    // umask, so a umask of 022 gives 0644.
    struct stat existing{};
    if (stat(target.c_str(), &existing) == 0)
        return existing.st_mode & 07777;
    // umask can only be read by setting it, so the old value goes back at once.
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

void SyncFolder(const std::string& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return;
    // Syncing the file covers its contents; the rename is a change to the folder and needs its own
    // sync to survive a power loss. Errors are ignored because the new file is already in place.
    fsync(fd);
    close(fd);
}
}

// ---- Service ----

FileSystem::Validity::Validity(std::string elementName, bool usable) : name(std::move(elementName)), flag(usable) {}

// Returns the name of the missing element, not a sentence. The pointer stays valid only as long as
// the exception object.
const char* FileSystem::Validity::what() const noexcept { return name.c_str(); }

FileSystem::FileSystem()
{
    // A second instance leaves the first one recorded, without an error.
    if (instance == nullptr)
        instance = this;

    UserFolder = GetUserFolder();
    std::error_code error;
    const std::string current = fs::current_path(error).string();
    // When the working folder cannot be read, "." keeps the data paths relative; joining to an
    // empty string would give "/Data/" at the root.
    const std::string workingFolder = error || current.empty() ? std::string(".") : current;
    DataFolder = Join(workingFolder, "Data/", '/');
    LevelsFolder = DataFolder + "Levels/";
    PrefabsFolder = DataFolder + "Prefabs/";
    AssetsFolder = DataFolder + "Assets/";
    DebugFolder = UserFolder + "Debug/";
    MakeFolders(DebugFolder);
}

FileSystem::~FileSystem()
{
    if (instance == this)
        instance = nullptr;
}

std::string FileSystem::GetName() { return ClassNameFromFunction("FileSystem::GetName"); }

FileSystem* FileSystem::Get() { return instance; }

std::string FileSystem::GetUserFolder()
{
    // Tries the configured documents folder, then "Documents" under home, and falls back to
    // "UserData" under the working folder when there is no home or the chosen folder cannot be
    // made. The result ends in '/', which lets callers append names directly.
    const std::string home = HomeFolder();
    if (home.empty())
        return FallbackUserFolder();
    std::string documents = XdgDocumentsFolder(home);
    if (documents.empty())
        documents = home + "/Documents";
    const std::string folder = Join(documents, "Thornbrook/", '/');
    if (!MakeFolders(folder))
        return FallbackUserFolder();
    return folder;
}

std::string FileSystem::UserFilePath(const std::string& name)
{
    // While UserFolder is empty the folder is worked out on each call and not stored, so the path
    // is usable before a FileSystem has been constructed.
    return (UserFolder.empty() ? GetUserFolder() : UserFolder) + name;
}

// ---- Document cache ----

tinyxml2::XMLDocument* FileSystem::FetchDocument(const std::string& path)
{
    const std::string key = CacheKey(path);
    if (CachedDocument* cached = FindCached(key))
        return &cached->document;

    CachedDocument* entries = Cache();
    CachedDocument* entry = nullptr;
    for (int i = 0; i < maxCachedDocuments; ++i)
        if (!entries[i].inUse)
        {
            entry = &entries[i];
            break;
        }
    // Entries are not evicted to make room, since callers may hold pointers to them. The lines
    // below rely on ThrowError not returning.
    if (entry == nullptr)
        DebugSystem::ThrowError("Ran out of allocated space for files.");

    // The entry is taken before the load and stays taken if the load fails. Later fetches of the
    // path then return the same failed document without reading the disk or logging again, until
    // ClearDocumentCache or EnsureUserCopy changes it.
    entry->inUse = true;
    entry->key = key;
    entry->document.Clear();
    const std::string resolved = ResolvePath(path);
    std::error_code error;
    if (Exists(resolved) && !fs::is_regular_file(fs::path(resolved), error))
    {
        // tinyxml2 would take a folder's size as a file length.
        entry->document.Parse("");
        DebugSystem::LogAndPrint("FileSystem::FetchDocument: failed to load \"" + path + "\": not a file");
    }
    else if (entry->document.LoadFile(resolved.c_str()) != tinyxml2::XML_SUCCESS)
    {
        DebugSystem::LogAndPrint("FileSystem::FetchDocument: failed to load \"" + path +
                                 "\": " + entry->document.ErrorStr());
    }
    return &entry->document;
}

int FileSystem::CachedDocumentCount()
{
    CachedDocument* entries = Cache();
    int count = 0;
    while (count < maxCachedDocuments && entries[count].inUse)
        ++count;
    return count;
}

void FileSystem::ResetState()
{
    fileState = {};
    ClearDocumentCache();
}

// Clearing a document destroys its nodes, so element pointers taken from it earlier must not be
// used afterwards. The document objects keep their addresses and are filled again by later
// fetches.
void FileSystem::ClearDocumentCache()
{
    CachedDocument* entries = Cache();
    for (int i = 0; i < maxCachedDocuments; ++i)
    {
        entries[i].document.Clear();
        entries[i].key.clear();
        entries[i].inUse = false;
    }
}

// ---- Element lookups ----

tinyxml2::XMLElement* FileSystem::FetchElement(const std::string& name, const std::string& path)
{
    // Searches only the direct children of the root, whatever the root is called. A document that
    // failed to load has no root, so it ends in the same error as a missing element.
    tinyxml2::XMLElement* root = FetchDocument(path)->RootElement();
    tinyxml2::XMLElement* element = root != nullptr ? root->FirstChildElement(name.c_str()) : nullptr;
    if (element == nullptr)
        DebugSystem::ThrowError("Failed to fetch element \"" + name + "\" from \"" + path + "\"");
    return element;
}

tinyxml2::XMLElement* FileSystem::FetchElement(const std::string& name, tinyxml2::XMLDocument* document)
{
    tinyxml2::XMLElement* root = document != nullptr ? document->RootElement() : nullptr;
    tinyxml2::XMLElement* element = root != nullptr ? root->FirstChildElement(name.c_str()) : nullptr;
    if (element == nullptr)
        DebugSystem::ThrowError("Error fetching element: " + name);
    return element;
}

tinyxml2::XMLElement* FileSystem::FetchElement(const std::string& name, tinyxml2::XMLElement* parent)
{
    if (parent == nullptr)
        DebugSystem::ThrowError("Error fetching element: " + name);
    // A missing child gives null here, unlike the two overloads above; only a null parent is an
    // error. Callers can use this for optional elements but have to test the result.
    return parent->FirstChildElement(name.c_str());
}

tinyxml2::XMLElement* FileSystem::RequireElement(const std::string& name, tinyxml2::XMLDocument* document)
{
    tinyxml2::XMLElement* root = document != nullptr ? document->RootElement() : nullptr;
    tinyxml2::XMLElement* element = root != nullptr ? root->FirstChildElement(name.c_str()) : nullptr;
    // Throws an exception carrying the element's name instead of calling ThrowError, so a caller
    // can catch it and reject just the data it was reading.
    if (element == nullptr)
        throw Validity(name);
    return element;
}

tinyxml2::XMLElement* FileSystem::RequireElement(const std::string& name, tinyxml2::XMLElement* parent)
{
    tinyxml2::XMLElement* element = parent != nullptr ? parent->FirstChildElement(name.c_str()) : nullptr;
    if (element == nullptr)
        throw Validity(name);
    return element;
}

// ---- Paths ----

std::string FileSystem::ResolvePath(const std::string& path)
{
    const std::string given = Slashes(path);
    // An exact match always wins and spares the folder scans below. Even then the result has
    // forward slashes.
    if (given.empty() || Exists(given))
        return given;

    // The data was written for a file system that ignores case: walk the
    // path, keeping each component that exists and otherwise taking the
    // first entry of its folder that matches it ignoring case.
    std::string resolved = given[0] == '/' ? "/" : "";
    std::size_t start = given[0] == '/' ? 1 : 0;
    bool matching = true;
    while (start < given.size())
    {
        std::size_t end = given.find('/', start);
        if (end == std::string::npos)
            end = given.size();
        // Given "data/levels/One.xml" with "Data/Levels/one.xml" on disk, the walk finds "Data",
        // then "Levels" inside it, then "one.xml". Empty components, as in "a//b", are dropped.
        const std::string component = given.substr(start, end - start);
        start = end + 1;
        if (component.empty())
            continue;
        if (!resolved.empty() && !EndsWith(resolved, '/'))
            resolved += '/';
        if (matching && component != "." && component != ".." && !Exists(resolved + component))
        {
            // A relative path starts with nothing resolved, so "." is scanned, but no "./" is put
            // in front of the result.
            const std::string match = MatchIgnoringCase(resolved.empty() ? "." : resolved, component);
            if (match.empty())
                matching = false; // the rest does not exist: keep it as given
            resolved += match.empty() ? component : match;
            continue;
        }
        resolved += component;
    }
    // The walk drops a final slash; it is restored so that callers can still append a name to a
    // folder path.
    if (EndsWith(given, '/') && !EndsWith(resolved, '/'))
        resolved += '/';
    return resolved;
}

bool FileSystem::IsPlainFileName(const std::string& name)
{
    // Both slashes are refused because Slashes turns one into the other. A zero byte is refused
    // because c_str() users would stop there and open a different name from the one checked.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

bool FileSystem::IsInsideFolder(const std::string& path, const std::string& folder)
{
    std::error_code error;
    // The comparison works on the text of the paths: neither needs to exist, and symbolic links
    // are not followed.
    const fs::path base = fs::absolute(fs::path(Slashes(folder)), error).lexically_normal();
    const fs::path target = fs::absolute(fs::path(Slashes(path)), error).lexically_normal();
    if (error)
        return false;
    // The folder itself does not count as inside. For folder "/a/b", "/a/b/../c" normalises to
    // "/a/c" and gives "../c", and "/a/bc" gives "../bc", so both are refused; a plain prefix test
    // would accept the second.
    const fs::path relative = target.lexically_relative(base);
    if (relative.empty() || relative == ".")
        return false;
    return *relative.begin() != "..";
}

// ---- Saving ----

namespace
{
// The temporary file's name must fit wherever the final one does: a file
// system takes at most 255 bytes a name, and the marks around the stem ("."
// before, ".XXXXXX" after) take 8 of them. A stem cut short ends on a whole
// UTF-8 character.
std::string TemporaryStem(const std::string& fileName)
{
    constexpr std::size_t nameLimit = 255;
    constexpr std::size_t marks = 8;
    if (fileName.size() + marks <= nameLimit)
        return fileName;
    std::string stem = fileName.substr(0, nameLimit - marks);
    std::size_t last = stem.size() - 1;
    // UTF-8 continuation bytes have the form 10xxxxxx, so this steps back to the lead byte of the
    // last character. If a cut at 247 bytes leaves two bytes of a three-byte character, last is
    // 245, and 245 + 3 > 247 drops the partial character.
    while (last > 0 && (static_cast<unsigned char>(stem[last]) & 0xC0) == 0x80)
        --last;
    const unsigned char lead = static_cast<unsigned char>(stem[last]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (last + length > stem.size())
        stem.resize(last);
    return stem;
}
}

bool FileSystem::SaveDocument(tinyxml2::XMLDocument& document, const std::string& path)
{
    const std::string given = Slashes(path);
    // Checked before the disk is touched, and after the slash conversion so that "..\x" is caught
    // as well.
    if (given.empty() || EndsWith(given, '/') || HasParentStep(given))
    {
        DebugSystem::LogAndPrint("FileSystem::SaveDocument: refused to write \"" + path + "\": not a file path inside its folder");
        return false;
    }
    // A save under different letter case replaces the file already there instead of adding a
    // second one beside it.
    const std::string target = ResolvePath(given);
    const std::size_t slash = target.rfind('/');
    // For "/x.xml" the slash is at 0 and the folder must stay "/", not become empty. The folder is
    // not created here; if it is missing, mkstemp fails and the save returns false.
    const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash == 0 ? 1 : slash);
    const std::string fileName = slash == std::string::npos ? target : target.substr(slash + 1);

    tinyxml2::XMLPrinter printer;
    document.Print(&printer);
    // CStrSize counts the closing zero byte, which must not end up in the file.
    const std::size_t size = printer.CStrSize() > 0 ? static_cast<std::size_t>(printer.CStrSize() - 1) : 0;

    // The temporary file sits in the target's folder because rename cannot cross file systems. The
    // rename swaps the files in one step, so a reader sees the old contents or the new, never a
    // part.
    std::string temporary = folder + "/." + TemporaryStem(fileName) + ".XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
    {
        DebugSystem::LogAndPrint("FileSystem::SaveDocument: cannot write \"" + path + "\": " + std::strerror(errno));
        return false;
    }
    bool written = WriteAll(fd, printer.CStr(), size);
    int savedErrno = errno;
    written = written && fchmod(fd, NewFileMode(target)) == 0;
    // The data must be on disk before the rename makes it the file.
    if (written && fsync(fd) != 0)
    {
        written = false;
        savedErrno = errno;
    }
    // close comes first in the condition so that the descriptor is released after an earlier
    // failure too.
    if (close(fd) != 0 && written)
    {
        written = false;
        savedErrno = errno;
    }
    if (written && std::rename(temporary.c_str(), target.c_str()) != 0)
    {
        written = false;
        savedErrno = errno;
    }
    if (!written)
    {
        // The failed steps above leave the target untouched; only the temporary file has to go.
        unlink(temporary.c_str());
        DebugSystem::LogAndPrint("FileSystem::SaveDocument: cannot write \"" + path + "\": " + std::strerror(savedErrno));
        return false;
    }
    SyncFolder(folder);
    return true;
}

bool FileSystem::EnsureUserCopy(const std::string& name)
{
    if (!IsPlainFileName(name))
    {
        DebugSystem::LogAndPrint("FileSystem::EnsureUserCopy: \"" + name + "\" is not a file name");
        return false;
    }
    const std::string userPath = UserFilePath(name);
    const std::string resolvedUser = ResolvePath(userPath);

    tinyxml2::XMLDocument user;
    if (Exists(resolvedUser))
    {
        // A user file that parses and has a root is left alone, whatever it contains. Otherwise
        // the shipped file is written over it.
        if (user.LoadFile(resolvedUser.c_str()) == tinyxml2::XML_SUCCESS && user.RootElement() != nullptr)
            return true;
        DebugSystem::LogAndPrint("FileSystem::EnsureUserCopy: \"" + userPath + "\" is unreadable (" +
                                 (user.Error() ? user.ErrorStr() : "no root element") +
                                 "); using the shipped default");
    }

    const std::string shippedPath = DataFolder + "Configurations/" + name;
    tinyxml2::XMLDocument shipped;
    if (shipped.LoadFile(ResolvePath(shippedPath).c_str()) != tinyxml2::XML_SUCCESS || shipped.RootElement() == nullptr)
    {
        DebugSystem::LogAndPrint("FileSystem::EnsureUserCopy: cannot read the shipped \"" + shippedPath + "\"");
        return false;
    }
    if (!SaveDocument(shipped, userPath))
        return false;
    // A broken copy fetched earlier would otherwise stay cached for the run.
    if (CachedDocument* cached = FindCached(CacheKey(userPath)))
    {
        // Refilling the same document keeps document pointers from FetchDocument valid, but
        // elements taken from the old contents are gone. This runs only after the save succeeded,
        // so the cache does not get ahead of the disk.
        cached->document.Clear();
        shipped.DeepCopy(&cached->document);
    }
    return true;
}

// ---- Directory listing ----

std::vector<std::string> FileSystem::ListDirectory(const std::string& folder, const std::string& extension,
                                                   bool forwardSlash)
{
    const std::string filter = ToUpper(extension);
    std::vector<std::string> names;
    for (const Entry& entry : Enumerate(folder))
        if (!entry.folder && MatchesExtension(entry.name, filter))
            names.push_back(entry.name);
    return names;
}

std::vector<std::string> FileSystem::FetchDirectory(const std::string& folder, const std::string& extension,
                                                    bool forwardSlash)
{
    const char separator = forwardSlash ? '/' : '\\';
    std::vector<std::string> paths = ListDirectory(folder, extension, forwardSlash);
    // The separator goes in even after one that ends the folder.
    for (std::string& path : paths)
        path = folder + separator + path;
    return paths;
}

std::vector<std::string> FileSystem::ListDirectoryPaths(const std::string& folder, bool forwardSlash, bool append,
                                                        bool clean)
{
    const char separator = forwardSlash ? '/' : '\\';
    std::vector<std::string> paths;
    // With append the results can be opened as they stand; without it they are bare names, which
    // IndexFolders joins itself.
    for (const Entry& entry : Enumerate(folder))
        if (entry.folder)
            paths.push_back(append ? Join(folder, entry.name, separator) : entry.name);
    Clean(paths, forwardSlash, clean);
    return paths;
}

std::vector<std::string> FileSystem::IndexDirectoryPaths(const std::string& folder, bool forwardSlash, bool clean)
{
    std::vector<std::string> paths;
    // A new set for each call, so one walk does not hide folders from the next.
    std::set<std::string> visited;
    IndexFolders(folder, forwardSlash ? '/' : '\\', visited, paths);
    Clean(paths, forwardSlash, clean);
    return paths;
}

std::vector<std::string> FileSystem::IndexDirectory(const std::string& folder, const std::string& extension,
                                                    bool forwardSlash, bool clean)
{
    const char separator = forwardSlash ? '/' : '\\';
    std::vector<std::string> paths;
    // Clean is off here because these paths still have to be opened; losing the first character
    // would point them elsewhere. It is applied once, to the finished list. The walk yields only
    // folders below the given one, so files directly in that folder are not listed.
    for (const std::string& subFolder : IndexDirectoryPaths(folder, forwardSlash, false))
        for (const std::string& name : ListDirectory(subFolder, extension, forwardSlash))
            paths.push_back(Join(subFolder, name, separator));
    Clean(paths, forwardSlash, clean);
    return paths;
}

void FileSystem::WriteMatrix(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent, const char* key,
                             const Matrix3& matrix)
{
    WriteXmlMatrix(document, parent, key, matrix);
}
