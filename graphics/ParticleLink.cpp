/*
 * Passes a freed object's index on to its linked emitter.
 */
#include "graphics/ParticleLink.h"

#include "graphics/ParticleEmitter.h"

ParticleLink::~ParticleLink()
{
    if (emitter != nullptr)
        emitter->ForgetParticle(index);
}
