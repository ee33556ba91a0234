#include "physics/PhysicsSystem.h"

#include "engine/DebugSystem.h"

PhysicsSystem::PhysicsSystem(Vector2 gravity) { (void)gravity; }
PhysicsSystem::~PhysicsSystem() = default;

std::string PhysicsSystem::GetName() { return ClassNameFromFunction("PhysicsSystem::GetName"); }
