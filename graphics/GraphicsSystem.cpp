#include "graphics/GraphicsSystem.h"

#include "engine/DebugSystem.h"

GraphicsSystem::GraphicsSystem() {}
GraphicsSystem::~GraphicsSystem() = default;

std::string GraphicsSystem::GetName() { return ClassNameFromFunction("GraphicsSystem::GetName"); }

GraphicsSystem* GraphicsSystem::Get() { return nullptr; }
void GraphicsSystem::BeginFrame() {}
void GraphicsSystem::SwapBuffers() {}
void GraphicsSystem::SetUpStartScreen() {}
