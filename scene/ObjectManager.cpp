#include "scene/ObjectManager.h"

#include "engine/DebugSystem.h"

ObjectManager::ObjectManager() {}
ObjectManager::~ObjectManager() = default;

std::string ObjectManager::GetName() { return ClassNameFromFunction("ObjectManager::GetName"); }
