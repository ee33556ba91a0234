#pragma once
#include "engine/System.h"


class FileSystem : public System
{
public:
    FileSystem();
    ~FileSystem() override;

    std::string GetName() override;
};
