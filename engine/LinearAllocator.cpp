#include "engine/LinearAllocator.h"

#include <cstdlib>

LinearAllocator::LinearAllocator(AllocatorConfig config) : config(config)
{
    if (this->config.alignment == 0)
        this->config.alignment = 1;
    start = static_cast<std::byte*>(std::malloc(capacity));
    if (start == nullptr)
        throw MemException(MemException::OutOfSystemMemory);
    current = start;
    end = start + capacity;
}

LinearAllocator::~LinearAllocator() { std::free(start); }

void* LinearAllocator::Allocate(std::size_t size)
{
    const auto left = static_cast<std::size_t>(end - current);
    if (left < size)
        throw MemException(MemException::OutOfLogicalMemory);
    std::byte* result = current;
    bytesInUse += size;
    // The aligned step can pass the end of the buffer; it stops there, so the
    // space left never goes negative and nothing beyond the buffer is handed out.
    const std::size_t a = config.alignment;
    const auto used = static_cast<std::size_t>(current - start) + size;
    const std::size_t next = (used / a + 1) * a;
    current = start + (next < capacity ? next : capacity);
    return result;
}

void LinearAllocator::Free(void*)
{
    current = start;
    bytesInUse = 0;
}
