/*
 * Drives the engine with probe services that append each call to one shared list, then compares
 * that list with the expected order. A test adds probes, may give one a fault or a stop flag, runs
 * the engine, and reads the list together with running, framesCompleted and initializedCount.
 * Destructors are recorded too, so a test that checks them lets the engine go out of scope before
 * comparing. The list must be cleared between engines, by SetUp or at the top of a loop over
 * cases.
 */
#include "engine/DebugExcept.h"
#include "engine/DebugSystem.h"
#include "engine/Engine.h"
#include "engine/TimeSystem.h"
#include "physics/PhysicsSystem.h"
#include "scene/LevelManagerSystem.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
// Kept at file scope so that a probe's destructor can still write to it while its engine is being
// destroyed.
std::vector<std::string> calls;

// Chooses what a probe throws: a DebugExcept, whose text is shown, a standard exception, or a
// plain int that no handler for std::exception would catch.
enum class Fault
{
    None,
    Debug,
    Runtime,
    Integer
};

// A service that records every call as "<label>.<operation>" and can throw
// from one operation or stop the engine from its Update.
struct ProbeBase : System
{
    explicit ProbeBase(std::string label) : label(std::move(label)) {}
    ~ProbeBase() override { calls.push_back(label + ".delete"); }

    void Initialize() override { Record("Initialize"); }
    void EarlyUpdate() override { Record("EarlyUpdate"); }
    // Stopping comes after recording, so the last Update is in the list. If Record throws, the
    // flag is not reached.
    void Update() override
    {
        Record("Update");
        if (stopInUpdate)
            Engine::Get()->running = false;
    }
    void LateUpdate() override { Record("LateUpdate"); }
    void End() override { Record("End"); }
    void ResetSystem() override { Record("ResetSystem"); }

    // The call is listed before a throw, so the failing operation appears itself. throwIn starts
    // empty and matches no operation, so a probe fails only where a test names one.
    void Record(const std::string& operation)
    {
        calls.push_back(label + "." + operation);
        if (operation != throwIn)
            return;
        switch (fault)
        {
        // ThrowError leaves by exception, so control does not run on into the next case.
        case Fault::Debug: DebugSystem::ThrowError("probe failed");
        case Fault::Runtime: throw std::runtime_error("not shown");
        case Fault::Integer: throw 7;
        case Fault::None: break;
        }
    }

    std::string label;
    std::string throwIn;
    Fault fault = Fault::None;
    bool stopInUpdate = false;
};

template <int N>
struct Probe : ProbeBase
{
    // Each N makes a type of its own, which is needed because the engine refuses a second service
    // of the same type. The label follows it: Probe<2> is "p2".
    Probe() : ProbeBase("p" + std::to_string(N)) {}
};

// Adds nothing to TimeSystem; it exists so that a service can be present under a derived type.
struct DerivedTimeSystem : TimeSystem
{
};

class EngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("HV_HEADLESS", "1", 1);
        calls.clear();
    }

    // Matches by ending, so pass the dot as well: ".Update" finds "p1.Update" but not
    // "p1.EarlyUpdate" or "p1.LateUpdate".
    std::vector<std::string> CallsOf(const std::string& operation) const
    {
        std::vector<std::string> matching;
        // The size test comes first because the subtraction is unsigned and would wrap for a call
        // shorter than the operation.
        for (const std::string& call : calls)
            if (call.size() > operation.size() && call.compare(call.size() - operation.size(), operation.size(), operation) == 0)
                matching.push_back(call);
        return matching;
    }
};
} // namespace

TEST_F(EngineTest, RunsThePhasesInServiceOrderAndSkipsInactiveServices)
{
    {
        // The inner block destroys the engine before the comparison, so that the deletions are in
        // the list.
        Engine engine;
        auto* p1 = engine.AddSystem<Probe<1>>();
        auto* p2 = engine.AddSystem<Probe<2>>();
        auto* p3 = engine.AddSystem<Probe<3>>();
        // An inactive service misses the three frame phases but still gets Initialize, End and
        // ResetSystem.
        p2->active = false;
        ASSERT_TRUE(engine.Initialize());
        // Clearing the flag in an Update still lets the frame finish.
        p1->stopInUpdate = true;
        engine.Run();
        EXPECT_EQ(engine.framesCompleted, 1u);
        engine.ResetSystems();
        (void)p3;
    }
    // Every phase goes through all services before the next one starts. Deletion runs backwards,
    // last added first.
    const std::vector<std::string> expected = {
        "p1.Initialize", "p2.Initialize", "p3.Initialize", "p1.EarlyUpdate", "p3.EarlyUpdate", "p1.Update",
        "p3.Update",     "p1.LateUpdate", "p3.LateUpdate", "p1.End",         "p2.End",         "p3.End",
        "p1.ResetSystem", "p2.ResetSystem", "p3.ResetSystem", "p3.delete",   "p2.delete",      "p1.delete"};
    EXPECT_EQ(calls, expected);
}

