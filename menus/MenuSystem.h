#pragma once
#include "engine/System.h"


class MenuSystem : public System
{
public:
    MenuSystem();
    ~MenuSystem() override;

    std::string GetName() override;
};
