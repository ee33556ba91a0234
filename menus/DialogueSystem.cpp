/*
 * Fills two lookup tables from the dialogue folder's XML documents and hands them out read-only.
 * Initialize takes one document at a time: ValidateDocument walks it whole first, and the Load
 * functions run after it has passed, so they can follow the element structure without checking it
 * again. A document that fails has added nothing to either table. The tables sit in file-scope
 * state which the static functions share, so the getters work without an object, and constructing
 * the service empties them.
 */
#include "menus/DialogueSystem.h"

#include "engine/DebugSystem.h"
#include "platform/FileSystem.h"

#include <tinyxml2.h>

namespace
{
DialogueSystem* instance = nullptr;
DialogueSystem::State state;
// These references are bound once to the members of state. Assigning a fresh State replaces the
// contents in place, so they stay valid across a restart of the service.
DialogueSystem::GenericTable& genericResponses = state.genericResponses;
DialogueSystem::NamedTable& namedPrompts = state.namedPrompts;

std::string TextOf(const tinyxml2::XMLElement* element)
{
    // GetText gives null for an element without leading text, and a std::string must not be built
    // from null; both that case and a missing element become "".
    const char* text = element != nullptr ? element->GetText() : nullptr;
    return text != nullptr ? text : "";
}

std::string AttributeOf(const tinyxml2::XMLElement* element, const char* name)
{
    // Unlike TextOf, this dereferences element at once, so callers pass one that exists. A missing
    // attribute reads as "".
    const char* value = element->Attribute(name);
    return value != nullptr ? value : "";
}

// The root as the format defines it: the document's very first node, which
// must be an element; a declaration or comment in front leaves none.
tinyxml2::XMLElement* RootOf(tinyxml2::XMLDocument* document)
{
    if (document == nullptr || document->FirstChild() == nullptr)
        return nullptr;
    // ToElement gives null for a node of another kind, so callers have one null test for no
    // document, an empty one and a wrong first node.
    return document->FirstChild()->ToElement();
}
}

DialogueSystem::DialogueSystem()
{
    if (instance != nullptr)
        DebugSystem::ThrowError("Multiple Dialogue Systems instantiated");
    instance = this;
    // One set of tables per run of the program, also when a process runs it
    // more than once.
    state = {};
}

DialogueSystem::~DialogueSystem()
{
    // An object that is not the registered one must not clear the pointer on its way out.
    if (instance == this)
        instance = nullptr;
}

std::string DialogueSystem::GetName() { return ClassNameFromFunction("DialogueSystem::GetName"); }

const DialogueSystem::GenericTable& DialogueSystem::GetGenericResponses() { return genericResponses; }
const DialogueSystem::NamedTable& DialogueSystem::GetNamedPrompts() { return namedPrompts; }

void DialogueSystem::Initialize()
{
    for (const std::string& path : FileSystem::FetchDirectory(DataFolder + "Dialogue", "xml"))
    {
        tinyxml2::XMLDocument* document = FileSystem::FetchDocument(path);
        try
        {
            // Runs to the end before the first Info is loaded, so a fault in the last Info also
            // keeps the earlier ones out of the tables.
            ValidateDocument(document);
        }
        catch (const FileSystem::Validity&)
        {
            // Only this file is given up and the loop goes on with the next path; exceptions of
            // other types leave Initialize.
            continue;
        }
        // RootOf cannot be null here, because ValidateDocument throws in that case.
        for (tinyxml2::XMLElement* info = RootOf(document)->FirstChildElement("Info"); info != nullptr;
             info = info->NextSiblingElement("Info"))
        {
            // The else branch can rely on "Named": validation has refused other types.
            if (AttributeOf(info, "Type") == "Generic")
                LoadGenericInfo(info);
            else
                LoadNamedInfo(info);
        }
    }
}

// ---- Validation ----

void DialogueSystem::ValidateDocument(tinyxml2::XMLDocument* document)
{
    tinyxml2::XMLElement* root = RootOf(document);
    if (root == nullptr)
        throw FileSystem::Validity("root");
    tinyxml2::XMLElement* info = FileSystem::RequireElement("Info", root);
    for (; info != nullptr; info = info->NextSiblingElement("Info"))
    {
        // An Info without a Type reads as "" and is refused like an unknown type.
        const std::string type = AttributeOf(info, "Type");
        if (type == "Generic")
            ValidateGenericInfo(info);
        else if (type == "Named")
            ValidateNamedInfo(info);
        else
            throw FileSystem::Validity("Type");
    }
}

void DialogueSystem::ValidateGenericInfo(tinyxml2::XMLElement* info)
{
    for (tinyxml2::XMLElement* response = FileSystem::RequireElement("Response", info); response != nullptr;
         response = response->NextSiblingElement("Response"))
    {
        // The results are dropped because presence alone matters: an empty Opener passes and is
        // loaded as "".
        FileSystem::RequireElement("Opener", response);
        FileSystem::RequireElement("Flavor", response);
    }
}

void DialogueSystem::ValidateNamedInfo(tinyxml2::XMLElement* info)
{
    for (tinyxml2::XMLElement* prompt = FileSystem::RequireElement("Prompt", info); prompt != nullptr;
         prompt = prompt->NextSiblingElement("Prompt"))
        FileSystem::RequireElement("Response", prompt);
}

// ---- Loading ----

void DialogueSystem::LoadGenericInfo(tinyxml2::XMLElement* info)
{
    std::vector<GenericLine> lines;
    for (tinyxml2::XMLElement* response = info->FirstChildElement("Response"); response != nullptr;
         response = response->NextSiblingElement("Response"))
        lines.push_back({TextOf(response->FirstChildElement("Opener")), TextOf(response->FirstChildElement("Flavor"))});
    // emplace keeps the entry of the file listed first.
    genericResponses.emplace(AttributeOf(info, "Name"), std::move(lines));
}

void DialogueSystem::LoadNamedInfo(tinyxml2::XMLElement* info)
{
    // Built apart and added under the Info's name in one step, so prompts of equal names are not
    // merged. If one file gives a name the event "A" and a later file gives it "B", the table
    // keeps "A" alone.
    std::map<std::string, std::vector<std::string>> prompts;
    for (tinyxml2::XMLElement* prompt = info->FirstChildElement("Prompt"); prompt != nullptr;
         prompt = prompt->NextSiblingElement("Prompt"))
    {
        std::vector<std::string> responses;
        for (tinyxml2::XMLElement* response = prompt->FirstChildElement("Response"); response != nullptr;
             response = response->NextSiblingElement("Response"))
            responses.push_back(TextOf(response));
        // A second Prompt with the same Event is dropped with its lines, and a Prompt without one
        // is stored under "".
        prompts.emplace(AttributeOf(prompt, "Event"), std::move(responses));
    }
    namedPrompts.emplace(AttributeOf(info, "Name"), std::move(prompts));
}
