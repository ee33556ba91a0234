/*
 * Walks a table of pointers to floats and ints and writes each number to XML, reads it back in
 * place or shows it as an ImGui input, with std::visit choosing the call by the pointer's type.
 */
#include "scene/NumberFields.h"

#include "scene/XmlValues.h"

#include <imgui.h>

namespace
{
// Inherits the call operator of each lambda given, so std::visit picks the one whose parameter
// matches the held pointer, float* or int*.
template <typename... Ts>
struct Overloads : Ts...
{
    using Ts::operator()...;
};
// Spelled out: clang 14 does not deduce an aggregate's arguments by itself.
template <typename... Ts>
Overloads(Ts...) -> Overloads<Ts...>;
}

void WriteNumberFields(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent, std::span<const NumberField> fields)
{
    for (const NumberField& field : fields)
        std::visit([&](auto* value) { WriteXmlElement(document, parent, field.key, *value); }, field.value);
}

void ReadNumberFields(const tinyxml2::XMLElement* element, std::span<const NumberField> fields)
{
    for (const NumberField& field : fields)
        std::visit(Overloads{[&](float* value) { ReadXmlFloat(element, field.key, *value); },
                             [&](int* value) { ReadXmlInt(element, field.key, *value); }},
                   field.value);
}

void InspectNumberFields(std::span<const NumberField> fields)
{
    for (const NumberField& field : fields)
        std::visit(Overloads{[&](float* value) { ImGui::InputFloat(field.label, value); },
                             [&](int* value) { ImGui::InputInt(field.label, value); }},
                   field.value);
}
