#pragma once
#include "engine/System.h"


class LevelManagerSystem : public System
{
public:
    LevelManagerSystem();
    ~LevelManagerSystem() override;

    std::string GetName() override;

    static LevelManagerSystem* Get();

    // Checks the level labelled label and schedules the switch.
    void LoadLevel(const std::string& label);
    // Performs a scheduled switch now.
    void SwitchLevel();

    // True from LoadLevel's scheduling until the switch is made; the object
    // manager runs no behaviours meanwhile.
    bool IsSwitchPending() const { return switchPending; }
    bool switchPending = false;
};
