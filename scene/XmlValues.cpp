/*
 * Converts between C++ values and XML: writers append an element under a parent, readers take the
 * first child of the given name. Scalars and strings are element text; vectors, colours and arrays
 * are attributes, arrays as Size plus elem0, elem1 and so on, with a matrix stored as an array of
 * nine. A reader that finds nothing usable reports it and leaves the target as it was, so defaults
 * set beforehand survive. The Scan functions accept a leading number, the Parse functions want the
 * whole text; the numeric readers use Scan and ReadXmlBool uses ParseBool.
 */
#include "scene/XmlValues.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>
#include <system_error>

// Numbers go through <charconv> both ways: it never looks at the process
// locale, so a user whose locale writes "0,5" still reads and writes "0.5".

namespace
{
// The settings files' strict reading: hand-edited files often pad values, so
// surrounding whitespace is allowed; anything else after the number is not.
std::string_view Trim(const char* text)
{
    // The result is a view into text, not a copy, so it is valid only as long as text is. Blank
    // text gives an empty view, which the parsers refuse.
    std::string_view view(text);
    const char* blanks = " \t\r\n";
    const std::size_t first = view.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = view.find_last_not_of(blanks);
    return view.substr(first, last - first + 1);
}

// from_chars refuses a leading '+', which scanf takes.
std::string_view DropPlus(std::string_view view)
{
    // The plus stays when another sign follows, so that from_chars refuses the text; dropping it
    // would turn "+-5" into a valid -5. A lone "+" is kept and refused too.
    if (view.size() > 1 && view[0] == '+' && view[1] != '-' && view[1] != '+')
        view.remove_prefix(1);
    return view;
}

// What scanf skips before a number.
std::string_view TrimLeft(const char* text)
{
    std::string_view view(text);
    const std::size_t first = view.find_first_not_of(" \t\r\n\v\f");
    return first == std::string_view::npos ? std::string_view() : view.substr(first);
}

// whole: the number must be all of the text but blanks (the settings files);
// otherwise the leading number is taken and what follows ignored, as scanf
// reads stored values ("12abc" is 12, "3.7" in an integer field 3). A number
// out of the type's range is refused either way.
template <typename T>
bool ParseIntegral(const char* text, T& value, bool whole)
{
    // A missing attribute or element text arrives here as null, so the readers can pass lookup
    // results on unchecked.
    if (text == nullptr)
        return false;
    std::string_view view = DropPlus(whole ? Trim(text) : TrimLeft(text));
    if (view.empty())
        return false;
    T parsed{};
    // end is where the number stopped: for "12abc" it points at the a, which passes only when
    // whole is false. For an unsigned T from_chars takes no minus sign, so "-5" is refused instead
    // of wrapping to a huge value.
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), parsed, 10);
    if (error != std::errc() || (whole && end != view.data() + view.size()))
        return false;
    // Written only after every check, which is what lets callers keep their default on failure.
    value = parsed;
    return true;
}

bool ParseFloating(const char* text, float& value, bool whole)
{
    if (text == nullptr)
        return false;
    std::string_view view = DropPlus(whole ? Trim(text) : TrimLeft(text));
    if (view.empty())
        return false;
    float parsed = 0.0f;
    // scanf's "%f" also takes C99 hexadecimal floats ("0x1p3" is 8), which
    // from_chars reads only without the prefix and sign.
    const bool negative = !view.empty() && view[0] == '-';
    // The sign is taken off by hand because the prefix stands behind it: "-0x1p3" leaves "0x1p3",
    // from_chars reads "1p3" as 8, and the result is negated to -8.
    const std::string_view digits = negative ? view.substr(1) : view;
    // The character after the prefix is tested because from_chars would itself accept a sign,
    // "inf" or "nan" there, so that "0x-5" would pass as a hexadecimal number. In whole mode the
    // prefix is not recognised and the text fails below at the x.
    if (!whole && digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X') &&
        (std::isxdigit(static_cast<unsigned char>(digits[2])) != 0 || digits[2] == '.'))
    {
        const auto result =
            std::from_chars(digits.data() + 2, digits.data() + digits.size(), parsed, std::chars_format::hex);
        if (result.ec == std::errc())
        {
            value = negative ? -parsed : parsed;
            return true;
        }
        // Without this return a hexadecimal number out of range would fall through to the decimal
        // reading and come out as its leading 0.
        if (result.ec == std::errc::result_out_of_range)
            return false;
        // "0x." without digits: the leading 0 below.
    }
    // The general format takes fixed and exponent notation, and also "inf" and "nan". Callers that
    // cannot use those go through the ReadXmlFinite functions.
    const auto [end, error] =
        std::from_chars(view.data(), view.data() + view.size(), parsed, std::chars_format::general);
    // Out of range is what scanf reports as HUGE_VAL or 0; refusing it keeps the field.
    if (error != std::errc() || (whole && end != view.data() + view.size()))
        return false;
    value = parsed;
    return true;
}

