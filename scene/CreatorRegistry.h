#pragma once
#include "engine/DebugSystem.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

// The creators of a factory by name, limited to the fixed table of names that
// a file may hold. Each factory keeps one in a function-local static, since
// the registrations run during static initialisation in the linker's order.
template <typename Creator>
class CreatorRegistry
{
public:
    template <std::size_t N>
    CreatorRegistry(const char* factoryName, const std::array<const char*, N>& tableNames)
        : factoryName(factoryName), names(tableNames.begin(), tableNames.end())
    {
    }

    bool Contains(const std::string& name) const
    {
        return std::any_of(names.begin(), names.end(), [&](const char* entry) { return name == entry; }) ||
               std::find(extraNames.begin(), extraNames.end(), name) != extraNames.end();
    }

    // Accepts one more name beyond the fixed table.
    void AddName(const std::string& name)
    {
        if (!Contains(name))
            extraNames.push_back(name);
    }

    // Binds name to creator (a null creator unbinds it); false, with a log
    // line, for a name outside the table.
    bool Register(const std::string& name, Creator creator)
    {
        if (!Contains(name))
        {
            DebugSystem::LogAndPrint(std::string(factoryName) + ": " + name + " cannot be made by name");
            return false;
        }
        if (creator == nullptr)
            creators.erase(name);
        else
            creators[name] = creator;
        return true;
    }

    Creator Find(const std::string& name) const
    {
        auto found = creators.find(name);
        return found == creators.end() ? nullptr : found->second;
    }

private:
    const char* factoryName;
    std::vector<const char*> names;
    std::vector<std::string> extraNames;
    std::map<std::string, Creator> creators;
};
