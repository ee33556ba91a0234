#pragma once
// One table of a behaviour's or component's stored fields: each row names a
// field once (its XML key, its inspector label, the member it lives in), and
// Serialize, Deserialize, Inspect and the clone walk the same rows, so the
// stored form cannot drift between them. The values keep XmlValues' forms
// ("%.8g" floats, "%d" integers, "true"/"false"); a missing element leaves
// the field at whatever it holds, so the member's initializer is the default.
//
//     const StoredField<MenuCam> storedFields[] = {
//         {"leftLimit", "left Limit", &MenuCam::leftLimit},
//         {"rightLimit", "right Limit", &MenuCam::rightLimit},
//     };
//     void MenuCam::Serialize(doc, parent) { WriteStoredFields(storedFields, *this, doc, parent); }
//
// A row may also point at a process-wide float (the tunables several
// objects share); the clone copies no such row.
#include <cstddef>
#include <type_traits>
#include <variant>

namespace tinyxml2
{
class XMLDocument;
class XMLNode;
class XMLElement;
}

template <typename Owner>
struct StoredField
{
    using Target = std::variant<float Owner::*, int Owner::*, bool Owner::*, float*>;

    const char* key;   // the element's name in the stored form
    const char* label; // the inspector's label
    Target field;
};

// ---- One value, in the forms the rows use (scene/StoredFields.cpp) ----
namespace StoredValue
{
void Write(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent, const char* key, float value);
void Write(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent, const char* key, int value);
void Write(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent, const char* key, bool value);
void Read(const tinyxml2::XMLElement* element, const char* key, float& value);
void Read(const tinyxml2::XMLElement* element, const char* key, int& value);
void Read(const tinyxml2::XMLElement* element, const char* key, bool& value);
// ImGui::InputFloat, ImGui::InputInt, ImGui::Checkbox.
void Inspect(const char* label, float& value);
void Inspect(const char* label, int& value);
void Inspect(const char* label, bool& value);

// Calls use with the value a row names in owner.
template <typename Owner, typename Use>
void Visit(const StoredField<Owner>& row, Owner& owner, Use&& use)
{
    std::visit(
        [&](auto target) {
            if constexpr (std::is_pointer_v<decltype(target)>)
                use(*target);
            else
                use(owner.*target);
        },
        row.field);
}
} // namespace StoredValue

// ---- The table walked ----

template <typename Owner, std::size_t N>
void WriteStoredFields(const StoredField<Owner> (&rows)[N], Owner& owner, tinyxml2::XMLDocument& document,
                       tinyxml2::XMLNode* parent)
{
    for (const StoredField<Owner>& row : rows)
        StoredValue::Visit(row, owner, [&](auto& value) { StoredValue::Write(document, parent, row.key, value); });
}

template <typename Owner, std::size_t N>
void ReadStoredFields(const StoredField<Owner> (&rows)[N], Owner& owner, const tinyxml2::XMLElement* element)
{
    for (const StoredField<Owner>& row : rows)
        StoredValue::Visit(row, owner, [&](auto& value) { StoredValue::Read(element, row.key, value); });
}

template <typename Owner, std::size_t N>
void InspectStoredFields(const StoredField<Owner> (&rows)[N], Owner& owner)
{
    for (const StoredField<Owner>& row : rows)
        StoredValue::Visit(row, owner, [&](auto& value) { StoredValue::Inspect(row.label, value); });
}

// Copies every member row from one owner to another; rows that point at a
// process-wide value are the same value for both.
template <typename Owner, std::size_t N>
void CopyStoredFields(const StoredField<Owner> (&rows)[N], const Owner& from, Owner& to)
{
    for (const StoredField<Owner>& row : rows)
        std::visit(
            [&](auto target) {
                if constexpr (!std::is_pointer_v<decltype(target)>)
                    to.*target = from.*target;
            },
            row.field);
}