// to_chars writes no terminator, so the string is built from the returned end pointer. The longest
// 64-bit integer needs 20 characters, well inside the buffer.
template <typename T>
std::string FormatInteger(T value)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof(text), value);
    return std::string(text, result.ptr);
}

// "%.8g": eight significant digits, exponent form where it is shorter.
std::string FormatFloat(float value)
{
    // Examples: 0.5 gives "0.5", a third gives "0.33333334" and 1e10 gives "1e+10".
    char text[48];
    const auto result = std::to_chars(text, text + sizeof(text), value, std::chars_format::general, 8);
    return std::string(text, result.ptr);
}

// Writers and array readers both build their attribute names here, so the two sides stay in step;
// changing the pattern makes stored arrays unreadable.
std::string ElemName(std::size_t index) { return "elem" + std::to_string(index); }

// The order matches the indices of rgba, 0 for red to 3 for alpha, in both tables.
const char* const upperColour[4] = {"R", "G", "B", "A"};
const char* const lowerColour[4] = {"r", "g", "b", "a"};

// Accepting a null parent lets a reader be called on the result of a failed lookup; it then simply
// reports the value as absent.
const tinyxml2::XMLElement* Child(const tinyxml2::XMLElement* parent, const char* key)
{
    if (parent == nullptr || key == nullptr)
        return nullptr;
    return parent->FirstChildElement(key);
}

// Text of the element's first child node when that node is text; null when
// the element is absent or holds no text.
const char* ChildText(const tinyxml2::XMLElement* parent, const char* key)
{
    const tinyxml2::XMLElement* element = Child(parent, key);
    return element != nullptr ? element->GetText() : nullptr;
}

// A null parent puts the element at the top level of the document. A parent must belong to doc, as
// tinyxml2 does not link nodes across documents. An existing element of the same name is not
// replaced, and readers would still find that earlier one.
tinyxml2::XMLElement* AppendElement(tinyxml2::XMLDocument& doc, tinyxml2::XMLNode* parent, const char* key)
{
    tinyxml2::XMLElement* element = doc.NewElement(key);
    if (parent != nullptr)
        parent->InsertEndChild(element);
    else
        doc.InsertEndChild(element);
    return element;
}

void AppendTextElement(tinyxml2::XMLDocument& doc, tinyxml2::XMLNode* parent, const char* key, const std::string& text)
{
    tinyxml2::XMLElement* element = AppendElement(doc, parent, key);
    // Empty text leaves the element without a text node. GetText then returns null, and a reader
    // treats the value as absent and keeps what its target holds.
    if (!text.empty())
        element->SetText(text.c_str());
}

// The length of the array ("Size"), or -1 when it is absent or no integer.
int ReadSize(const tinyxml2::XMLElement* element)
{
    int size = -1;
    // An absent Size arrives as null, which ScanInt refuses. A stored negative size ends the same
    // way as -1, since ReadArray turns away anything below 1.
    if (!ScanInt(element->Attribute("Size"), size))
        return -1;
    return size;
}

// Reads the smaller of the stored and the expected length. With count 3, a Size of 5 reads elem0
// to elem2, and a Size of 2 leaves values[2] alone. An entry that is missing or does not parse
// also keeps its old value; the result is true if at least one was read.
template <typename T, typename Parse>
bool ReadArray(const tinyxml2::XMLElement* parent, const char* key, T* values, std::size_t count, Parse parse)
{
    const tinyxml2::XMLElement* element = Child(parent, key);
    if (element == nullptr || values == nullptr)
        return false;
    const int size = ReadSize(element);
    if (size <= 0)
        return false;
    bool any = false;
    const std::size_t entries = static_cast<std::size_t>(size) < count ? static_cast<std::size_t>(size) : count;
    // parse stands left of the or so that it runs for each entry; the other way round, the loop
    // would stop reading after the first success.
    for (std::size_t i = 0; i < entries; ++i)
        any = parse(element->Attribute(ElemName(i).c_str()), values[i]) || any;
    return any;
}

