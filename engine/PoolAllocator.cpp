/*
 * Carves malloc'd pages into equal blocks and serves them from a last-in, first-out free list. The
 * constructor fixes the layout once, and AllocatePage, HeaderOf and the page dump rely on those
 * sizes staying unchanged. AllocateObject pops the list head and marks the block's header in use;
 * Free checks that mark, clears it and pushes the block back. Both move one object between
 * freeObjects and allocatedObjects, so their sum stays pageCount times objectsPerPage. There is no
 * locking, so threads sharing a pool must serialise their calls.
 */
#include "engine/PoolAllocator.h"

#include "engine/Assert.h"
#include "engine/DebugSystem.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iomanip>
#include <iostream>

namespace
{
// Leaves an exact multiple alone, unlike the gap rules in the constructor: 16 in units of 8 gives
// 23 / 8 * 8 = 16, and 13 also gives 16. Unit 0 returns the value as it is, avoiding a division by
// zero.
std::size_t RoundUp(std::size_t value, std::size_t unit) { return unit == 0 ? value : (value + unit - 1) / unit * unit; }

// Links go through memcpy because a free object's first word need not be aligned for a pointer
// when the pool's alignment is small.
std::byte* ReadPointer(const std::byte* at)
{
    std::byte* value = nullptr;
    std::memcpy(&value, at, sizeof(value));
    return value;
}

void WritePointer(std::byte* at, std::byte* value) { std::memcpy(at, &value, sizeof(value)); }

const char* const emptyTag = "Empty";
}

PoolAllocator::PoolAllocator(AllocatorConfig config, std::size_t objectSize, unsigned objectsPerPage, unsigned pageLimit)
    : config(config), objectSize(objectSize), objectsPerPage(objectsPerPage == 0 ? 1 : objectsPerPage),
      pageLimit(pageLimit)
{
    const std::size_t a = this->config.alignment == 0 ? 1 : this->config.alignment;
    const std::size_t d = this->config.padding;
    // A free object holds the free-list link in its first word.
    if (this->objectSize < pointerSize)
        this->objectSize = pointerSize;
    const std::size_t s = this->objectSize;
    // On a 64-bit build the header's fields take more than the 12 bytes of a
    // 32-bit one, so its size comes from the record itself.
    headerSize = RoundUp(sizeof(BlockHeader), a);
    const std::size_t h = headerSize;
    headerOffset = d + h;
    // Both rules add a whole unit when the size is already a multiple of A.
    this->config.firstAlignment = static_cast<unsigned>(a * ((d + pointerSize + h) / a + 1) - (d + pointerSize + h));
    // With A = 16, padding 4, object 32, pointer 8 and header 16, 28 bytes precede the first
    // object, so the first gap is 32 - 28 = 4. A block's 56 bytes grow to 64, so the inter gap is
    // 8. Objects then start at page offsets 32, 96 and so on, multiples of A.
    blockSize = a * ((2 * d + s + h) / a + 1);
    this->config.interAlignment = static_cast<unsigned>(blockSize - 2 * d - s - h);
    // Two objects per page in the example above give 8 + 4 + 2 * 56 + 8 = 132 bytes.
    pageSize = pointerSize + this->config.firstAlignment + this->objectsPerPage * (h + 2 * d + s) +
               (this->objectsPerPage - 1) * this->config.interAlignment;
    AllocatePage();
}

PoolAllocator::~PoolAllocator()
{
    DumpPages();
    while (pages != nullptr)
    {
        // The link lies inside the page, so it must be read before the page is freed. Objects
        // still handed out lose their memory here without a destructor call.
        std::byte* next = ReadPointer(pages);
        std::free(pages);
        pages = next;
    }
}

void PoolAllocator::AllocatePage()
{
    // A failed malloc throws before any member changes, so the pool keeps its pages, list and
    // counters.
    auto* page = static_cast<std::byte*>(std::malloc(pageSize));
    if (page == nullptr)
        throw MemException(MemException::OutOfSystemMemory);
    const std::size_t d = config.padding;
    const std::size_t g1 = config.firstAlignment;
    const std::size_t g2 = config.interAlignment;
    WritePointer(page, pages);
    if (config.debugFill)
        std::memset(page + pointerSize, 0xEE, g1);
    std::byte* block = page + pointerSize + g1;
    for (unsigned i = 0; i < objectsPerPage; ++i)
    {
        std::memset(block, 0, headerSize);
        std::byte* object = block + headerSize + d;
        if (config.debugFill)
        {
            std::memset(block + headerSize, 0xDD, d);
            std::memset(object, 0xAA, objectSize);
            std::memset(object + objectSize, 0xDD, d);
        }
        const bool last = i + 1 == objectsPerPage;
        if (!last && config.debugFill && config.alignment > 1)
            std::memset(object + objectSize + d, 0xEE, g2);
        // Pushing comes after the fills, because the link overwrites the object's first 0xAA
        // bytes. Blocks are pushed in address order, so the page's last block is the first handed
        // out.
        PushFree(object);
        block = object + objectSize + d + (last ? 0 : g2);
    }
    pages = page;
    freeObjects += objectsPerPage;
    maximumObjects += objectsPerPage;
    pageCount += 1;
}

void PoolAllocator::PushFree(std::byte* object)
{
    WritePointer(object, freeList);
    freeList = object;
}

