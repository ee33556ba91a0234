/*
 * Turns one value at a time into XML, back from XML, and into an ImGui control, with one overload
 * for each kind of value a table row can name. The table walks in the header hand over the owner's
 * member by reference, and the member's type alone picks the overload and so the stored form.
 * Nothing is kept between calls. A kind's Write and Read must agree on that form, so change them
 * as a pair. Most results mean that a field was set or edited, but ReadFinite returns true when it
 * refused a value.
 */
#include "scene/StoredFields.h"

#include "scene/XmlValues.h"

#include <imgui.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>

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

void Write(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent, const char* key, unsigned value)
{
    AppendUnsignedElement(document, parent, key, value);
}

void Write(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent, const char* key, const Vector2& value)
{
    WriteXmlVector(document, parent, key, value);
}

void Write(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent, const char* key, const std::string& value)
{
    WriteXmlElement(document, parent, key, value);
}

void Write(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent, const char* key, const float (&rgba)[4])
{
    WriteXmlColour(document, parent, key, rgba);
}

void Write(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent, const char* key, LowerCaseRgba value)
{
    // The last argument asks for lower-case attribute names. Read passes the same flag, and a
    // colour written with one setting has to be read with it too.
    WriteXmlColour(document, parent, key, value.rgba, true);
}

// Taking the array by reference keeps its size in the type, so only a buffer of exactly
// StoredCharBufferSize matches. A plain char pointer would not.
void Write(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent, const char* key,
           const char (&buffer)[StoredCharBufferSize])
{
    AppendCharBufferElement(document, parent, key, buffer, StoredCharBufferSize);
}

void Write(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent, const char* key, std::uint8_t value)
{
    WriteXmlElement(document, parent, key, static_cast<int>(value));
}

void Write(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent, const char* key, std::int8_t value)
{
    // Widening keeps the sign: -1 is written as -1, and ReadByte narrows it back to -1.
    WriteXmlElement(document, parent, key, static_cast<int>(value));
}

bool Read(const tinyxml2::XMLElement* element, const char* key, float& value)
{
    return ReadXmlFloat(element, key, value);
}

bool Read(const tinyxml2::XMLElement* element, const char* key, int& value) { return ReadXmlInt(element, key, value); }

bool Read(const tinyxml2::XMLElement* element, const char* key, bool& value)
{
    return ReadXmlBool(element, key, value);
}

bool Read(const tinyxml2::XMLElement* element, const char* key, unsigned& value)
{
    return ReadXmlUnsigned(element, key, value);
}

namespace
{
// Shared by both byte kinds. The number goes into a local int first, so a failed read leaves value
// as it was.
template <typename Byte>
bool ReadByte(const tinyxml2::XMLElement* element, const char* key, Byte& value)
{
    int read = 0;
    if (!ReadXmlInt(element, key, read))
        return false;
    // Only the low byte survives, and the read still counts as a success: 300 becomes 44 in a
    // std::uint8_t, and 200 becomes -56 in a std::int8_t.
    value = static_cast<Byte>(read);
    return true;
}
}

bool Read(const tinyxml2::XMLElement* element, const char* key, std::uint8_t& value)
{
    return ReadByte(element, key, value);
}

bool Read(const tinyxml2::XMLElement* element, const char* key, std::int8_t& value)
{
    return ReadByte(element, key, value);
}

bool Read(const tinyxml2::XMLElement* element, const char* key, Vector2& value)
{
    return ReadXmlVector(element, key, value);
}

bool Read(const tinyxml2::XMLElement* element, const char* key, std::string& value)
{
    return ReadXmlText(element, key, value);
}

bool Read(const tinyxml2::XMLElement* element, const char* key, float (&rgba)[4])
{
    return ReadXmlColour(element, key, rgba);
}

// The wrapper is passed by value but holds a reference to the owner's array, so the colour read
// lands in the owner.
bool Read(const tinyxml2::XMLElement* element, const char* key, LowerCaseRgba value)
{
    return ReadXmlColour(element, key, value.rgba, true);
}

