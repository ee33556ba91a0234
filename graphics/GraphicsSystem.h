#pragma once
#include "engine/System.h"


class GraphicsSystem : public System
{
public:
    GraphicsSystem();
    ~GraphicsSystem() override;

    std::string GetName() override;
};
