#pragma once
#include "engine/System.h"


class AudioSystem : public System
{
public:
    AudioSystem();
    ~AudioSystem() override;

    std::string GetName() override;
};
