#include "engine/StackAllocator.h"

#include "engine/Assert.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

StackAllocator::StackAllocator(AllocatorConfig config) : config(config)
{
    if (this->config.alignment == 0)
        this->config.alignment = 1;
    start = static_cast<std::byte*>(std::malloc(capacity));
    if (start == nullptr)
        throw MemException(MemException::OutOfSystemMemory);
    top = start;
    end = start + capacity;
}

StackAllocator::~StackAllocator() { std::free(start); }

void* StackAllocator::Allocate(std::size_t size)
{
    const std::size_t a = config.alignment;
    // A request beyond the whole buffer would wrap the block arithmetic round
    // to a small block and hand out far less than was asked for.
    if (size > capacity)
        throw MemException(MemException::OutOfLogicalMemory);
    const std::size_t block = ((size + 4) / a + 1) * a;
    if (static_cast<std::size_t>(end - top) < block)
        throw MemException(MemException::OutOfLogicalMemory);
    std::byte* result = top;
    const auto stored = static_cast<std::uint32_t>(block);
    std::memcpy(top + block - 4, &stored, sizeof(stored));
    top += block;
    allocations += 1;
    bytesInUse += block;
    return result;
}

void StackAllocator::Free(void*)
{
    if (top == start)
        return;
    std::uint32_t size = 0;
    std::memcpy(&size, top - 4, sizeof(size));
    // The top block's last four bytes hold its size, written by Allocate.
    HV_ASSERT(size != 0 && size <= static_cast<std::size_t>(top - start),
              "the top block's stored size inside the part of the buffer in use");
    top -= size;
    bytesInUse -= size;
}
