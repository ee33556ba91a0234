#pragma once
#include "engine/System.h"


class DialogueSystem : public System
{
public:
    DialogueSystem();
    ~DialogueSystem() override;

    std::string GetName() override;
};
