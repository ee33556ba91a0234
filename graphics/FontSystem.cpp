#include "graphics/FontSystem.h"

#include "engine/DebugSystem.h"

FontSystem::FontSystem() {}
FontSystem::~FontSystem() = default;

std::string FontSystem::GetName() { return ClassNameFromFunction("FontSystem::GetName"); }
