#pragma once
#include <cstddef>
#include <string>

// The configuration every allocator is built from.
struct AllocatorConfig
{
    unsigned alignment = 8;      // the unit sizes are rounded to
    unsigned firstAlignment = 0; // the pool's gap before its first block (computed)
    unsigned interAlignment = 0; // the pool's gap between blocks (computed)
    unsigned padding = 0;        // guard bytes on each side of a pool object
    bool debugFill = true;       // fill patterns (pool only)
};

// The allocators' exception. Deliberately not a std::exception: nothing
// catches it but the frame's handler for any other error.
struct MemException
{
    static constexpr int OutOfSystemMemory = 0;
    static constexpr int OutOfLogicalMemory = 1;

    explicit MemException(int code)
        : code(code),
          message(code == OutOfSystemMemory ? "MEM_EXCEPT:: Out of System Memory" : "MEM_EXCEPT:: Out of Logical Memory")
    {
    }

    int code;
    std::string message;
};

// An allocation that cannot be served throws MemException; none returns null.
class Allocator
{
public:
    virtual ~Allocator() = default;
    virtual void* Allocate(std::size_t size) = 0;
    virtual void Free(void* pointer) = 0;
};
