#pragma once
#include "engine/System.h"

#include <memory>
#include <utility>
#include <vector>

// Owns the engine services in order of addition and drives the frame loop.
class Engine
{
public:
    Engine();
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

    void Initialize();
    void Run();
    void ResetSystems();

    // The process-wide engine, or null when none exists.
    static Engine* Get();

    bool running = true;
    std::vector<std::unique_ptr<System>> systems;
};
