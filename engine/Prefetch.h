#pragma once
#include <cstddef>

// Asks the processor for every cache line of an object that a loop will read
// a few iterations later. Objects of the scene live all over the heap, and a
// frame's walks over them stall on each one otherwise. Never faults.
template <typename T>
inline void PrefetchObject(const T* object)
{
    const char* bytes = reinterpret_cast<const char*>(object);
    for (std::size_t i = 0; i < sizeof(T); i += 64)
        __builtin_prefetch(bytes + i);
}
