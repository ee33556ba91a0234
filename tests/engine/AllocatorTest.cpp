/*
 * Checks three allocators by comparing their public counters, raw page bytes and printed dumps
 * with values worked out here. The pool tests take expected offsets and sizes from an independent
 * layout calculation, then allocate and free blocks to see which one comes back, which fill bytes
 * surround it and when a new page opens. The stack and linear tests follow the top or current
 * pointer through a fixed series of requests, so each expected value depends on the calls before
 * it. Most pool tests capture standard output and destroy the pool in an inner scope before the
 * capture ends.
 */
#include "engine/LinearAllocator.h"
#include "engine/MemoryManager.h"
#include "engine/PoolAllocator.h"
#include "engine/StackAllocator.h"
#include "scene/GameObject.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <string>

namespace
{
// The padding of 4 has to agree with d in Layout and with the literal 4s in the byte checks and
// the expected statistics. The other settings keep their defaults.
AllocatorConfig PoolConfig()
{
    AllocatorConfig config;
    config.padding = 4;
    return config;
}

// The layout rules, worked out independently of the pool: pointer P, header H
// (the header record rounded up to A), padding D, alignment A.
struct Layout
{
    explicit Layout(std::size_t s) : s(s)
    {
        // The + 1 means a sum already on a multiple of 8 still gets a full extra 8 bytes, so a gap
        // is never zero. Here d + p + h is 28, which goes up to 32 and gives g1 = 4.
        g1 = a * ((d + p + h) / a + 1) - (d + p + h);
        // For s = 24 the sum is 48 and b becomes 56, leaving g2 = 8. For s = 13 the sum is 37, b
        // is 40 and g2 is 3.
        b = a * ((2 * d + s + h) / a + 1);
        g2 = b - 2 * d - s - h;
        // Eight blocks have only seven gaps between them, as nothing follows the last one. With s
        // = 24 this is 8 + 4 + 384 + 56 = 452 bytes.
        page = p + g1 + 8 * (h + 2 * d + s) + 7 * g2;
    }
    // Offset of block i's object from the start of its page.
    std::size_t Object(std::size_t i) const { return p + g1 + i * (h + 2 * d + s + g2) + h + d; }

    std::size_t s;
    // These defaults are set before the constructor body runs, so the formulas there can use them.
    // The value of h must equal the size of the pool's block header, which the layout test checks
    // first.
    std::size_t a = 8, d = 4, p = sizeof(void*), h = 16;
    std::size_t g1 = 0, b = 0, g2 = 0, page = 0;
};

std::string Dump(const PoolAllocator& pool)
{
    std::ostringstream out;
    pool.DumpPages(out);
    return out.str();
}

// A count of zero gives true, so a check over an empty range passes without reading memory.
bool AllBytes(const std::byte* at, std::size_t count, unsigned value)
{
    for (std::size_t i = 0; i < count; ++i)
        if (static_cast<unsigned>(at[i]) != value)
            return false;
    return true;
}

// Its constructor throws on request, which lets a test see what the pool does with a block whose
// object was never completed.
struct Fragile
{
    explicit Fragile(bool fail)
    {
        if (fail)
            throw std::runtime_error("constructor failed");
    }
    long value = 42;
};
} // namespace

