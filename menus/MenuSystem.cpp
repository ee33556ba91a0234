#include "menus/MenuSystem.h"

#include "engine/DebugSystem.h"

MenuSystem::MenuSystem() {}
MenuSystem::~MenuSystem() = default;

std::string MenuSystem::GetName() { return ClassNameFromFunction("MenuSystem::GetName"); }
