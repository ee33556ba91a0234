#pragma once
// A behaviour's plain number settings listed once, for its stored form and
// its editor panel alike: each field is one child element named by its key
// (as the XmlValues writers and readers store it) and one input in the panel
// under its label, in the order listed.
#include <span>
#include <variant>

namespace tinyxml2
{
class XMLDocument;
class XMLNode;
class XMLElement;
}

struct NumberField
{
    const char* key;   // the element in the stored form
    const char* label; // the input in the editor panel
    std::variant<float*, int*> value;
};

// Appends each field's element to parent.
void WriteNumberFields(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent, std::span<const NumberField> fields);
// Reads each field whose element is there; the others keep their values.
void ReadNumberFields(const tinyxml2::XMLElement* element, std::span<const NumberField> fields);
// One input per field, a float's without step buttons, an int's with them.
void InspectNumberFields(std::span<const NumberField> fields);