bool Read(const tinyxml2::XMLElement* element, const char* key, char (&buffer)[StoredCharBufferSize])
{
    return ReadXmlCharBuffer(element, key, buffer, StoredCharBufferSize);
}

bool ReadFinite(const tinyxml2::XMLElement* element, const char* key, float& value)
{
    // Any result other than NotFinite gives false, so false does not tell the caller that the
    // field was set.
    return ReadXmlFiniteFloat(element, key, value) == XmlRead::NotFinite;
}

bool ReadFinite(const tinyxml2::XMLElement* element, const char* key, Vector2& value)
{
    return ReadXmlFiniteVector(element, key, value) == XmlRead::NotFinite;
}

void Copy(const std::string& from, std::string& to) { to = from; }

// Built-in arrays cannot be assigned, so the general Copy template would not compile for this
// kind.
void Copy(const float (&from)[4], float (&to)[4]) { std::copy(std::begin(from), std::end(from), std::begin(to)); }

void Copy(const char (&from)[StoredCharBufferSize], char (&to)[StoredCharBufferSize])
{
    // All 256 bytes are copied, including those after the terminator. memcpy forbids overlap, so
    // from and to must be different buffers.
    std::memcpy(to, from, StoredCharBufferSize);
}

void Inspect(const char* label, float& value) { ImGui::InputFloat(label, &value); }

void Inspect(const char* label, int& value) { ImGui::InputInt(label, &value); }

void Inspect(const char* label, bool& value) { ImGui::Checkbox(label, &value); }

void Inspect(const char* label, unsigned& value)
{
    // ImGui has no unsigned input of its own; a negative entry is refused
    // rather than wrapped to a huge number.
    int shown = static_cast<int>(std::min<unsigned>(value, static_cast<unsigned>(INT_MAX)));
    // A value above INT_MAX is only shown capped: 3000000000 appears as 2147483647 but stays
    // 3000000000 until the user edits it.
    if (ImGui::InputInt(label, &shown) && shown >= 0)
        value = static_cast<unsigned>(shown);
}

// The data type tells ImGui how many bytes to write through the pointer, so it must match the
// member's width.
void Inspect(const char* label, std::uint8_t& value) { ImGui::InputScalar(label, ImGuiDataType_U8, &value); }

void Inspect(const char* label, std::int8_t& value) { ImGui::InputScalar(label, ImGuiDataType_S8, &value); }

void Inspect(const char* label, Vector2& value)
{
    float place[2] = {value.x, value.y};
    if (ImGui::InputFloat2(label, place))
        value = {place[0], place[1]};
}

bool Inspect(const char* label, std::string& value, std::size_t length)
{
    constexpr std::size_t Longest = StoredCharBufferSize - 1;
    // A length of 0 gives 255, 40 gives 40, and 1000 is cut to 255, which leaves room for the
    // terminator.
    const std::size_t limit = length == 0 ? Longest : std::min(length, Longest);
    char buffer[StoredCharBufferSize] = {};
    // strncpy adds no terminator when the text fills the limit. The zeroed buffer supplies it,
    // since buffer[limit] is never written here.
    std::strncpy(buffer, value.c_str(), limit);
    // ImGui's size counts the terminator, hence the extra one. A longer string is shown cut, but
    // value keeps its full text unless an edit replaces it.
    if (!ImGui::InputText(label, buffer, limit + 1))
        return false;
    value = buffer;
    return true;
}

void Inspect(const char* label, float (&rgba)[4]) { ImGui::ColorEdit4(label, rgba); }

void Inspect(const char* label, LowerCaseRgba value) { ImGui::ColorEdit4(label, value.rgba); }

void Inspect(const char* label, char (&buffer)[StoredCharBufferSize])
{
    ImGui::InputText(label, buffer, StoredCharBufferSize);
}
} // namespace StoredValue
