#include "platform/InputSystem.h"

#include "engine/DebugSystem.h"

InputSystem::InputSystem() {}
InputSystem::~InputSystem() = default;

std::string InputSystem::GetName() { return ClassNameFromFunction("InputSystem::GetName"); }
