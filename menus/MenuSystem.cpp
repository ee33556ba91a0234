#include "menus/MenuSystem.h"

#include "engine/DebugSystem.h"

namespace
{
MenuSystem* instance = nullptr;
}

MenuSystem::MenuSystem()
{
    if (instance == nullptr)
        instance = this;
}

MenuSystem::~MenuSystem()
{
    if (instance == this)
        instance = nullptr;
}

std::string MenuSystem::GetName() { return ClassNameFromFunction("MenuSystem::GetName"); }

MenuSystem* MenuSystem::Get() { return instance; }

void MenuSystem::OpenPauseMenu() {}
