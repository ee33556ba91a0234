#include "platform/FileSystem.h"

#include "engine/DebugSystem.h"

FileSystem::FileSystem() {}
FileSystem::~FileSystem() = default;

std::string FileSystem::GetName() { return ClassNameFromFunction("FileSystem::GetName"); }
