#pragma once
#include <string>

// The interface every engine service implements. The engine calls the
// operations in this order over its service list; see Engine.
class System
{
public:
    virtual ~System() = default;

    virtual void Initialize() {}
    virtual void EarlyUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void End() {}
    virtual void ResetSystem() {}
    virtual std::string GetName() { return "System"; }

    // When false the frame loop skips EarlyUpdate, Update and LateUpdate;
    // Initialize, End and ResetSystem still run.
    bool active = true;
};
