#include "engine/MemoryManager.h"

#include "scene/GameObject.h"

namespace
{
AllocatorConfig PoolConfig()
{
    AllocatorConfig config;
    config.padding = 4;
    return config;
}

// Built before the program entry runs, so the pool exists before any object.
const bool builtBeforeMain = [] {
    MemoryManager::ObjectPool();
    MemoryManager::Stack();
    MemoryManager::Linear();
    return true;
}();
}

PoolAllocator& MemoryManager::ObjectPool()
{
    static PoolAllocator pool(PoolConfig(), sizeof(GameObject));
    return pool;
}

StackAllocator& MemoryManager::Stack()
{
    static StackAllocator stack;
    return stack;
}

LinearAllocator& MemoryManager::Linear()
{
    static LinearAllocator linear;
    return linear;
}
