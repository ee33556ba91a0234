/*
 * Finds elements and attributes in parsed XML and decides what a missing one means: an exception,
 * a fatal error, a log line or just false. Beside the lookups it keeps the name of the file being
 * read in one shared string, which SourceScope sets and restores and the log texts pick up through
 * InSourceFile.
 */
#include "scene/XmlLookup.h"

#include "engine/DebugSystem.h"
#include "platform/FileSystem.h"
#include "scene/XmlValues.h"

#include <tinyxml2.h>

#include <utility>

namespace
{
std::string sourceFile;
}

namespace XmlLookup
{
// Prints to memory and parses that text, so the document itself stays unchanged; reason is written
// only on failure.
bool ReadsBack(const tinyxml2::XMLDocument& document, std::string& reason)
{
    tinyxml2::XMLPrinter printer;
    document.Print(&printer);
    tinyxml2::XMLDocument reread;
    if (reread.Parse(printer.CStr()) == tinyxml2::XML_SUCCESS)
        return true;
    reason = reread.ErrorName();
    return false;
}

// The old name is moved into previous before the new one is stored. Scopes must therefore end in
// reverse order of their creation, as local variables do.
SourceScope::SourceScope(std::string file) : previous(std::move(sourceFile)) { sourceFile = std::move(file); }

SourceScope::~SourceScope() { sourceFile = std::move(previous); }

std::string InSourceFile() { return sourceFile.empty() ? std::string() : " in " + sourceFile; }

// An empty Name element has no text and counts as missing. The returned pointer belongs to the
// document and lives no longer than it.
const char* EntryName(const tinyxml2::XMLElement* entry, const std::string& objectName, const char* loader)
{
    const tinyxml2::XMLElement* name = entry->FirstChildElement("Name");
    const char* text = name != nullptr ? name->GetText() : nullptr;
    if (text == nullptr)
        DebugSystem::LogAndPrint(std::string(loader) + ": an entry of " + objectName + InSourceFile() +
                                 " has no Name, skipped");
    return text;
}

tinyxml2::XMLElement* Root(tinyxml2::XMLDocument* document)
{
    return document != nullptr ? document->RootElement() : nullptr;
}

void Invalid(const std::string& elementName)
{
    throw FileSystem::Validity(elementName);
}

tinyxml2::XMLElement* Require(tinyxml2::XMLElement* parent, const char* name)
{
    tinyxml2::XMLElement* child = parent != nullptr ? parent->FirstChildElement(name) : nullptr;
    // Invalid throws, so the return below is reached only with a child.
    if (child == nullptr)
        Invalid(name);
    return child;
}

tinyxml2::XMLElement* Fetch(tinyxml2::XMLElement* parent, const char* name)
{
    tinyxml2::XMLElement* child = parent != nullptr ? parent->FirstChildElement(name) : nullptr;
    if (child == nullptr)
        DebugSystem::ThrowError(std::string("Error fetching element: ") + name);
    return child;
}

// Reads the leading number and ignores what follows it: "12abc" gives 12.
bool FloatAttribute(const tinyxml2::XMLElement* element, const char* name, float& value)
{
    const char* text = element != nullptr ? element->Attribute(name) : nullptr;
    return text != nullptr && ScanFloat(text, value);
}

bool IntAttribute(const tinyxml2::XMLElement* element, const char* name, int& value)
{
    const char* text = element != nullptr ? element->Attribute(name) : nullptr;
    return text != nullptr && ScanInt(text, value);
}

bool UnsignedAttribute(const tinyxml2::XMLElement* element, const char* name, unsigned& value)
{
    const char* text = element != nullptr ? element->Attribute(name) : nullptr;
    return text != nullptr && ScanUnsigned(text, value);
}

// Unlike the numeric readers, ParseBool wants the whole text to match, so "1x" is refused.
bool BoolAttribute(const tinyxml2::XMLElement* element, const char* name, bool& value)
{
    const char* text = element != nullptr ? element->Attribute(name) : nullptr;
    return text != nullptr && ParseBool(text, value);
}
} // namespace XmlLookup
