#pragma once
#include "engine/System.h"


class ObjectManager : public System
{
public:
    ObjectManager();
    ~ObjectManager() override;

    std::string GetName() override;
};
