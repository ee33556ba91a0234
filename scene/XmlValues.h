#pragma once
// The one XML form of every stored value: one child element per field, named
// by its key. Floats "%.8g", integers "%d"/"%u", booleans "true"/"false",
// vectors as attributes "X"/"Y", colours "R","G","B","A", arrays and
// character buffers as "Size" plus "elem<i>" attributes.
//
// Readers leave the field unchanged when the element is missing, has no text
// or its text does not start with a number; they return whether the field
// was set.
#include "engine/Matrix3.h"
#include "engine/Vector2.h"

#include <cstddef>
#include <string>

namespace tinyxml2
{
class XMLDocument;
class XMLNode;
class XMLElement;
}

// ---- Writers: each appends one new element as the last child of parent ----
void WriteXmlElement(tinyxml2::XMLDocument& doc, tinyxml2::XMLNode* parent, const char* key, float value);
void WriteXmlElement(tinyxml2::XMLDocument& doc, tinyxml2::XMLNode* parent, const char* key, int value);
void WriteXmlElement(tinyxml2::XMLDocument& doc, tinyxml2::XMLNode* parent, const char* key, bool value);
void WriteXmlElement(tinyxml2::XMLDocument& doc, tinyxml2::XMLNode* parent, const char* key, char value);
void WriteXmlElement(tinyxml2::XMLDocument& doc, tinyxml2::XMLNode* parent, const char* key, const char* value);
void WriteXmlElement(tinyxml2::XMLDocument& doc, tinyxml2::XMLNode* parent, const char* key, const std::string& value);
void AppendUnsignedElement(tinyxml2::XMLDocument& doc, tinyxml2::XMLNode* parent, const char* key, unsigned value);
void AppendCharBufferElement(tinyxml2::XMLDocument& doc, tinyxml2::XMLNode* parent, const char* key,
                             const char* buffer, std::size_t size = 256);
void WriteXmlVector(tinyxml2::XMLDocument& doc, tinyxml2::XMLNode* parent, const char* key, const Vector2& value);
// Colour attributes are "R","G","B","A" unless lowerCase ("r","g","b","a").
void WriteXmlColour(tinyxml2::XMLDocument& doc, tinyxml2::XMLNode* parent, const char* key, const float rgba[4],
                    bool lowerCase = false);
void WriteXmlFloatArray(tinyxml2::XMLDocument& doc, tinyxml2::XMLNode* parent, const char* key, const float* values,
                        std::size_t count);
void WriteXmlIntArray(tinyxml2::XMLDocument& doc, tinyxml2::XMLNode* parent, const char* key, const int* values,
                      std::size_t count);
// A float array of nine, row by row: elem0 = m00, elem1 = m01, ... elem8 = m22.
void WriteXmlMatrix(tinyxml2::XMLDocument& doc, tinyxml2::XMLNode* parent, const char* key, const Matrix3& value);

// The name of item index of a list stored as separate elements or attributes:
// ("TextureData", 0) -> "TextureData0"; no separator, no leading zeros.
std::string IndexedName(const std::string& base, int index);

// ---- Readers: parent is the element the class was handed ----
bool ReadXmlFloat(const tinyxml2::XMLElement* parent, const char* key, float& value);
bool ReadXmlInt(const tinyxml2::XMLElement* parent, const char* key, int& value);
bool ReadXmlUnsigned(const tinyxml2::XMLElement* parent, const char* key, unsigned& value);
bool ReadXmlBool(const tinyxml2::XMLElement* parent, const char* key, bool& value);
bool ReadXmlChar(const tinyxml2::XMLElement* parent, const char* key, char& value);
// Text is copied unchanged; an element without text leaves value unchanged.
bool ReadXmlText(const tinyxml2::XMLElement* parent, const char* key, std::string& value);
// Cut to size - 1 characters and always terminated.
bool ReadXmlText(const tinyxml2::XMLElement* parent, const char* key, char* buffer, std::size_t size);
bool ReadXmlVector(const tinyxml2::XMLElement* parent, const char* key, Vector2& value);

// As ReadXmlFloat and ReadXmlVector, except that a stored "nan" or "inf" also
// leaves the field unchanged. The result says which happened, so the caller
// can log the refusal in its own words.
enum class XmlRead
{
    Absent,   // missing, empty or not a number: field unchanged
    Set,      // field set to the stored value
    NotFinite // stored value infinite or NaN: field unchanged
};
XmlRead ReadXmlFiniteFloat(const tinyxml2::XMLElement* parent, const char* key, float& value);
XmlRead ReadXmlFiniteVector(const tinyxml2::XMLElement* parent, const char* key, Vector2& value);
bool ReadXmlColour(const tinyxml2::XMLElement* parent, const char* key, float rgba[4], bool lowerCase = false);
// Reads at most count entries, whatever "Size" says.
bool ReadXmlFloatArray(const tinyxml2::XMLElement* parent, const char* key, float* values, std::size_t count);
bool ReadXmlIntArray(const tinyxml2::XMLElement* parent, const char* key, int* values, std::size_t count);
bool ReadXmlMatrix(const tinyxml2::XMLElement* parent, const char* key, Matrix3& value);
// Reads "Size" bytes at most size; after a read the last byte of the buffer
// is always 0, so the buffer is a terminated text.
bool ReadXmlCharBuffer(const tinyxml2::XMLElement* parent, const char* key, char* buffer, std::size_t size);

// Number parsers, all in the "C" locale whatever the user's. Values stored in
// level, prefab and catalogue files are read as scanf reads them: leading
// blanks skipped, the leading number taken and whatever follows ignored
// ("12abc" is 12, "3.7" in an integer field 3, "1.5f" 1.5, "2,5" 2); false,
// with value unchanged, only when no number starts the text or it is out of
// range. "nan" and "inf" are numbers here; the finite readers above refuse them.
bool ScanFloat(const char* text, float& value);
bool ScanInt(const char* text, int& value);
bool ScanUnsigned(const char* text, unsigned& value); // a leading '-' is refused, not wrapped

// Strict parsers for the settings files, which log and ignore a bad value:
// the whole text but surrounding blanks must be the number.
bool ParseFloat(const char* text, float& value);
bool ParseInt(const char* text, int& value);
bool ParseUnsigned(const char* text, unsigned& value);
// Booleans are a whole decimal integer (non-zero is true) or exactly "true"/"false".
bool ParseBool(const char* text, bool& value);