// An 8-bit field stores the low byte of whatever integer the file holds, as
// "%d" into an int and then into the char would.
bool ParseByte(const char* text, char& value)
{
    int parsed = 0;
    if (!ScanInt(text, parsed))
        return false;
    // Going through unsigned makes the masking well defined for negative numbers: 200 and -56 both
    // give the byte 0xC8, and 300 gives 44.
    value = static_cast<char>(static_cast<unsigned char>(static_cast<unsigned>(parsed) & 0xFFu));
    return true;
}
}

// ---- Number parsers ----

bool ScanFloat(const char* text, float& value) { return ParseFloating(text, value, false); }
bool ScanInt(const char* text, int& value) { return ParseIntegral(text, value, false); }
bool ScanUnsigned(const char* text, unsigned& value) { return ParseIntegral(text, value, false); }

bool ParseFloat(const char* text, float& value) { return ParseFloating(text, value, true); }
bool ParseInt(const char* text, int& value) { return ParseIntegral(text, value, true); }
bool ParseUnsigned(const char* text, unsigned& value) { return ParseIntegral(text, value, true); }

// The words must match exactly, without padding, while numbers may be padded since they go through
// ParseInt: " 1 " is true but " true " is refused. Any non-zero integer counts as true.
bool ParseBool(const char* text, bool& value)
{
    if (text == nullptr)
        return false;
    // Only the exact words: tinyxml2 also takes "True" and "TRUE", which
    // stored files must not rely on.
    if (std::strcmp(text, "true") == 0)
    {
        value = true;
        return true;
    }
    if (std::strcmp(text, "false") == 0)
    {
        value = false;
        return true;
    }
    int number = 0;
    if (!ParseInt(text, number))
        return false;
    value = number != 0;
    return true;
}

// ---- Writers ----

void WriteXmlElement(tinyxml2::XMLDocument& doc, tinyxml2::XMLNode* parent, const char* key, float value)
{
    AppendTextElement(doc, parent, key, FormatFloat(value));
}

void WriteXmlElement(tinyxml2::XMLDocument& doc, tinyxml2::XMLNode* parent, const char* key, int value)
{
    AppendTextElement(doc, parent, key, FormatInteger(value));
}

void WriteXmlElement(tinyxml2::XMLDocument& doc, tinyxml2::XMLNode* parent, const char* key, bool value)
{
    AppendTextElement(doc, parent, key, value ? "true" : "false");
}

// Stored as a number, not as a character: 'A' becomes 65. The cast to signed char makes the range
// -128 to 127 on platforms where plain char is unsigned too; ParseByte turns the number back into
// the same byte.
void WriteXmlElement(tinyxml2::XMLDocument& doc, tinyxml2::XMLNode* parent, const char* key, char value)
{
    AppendTextElement(doc, parent, key, FormatInteger(static_cast<int>(static_cast<signed char>(value))));
}

// Needed beside the std::string overload: without it a string literal would convert to bool in
// preference to std::string and be written as "true". Null is written like an empty string.
void WriteXmlElement(tinyxml2::XMLDocument& doc, tinyxml2::XMLNode* parent, const char* key, const char* value)
{
    AppendTextElement(doc, parent, key, value != nullptr ? value : "");
}

void WriteXmlElement(tinyxml2::XMLDocument& doc, tinyxml2::XMLNode* parent, const char* key, const std::string& value)
{
    AppendTextElement(doc, parent, key, value);
}

// Values above the range of int, such as 4000000000, are kept, and ReadXmlUnsigned reads them
// back.
void AppendUnsignedElement(tinyxml2::XMLDocument& doc, tinyxml2::XMLNode* parent, const char* key, unsigned value)
{
    AppendTextElement(doc, parent, key, FormatInteger(value));
}

