#include "platform/FileSystem.h"

#include "engine/DebugSystem.h"

#include <tinyxml2.h>

std::string UserFolder;
std::string DataFolder = "Data/";
std::string LevelsFolder = "Data/Levels/";
std::string PrefabsFolder = "Data/Prefabs/";
std::string AssetsFolder = "Data/Assets/";
std::string DebugFolder;

FileSystem::FileSystem() = default;
FileSystem::~FileSystem() = default;

std::string FileSystem::GetName() { return ClassNameFromFunction("FileSystem::GetName"); }

FileSystem* FileSystem::Get() { return nullptr; }
std::string FileSystem::GetUserFolder() { return UserFolder; }
std::string FileSystem::ResolvePath(const std::string& path) { return path; }

tinyxml2::XMLDocument* FileSystem::FetchDocument(const std::string& path)
{
    static tinyxml2::XMLDocument empty;
    (void)path;
    return &empty;
}

bool FileSystem::SaveDocument(tinyxml2::XMLDocument& document, const std::string& path)
{
    return document.SaveFile(path.c_str()) == tinyxml2::XML_SUCCESS;
}
