#include "platform/WindowSystem.h"

#include "engine/DebugSystem.h"

WindowSystem::WindowSystem() {}
WindowSystem::~WindowSystem() = default;

std::string WindowSystem::GetName() { return ClassNameFromFunction("WindowSystem::GetName"); }

WindowSystem* WindowSystem::Get() { return nullptr; }
bool WindowSystem::CreateMainWindow() { return true; }
void WindowSystem::DisplayWindow() {}