TEST(PoolAllocator, LayoutFollowsTheBlockRulesForEveryObjectSize)
{
    EXPECT_EQ(sizeof(PoolAllocator::BlockHeader), 16u);
    // The sizes cover exact multiples of 8 (8 and 24) as well as sizes that leave a remainder (13
    // and 100), so both the full 8-byte gap and the shorter gaps are tried.
    for (std::size_t s : {std::size_t{8}, std::size_t{13}, std::size_t{24}, std::size_t{100}, sizeof(GameObject)})
    {
        const Layout expected(s);
        testing::internal::CaptureStdout();
        {
            PoolAllocator pool(PoolConfig(), s);
            EXPECT_EQ(pool.headerSize, expected.h);
            // The distance from a block's header to its object: 16 bytes of header plus 4 bytes of
            // leading padding.
            EXPECT_EQ(pool.headerOffset, 20u);
            EXPECT_EQ(pool.config.firstAlignment, expected.g1);
            EXPECT_EQ(pool.blockSize, expected.b);
            EXPECT_EQ(pool.config.interAlignment, expected.g2);
            EXPECT_GE(expected.g2, 1u);
            EXPECT_LE(expected.g2, 8u);
            EXPECT_EQ(pool.pageSize, expected.page);
            EXPECT_EQ(pool.freeObjects, 8u);
            EXPECT_EQ(pool.maximumObjects, 8u);
            EXPECT_EQ(pool.pageCount, 1u);
            EXPECT_EQ(pool.allocatedObjects, 0u);

            // A fresh page hands out its last block first.
            auto* object = static_cast<std::byte*>(pool.AllocateObject());
            // Block 7 is the last of eight. For s = 24 it starts at 32 + 7 * 56 = 424, and its 24
            // bytes and 4 bytes of padding end exactly at 452, the page size.
            EXPECT_EQ(object, pool.pages + expected.Object(7));
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(object) % 8, 0u);
            // Each fill value marks one kind of memory: 0xBB a block handed out, 0xDD the padding
            // on both sides of an object, 0xEE the alignment gaps and 0xAA an object never used.
            EXPECT_TRUE(AllBytes(object, s, 0xBB));
            EXPECT_TRUE(AllBytes(object - 4, 4, 0xDD));
            EXPECT_TRUE(AllBytes(object + s, 4, 0xDD));
            EXPECT_TRUE(AllBytes(pool.pages + expected.p, expected.g1, 0xEE));
            // The untouched block before it: never used, and its gap filled.
            const std::byte* previous = pool.pages + expected.Object(6);
            // The first pointer-sized bytes of the free block are left out of the comparison. With
            // s = 8 nothing remains to compare and the check passes trivially.
            EXPECT_TRUE(AllBytes(previous + sizeof(void*), s - sizeof(void*), 0xAA));
            EXPECT_TRUE(AllBytes(previous + s + 4, expected.g2, 0xEE));
            const PoolAllocator::BlockHeader header = pool.HeaderOf(object);
            EXPECT_EQ(header.tag, nullptr);
            EXPECT_EQ(header.allocations, 1u);
            EXPECT_EQ(header.inUse, 1u);
            EXPECT_EQ(pool.occupiedMemory, s);
        }
        testing::internal::GetCapturedStdout();
    }
}

TEST(PoolAllocator, FreedBlocksComeBackFirstAndANinthObjectOpensAPage)
{
    testing::internal::CaptureStdout();
    {
        PoolAllocator pool(PoolConfig(), 24);
        void* objects[8];
        for (void*& object : objects)
            object = pool.AllocateObject();
        std::byte* firstPage = pool.pages;
        pool.Free(objects[3]);
        EXPECT_STREQ(pool.HeaderOf(objects[3]).tag, "Empty");
        // The block freed last is handed out before any untouched one, and its header keeps
        // counting across the free, so allocations reads 2.
        void* again = pool.AllocateObject();
        EXPECT_EQ(again, objects[3]);
        EXPECT_EQ(pool.HeaderOf(again).allocations, 2u);
        EXPECT_TRUE(AllBytes(static_cast<std::byte*>(again), 24, 0xBB));

        // All eight blocks are taken again at this point, so this request needs a second page, and
        // that page too starts with its last block.
        void* ninth = pool.AllocateObject();
        EXPECT_EQ(pool.pageCount, 2u);
        EXPECT_NE(pool.pages, firstPage);
        EXPECT_EQ(ninth, pool.pages + Layout(24).Object(7));
        EXPECT_EQ(pool.maximumObjects, 16u);
        // Eight first allocations, one reuse and one from the new page make 10.
        EXPECT_EQ(pool.allocationCount, 10u);
        EXPECT_EQ(pool.deallocationCount, 1u);
        // The newer page is printed first.
        const std::string dump = Dump(pool);
        const std::size_t pageOne = dump.find("Printing page 1");
        const std::size_t pageTwo = dump.find("Printing page 2");
        ASSERT_NE(pageTwo, std::string::npos);
        // The start of each page stores the address of the page opened before it. The newest page
        // is the head of the list, so the dump numbers it 1.
        std::byte* link = nullptr;
        std::memcpy(&link, pool.pages, sizeof(link));
        EXPECT_EQ(link, firstPage);
        EXPECT_LT(pageOne, pageTwo);
    }
    testing::internal::GetCapturedStdout();
}

