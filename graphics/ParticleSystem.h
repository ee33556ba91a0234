#pragma once
#include "engine/System.h"


class ParticleSystem : public System
{
public:
    ParticleSystem();
    ~ParticleSystem() override;

    std::string GetName() override;
};
