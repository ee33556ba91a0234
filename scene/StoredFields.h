#pragma once
// One table of a behaviour's or component's stored fields: each row names a
// field once (its XML key, its inspector label, the member it lives in), and
// Serialize, Deserialize, Inspect and the clone walk the same rows, so the
// stored form cannot drift between them. The values keep XmlValues' forms
// ("%.8g" floats, "%d" integers and bytes, "%u" unsigned, "true"/"false", text as the
// element's text, vectors as "X"/"Y" attributes, colours as "R","G","B","A"
// attributes or, for a LowerCaseColour row, "r","g","b","a", a character
// buffer as "Size" plus "elem<i>"); a missing element leaves the field at
// whatever it holds, so the member's initializer is the default. A byte is
// read as an integer and kept as its low byte.
//
//     const StoredField<MenuCam> storedFields[] = {
//         {"leftLimit", "left Limit", &MenuCam::leftLimit},
//         {"rightLimit", "right Limit", &MenuCam::rightLimit},
//     };
//     void MenuCam::Serialize(doc, parent) { WriteStoredFields(storedFields, *this, doc, parent); }
//
// A row may also point at a process-wide float (the tunables several
// objects share); the clone copies no such row.
#include "engine/Vector2.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>

namespace tinyxml2
{
class XMLDocument;
class XMLNode;
class XMLElement;
}

// The buffer a character-buffer row holds: text of at most 255 bytes and its
// terminating 0.
inline constexpr std::size_t StoredCharBufferSize = 256;

// A colour member stored with lower-case attribute names.
template <typename Owner>
struct LowerCaseColour
{
    float (Owner::*member)[4];
    bool operator==(const LowerCaseColour&) const = default;
};

namespace StoredValue
{
// What a LowerCaseColour row hands the value functions.
struct LowerCaseRgba
{
    float (&rgba)[4];
};
}

template <typename Owner>
struct StoredField
{
    using Target = std::variant<float Owner::*, int Owner::*, bool Owner::*, float*, unsigned Owner::*,
                                Vector2 Owner::*, std::string Owner::*, float (Owner::*)[4], LowerCaseColour<Owner>,
                                char (Owner::*)[StoredCharBufferSize], std::uint8_t Owner::*,
                                std::int8_t Owner::*>;

    const char* key;   // the element's name in the stored form
    const char* label; // the inspector's label; nullptr for a row it does not show
    Target field;
    // A text row's inspector takes at most this many characters (0: 255);
    // what is read from a file is kept whole.
    std::size_t inspectLength = 0;

    // Whether this row is the one that stores member (for a caller that
    // treats one row apart, such as one whose absence it reports).
    bool Stores(const Target& member) const { return field == member; }
};

