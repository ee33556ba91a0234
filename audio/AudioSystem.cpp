#include "audio/AudioSystem.h"

#include "engine/DebugSystem.h"

AudioSystem::AudioSystem() {}
AudioSystem::~AudioSystem() = default;

std::string AudioSystem::GetName() { return ClassNameFromFunction("AudioSystem::GetName"); }
