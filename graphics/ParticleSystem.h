#pragma once
#include "engine/System.h"

#include <string>

// The thirteenth engine service: drives every ParticleEmitter once a frame in
// its Update, after the graphics service has drawn, so a frame shows the
// particles as the previous step left them. It holds nothing of its own:
// emitters join and leave ParticleEmitter::Emitters() with their lifetimes,
// so a level reset has nothing to drop here.
class ParticleSystem : public System
{
public:
    // A second instance is the fatal error "ParticleSystem instantiated multiple times".
    ParticleSystem();
    ~ParticleSystem() override;

    static ParticleSystem* Get();

    // Each emitter whose owner is active in its hierarchy and which is active
    // itself, in construction order: its first such frame starts it (the
    // start burst, no step), every later one steps it.
    void Update() override;
    std::string GetName() override;
};
