#pragma once
#include "engine/Allocator.h"

#include <cstddef>

// A 2048-byte stack: each block is the request plus a 4-byte size record,
// rounded up to the next multiple of the alignment (a whole unit more when
// already a multiple). Free pops the top block, whatever it is given.
class StackAllocator : public Allocator
{
public:
    static constexpr std::size_t capacity = 2048;

    explicit StackAllocator(AllocatorConfig config = {});
    ~StackAllocator() override;
    StackAllocator(const StackAllocator&) = delete;
    StackAllocator& operator=(const StackAllocator&) = delete;

    // MemException 1 when the block does not fit.
    void* Allocate(std::size_t size) override;
    void Free(void* pointer) override;

    AllocatorConfig config;
    std::byte* start = nullptr;
    std::byte* top = nullptr;
    std::byte* end = nullptr;
    std::size_t allocations = 0;
    std::size_t bytesInUse = 0;
};
