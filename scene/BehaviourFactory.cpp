#include "scene/BehaviourFactory.h"

#include "engine/DebugSystem.h"
#include "platform/FileSystem.h"

#include <tinyxml2.h>

#include <map>

namespace
{
// Built on first use: registrations run during static initialisation, in
// whatever order the linker chose.
std::map<std::string, BehaviourFactory::Creator>& Registry()
{
    static std::map<std::string, BehaviourFactory::Creator> registry;
    return registry;
}
} // namespace

bool BehaviourFactory::IsTableName(const std::string& name)
{
    for (const char* entry : Names)
        if (name == entry)
            return true;
    return false;
}

bool BehaviourFactory::Register(const std::string& name, Creator creator)
{
    if (!IsTableName(name))
    {
        DebugSystem::LogAndPrint("BehaviourFactory: " + name + " cannot be made by name");
        return false;
    }
    if (creator == nullptr)
        Registry().erase(name);
    else
        Registry()[name] = creator;
    return true;
}

BehaviourFactory::Creator BehaviourFactory::Find(const std::string& name)
{
    auto found = Registry().find(name);
    return found == Registry().end() ? nullptr : found->second;
}

void FileSystem::LoadBehaviours(tinyxml2::XMLElement* first, int count, GameObject* object)
{
    if (count <= 0 || object == nullptr)
        return;
    tinyxml2::XMLElement* entry = first;
    for (int i = 0; i < count; ++i)
    {
        // Fewer entries than the count: the element lookup's own fatal error.
        if (entry == nullptr)
            DebugSystem::ThrowError("Error fetching element: Name");
        const tinyxml2::XMLElement* nameElement = entry->FirstChildElement("Name");
        const char* name = nameElement != nullptr ? nameElement->GetText() : nullptr;
        if (name == nullptr)
            DebugSystem::LogAndPrint("LoadBehaviours: an entry of " + object->name + " has no Name, skipped");
        else if (BehaviourFactory::Creator create = BehaviourFactory::Find(name))
            create(object)->Deserialize(entry);
        else
            DebugSystem::LogAndPrint(std::string("LoadBehaviours: unknown behaviour ") + name + " on " + object->name +
                                     " skipped");
        entry = entry->NextSiblingElement("Behavior");
    }
}
