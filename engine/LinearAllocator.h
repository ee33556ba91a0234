#pragma once
#include "engine/Allocator.h"

#include <cstddef>

// A 1024-byte bump allocator: each allocation moves on to the next multiple
// of the alignment strictly above its end. Free releases everything at once.
class LinearAllocator : public Allocator
{
public:
    static constexpr std::size_t capacity = 1024;

    explicit LinearAllocator(AllocatorConfig config = {});
    ~LinearAllocator() override;
    LinearAllocator(const LinearAllocator&) = delete;
    LinearAllocator& operator=(const LinearAllocator&) = delete;

    // MemException 1 when fewer than size bytes are left.
    void* Allocate(std::size_t size) override;
    void Free(void* pointer) override;

    AllocatorConfig config;
    std::byte* start = nullptr;
    std::byte* current = nullptr;
    std::byte* end = nullptr;
    std::size_t bytesInUse = 0;
};
