#pragma once
#include "engine/System.h"
#include "engine/Vector2.h"

class PhysicsSystem : public System
{
public:
    PhysicsSystem(Vector2 gravity);
    ~PhysicsSystem() override;

    std::string GetName() override;
};
