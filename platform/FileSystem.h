#pragma once
#include "engine/System.h"

#include <exception>
#include <functional>
#include <string>
#include <vector>

struct Matrix3;
struct Vector2;

namespace tinyxml2
{
class XMLDocument;
class XMLNode;
class XMLElement;
}

class GameObject;
class Transform;

// The program's folders, each ending with '/'; computed by the FileSystem
// constructor. Usable before the service exists (tests, early constructors):
// relative to the working directory until the constructor makes them
// absolute. One struct, so FileSystem::ResetState puts all of them back.
struct FileState
{
    std::string userFolder;                    // "Thornbrook/" under the Documents folder
    std::string dataFolder = "Data/";          // working directory + "/Data/"
    std::string levelsFolder = "Data/Levels/"; // DataFolder + "Levels/"
    std::string prefabsFolder = "Data/Prefabs/"; // DataFolder + "Prefabs/"
    std::string assetsFolder = "Data/Assets/"; // DataFolder + "Assets/"
    std::string debugFolder;                   // UserFolder + "Debug/"
};
extern FileState fileState;

// The program's names for the folders.
extern std::string& UserFolder;
extern std::string& DataFolder;
extern std::string& LevelsFolder;
extern std::string& PrefabsFolder;
extern std::string& AssetsFolder;
extern std::string& DebugFolder;

class FileSystem : public System
{
public:
    FileSystem();
    ~FileSystem() override;

    std::string GetName() override;

    // Thrown by the validating lookups and the level and dialogue checkers:
    // names the element that is missing. flag is false wherever this class
    // throws it; a catcher that finds it set may still use the document.
    struct Validity : std::exception
    {
        Validity() = default;
        explicit Validity(std::string elementName, bool usable = false);
        const char* what() const noexcept override;

        std::string name;
        bool flag = false;
    };

    static FileSystem* Get();
    // The folders as a fresh process has them (fileState = {}) and the
    // document cache emptied.
    static void ResetState();
    // "Thornbrook/" under the Documents folder ($XDG_DOCUMENTS_DIR, else
    // ~/Documents), created with its parents; without a usable home, the
    // working directory's "UserData/", also created. Ends with '/'.
    static std::string GetUserFolder();
    // UserFolder + name; before the service has set UserFolder (the window
    // and input settings are read earlier) the folder is found on the spot.
    static std::string UserFilePath(const std::string& name);

    // ---- Document cache ----
    // The cached document for path (loaded once per run); never null. The key
    // is the path upper-cased with '\' as '/', so paths differing only in
    // case share one document. A missing or malformed file is logged once and
    // stays cached as an empty document. More than 128 distinct paths is the
    // fatal "Ran out of allocated space for files.".
    static tinyxml2::XMLDocument* FetchDocument(const std::string& path);
    static constexpr int maxCachedDocuments = 128;
    // How many cache entries are taken.
    static int CachedDocumentCount();
    // Forgets every cached document, as a new run of the program would, so
    // the next fetch reads the disk again. For tests that simulate a restart
    // in one process: documents keep their addresses but are emptied, so a
    // pointer kept from before reads as an empty document, never freed memory.
    static void ClearDocumentCache();

    // ---- Element lookups ----
    // All start from the document's root element (an XML declaration or a
    // leading comment before it is skipped) and take the first child element
    // of exactly that name.
    // Fatal 'Failed to fetch element "<name>" from "<path>"' when absent.
    static tinyxml2::XMLElement* FetchElement(const std::string& name, const std::string& path);
    // Fatal "Error fetching element: <name>" when absent or without a root.
    static tinyxml2::XMLElement* FetchElement(const std::string& name, tinyxml2::XMLDocument* document);
    // Null when absent; only a null parent is fatal.
    static tinyxml2::XMLElement* FetchElement(const std::string& name, tinyxml2::XMLElement* parent);
    // Throw Validity(name) when absent (or the document has no root).
    static tinyxml2::XMLElement* RequireElement(const std::string& name, tinyxml2::XMLDocument* document);
    static tinyxml2::XMLElement* RequireElement(const std::string& name, tinyxml2::XMLElement* parent);

    // ---- Paths ----
    // The path to open for path: backslashes become '/', then the path as
    // given, else a case-insensitive match component by component. Where no
    // match exists the rest is kept as given, so a new file in a folder whose
    // case differs on disk lands in that folder.
    static std::string ResolvePath(const std::string& path);
    // A name from data that may be joined to a folder: not empty, no '/' or
    // '\', not "." or "..".
    static bool IsPlainFileName(const std::string& name);
    // Whether path, normalised lexically, lies inside folder.
    static bool IsInsideFolder(const std::string& path, const std::string& folder);

    // ---- Saving ----
    // Writes through a temporary file beside the target, synced and renamed
    // over it; false with a log line on failure, leaving the old file whole.
    // A path with a ".." component is refused: names taken from data files
    // must not climb out of the data or user folder.
    static bool SaveDocument(tinyxml2::XMLDocument& document, const std::string& path);
    // Makes sure UserFolder + name is a readable document, copying it from
    // DataFolder + "Configurations/" + name when it is missing or malformed
    // (with a log line for a malformed one). False when no good copy exists.
    static bool EnsureUserCopy(const std::string& name);

