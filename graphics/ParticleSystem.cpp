#include "graphics/ParticleSystem.h"

#include "engine/DebugSystem.h"

ParticleSystem::ParticleSystem() {}
ParticleSystem::~ParticleSystem() = default;

std::string ParticleSystem::GetName() { return ClassNameFromFunction("ParticleSystem::GetName"); }
