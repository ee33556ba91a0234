#include "scene/LevelManagerSystem.h"

#include "engine/DebugSystem.h"

LevelManagerSystem::LevelManagerSystem() {}
LevelManagerSystem::~LevelManagerSystem() = default;

std::string LevelManagerSystem::GetName() { return ClassNameFromFunction("LevelManagerSystem::GetName"); }

LevelManagerSystem* LevelManagerSystem::Get() { return nullptr; }
void LevelManagerSystem::LoadLevel(const std::string&) {}
void LevelManagerSystem::SwitchLevel() {}
