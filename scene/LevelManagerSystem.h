#pragma once
#include "engine/System.h"


class LevelManagerSystem : public System
{
public:
    LevelManagerSystem();
    ~LevelManagerSystem() override;

    std::string GetName() override;
};
