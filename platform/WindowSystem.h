#pragma once
#include "engine/System.h"


class WindowSystem : public System
{
public:
    WindowSystem();
    ~WindowSystem() override;

    std::string GetName() override;
};
