/*
 * Turns the component entries of a document into components on an object, through a map from name
 * to creator that registrations fill. The loader makes one pass over the sibling entries, creating
 * and reading each component as it comes, except the collider, which it only remembers. That one
 * is created after the pass, so entries may stand in any order in the document.
 */
#include "scene/ComponentFactory.h"

#include "engine/DebugSystem.h"
#include "platform/FileSystem.h"

#include "scene/CreatorRegistry.h"
#include "scene/XmlLookup.h"

#include <tinyxml2.h>

namespace
{
CreatorRegistry<ComponentFactory::Creator>& Registry()
{
    static CreatorRegistry<ComponentFactory::Creator> registry("ComponentFactory", ComponentFactory::Names);
    return registry;
}
} // namespace

bool ComponentFactory::IsTableName(const std::string& name) { return Registry().Contains(name); }

bool ComponentFactory::Register(const std::string& name, Creator creator) { return Registry().Register(name, creator); }

ComponentFactory::Creator ComponentFactory::Find(const std::string& name) { return Registry().Find(name); }

void FileSystem::LoadComponents(tinyxml2::XMLElement* first, int count, GameObject* object)
{
    if (count <= 0 || object == nullptr)
        return;
    // Points into the caller's document and stays null when no collider entry turns up.
    tinyxml2::XMLElement* collider = nullptr;
    tinyxml2::XMLElement* entry = first;
    for (int i = 0; i < count; ++i)
    {
        // Fewer entries than the count: the element lookup's own fatal error.
        if (entry == nullptr)
            DebugSystem::ThrowError("Error fetching element: Name");
        // An entry without a usable name is passed over but still uses up one turn of count.
        if (const char* name = XmlLookup::EntryName(entry, object->name, "LoadComponents"))
        {
            // Entries Collider2D, SpriteRenderer are thus created as SpriteRenderer, Collider2D. A
            // second collider entry replaces the first here, so only the last one is read.
            if (std::string(name) == ComponentFactory::ColliderName)
                collider = entry;
            else if (ComponentFactory::Creator create = ComponentFactory::Find(name))
                create(object)->Deserialize(entry);
            else
                DebugSystem::LogAndPrint(std::string("LoadComponents: unknown component ") + name + " on " +
                                         object->name + XmlLookup::InSourceFile() + " skipped");
        }
        entry = entry->NextSiblingElement("Component");
    }
    if (collider == nullptr)
        return;
    if (ComponentFactory::Creator create = ComponentFactory::Find(ComponentFactory::ColliderName))
        create(object)->Deserialize(collider);
    else
        DebugSystem::LogAndPrint("LoadComponents: unknown component Collider2D on " + object->name +
                                 XmlLookup::InSourceFile() + " skipped");
}
