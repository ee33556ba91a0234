#include "scene/StoredFields.h"

#include "scene/XmlValues.h"

#include <imgui.h>

namespace StoredValue
{
void Write(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent, const char* key, float value)
{
    WriteXmlElement(document, parent, key, value);
}

void Write(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent, const char* key, int value)
{
    WriteXmlElement(document, parent, key, value);
}

void Write(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent, const char* key, bool value)
{
    WriteXmlElement(document, parent, key, value);
}

void Read(const tinyxml2::XMLElement* element, const char* key, float& value) { ReadXmlFloat(element, key, value); }

void Read(const tinyxml2::XMLElement* element, const char* key, int& value) { ReadXmlInt(element, key, value); }

void Read(const tinyxml2::XMLElement* element, const char* key, bool& value) { ReadXmlBool(element, key, value); }

void Inspect(const char* label, float& value) { ImGui::InputFloat(label, &value); }

void Inspect(const char* label, int& value) { ImGui::InputInt(label, &value); }

void Inspect(const char* label, bool& value) { ImGui::Checkbox(label, &value); }
} // namespace StoredValue
