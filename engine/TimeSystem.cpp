#include "engine/TimeSystem.h"

#include "engine/DebugSystem.h"

TimeSystem::TimeSystem() {}
TimeSystem::~TimeSystem() = default;

std::string TimeSystem::GetName() { return ClassNameFromFunction("TimeSystem::GetName"); }
