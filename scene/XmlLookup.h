#pragma once
// Element and attribute lookups shared by the level, prefab and catalogue
// files: the validating form (throws FileSystem::Validity), the failing form
// (a fatal error with the text "Error fetching element: " + name) and strict
// attribute readers that leave the value alone when the attribute is absent
// or does not parse.
#include <string>

namespace tinyxml2
{
class XMLDocument;
class XMLElement;
}

namespace XmlLookup
{
// The document's root element, past an XML declaration or a comment before
// it, as every other lookup of the program finds it; null when it has none.
tinyxml2::XMLElement* Root(tinyxml2::XMLDocument* document);

[[noreturn]] void Invalid(const std::string& elementName);
// The first child element of that name, or Validity naming it (also for a
// null parent).
tinyxml2::XMLElement* Require(tinyxml2::XMLElement* parent, const char* name);
// The first child element of that name, or the fatal error naming it.
tinyxml2::XMLElement* Fetch(tinyxml2::XMLElement* parent, const char* name);

// Attribute readers: true when the attribute is there and parses; a null
// element reads as absent.
bool FloatAttribute(const tinyxml2::XMLElement* element, const char* name, float& value);
bool IntAttribute(const tinyxml2::XMLElement* element, const char* name, int& value);
bool UnsignedAttribute(const tinyxml2::XMLElement* element, const char* name, unsigned& value);
bool BoolAttribute(const tinyxml2::XMLElement* element, const char* name, bool& value);

// The "Name" text of a component or behaviour entry; null, with a log line
// naming the loader, the object and the file, when it has none (hand-edited
// prefabs are not checked before they are read).
const char* EntryName(const tinyxml2::XMLElement* entry, const std::string& objectName, const char* loader);

// True when the document, printed, parses back: the XML library refuses
// documents nested deeper than it allows (an object hierarchy some thirty
// levels deep), and a file that can never be read again must not replace
// one that can. Otherwise false, with the library's reason in reason.
bool ReadsBack(const tinyxml2::XMLDocument& document, std::string& reason);

// Names the file whose objects are being read, for as long as it lives, so
// that the factories' log lines can name it; an empty name stands for a copy
// in memory. Scopes nest (a prefab instantiated while a level is read names
// the prefab until it is done).
class SourceScope
{
public:
    explicit SourceScope(std::string file);
    ~SourceScope();
    SourceScope(const SourceScope&) = delete;
    SourceScope& operator=(const SourceScope&) = delete;

private:
    std::string previous;
};
// " in <file>" while a file is being read, else nothing: for log lines.
std::string InSourceFile();
}