    // ---- Directory listing ----
    // Entries are sorted by their upper-cased names, then by the names
    // themselves; "." and ".." never appear; a missing folder lists nothing.
    // Results use '/' when forwardSlash is set and '\' otherwise; clean (with
    // forwardSlash) drops the first character of each result, meant for a
    // leading "./".
    // The names of folder's files whose name ends with extension, ignoring
    // case (an empty extension keeps every file; a name equal to it does not
    // match).
    static std::vector<std::string> ListDirectory(const std::string& folder, const std::string& extension = "",
                                                  bool forwardSlash = true);
    // folder + separator + name for each file of ListDirectory.
    static std::vector<std::string> FetchDirectory(const std::string& folder, const std::string& extension = "",
                                                   bool forwardSlash = true);
    // The sub-folders' names, or their paths under folder when append is set.
    static std::vector<std::string> ListDirectoryPaths(const std::string& folder, bool forwardSlash = true,
                                                       bool append = false, bool clean = false);
    // Every sub-folder path at every depth, each folder before its contents.
    static std::vector<std::string> IndexDirectoryPaths(const std::string& folder, bool forwardSlash = true,
                                                        bool clean = false);
    // The paths of the files inside those sub-folders (not folder's own files).
    static std::vector<std::string> IndexDirectory(const std::string& folder, const std::string& extension = "",
                                                   bool forwardSlash = true, bool clean = false);

    // The matrix form of the XML value conventions (see scene/XmlValues.h).
    static void WriteMatrix(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent, const char* key,
                            const Matrix3& matrix);

    // ---- Levels (defined in scene/LevelFile.cpp) ----
    // Writes the scene's root objects (names beginning "##" and objects marked
    // GameObject::notSaved left out) as
    // LevelsFolder + name + ".xml"; false, with a log line, when the name is
    // not a plain file name or the file cannot be written (the old file stays).
    static bool SaveLevel(const std::string& levelName);
    // Returns when the level document is fit to load; otherwise throws
    // Validity naming the first missing or unusable element (the file name
    // when there is no document).
    static void ValidateLevel(tinyxml2::XMLDocument* document, const std::string& fileName);
    static void ValidateGameObject(tinyxml2::XMLElement* element);
    static void ValidateTransform(tinyxml2::XMLElement* element);
    // Creates the level's objects in the scene; expects a validated document.
    static void LoadLevelObjects(tinyxml2::XMLDocument* document);
    // The element of object with its whole subtree (children marked
    // GameObject::notSaved left out), built in document and not linked
    // anywhere: the caller appends it.
    static tinyxml2::XMLElement* SaveGameObject(tinyxml2::XMLDocument& document, GameObject* object);
    static tinyxml2::XMLElement* SaveTransform(tinyxml2::XMLDocument& document, Transform& transform);
    // A new scene object, its children first, then its components and behaviours.
    static GameObject* LoadGameObject(tinyxml2::XMLElement* element, GameObject* parent);
    // Children become scene objects when scene is set, prefab templates otherwise.
    static void LoadTransform(tinyxml2::XMLElement* element, Transform& transform, GameObject* owner, bool scene);

    // ---- Prefabs and copies (defined in scene/PrefabFile.cpp) ----
    // Writes PrefabsFolder + name + ".xml" and drops a template loaded under
    // that name; false, with a log line, as SaveLevel, and for an object
    // marked GameObject::notSaved.
    static bool SavePrefab(const std::string& prefabName, GameObject* object);
    // A new template object read from the prefab file (fatal when it has none).
    static GameObject* LoadPrefab(const std::string& prefabName);
    static GameObject* LoadPrefabObject(tinyxml2::XMLElement* element, GameObject* parent);
    // A new scene object copying object and its subtree through their
    // serialized form, without parent, at the source's world position.
    static GameObject* CloneGameObject(GameObject* object);

    // ---- Texture catalogue (defined in scene/TextureCatalogueFile.cpp) ----
    // "Data/Assets/Animator.xml": written from the texture manager's library,
    // read once at start-up into it through the catalogued hook, which the
    // editor registers from its constructor and clears from its destructor.
    static bool SaveTextureLibrary();
    static void LoadTextureLibrary();
    // Told of every catalogue image read, with its alpha flag, name, path and
    // slicing (columns, rows); an empty hook does nothing.
    static void SetTextureCataloguedHook(
        std::function<void(bool alpha, const std::string& name, const std::string& path, const Vector2& slicing)>
            hook);

    // ---- Creation by name (defined in scene/ComponentFactory.cpp and
    // scene/BehaviourFactory.cpp) ----
    // first is the first "Component" (or "Behavior") entry, count the list's
    // "Count"; each entry's "Name" picks the class, which is got or added on
    // object and reads the entry. The collider is made last.
    static void LoadComponents(tinyxml2::XMLElement* first, int count, GameObject* object);
    static void LoadBehaviours(tinyxml2::XMLElement* first, int count, GameObject* object);
};