void AppendCharBufferElement(tinyxml2::XMLDocument& doc, tinyxml2::XMLNode* parent, const char* key,
                             const char* buffer, std::size_t size)
{
    tinyxml2::XMLElement* element = AppendElement(doc, parent, key);
    // A null buffer is written as an array of Size 0, which the reader reports as nothing read.
    if (buffer == nullptr)
        size = 0;
    element->SetAttribute("Size", FormatInteger(size).c_str());
    // Every byte, also those after the terminator, so a copy is byte-exact.
    for (std::size_t i = 0; i < size; ++i)
        element->SetAttribute(ElemName(i).c_str(),
                              FormatInteger(static_cast<int>(static_cast<signed char>(buffer[i]))).c_str());
}

void WriteXmlVector(tinyxml2::XMLDocument& doc, tinyxml2::XMLNode* parent, const char* key, const Vector2& value)
{
    tinyxml2::XMLElement* element = AppendElement(doc, parent, key);
    element->SetAttribute("X", FormatFloat(value.x).c_str());
    element->SetAttribute("Y", FormatFloat(value.y).c_str());
}

// lowerCase must be the same when reading, because attribute names are case-sensitive. rgba has to
// point at four floats.
void WriteXmlColour(tinyxml2::XMLDocument& doc, tinyxml2::XMLNode* parent, const char* key, const float rgba[4],
                    bool lowerCase)
{
    tinyxml2::XMLElement* element = AppendElement(doc, parent, key);
    const char* const* names = lowerCase ? lowerColour : upperColour;
    for (int i = 0; i < 4; ++i)
        element->SetAttribute(names[i], FormatFloat(rgba[i]).c_str());
}

void WriteXmlFloatArray(tinyxml2::XMLDocument& doc, tinyxml2::XMLNode* parent, const char* key, const float* values,
                        std::size_t count)
{
    tinyxml2::XMLElement* element = AppendElement(doc, parent, key);
    if (values == nullptr)
        count = 0;
    element->SetAttribute("Size", FormatInteger(count).c_str());
    for (std::size_t i = 0; i < count; ++i)
        element->SetAttribute(ElemName(i).c_str(), FormatFloat(values[i]).c_str());
}

void WriteXmlIntArray(tinyxml2::XMLDocument& doc, tinyxml2::XMLNode* parent, const char* key, const int* values,
                      std::size_t count)
{
    tinyxml2::XMLElement* element = AppendElement(doc, parent, key);
    if (values == nullptr)
        count = 0;
    element->SetAttribute("Size", FormatInteger(count).c_str());
    for (std::size_t i = 0; i < count; ++i)
        element->SetAttribute(ElemName(i).c_str(), FormatInteger(values[i]).c_str());
}

void WriteXmlMatrix(tinyxml2::XMLDocument& doc, tinyxml2::XMLNode* parent, const char* key, const Matrix3& value)
{
    float entries[9];
    // Row by row: entry 5 is m[1][2], since 5 / 3 is 1 and 5 % 3 is 2. ReadXmlMatrix uses the same
    // mapping.
    for (int i = 0; i < 9; ++i)
        entries[i] = value.m[i / 3][i % 3];
    WriteXmlFloatArray(doc, parent, key, entries, 9);
}

std::string IndexedName(const std::string& base, int index) { return base + std::to_string(index); }

// ---- Readers ----

bool ReadXmlFloat(const tinyxml2::XMLElement* parent, const char* key, float& value)
{
    return ScanFloat(ChildText(parent, key), value);
}

bool ReadXmlInt(const tinyxml2::XMLElement* parent, const char* key, int& value)
{
    return ScanInt(ChildText(parent, key), value);
}

bool ReadXmlUnsigned(const tinyxml2::XMLElement* parent, const char* key, unsigned& value)
{
    return ScanUnsigned(ChildText(parent, key), value);
}

bool ReadXmlBool(const tinyxml2::XMLElement* parent, const char* key, bool& value)
{
    return ParseBool(ChildText(parent, key), value);
}

bool ReadXmlChar(const tinyxml2::XMLElement* parent, const char* key, char& value)
{
    return ParseByte(ChildText(parent, key), value);
}

