#include "engine/TimeSystem.h"

#include "engine/DebugSystem.h"

TimeSystem::TimeSystem() = default;
TimeSystem::~TimeSystem() = default;

void TimeSystem::EarlyUpdate() {}

std::string TimeSystem::GetName() { return ClassNameFromFunction("TimeSystem::GetName"); }
