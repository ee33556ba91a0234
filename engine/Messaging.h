#pragma once
#include "engine/System.h"


class Messaging : public System
{
public:
    Messaging();
    ~Messaging() override;

    std::string GetName() override;
};
