#include "platform/WindowSystem.h"

#include "engine/DebugSystem.h"

WindowSystem::WindowSystem() {}
WindowSystem::~WindowSystem() = default;

std::string WindowSystem::GetName() { return ClassNameFromFunction("WindowSystem::GetName"); }
