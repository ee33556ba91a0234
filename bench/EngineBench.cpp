// The pool allocator against the global allocator for blocks of a scene
// object's size, and message delivery to many subscribers.
#include "engine/Messaging.h"
#include "engine/PoolAllocator.h"
#include "scene/GameObject.h"

#include <benchmark/benchmark.h>

#include <iostream>
#include <sstream>
#include <vector>

namespace
{
AllocatorConfig PoolConfig()
{
    AllocatorConfig config;
    config.padding = 4;
    return config;
}

} // namespace

static void BM_PoolAllocateFree(benchmark::State& state)
{
    // The pool prints its page dump when it goes; keep that off the report.
    std::ostringstream sink;
    // The sink is declared before the pool and the inner braces end the pool's life first, so its
    // dump lands in a buffer that still exists.
    auto* saved = std::cout.rdbuf(sink.rdbuf());
    {
        PoolAllocator pool(PoolConfig(), sizeof(GameObject));
        std::vector<void*> blocks(static_cast<std::size_t>(state.range(0)));
        for (auto _ : state)
        {
            // Every block is taken before the first is freed, so with an argument of 256 the pool
            // has 256 blocks live at once.
            for (void*& block : blocks)
                block = pool.AllocateObject();
            for (void* block : blocks)
                pool.Free(block);
            benchmark::ClobberMemory();
        }
        // One item is one allocate and free pair: 256 blocks over 10 iterations count as 2560
        // items.
        state.SetItemsProcessed(state.iterations() * state.range(0));
    }
    // Must come after the pool's closing brace, and before the sink goes, or std::cout would keep
    // a dangling buffer.
    std::cout.rdbuf(saved);
}
BENCHMARK(BM_PoolAllocateFree)->Arg(8)->Arg(256)->Arg(4096);

static void BM_NewDeleteAllocateFree(benchmark::State& state)
{
    std::vector<void*> blocks(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state)
    {
        // Raw operator new runs no GameObject constructor, so only the cost of getting memory is
        // compared.
        for (void*& block : blocks)
            block = ::operator new(sizeof(GameObject));
        for (void* block : blocks)
            ::operator delete(block);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NewDeleteAllocateFree)->Arg(8)->Arg(256)->Arg(4096);

static void BM_SendToGlobalSubscribers(benchmark::State& state)
{
    Messaging messaging;
    int received = 0;
    for (int64_t i = 0; i < state.range(0); ++i)
        Messaging::Subscribe(MessageType::Logic, [&received](Message) { ++received; });
    // The payload is built anew for each send, so its cost is part of the measured time.
    for (auto _ : state)
        Messaging::Send(Message{MessageType::Logic, MakePayload(LogicPayload{1, 1}), nullptr});
    benchmark::DoNotOptimize(received);
    // Items are deliveries, not sends: one send to 64 subscribers counts as 64.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SendToGlobalSubscribers)->Arg(1)->Arg(64)->Arg(1024);

static void BM_SendToObjectSubscribers(benchmark::State& state)
{
    Messaging messaging;
    GameObject target("target");
    int received = 0;
    for (int64_t i = 0; i < state.range(0); ++i)
        Messaging::SubscribeToObject(&target, MessageType::Input, [&received](Message) { ++received; });
    // Called once ahead of the loop, so its work is not timed.
    messaging.LateUpdate();
    for (auto _ : state)
        Messaging::Send(Message{MessageType::Input, MakePayload(std::uint8_t{5}), &target});
    benchmark::DoNotOptimize(received);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SendToObjectSubscribers)->Arg(1)->Arg(64)->Arg(1024);
