#pragma once
#include "scene/GameObject.h"

#include <typeinfo>

// Queues the owner's first behaviour of exactly class T (running list, then
// the new list) for removal. A subclass instance does not count, so removing
// a base class's panel never takes a derived behaviour away.
template <typename T>
void RemoveExactBehaviour(GameObject* owner)
{
    if (owner == nullptr)
        return;
    for (ScriptableBehaviour* behaviour : owner->GetBehaviours())
        if (typeid(*behaviour) == typeid(T))
        {
            owner->QueueBehaviourRemoval(behaviour);
            return;
        }
}