TEST(PoolAllocator, RefusesASecondFreeAndThrowsAtItsLimits)
{
    testing::internal::CaptureStdout();
    {
        // Eight objects to a page and at most one page, so the pool is full after eight
        // allocations.
        PoolAllocator pool(PoolConfig(), 16, 8, 1);
        void* object = pool.AllocateObject();
        pool.Free(object);
        pool.Free(object);
        // The second free must change neither the free list nor the counters. If the block were
        // listed twice, the two allocations below could return the same address.
        EXPECT_EQ(pool.freeObjects, 8u);
        EXPECT_EQ(pool.deallocationCount, 1u);
        EXPECT_EQ(pool.AllocateObject(), object);
        EXPECT_NE(pool.AllocateObject(), object);

        // Two blocks are already out, so six more fill the page.
        for (int i = 2; i < 8; ++i)
            pool.AllocateObject();
        try
        {
            pool.AllocateObject();
            FAIL() << "the page limit let a ninth object through";
        }
        catch (const MemException& e)
        {
            EXPECT_EQ(e.code, 1);
            EXPECT_EQ(e.message, "MEM_EXCEPT:: Out of Logical Memory");
        }
        EXPECT_THROW(pool.Allocate(16), MemException);
    }
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("PoolAllocator::Free: block is not in use"), std::string::npos);
    EXPECT_NE(out.find("Empty Allocate\n"), std::string::npos);
    EXPECT_EQ(MemException(0).message, "MEM_EXCEPT:: Out of System Memory");
}

TEST(PoolAllocator, NewAndDeleteBuildObjectsInBlocks)
{
    testing::internal::CaptureStdout();
    {
        PoolAllocator pool(PoolConfig(), sizeof(Fragile));
        Fragile* built = pool.New<Fragile>(false);
        EXPECT_EQ(built->value, 42);
        EXPECT_THROW(pool.New<Fragile>(true), std::runtime_error);
        // Only the first object still counts, so the block taken for the failed construction has
        // gone back to the pool.
        EXPECT_EQ(pool.allocatedObjects, 1u);
        pool.Delete(built);
        EXPECT_EQ(pool.allocatedObjects, 0u);
        EXPECT_THROW(pool.New<GameObject>("too big"), std::invalid_argument);
    }
    testing::internal::GetCapturedStdout();
}

TEST(PoolAllocator, TheProgramPoolServesGameObjects)
{
    // This pool is not built by the test, so the final count of zero holds only if nobody else is
    // holding a block from it.
    PoolAllocator& pool = MemoryManager::ObjectPool();
    EXPECT_EQ(pool.objectSize, sizeof(GameObject));
    GameObject* object = pool.New<GameObject>("pooled");
    EXPECT_EQ(object->name, "pooled");
    pool.Delete(object);
    EXPECT_EQ(pool.allocatedObjects, 0u);
}

TEST(PoolAllocator, DumpPrintsTheStatisticsAndEveryPageByteByByte)
{
    testing::internal::CaptureStdout();
    {
        PoolAllocator pool(PoolConfig(), 24);
        pool.AllocateObject();
        const Layout layout(24);
        std::ostringstream stats;
        pool.DumpStats(stats);
        const std::string expectedStats = "==============================\n\nPool Allocator Dump\n\nStats:\n"
                                          "Pointer size:       8\n"
                                          "Block size:         " + std::to_string(layout.b) + "\n"
                                          "Header size:        16\n"
                                          "Header offset:      20\n"
                                          "Alignment bytes:    8\n"
                                          "First alignment:    " + std::to_string(layout.g1) + "\n"
                                          "Inter alignment:    " + std::to_string(layout.g2) + "\n"
                                          "Padding bytes:      4\n"
                                          "\nConfig: \n"
                                          "Object Size:        24\n"
                                          "Page size:          " + std::to_string(layout.page) + "\n"
                                          "Objects Per Page:   8\n"
                                          "Maximum objects:    8\n"
                                          "Free Objects:       7\n"
                                          "Allocated Objects:  1\n"
                                          "Occupied Memory:    24\n"
                                          "Total Page Count:   1\n"
                                          "Allocations:        1\n"
                                          "Deallocations:      0\n\n";
        EXPECT_EQ(stats.str(), expectedStats);

        // The page dump starts with the same statistics text, so cutting off that length leaves
        // just the pages.
        std::istringstream dump(Dump(pool).substr(expectedStats.size()));
        std::string line;
        std::getline(dump, line);
        EXPECT_EQ(line, "==============================");
        std::getline(dump, line);
        EXPECT_EQ(line, "Printing page 1");
        std::getline(dump, line);
        std::size_t lines = 0;
        std::string last;
        while (std::getline(dump, line) && !line.empty())
        {
            ++lines;
            last = line;
        }
        // Whole lines of 8 bytes, then the labelled remainder line.
        EXPECT_EQ(lines, layout.page / 8 + 1);
        const std::size_t rest = layout.page % 8;
        char label[64];
        std::snprintf(label, sizeof(label), "Page  1 Line %3zu | ", layout.page / 8);
        EXPECT_EQ(last.substr(0, 19), label);
        // The label takes 19 characters and each byte 3 more, so 4 remaining bytes make 31.
        EXPECT_EQ(last.size(), 19 + 3 * rest);
        std::getline(dump, line);
        EXPECT_EQ(line, "End page 1");
    }
    testing::internal::GetCapturedStdout();
}