void PoolAllocator::WriteHeader(std::byte* object, const BlockHeader& header)
{
    std::memcpy(object - headerOffset, &header, sizeof(header));
}

PoolAllocator::BlockHeader PoolAllocator::HeaderOf(const void* object) const
{
    BlockHeader header;
    std::memcpy(&header, static_cast<const std::byte*>(object) - headerOffset, sizeof(header));
    return header;
}

void* PoolAllocator::AllocateObject()
{
    if (freeList == nullptr)
    {
        // The constructor's page counts too, so a limit of 1 never lets the pool grow.
        if (pageLimit != 0 && pageCount >= pageLimit)
            throw MemException(MemException::OutOfLogicalMemory);
        AllocatePage();
    }
    std::byte* object = freeList;
    // The link must be taken out before the 0xBB fill below overwrites it.
    freeList = ReadPointer(object);
    BlockHeader header = HeaderOf(object);
    header.tag = nullptr;
    // Free writes this count back unchanged, so it runs on through every reuse of the block.
    header.allocations += 1;
    header.inUse = 1;
    WriteHeader(object, header);
    allocationCount += 1;
    freeObjects -= 1;
    allocatedObjects += 1;
    occupiedMemory += objectSize;
    if (config.debugFill)
        std::memset(object, 0xBB, objectSize);
    if (allocatedObjects > maximumObjects)
        maximumObjects = allocatedObjects;
    return object;
}

void PoolAllocator::Free(void* pointer)
{
    if (pointer == nullptr)
        return;
    // The header is found by stepping back headerOffset bytes, so the pointer must be exactly what
    // AllocateObject returned from this pool.
    auto* object = static_cast<std::byte*>(pointer);
    BlockHeader header = HeaderOf(object);
    // A second free would put the block on the free list twice and hand it
    // to two owners.
    if (header.inUse == 0)
    {
        DebugSystem::LogAndPrint("PoolAllocator::Free: block is not in use");
        return;
    }
    HV_ASSERT(allocatedObjects > 0, "a block in use counted among the allocated objects");
    deallocationCount += 1;
    freeObjects += 1;
    allocatedObjects -= 1;
    occupiedMemory -= objectSize;
    header.tag = emptyTag;
    header.inUse = 0;
    WriteHeader(object, header);
    PushFree(object);
}

void* PoolAllocator::Allocate(std::size_t)
{
    std::cout << "Empty Allocate" << '\n';
    throw MemException(MemException::OutOfLogicalMemory);
}

void PoolAllocator::DumpStats(std::ostream& out) const
{
    auto line = [&out](const char* label, std::size_t value) {
        out << std::left << std::setw(20) << label << value << '\n';
    };
    out << "==============================" << '\n' << '\n' << "Pool Allocator Dump" << '\n' << '\n' << "Stats:" << '\n';
    line("Pointer size: ", pointerSize);
    line("Block size: ", blockSize);
    line("Header size: ", headerSize);
    line("Header offset: ", headerOffset);
    line("Alignment bytes: ", config.alignment);
    line("First alignment: ", config.firstAlignment);
    line("Inter alignment: ", config.interAlignment);
    line("Padding bytes: ", config.padding);
    out << '\n' << "Config: " << '\n';
    line("Object Size: ", objectSize);
    line("Page size: ", pageSize);
    line("Objects Per Page: ", objectsPerPage);
    line("Maximum objects: ", maximumObjects);
    line("Free Objects: ", freeObjects);
    line("Allocated Objects: ", allocatedObjects);
    line("Occupied Memory: ", occupiedMemory);
    line("Total Page Count: ", pageCount);
    line("Allocations: ", allocationCount);
    line("Deallocations: ", deallocationCount);
    out << '\n';
}

void PoolAllocator::DumpStats() const { DumpStats(std::cout); }

void PoolAllocator::DumpPages(std::ostream& out) const
{
    DumpStats(out);
    const std::size_t perLine = config.alignment == 0 ? 1 : config.alignment;
    int number = 1;
    for (const std::byte* page = pages; page != nullptr; page = ReadPointer(page), ++number)
    {
        out << "==============================" << '\n' << "Printing page " << number << '\n' << '\n';
        char text[64];
        std::size_t lineNumber = 0;
        std::size_t offset = 0;
        auto label = [&]() {
            std::snprintf(text, sizeof(text), "Page %2d Line %3zu | ", number, lineNumber);
            out << text;
        };
        for (; offset + perLine <= pageSize; offset += perLine, ++lineNumber)
        {
            label();
            for (std::size_t i = 0; i < perLine; ++i)
            {
                std::snprintf(text, sizeof(text), "%02X ", static_cast<unsigned>(page[offset + i]));
                out << text;
            }
            out << '\n';
        }
        // The last, shorter line carries its label even when nothing is left.
        label();
        // A 132-byte page at 16 bytes a line leaves 4 bytes here after eight full lines.
        for (; offset < pageSize; ++offset)
        {
            std::snprintf(text, sizeof(text), "%02X ", static_cast<unsigned>(page[offset]));
            out << text;
        }
        out << '\n' << '\n' << "End page " << number << '\n' << '\n';
    }
}

void PoolAllocator::DumpPages() const { DumpPages(std::cout); }
