#pragma once
#include "engine/Allocator.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <new>
#include <stdexcept>
#include <utility>

// A fixed-size block pool: pages of objectsPerPage blocks, each framed by a
// header, guard padding and alignment filler, with an intrusive free list
// threaded through the free blocks. Pages are never returned before the pool
// is destroyed. With debug fill on, never-used object bytes read 0xAA, handed
// out ones 0xBB, guard padding 0xDD and alignment gaps 0xEE.
//
// Page layout: link to the next page (one pointer; newest page first), the
// first alignment gap, then the blocks, each header | padding | object |
// padding, with the inter alignment gap after every block but the last.
class PoolAllocator : public Allocator
{
public:
    // The block header. Its size, rounded up to the alignment, is the header
    // size H of the layout.
    struct BlockHeader
    {
        const char* tag = nullptr;     // null in use, "Empty" once freed
        std::uint32_t allocations = 0; // how often the block was handed out
        std::uint8_t inUse = 0;
    };

    // Allocates the first page at once. pageLimit 0 means unlimited.
    PoolAllocator(AllocatorConfig config, std::size_t objectSize, unsigned objectsPerPage = 8, unsigned pageLimit = 0);
    // Prints the page dump, then frees every page.
    ~PoolAllocator() override;
    PoolAllocator(const PoolAllocator&) = delete;
    PoolAllocator& operator=(const PoolAllocator&) = delete;

    // One object block of objectSize bytes, aligned to the configured alignment.
    // Grows by a page when the free list is empty; MemException when the page
    // limit is reached (1) or a page cannot be allocated (0).
    void* AllocateObject();
    // Returns a block to the front of the free list: it is the next handed out.
    // A block that is not in use (a second free) is refused with a log line.
    void Free(void* object) override;
    // Not for objects: prints "Empty Allocate" and throws MemException 1.
    void* Allocate(std::size_t size) override;

    // Builds a T in a block; the block goes back if the constructor throws.
    template <typename T, typename... Args>
    T* New(Args&&... args)
    {
        if (sizeof(T) > objectSize || alignof(T) > config.alignment)
            throw std::invalid_argument("PoolAllocator::New: type does not fit the pool's blocks");
        void* block = AllocateObject();
        try
        {
            return ::new (block) T(std::forward<Args>(args)...);
        }
        catch (...)
        {
            Free(block);
            throw;
        }
    }

    template <typename T>
    void Delete(T* object)
    {
        if (object == nullptr)
            return;
        object->~T();
        Free(object);
    }

    // The statistics and the hexadecimal page dump of the console.
    void DumpStats(std::ostream& out) const;
    void DumpStats() const;
    void DumpPages(std::ostream& out) const;
    void DumpPages() const;

    // The header of the block holding object (read through a copy: headers
    // need not be aligned for their fields).
    BlockHeader HeaderOf(const void* object) const;

    // ---- Layout, derived at construction ----
    AllocatorConfig config;
    std::size_t objectSize;
    unsigned objectsPerPage;
    unsigned pageLimit;
    std::size_t pointerSize = sizeof(void*);
    std::size_t headerSize = 0;   // H
    std::size_t headerOffset = 0; // D + H: from an object back to its header
    std::size_t blockSize = 0;    // B
    std::size_t pageSize = 0;

    // ---- Counters ----
    std::size_t freeObjects = 0;
    std::size_t allocatedObjects = 0;
    std::size_t maximumObjects = 0;
    std::size_t occupiedMemory = 0;
    std::size_t pageCount = 0;
    std::size_t allocationCount = 0;
    std::size_t deallocationCount = 0;

    std::byte* pages = nullptr;    // newest first, linked through each page's first word
    std::byte* freeList = nullptr; // linked through each free object's first word

private:
    void AllocatePage();
    void PushFree(std::byte* object);
    void WriteHeader(std::byte* object, const BlockHeader& header);
};