TEST_F(EngineTest, AnExceptionEndsTheFrameAndTheBoxStopsTheEngine)
{
    struct Case
    {
        Fault fault;
        std::string shown;
    };
    // "Error: probe failed" is 19 characters, so 81 spaces fill it up to 100.
    const std::string padded = "Error: probe failed" + std::string(100 - 19, ' ');
    const Case cases[] = {{Fault::Debug, padded},
                          {Fault::Runtime, "Unexpected error occured"},
                          {Fault::Integer, "Unexpected error occured"}};
    for (const Case& c : cases)
    {
        // Also drops the deletions recorded when the previous pass destroyed its engine.
        calls.clear();
        Engine engine;
        engine.AddSystem<Probe<1>>();
        auto* p2 = engine.AddSystem<Probe<2>>();
        engine.AddSystem<Probe<3>>();
        p2->throwIn = "Update";
        p2->fault = c.fault;
        engine.Initialize();
        testing::internal::CaptureStderr();
        engine.Run();
        const std::string shown = testing::internal::GetCapturedStderr();
        EXPECT_EQ(shown, "Critical error occured! " + c.shown + "\n");
        EXPECT_FALSE(engine.running);
        // A frame cut short by an exception is not counted.
        EXPECT_EQ(engine.framesCompleted, 0u);
        // p2 fails, so p3 gets no Update and nobody a LateUpdate, yet End still reaches all three,
        // the failed one included.
        EXPECT_EQ(CallsOf(".Update"), (std::vector<std::string>{"p1.Update", "p2.Update"}));
        EXPECT_TRUE(CallsOf(".LateUpdate").empty());
        EXPECT_EQ(CallsOf(".End"), (std::vector<std::string>{"p1.End", "p2.End", "p3.End"}));
    }
}

TEST_F(EngineTest, AFailedInitializeLeavesLaterServicesUntouched)
{
    for (const Fault fault : {Fault::Debug, Fault::Runtime})
    {
        calls.clear();
        Engine engine;
        engine.AddSystem<Probe<1>>();
        auto* p2 = engine.AddSystem<Probe<2>>();
        engine.AddSystem<Probe<3>>();
        p2->throwIn = "Initialize";
        p2->fault = fault;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(engine.Initialize());
        const std::string shown = testing::internal::GetCapturedStderr();
        EXPECT_NE(shown.find("Critical error occured!"), std::string::npos);
        EXPECT_FALSE(engine.running);
        // Only p1 finished; p2 threw before it could be counted.
        EXPECT_EQ(engine.initializedCount, 1u);
        // Run after a failed Initialize makes no frame and calls End on p1 alone, not on p2, which
        // failed, or p3, which was never reached.
        engine.Run();
        const std::vector<std::string> expected = {"p1.Initialize", "p2.Initialize", "p1.End"};
        EXPECT_EQ(calls, expected);
        EXPECT_EQ(engine.framesCompleted, 0u);
    }
}

TEST_F(EngineTest, RefusesASecondServiceOfATypeOrOfADerivedType)
{
    Engine engine;
    ASSERT_NE(engine.AddSystem<Probe<1>>(), nullptr);
    ASSERT_NE(engine.AddSystem<DerivedTimeSystem>(), nullptr);
    // A refused service comes back as null and is not stored. The test is whether a present
    // service is of the requested type, so DerivedTimeSystem blocks TimeSystem, and Probe<1>
    // blocks ProbeBase.
    EXPECT_EQ(engine.AddSystem<Probe<1>>(), nullptr);
    EXPECT_EQ(engine.AddSystem<TimeSystem>(), nullptr);
    EXPECT_EQ(engine.AddSystem<ProbeBase>("base"), nullptr);
    EXPECT_EQ(engine.systems.size(), 2u);
    // The derived service still answers with its base's name.
    EXPECT_EQ(engine.systems[1]->GetName(), "TimeSystem");
}

TEST_F(EngineTest, TheFirstEngineIsTheProcessWideOne)
{
    Engine first;
    {
        // A second engine neither takes over the process-wide place nor empties it when it is
        // destroyed.
        Engine second;
        EXPECT_EQ(Engine::Get(), &first);
    }
    EXPECT_EQ(Engine::Get(), &first);
}

TEST_F(EngineTest, AFailingEntryLevelLoadEndsTheRunWithoutAFrame)
{
    // Without an initialized level order no label is known, so loading the
    // entry level is the level manager's fatal error, outside any frame.
    Engine engine;
    engine.AddSystem<Probe<1>>();
    engine.AddSystem<LevelManagerSystem>();
    testing::internal::CaptureStderr();
    // Captured only to keep it out of the test output; the text is thrown away below.
    testing::internal::CaptureStdout();
    engine.Run();
    testing::internal::GetCapturedStdout();
    const std::string shown = testing::internal::GetCapturedStderr();
    const std::string text = "Error: Tried to load an undefined level.";
    EXPECT_EQ(shown, "Critical error occured! " + text + std::string(100 - text.size(), ' ') + "\n");
    EXPECT_FALSE(engine.running);
    EXPECT_EQ(engine.framesCompleted, 0u);
    // No phase of a frame ran, but End did. The level manager is no probe and leaves no entry, and
    // the engine is still alive, so there is no deletion.
    EXPECT_EQ(calls, (std::vector<std::string>{"p1.End"}));
}

// The game's start-of-run set-up reaches the engine only as a hook: it runs
// once a run, before the first frame. (The hook stays for the rest of the
// binary, so it records only while this test runs.)
TEST_F(EngineTest, StartHooksRunOnceBeforeTheFirstFrame)
{
    // Static, because the hook reads it for as long as the process lives, long after this test has
    // returned.
    static bool recording = false;
    // The initializer of a static runs once per process, so repeating the test does not add a
    // second hook.
    static const bool added = [] {
        Engine::AddStartHook([] {
            if (recording)
                calls.push_back("start hook");
        });
        return true;
    }();
    (void)added;
    recording = true;
    {
        Engine engine;
        auto* probe = engine.AddSystem<Probe<1>>();
        ASSERT_TRUE(engine.Initialize());
        probe->stopInUpdate = true;
        engine.Run();
    }
    recording = false;
    // The hook belongs to Run: it comes after Initialize and before the first EarlyUpdate.
    const std::vector<std::string> expected = {"p1.Initialize", "start hook", "p1.EarlyUpdate", "p1.Update",
                                               "p1.LateUpdate", "p1.End",     "p1.delete"};
    EXPECT_EQ(calls, expected);
}
