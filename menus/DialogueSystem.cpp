#include "menus/DialogueSystem.h"

#include "engine/DebugSystem.h"

DialogueSystem::DialogueSystem() {}
DialogueSystem::~DialogueSystem() = default;

std::string DialogueSystem::GetName() { return ClassNameFromFunction("DialogueSystem::GetName"); }