// ---- One value, in the forms the rows use (scene/StoredFields.cpp) ----
namespace StoredValue
{
void Write(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent, const char* key, float value);
void Write(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent, const char* key, int value);
void Write(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent, const char* key, bool value);
void Write(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent, const char* key, unsigned value);
void Write(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent, const char* key, std::uint8_t value);
void Write(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent, const char* key, std::int8_t value);
void Write(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent, const char* key, const Vector2& value);
void Write(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent, const char* key, const std::string& value);
void Write(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent, const char* key, const float (&rgba)[4]);
void Write(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent, const char* key, LowerCaseRgba value);
void Write(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent, const char* key,
           const char (&buffer)[StoredCharBufferSize]);
// Each returns whether the field was set (false: element missing or
// unreadable, field unchanged).
bool Read(const tinyxml2::XMLElement* element, const char* key, float& value);
bool Read(const tinyxml2::XMLElement* element, const char* key, int& value);
bool Read(const tinyxml2::XMLElement* element, const char* key, bool& value);
bool Read(const tinyxml2::XMLElement* element, const char* key, unsigned& value);
bool Read(const tinyxml2::XMLElement* element, const char* key, std::uint8_t& value);
bool Read(const tinyxml2::XMLElement* element, const char* key, std::int8_t& value);
bool Read(const tinyxml2::XMLElement* element, const char* key, Vector2& value);
bool Read(const tinyxml2::XMLElement* element, const char* key, std::string& value);
bool Read(const tinyxml2::XMLElement* element, const char* key, float (&rgba)[4]);
bool Read(const tinyxml2::XMLElement* element, const char* key, LowerCaseRgba value);
bool Read(const tinyxml2::XMLElement* element, const char* key, char (&buffer)[StoredCharBufferSize]);
// As Read, but a float or vector stored as "nan" or infinite leaves the
// field unchanged; each returns whether that refusal happened. The other
// kinds have no such value and are read as Read reads them.
bool ReadFinite(const tinyxml2::XMLElement* element, const char* key, float& value);
bool ReadFinite(const tinyxml2::XMLElement* element, const char* key, Vector2& value);
template <typename T>
bool ReadFinite(const tinyxml2::XMLElement* element, const char* key, T&& value)
{
    Read(element, key, value);
    return false;
}
// ImGui::InputFloat, InputInt, Checkbox; an unsigned in an InputInt that
// refuses negatives; InputFloat2; InputText (at most length characters, 0:
// 255); ColorEdit4; InputText over the buffer; a byte in an InputScalar of
// its own width. The text's returns whether it was edited, for an owner that
// acts on a new name.
void Inspect(const char* label, float& value);
void Inspect(const char* label, int& value);
void Inspect(const char* label, bool& value);
void Inspect(const char* label, unsigned& value);
void Inspect(const char* label, std::uint8_t& value);
void Inspect(const char* label, std::int8_t& value);
void Inspect(const char* label, Vector2& value);
bool Inspect(const char* label, std::string& value, std::size_t length = 0);
void Inspect(const char* label, float (&rgba)[4]);
void Inspect(const char* label, LowerCaseRgba value);
void Inspect(const char* label, char (&buffer)[StoredCharBufferSize]);

// One value copied. The bigger kinds are copied out of line: inlined into a
// table walk for a small owner, GCC takes the branches the walk never runs
// for accesses past the owner's end and warns.
template <typename T>
void Copy(const T& from, T& to)
{
    to = from;
}
void Copy(const std::string& from, std::string& to);
void Copy(const float (&from)[4], float (&to)[4]);
void Copy(const char (&from)[StoredCharBufferSize], char (&to)[StoredCharBufferSize]);

// Calls use with the value a row names in owner.
template <typename Owner, typename Use>
decltype(auto) Visit(const StoredField<Owner>& row, Owner& owner, Use&& use)
{
    return std::visit(
        [&](auto target) -> decltype(auto) {
            using T = decltype(target);
            if constexpr (std::is_pointer_v<T>)
                return use(*target);
            else if constexpr (std::is_same_v<T, LowerCaseColour<Owner>>)
            {
                LowerCaseRgba rgba{owner.*target.member};
                return use(rgba);
            }
            else
                return use(owner.*target);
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
        StoredValue::Visit(row, owner, [&](auto&& value) { StoredValue::Write(document, parent, row.key, value); });
}

// Calls unset(row) for each row whose element is missing or unreadable, so a
// caller can fall back or report in its own words.
template <typename Owner, std::size_t N, typename Unset>
void ReadStoredFields(const StoredField<Owner> (&rows)[N], Owner& owner, const tinyxml2::XMLElement* element,
                      Unset&& unset)
{
    for (const StoredField<Owner>& row : rows)
        if (!StoredValue::Visit(row, owner,
                                [&](auto&& value) { return StoredValue::Read(element, row.key, value); }))
            unset(row);
}

template <typename Owner, std::size_t N>
void ReadStoredFields(const StoredField<Owner> (&rows)[N], Owner& owner, const tinyxml2::XMLElement* element)
{
    ReadStoredFields(rows, owner, element, [](const StoredField<Owner>&) {});
}

// As ReadStoredFields, except that a float or vector row whose stored value
// is "nan" or infinite keeps its field and calls refused(row), so the caller
// can log the refusal in its own words; rows of the other kinds read as above.
template <typename Owner, std::size_t N, typename Refused>
void ReadFiniteStoredFields(const StoredField<Owner> (&rows)[N], Owner& owner, const tinyxml2::XMLElement* element,
                            Refused&& refused)
{
    for (const StoredField<Owner>& row : rows)
        if (StoredValue::Visit(row, owner,
                               [&](auto&& value) { return StoredValue::ReadFinite(element, row.key, value); }))
            refused(row);
}

// A row without a label is not shown: its owner draws that field itself (a
// range, a check of what is typed), or keeps it out of the inspector.
template <typename Owner, std::size_t N>
void InspectStoredFields(const StoredField<Owner> (&rows)[N], Owner& owner)
{
    for (const StoredField<Owner>& row : rows)
        if (row.label != nullptr)
            StoredValue::Visit(row, owner, [&](auto&& value) {
                if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, std::string>)
                    StoredValue::Inspect(row.label, value, row.inspectLength);
                else
                    StoredValue::Inspect(row.label, value);
            });
}

// Copies every member row from one owner to another; rows that point at a
// process-wide value are the same value for both.
template <typename Owner, std::size_t N>
void CopyStoredFields(const StoredField<Owner> (&rows)[N], const Owner& from, Owner& to)
{
    for (const StoredField<Owner>& row : rows)
        std::visit(
            [&](auto target) {
                using T = decltype(target);
                if constexpr (std::is_same_v<T, LowerCaseColour<Owner>>)
                    StoredValue::Copy(from.*target.member, to.*target.member);
                else if constexpr (!std::is_pointer_v<T>)
                    StoredValue::Copy(from.*target, to.*target);
            },
            row.field);
}
