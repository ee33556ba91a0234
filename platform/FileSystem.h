#pragma once
#include "engine/System.h"

#include <string>

namespace tinyxml2
{
class XMLDocument;
}

// The program's folders, each ending with '/'; computed by the FileSystem
// constructor.
extern std::string UserFolder;    // "Thornbrook/" under the Documents folder
extern std::string DataFolder;    // working directory + "/Data/"
extern std::string LevelsFolder;  // DataFolder + "Levels/"
extern std::string PrefabsFolder; // DataFolder + "Prefabs/"
extern std::string AssetsFolder;  // DataFolder + "Assets/"
extern std::string DebugFolder;   // UserFolder + "Debug/"

class FileSystem : public System
{
public:
    FileSystem();
    ~FileSystem() override;

    std::string GetName() override;

    static FileSystem* Get();
    static std::string GetUserFolder();

    // The cached document for path (loaded once per run); never null.
    static tinyxml2::XMLDocument* FetchDocument(const std::string& path);
    // The path to open for path: backslashes become '/', then the path as
    // given, else a case-insensitive match component by component.
    static std::string ResolvePath(const std::string& path);
    // Writes through a temporary file renamed over the target; false on failure,
    // leaving the old file whole.
    static bool SaveDocument(tinyxml2::XMLDocument& document, const std::string& path);
};
