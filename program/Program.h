#pragma once
#include <functional>

class Engine;

// What the program entry runs: the window, the engine with its sixteen
// services, the start-up screen, the frame loop and the orderly teardown.
// One call is one run of the program; a scripted test makes several runs in
// one process, each starting from the same state.
struct ProgramHooks
{
    // Called once the engine holds its sixteen services and before any of
    // them is initialized: the place to append services of one's own (they
    // run after the sixteen in every phase) or to reseed.
    std::function<void(Engine& engine)> servicesAdded;
};

// Adds the sixteen services in their fixed order, the order of every pass
// over them (PhysicsSystem with gravity (0, -9.8)); a service of a type the
// engine holds already is skipped.
void AddProgramServices(Engine& engine);

// Returns the process exit code: 0 for a run that ended normally, 1 when the
// window could not be made or a critical error ended the run (its text has
// already been shown through the critical-error box and the log).
int RunProgram(const ProgramHooks& hooks = {});
