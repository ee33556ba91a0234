/*
 * Turns the behaviour entries of a document into behaviours on an object. Registrations fill one
 * map from name to creator; the loader walks the sibling entries, looks each name up there and
 * lets the behaviour it gets read its own entry. A name without a creator costs a log line and the
 * walk goes on.
 */
#include "scene/BehaviourFactory.h"

#include "engine/DebugSystem.h"
#include "platform/FileSystem.h"

#include "scene/CreatorRegistry.h"
#include "scene/XmlLookup.h"

#include <tinyxml2.h>

namespace
{
CreatorRegistry<BehaviourFactory::Creator>& Registry()
{
    static CreatorRegistry<BehaviourFactory::Creator> registry("BehaviourFactory", BehaviourFactory::Names);
    return registry;
}
} // namespace

bool BehaviourFactory::IsTableName(const std::string& name) { return Registry().Contains(name); }

bool BehaviourFactory::Register(const std::string& name, Creator creator) { return Registry().Register(name, creator); }

void BehaviourFactory::RegisterExtra(const std::string& name, Creator creator)
{
    // Must come first, because Register refuses a name the registry does not yet contain.
    Registry().AddName(name);
    Registry().Register(name, creator);
}

BehaviourFactory::Creator BehaviourFactory::Find(const std::string& name) { return Registry().Find(name); }

void FileSystem::LoadBehaviours(tinyxml2::XMLElement* first, int count, GameObject* object)
{
    if (count <= 0 || object == nullptr)
        return;
    tinyxml2::XMLElement* entry = first;
    // With count 2 and three entries the third is never read; with count 3 and two entries the
    // third turn finds null, after two entries were handled.
    for (int i = 0; i < count; ++i)
    {
        // Fewer entries than the count: the element lookup's own fatal error.
        if (entry == nullptr)
            DebugSystem::ThrowError("Error fetching element: Name");
        if (const char* name = XmlLookup::EntryName(entry, object->name, "LoadBehaviours"))
        {
            if (BehaviourFactory::Creator create = BehaviourFactory::Find(name))
                create(object)->Deserialize(entry);
            else
                DebugSystem::LogAndPrint(std::string("LoadBehaviours: unknown behaviour ") + name + " on " +
                                         object->name + XmlLookup::InSourceFile() + " skipped");
        }
        entry = entry->NextSiblingElement("Behavior");
    }
}
