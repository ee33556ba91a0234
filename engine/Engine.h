#pragma once
#include "engine/System.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// Owns the engine services in order of addition and drives the frame loop.
// Every pass over the services goes in that order; teardown goes backwards.
class Engine
{
public:
    // Registers the process-wide engine (when none is) and seeds the shared
    // random generator from the clock.
    Engine();
    // Deletes the services from the last added to the first.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Adds a T unless a service of that type (or derived from it) exists;
    // returns the new service, or null when one was already there.
    template <typename T, typename... Args>
    T* AddSystem(Args&&... args)
    {
        for (const auto& system : systems)
            if (dynamic_cast<T*>(system.get()) != nullptr)
                return nullptr;
        auto created = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = created.get();
        systems.push_back(std::move(created));
        return raw;
    }

    // Initializes every service in order, active or not. An exception stops it
    // with the critical-error box; the services after the failing one are left
    // uninitialized and false is returned.
    bool Initialize();
    // Runs the start hooks (the game's players), loads the entry level, then runs frames while running
    // is set, then ends the services. After a failed Initialize no frame runs
    // and only the services that initialized are ended.
    void Run();
    // ResetSystem on every service in order, active or not.
    void ResetSystems();

    // The process-wide engine, or null when none exists.
    static Engine* Get();

    // What the game does once before the entry level of every run, such as
    // giving the players their input profiles. The engine knows nothing of
    // the game: a game module registers its hook from its own source when
    // the program loads, and the hooks run in the order they were added.
    static void AddStartHook(std::function<void()> hook);

    bool running = true;
    std::vector<std::unique_ptr<System>> systems;

    // How many services, from the front of the list, completed Initialize.
    std::size_t initializedCount = 0;
    bool initializeFailed = false;
    // Frames that ran to their buffer swap.
    std::uint64_t framesCompleted = 0;

private:
    void RunFrame();
    void EndSystems();
};
