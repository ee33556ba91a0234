#pragma once
#include "engine/System.h"


class InputSystem : public System
{
public:
    InputSystem();
    ~InputSystem() override;

    std::string GetName() override;
};
