#pragma once
#include "engine/System.h"


class TimeSystem : public System
{
public:
    TimeSystem();
    ~TimeSystem() override;

    std::string GetName() override;
};
