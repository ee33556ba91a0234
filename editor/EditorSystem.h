#pragma once
#include "engine/System.h"

// The in-game level editor; inactive until opened.
class EditorSystem : public System
{
public:
    EditorSystem();
    ~EditorSystem() override;

    void Initialize() override;
};
