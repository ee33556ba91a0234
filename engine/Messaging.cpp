#include "engine/Messaging.h"

#include "engine/DebugSystem.h"

Messaging::Messaging() {}
Messaging::~Messaging() = default;

std::string Messaging::GetName() { return ClassNameFromFunction("Messaging::GetName"); }