bool ReadXmlText(const tinyxml2::XMLElement* parent, const char* key, std::string& value)
{
    const char* text = ChildText(parent, key);
    if (text == nullptr)
        return false;
    value = text;
    return true;
}

// Text that is too long is cut to leave room for the terminator: "hello" in a buffer of 4 becomes
// "hel". Bytes behind the terminator are not cleared.
bool ReadXmlText(const tinyxml2::XMLElement* parent, const char* key, char* buffer, std::size_t size)
{
    const char* text = ChildText(parent, key);
    if (text == nullptr || buffer == nullptr || size == 0)
        return false;
    const std::size_t length = std::min(std::strlen(text), size - 1);
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    return true;
}

bool ReadXmlVector(const tinyxml2::XMLElement* parent, const char* key, Vector2& value)
{
    const tinyxml2::XMLElement* element = Child(parent, key);
    if (element == nullptr)
        return false;
    // Two separate statements, so Y is read even when X succeeds. An axis that is missing keeps
    // its value, and one good axis is enough for true.
    const bool x = ScanFloat(element->Attribute("X"), value.x);
    const bool y = ScanFloat(element->Attribute("Y"), value.y);
    return x || y;
}

// Reads into a copy, so a stored "inf" or "nan" is reported as NotFinite without touching value.
// The caller can thus tell a bad number from a missing one.
XmlRead ReadXmlFiniteFloat(const tinyxml2::XMLElement* parent, const char* key, float& value)
{
    float read = value;
    if (!ReadXmlFloat(parent, key, read))
        return XmlRead::Absent;
    if (!std::isfinite(read))
        return XmlRead::NotFinite;
    value = read;
    return XmlRead::Set;
}

XmlRead ReadXmlFiniteVector(const tinyxml2::XMLElement* parent, const char* key, Vector2& value)
{
    // The copy starts from value so that a missing axis keeps its current number. The pair is
    // accepted or refused as one: X="3" with Y="nan" stores neither.
    Vector2 read = value;
    if (!ReadXmlVector(parent, key, read))
        return XmlRead::Absent;
    if (!Finite(read))
        return XmlRead::NotFinite;
    value = read;
    return XmlRead::Set;
}

bool ReadXmlColour(const tinyxml2::XMLElement* parent, const char* key, float rgba[4], bool lowerCase)
{
    const tinyxml2::XMLElement* element = Child(parent, key);
    if (element == nullptr)
        return false;
    const char* const* names = lowerCase ? lowerColour : upperColour;
    bool any = false;
    // Each channel is tried, whatever the earlier ones gave; a missing channel keeps its value.
    for (int i = 0; i < 4; ++i)
        any = ScanFloat(element->Attribute(names[i]), rgba[i]) || any;
    return any;
}

bool ReadXmlFloatArray(const tinyxml2::XMLElement* parent, const char* key, float* values, std::size_t count)
{
    return ReadArray(parent, key, values, count, [](const char* text, float& v) { return ScanFloat(text, v); });
}

bool ReadXmlIntArray(const tinyxml2::XMLElement* parent, const char* key, int* values, std::size_t count)
{
    return ReadArray(parent, key, values, count, [](const char* text, int& v) { return ScanInt(text, v); });
}

bool ReadXmlMatrix(const tinyxml2::XMLElement* parent, const char* key, Matrix3& value)
{
    // Filled from the current matrix first, because the array reader leaves missing entries alone
    // and all nine are copied back afterwards.
    float entries[9];
    for (int i = 0; i < 9; ++i)
        entries[i] = value.m[i / 3][i % 3];
    if (!ReadXmlFloatArray(parent, key, entries, 9))
        return false;
    for (int i = 0; i < 9; ++i)
        value.m[i / 3][i % 3] = entries[i];
    return true;
}

bool ReadXmlCharBuffer(const tinyxml2::XMLElement* parent, const char* key, char* buffer, std::size_t size)
{
    // A size of 0 must stop here, as size - 1 below would wrap around to a huge index.
    if (buffer == nullptr || size == 0)
        return false;
    const bool any = ReadArray(parent, key, buffer, size, ParseByte);
    // A file may fill every byte with a non-zero value; the buffer is then
    // used as a C string, so its last byte always stays the terminator.
    if (any)
        buffer[size - 1] = '\0';
    return any;
}
