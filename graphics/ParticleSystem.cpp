/*
 * Runs the per-frame step of the emitters listed by ParticleEmitter::Emitters() and publishes the
 * current system through a file-local pointer, which the constructor sets and the destructor
 * clears.
 */
#include "graphics/ParticleSystem.h"

#include "engine/DebugSystem.h"
#include "graphics/ParticleEmitter.h"
#include "scene/GameObject.h"

#include <vector>

namespace
{
ParticleSystem* instance = nullptr;
}

ParticleSystem::ParticleSystem()
{
    if (instance != nullptr)
        DebugSystem::ThrowError("ParticleSystem instantiated multiple times");
    instance = this;
}

ParticleSystem::~ParticleSystem()
{
    // Only the registered object clears the pointer, so destroying another one leaves Get()
    // intact.
    if (instance == this)
        instance = nullptr;
}

ParticleSystem* ParticleSystem::Get() { return instance; }

std::string ParticleSystem::GetName() { return ClassNameFromFunction("ParticleSystem::GetName"); }

void ParticleSystem::Update()
{
    const std::vector<ParticleEmitter*>& emitters = ParticleEmitter::Emitters();
    // By index: a step may make objects, and nothing here may hold an iterator.
    for (std::size_t i = 0; i < emitters.size(); ++i)
    {
        ParticleEmitter* emitter = emitters[i];
        if (!emitter->active || emitter->owner == nullptr || !emitter->owner->IsActiveInHierarchy())
            continue;
        if (emitter->started_)
            emitter->Update();
        else
        {
            // The flag is set after Start returns, so an emitter skipped above keeps its start for
            // its first active frame.
            emitter->Start();
            emitter->started_ = true;
        }
    }
}
