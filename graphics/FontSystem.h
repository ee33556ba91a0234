#pragma once
#include "engine/System.h"


class FontSystem : public System
{
public:
    FontSystem();
    ~FontSystem() override;

    std::string GetName() override;
};
