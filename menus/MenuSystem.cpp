#include "menus/MenuSystem.h"

#include "engine/DebugSystem.h"
#include "engine/TimeSystem.h"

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

// The menus themselves arrive with the menu service's own work; until then
// the level manager's calls find nothing to close or build.
void MenuSystem::CloseAllMenus() { Time::timeScale = 1.0f; }
void MenuSystem::RegisterMessageHandlers() {}
void MenuSystem::CreateMenuSounds() {}
void MenuSystem::CreateTransitions() {}
void MenuSystem::BuildPauseMenus() {}
