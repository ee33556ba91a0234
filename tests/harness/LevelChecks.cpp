/*
 * Walks the object tree of a level file and turns wrong physics wiring into lines of text, without
 * starting the engine. Both entry points parse into a tinyxml2 document and hand it to
 * CheckDocument, which runs CheckObject on each top-level GameObject; that one calls itself for
 * the children and appends to one shared list of problems. The helpers return pointers into the
 * document, so it must outlive the walk.
 */
#include "harness/LevelChecks.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cctype>
#include <cstring>

using tinyxml2::XMLElement;

namespace
{
// Gives the fallback for a null parent, a missing child or a child without text, so a caller can
// pass on a failed lookup untested.
std::string TextOf(const XMLElement* parent, const char* key, const std::string& fallback = "")
{
    const XMLElement* element = parent != nullptr ? parent->FirstChildElement(key) : nullptr;
    return element != nullptr && element->GetText() != nullptr ? element->GetText() : fallback;
}

// A missing entry reads as an empty string and so counts as switched on.
bool IsFalse(const std::string& text) { return text == "false" || text == "0"; }

bool Contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The entries of a "Components" or "Behaviors" list, by their Name.
std::vector<const XMLElement*> Entries(const XMLElement* object, const char* list, const char* entry)
{
    std::vector<const XMLElement*> found;
    const XMLElement* listElement = object->FirstChildElement(list);
    for (const XMLElement* e = listElement != nullptr ? listElement->FirstChildElement(entry) : nullptr; e != nullptr;
         e = e->NextSiblingElement(entry))
        found.push_back(e);
    return found;
}

// The first entry of that name wins; a second collider on the same object is not looked at.
const XMLElement* Component(const XMLElement* object, const char* name)
{
    for (const XMLElement* component : Entries(object, "Components", "Component"))
        if (TextOf(component, "Name") == name)
            return component;
    return nullptr;
}

bool MentionsLayer(const char* key)
{
    std::string lower(key);
    // The parameter is an unsigned char because std::tolower is undefined for negative values
    // other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find("layer") != std::string::npos;
}

void CheckObject(const XMLElement* object, const std::string& parentPath, const LevelCheckRules& rules,
                 std::vector<std::string>& problems)
{
    // A "Ground" under "Arena" becomes "Arena/Ground"; a top-level object gets no slash in front.
    const std::string path = (parentPath.empty() ? "" : parentPath + "/") + TextOf(object, "Name", "(no name)");
    const XMLElement* collider = Component(object, "Collider2D");
    const XMLElement* body = Component(object, "RigidBody2D");

    if (collider != nullptr)
        for (const XMLElement* key = collider->FirstChildElement(); key != nullptr; key = key->NextSiblingElement())
            if (MentionsLayer(key->Name()))
                problems.push_back(path + ": the collider stores a layer (" + key->Name() +
                                   "), which is never read from a file; set it from a script");

    // The tests form one chain, so a call adds at most one line. IsTrigger must read exactly
    // "true": a missing entry counts as solid.
    const auto checkZone = [&](const std::string& name) {
        if (collider == nullptr)
            problems.push_back(path + ": " + name + " zone has no collider, so no player can touch it");
        else if (IsFalse(TextOf(collider, "Active")))
            problems.push_back(path + ": " + name + " zone has its collider switched off");
        else if (TextOf(collider, "IsTrigger") != "true")
            problems.push_back(path + ": " + name + " zone's collider is not a trigger, so it pushes players out");
    };
    // An object listed by name that also carries a zone behaviour is checked again below, so its
    // problem appears once under each name.
    if (Contains(rules.zoneObjects, TextOf(object, "Name")))
        checkZone(TextOf(object, "Name"));
    for (const XMLElement* behaviour : Entries(object, "Behaviors", "Behavior"))
    {
        const std::string name = TextOf(behaviour, "Name");
        if (Contains(rules.zones, name))
            checkZone(name);
        // Without a collider there is nothing that could meet a static one, so the body does not
        // matter.
        if (Contains(rules.detectors, name) && collider != nullptr)
        {
            // A body without a Type entry reads as "0" and passes as non-static.
            if (body == nullptr)
                problems.push_back(path + ": " + name + " has a collider but no body, so it meets no static collider");
            else if (IsFalse(TextOf(body, "Active")))
                problems.push_back(path + ": " + name + " has its body switched off, so it meets no static collider");
            else if (TextOf(body, "Type", "0") == "2")
                problems.push_back(path + ": " + name + " has a static body, so it meets no static collider");
        }
    }

    const XMLElement* transform = object->FirstChildElement("Transform");
    const XMLElement* children = transform != nullptr ? transform->FirstChildElement("Children") : nullptr;
    for (const XMLElement* child = children != nullptr ? children->FirstChildElement("GameObject") : nullptr;
         child != nullptr; child = child->NextSiblingElement("GameObject"))
        CheckObject(child, path, rules, problems);
}

std::vector<std::string> CheckDocument(tinyxml2::XMLDocument& document, const std::string& what,
                                       const LevelCheckRules& rules)
{
    // LoadFile and Parse both leave their failure in the document, so this one test serves a
    // missing file, broken XML and an empty text alike.
    if (document.Error())
        return {what + ": not a readable level file (" + document.ErrorStr() + ")"};
    std::vector<std::string> problems;
    const XMLElement* root = document.RootElement();
    for (const XMLElement* object = root != nullptr ? root->FirstChildElement("GameObject") : nullptr;
         object != nullptr; object = object->NextSiblingElement("GameObject"))
        CheckObject(object, "", rules, problems);
    return problems;
}
} // namespace

std::vector<std::string> CheckLevelPhysics(const std::string& levelPath, const LevelCheckRules& rules)
{
    tinyxml2::XMLDocument document;
    document.LoadFile(levelPath.c_str());
    return CheckDocument(document, levelPath, rules);
}

std::vector<std::string> CheckLevelPhysicsText(const std::string& levelText, const LevelCheckRules& rules)
{
    tinyxml2::XMLDocument document;
    document.Parse(levelText.c_str());
    return CheckDocument(document, "the level text", rules);
}
