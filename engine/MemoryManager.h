#pragma once
#include "engine/LinearAllocator.h"
#include "engine/PoolAllocator.h"
#include "engine/StackAllocator.h"

// The program's allocators. The object pool serves every GameObject of the
// scene (ObjectManager takes them with ObjectPool().New<GameObject>(...) and
// returns them with ObjectPool().Delete(object)); the stack and linear
// allocators exist for the whole run and nothing allocates from them yet.
// All three are built before main and the pool prints its page dump at exit.
namespace MemoryManager
{
PoolAllocator& ObjectPool();
StackAllocator& Stack();
LinearAllocator& Linear();
}