TEST(StackAllocator, BlocksCarryTheirSizeAndFreePopsTheTop)
{
    StackAllocator stack;
    struct Case
    {
        std::size_t request;
        std::size_t block;
    };
    // Each block is the request plus an 8-byte size record, rounded up to a multiple of 8: 5 + 8 =
    // 13 becomes 16, and 12 + 8 = 20 becomes 24. A request of 0 still costs 8 bytes for its
    // record.
    const Case cases[] = {{4, 16}, {5, 16}, {0, 8}, {12, 24}};
    std::size_t inUse = 0;
    for (const Case& c : cases)
    {
        auto* block = static_cast<std::byte*>(stack.Allocate(c.request));
        EXPECT_EQ(block, stack.start + inUse);
        inUse += c.block;
        EXPECT_EQ(stack.bytesInUse, inUse);
    }
    // Free pops the top block whatever pointer it is given. The first call takes the total from 64
    // to 40, the next three empty the stack, and the fifth must do nothing.
    stack.Free(nullptr);
    EXPECT_EQ(stack.bytesInUse, inUse - 24);
    stack.Free(nullptr);
    stack.Free(nullptr);
    stack.Free(nullptr);
    stack.Free(nullptr);
    EXPECT_EQ(stack.top, stack.start);
    EXPECT_EQ(stack.bytesInUse, 0u);

    stack.Allocate(2040); // exactly 2048 with its size record
    EXPECT_THROW(stack.Allocate(0), MemException);

    // Requests so large that the size record would wrap the block size round
    // to a few bytes are refused, not served with a tiny block.
    StackAllocator fresh;
    // SIZE_MAX + 8 wraps to 7. SIZE_MAX - 11 survives that addition but wraps to 0 when rounded up
    // to 8. 2049 does not wrap and is simply larger than the buffer.
    for (const std::size_t huge : {SIZE_MAX, SIZE_MAX - 3, SIZE_MAX - 11, std::size_t{2049}})
    {
        try
        {
            fresh.Allocate(huge);
            ADD_FAILURE() << huge << " bytes were handed out";
        }
        catch (const MemException& e)
        {
            EXPECT_EQ(e.code, 1) << huge;
        }
        // A refused request must leave the top where it was.
        EXPECT_EQ(fresh.top, fresh.start) << huge;
    }
}

// Writing past a block's request reaches its size record; the next Free
// stops the program instead of moving the top somewhere outside the buffer.
TEST(StackAllocator, AnOverrunIntoTheSizeRecordStopsTheProgramAtFree)
{
#if defined(HV_ASSERTS)
    // In this style the child process runs the test binary afresh instead of continuing from a
    // bare fork, which is more dependable when threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            StackAllocator stack;
            auto* block = static_cast<std::byte*>(stack.Allocate(4));
            std::memset(block, 0xFF, 16); // the whole 16-byte block, record too
            stack.Free(block);
        },
        "invariant broken: the top block's stored size inside the part of the buffer in use");
#else
    GTEST_SKIP() << "assertions are compiled out of this build";
#endif
}

TEST(LinearAllocator, StepsPastEachAllocationAndNeverBeyondItsBuffer)
{
    LinearAllocator linear;
    auto* first = static_cast<std::byte*>(linear.Allocate(8));
    EXPECT_EQ(first, linear.start);
    // The step goes to the next multiple of 8 strictly above the request, so 8 bytes advance by 16
    // and 3 bytes by 8. bytesInUse adds up the plain requests instead, giving 11.
    EXPECT_EQ(linear.current, linear.start + 16);
    linear.Allocate(3);
    EXPECT_EQ(linear.current, linear.start + 24);
    EXPECT_EQ(linear.bytesInUse, 11u);

    // Free ignores its argument and rewinds the whole buffer, so every earlier block is given up
    // at once.
    linear.Free(nullptr);
    EXPECT_EQ(linear.current, linear.start);
    linear.Allocate(1024);
    EXPECT_EQ(linear.current, linear.end);
    try
    {
        linear.Allocate(1);
        FAIL() << "a full buffer handed out memory";
    }
    catch (const MemException& e)
    {
        EXPECT_EQ(e.code, 1);
    }
}
