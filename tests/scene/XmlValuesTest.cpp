/*
 * Checks how values travel between variables, their text forms and XML elements. The strict
 * parsers are called directly on strings, while the fixture tests write into an in-memory
 * document, or load one from text, and read it back through the key of a child element. Two rules
 * differ on purpose: the parsers accept a text only as a whole, whereas the stored-number readers
 * take the number it starts with. A refused value must leave its target as it was, which is why
 * targets start with recognisable values. Loading replaces the document, so element pointers taken
 * earlier are no longer valid afterwards.
 */
#include "scene/XmlValues.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <clocale>
#include <cstring>
#include <string>

namespace
{
// A document with one "Data" element to write into and read from.
struct XmlValuesTest : ::testing::Test
{
    tinyxml2::XMLDocument doc;
    // Points into doc, which owns all its elements, so nothing here deletes it.
    tinyxml2::XMLElement* root = nullptr;

    void SetUp() override
    {
        // NewElement creates the element in the document's memory without linking it. Until
        // InsertEndChild attaches it, printing would not show it.
        root = doc.NewElement("Data");
        doc.InsertEndChild(root);
    }

    // Replaces the document with text, as a file on disk would.
    void Load(const char* xml)
    {
        // A failed ASSERT leaves just this helper, not the calling test, and root then keeps its
        // former pointer. The text is printed to identify the bad input.
        ASSERT_EQ(doc.Parse(xml), tinyxml2::XML_SUCCESS) << xml;
        // Parse clears the old tree first, so the previous root is gone and has to be fetched
        // again.
        root = doc.RootElement();
    }

    // A missing element and one without text both give an empty string, so a comparison with a
    // non-empty text also proves that the element exists.
    std::string TextOf(const char* key) const
    {
        const tinyxml2::XMLElement* element = root->FirstChildElement(key);
        return element != nullptr && element->GetText() != nullptr ? element->GetText() : "";
    }

    // The element itself must exist, as it is used unchecked. The marker keeps an absent attribute
    // apart from an empty one.
    std::string AttributeOf(const char* key, const char* name) const
    {
        const char* value = root->FirstChildElement(key)->Attribute(name);
        return value != nullptr ? value : "<absent>";
    }

    // Writes and reloads from the printed text, so a value survives a file.
    void Reload()
    {
        // Printing escapes markup characters and parsing restores them, so values pass through
        // both conversions as they would with a file.
        tinyxml2::XMLPrinter printer;
        doc.Print(&printer);
        const std::string text = printer.CStr();
        Load(text.c_str());
    }
};
}

// ---- Strict parsers ----

TEST(XmlParsers, AcceptOnlyWholeDecimalNumbers)
{
    struct Case
    {
        const char* text;
        bool parses;
        // Valid numbers may have blanks around them and one sign. 2147483648 is one above the int
        // range and is refused rather than wrapped, and "1.5" is refused rather than cut to 1.
        int value;
    };
    const Case ints[] = {
        {"0", true, 0},           {"-17", true, -17},      {"+5", true, 5},
        {" 12 ", true, 12},       {"2147483647", true, 2147483647},
        {"2147483648", false, 0}, {"0x10", false, 0},      {"12abc", false, 0},
        {"1.5", false, 0},        {"", false, 0},          {"   ", false, 0},
        {"--1", false, 0},        {"+-1", false, 0},
    };
    for (const Case& c : ints)
    {
        // None of the cases holds 99, so finding it afterwards proves that a refused text wrote
        // nothing.
        int value = 99;
        EXPECT_EQ(ParseInt(c.text, value), c.parses) << c.text;
        EXPECT_EQ(value, c.parses ? c.value : 99) << c.text;
    }

    unsigned u = 7;
    EXPECT_TRUE(ParseUnsigned("4294967295", u));
    EXPECT_EQ(u, 4294967295u);
    // The C function strtoul accepts a minus sign and wraps the value, so a parser built on it
    // needs its own check to refuse "-1".
    EXPECT_FALSE(ParseUnsigned("-1", u));
    EXPECT_EQ(u, 4294967295u);
    int untouched = 5;
    // A null text, such as tinyxml2 returns for an empty element, counts as unreadable and must
    // not be dereferenced.
    EXPECT_FALSE(ParseInt(nullptr, untouched));
    EXPECT_EQ(untouched, 5);
}

TEST(XmlParsers, FloatsReadWithPointWhateverTheLocale)
{
    struct Case
    {
        const char* text;
        bool parses;
        // The comma in "0,5" must be refused even where the locale uses it as the decimal sign.
        // Hexadecimal floats are refused too, although strtof would take them.
        float value;
    };
    const Case cases[] = {
        {"1", true, 1.0f},   {"0.5", true, 0.5f},    {"-2.25", true, -2.25f}, {"1e3", true, 1000.0f},
        {"+3", true, 3.0f},  {" 4.5\n", true, 4.5f}, {"0,5", false, 0},       {"1.5x", false, 0},
        {"0x1p3", false, 0}, {"", false, 0},         {"abc", false, 0},
    };
    // A decimal-comma locale, where one is installed, must not change what
    // the files mean.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // The string from setlocale may be overwritten by the next call, so it is copied before the
    // locale changes.
    const std::string saved = previous != nullptr ? previous : "C";
    // If the locale is not installed, the call returns null and changes nothing, and the cases
    // then run under the current locale.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    for (const Case& c : cases)
    {
        float value = 42.0f;
        // EXPECT carries on after a failure, so the loop always reaches the line that restores the
        // locale. An ASSERT here would leave the test early.
        EXPECT_EQ(ParseFloat(c.text, value), c.parses) << c.text;
        EXPECT_FLOAT_EQ(value, c.parses ? c.value : 42.0f) << c.text;
    }
    // The locale belongs to the whole process and would otherwise leak into later tests.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(XmlParsers, BooleansAreIntegersOrTheExactWords)
{
    struct Case
    {
        const char* text;
        bool parses;
        // Any non-zero decimal integer counts as true, so 17 and -3 do as well. The words must
        // match in case, which rules out "True" and "FALSE".
        bool value;
    };
    const Case cases[] = {
        {"true", true, true}, {"false", true, false}, {"1", true, true},      {"17", true, true},
        {"0", true, false},   {"-3", true, true},     {"True", false, false}, {"FALSE", false, false},
        {"yes", false, false}, {"0x1", false, false}, {"", false, false},
    };
    for (const Case& c : cases)
    {
        // Both starting values are needed: with one alone, a refused text that still wrote that
        // same value would go unnoticed.
        for (bool before : {false, true})
        {
            bool value = before;
            EXPECT_EQ(ParseBool(c.text, value), c.parses) << c.text;
            EXPECT_EQ(value, c.parses ? c.value : before) << c.text;
        }
    }
}

// ---- Writers ----

TEST_F(XmlValuesTest, ScalarsAreWrittenInTheirTextForms)
{
    WriteXmlElement(doc, root, "one", 1.0f);
    WriteXmlElement(doc, root, "hundred", 100.0f);
    WriteXmlElement(doc, root, "half", 0.5f);
    // Floats are written with eight significant digits and without trailing zeros. Values this
    // small switch to exponent form, while 100 stays "100".
    WriteXmlElement(doc, root, "small", 0.000012345678f);
    WriteXmlElement(doc, root, "third", 1.0f / 3.0f);
    WriteXmlElement(doc, root, "int", -42);
    // 4000000000 lies above the int range, so passing through a signed int would print a negative
    // number.
    AppendUnsignedElement(doc, root, "unsigned", 4000000000u);
    WriteXmlElement(doc, root, "yes", true);
    WriteXmlElement(doc, root, "no", false);
    // A char is written as its number, not as a character. Where char is signed, 200 is stored as
    // 200 - 256 = -56.
    WriteXmlElement(doc, root, "code", static_cast<char>(200));
    // A string literal converts to bool more readily than to std::string, so "true" would appear
    // here if C strings were not handled as text. The markup stays unescaped in the tree, as
    // escaping happens on printing.
    WriteXmlElement(doc, root, "cText", "a <b> & c");
    WriteXmlElement(doc, root, "text", std::string("Ponta"));

    const std::pair<const char*, const char*> expected[] = {
        {"one", "1"},       {"hundred", "100"},      {"half", "0.5"},   {"small", "1.2345678e-05"},
        {"third", "0.33333334"}, {"int", "-42"},     {"unsigned", "4000000000"},
        {"yes", "true"},    {"no", "false"},         {"code", "-56"},   {"cText", "a <b> & c"},
        {"text", "Ponta"},
    };
    for (const auto& [key, text] : expected)
        EXPECT_EQ(TextOf(key), text) << key;

    // Appended in the order written, each as the last child.
    EXPECT_STREQ(root->FirstChildElement()->Name(), "one");
    EXPECT_STREQ(root->LastChildElement()->Name(), "text");
}

TEST_F(XmlValuesTest, AttributeFormsCarryTheirNamesInOrder)
{
    WriteXmlVector(doc, root, "position", Vector2(1.5f, -2.0f));
    const float rgba[4] = {1.0f, 0.5f, 0.25f, 0.0f};
    WriteXmlColour(doc, root, "colour", rgba);
    // The last argument changes just the case of the attribute names; the values and their order
    // stay the same.
    WriteXmlColour(doc, root, "lower", rgba, true);
    const int ints[2] = {3, -4};
    WriteXmlIntArray(doc, root, "ints", ints, 2);
    // A default Matrix3 is the identity. Its ones sit at elements 0, 4 and 8, which are row * 3 +
    // column on the diagonal.
    WriteXmlMatrix(doc, root, "identity", Matrix3());

    // Joins the attributes in document order, so one comparison covers names, values, order and
    // any surplus attribute.
    auto names = [&](const char* key) {
        std::string joined;
        for (const tinyxml2::XMLAttribute* a = root->FirstChildElement(key)->FirstAttribute(); a != nullptr;
             a = a->Next())
            joined += std::string(a->Name()) + "=" + a->Value() + " ";
        return joined;
    };
    EXPECT_EQ(names("position"), "X=1.5 Y=-2 ");
    EXPECT_EQ(names("colour"), "R=1 G=0.5 B=0.25 A=0 ");
    EXPECT_EQ(names("lower"), "r=1 g=0.5 b=0.25 a=0 ");
    EXPECT_EQ(names("ints"), "Size=2 elem0=3 elem1=-4 ");
    EXPECT_EQ(names("identity"), "Size=9 elem0=1 elem1=0 elem2=0 elem3=0 elem4=1 elem5=0 elem6=0 elem7=0 elem8=1 ");
    // These forms keep their values in attributes alone, so the element has no text.
    EXPECT_EQ(root->FirstChildElement("position")->GetText(), nullptr);
}

TEST_F(XmlValuesTest, CharacterBufferStoresEveryByte)
{
    char buffer[256];
    // Fills the buffer with a known byte, so that what follows the terminator can be checked.
    // After the copy, bytes 0 to 2 are 65, 66 and 0, and byte 3 is still 127.
    std::memset(buffer, 0x7F, sizeof(buffer));
    std::strcpy(buffer, "AB");
    // A non-zero last byte shows that the writer goes to the end of the array and does not stop at
    // the terminator.
    buffer[255] = static_cast<char>(200);
    AppendCharBufferElement(doc, root, "text", buffer);

    EXPECT_EQ(AttributeOf("text", "Size"), "256");
    EXPECT_EQ(AttributeOf("text", "elem0"), "65");
    EXPECT_EQ(AttributeOf("text", "elem1"), "66");
    EXPECT_EQ(AttributeOf("text", "elem2"), "0");
    EXPECT_EQ(AttributeOf("text", "elem3"), "127");
    EXPECT_EQ(AttributeOf("text", "elem255"), "-56");
    EXPECT_EQ(AttributeOf("text", "elem256"), "<absent>");

    char copy[256] = {};
    ASSERT_TRUE(ReadXmlCharBuffer(root, "text", copy, sizeof(copy)));
    EXPECT_STREQ(copy, "AB");
    // The last byte is left out of the comparison: the reader puts a terminator there, so the 200
    // at index 255 does not come back.
    EXPECT_EQ(std::memcmp(copy, buffer, 255), 0);
}

TEST(XmlIndexedNames, BasePlusDecimalIndex)
{
    EXPECT_EQ(IndexedName("TextureData", 0), "TextureData0");
    EXPECT_EQ(IndexedName("ImageName", 12), "ImageName12");
    // A name can be built in stages: "AnimationData" and 1, then "frame", then 3. No separator is
    // inserted between the base and the index.
    EXPECT_EQ(IndexedName(IndexedName("AnimationData", 1) + "frame", 3), "AnimationData1frame3");
}

// ---- Round trips ----

TEST_F(XmlValuesTest, EveryKindReadsBackWhatWasWritten)
{
    const float rgba[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    // Covers a tiny, a negative, a many-digit and a whole value, so exponent form and rounding
    // both take part in the round trip.
    const float quad[4] = {1e-7f, -3.5f, 123456.78f, 2.0f};
    const int pair[2] = {-7, 2147483647};
    // The product has 3.25 and -4 in its last column and 2 and 0.1 on its diagonal, so rows
    // swapped with columns would be noticed.
    Matrix3 m = Matrix3::Translation(Vector2(3.25f, -4.0f)) * Matrix3::Scale(Vector2(2.0f, 0.1f));
    char buffer[256] = "Hotel text";

    WriteXmlElement(doc, root, "f", 3.14159265f);
    WriteXmlElement(doc, root, "i", -123);
    AppendUnsignedElement(doc, root, "u", 4294967295u);
    WriteXmlElement(doc, root, "b", true);
    WriteXmlElement(doc, root, "c", static_cast<char>(200));
    WriteXmlElement(doc, root, "s", std::string("line\nbreak & <markup>"));
    WriteXmlVector(doc, root, "v", Vector2(0.1f, -1e10f));
    WriteXmlColour(doc, root, "col", rgba);
    WriteXmlFloatArray(doc, root, "fa", quad, 4);
    WriteXmlIntArray(doc, root, "ia", pair, 2);
    WriteXmlMatrix(doc, root, "m", m);
    AppendCharBufferElement(doc, root, "buf", buffer);
    // From here on the values come from printed text, not from the tree the writers built.
    Reload();

    // The targets start different from what was written, so a reader that returned true without
    // storing anything would fail below.
    float f = 0;
    int i = 0;
    unsigned u = 0;
    bool b = false;
    char c = 0;
    std::string s;
    Vector2 v;
    float col[4] = {};
    float fa[4] = {};
    int ia[2] = {};
    Matrix3 mm;
    char buf[256] = {};
    EXPECT_TRUE(ReadXmlFloat(root, "f", f));
    EXPECT_TRUE(ReadXmlInt(root, "i", i));
    EXPECT_TRUE(ReadXmlUnsigned(root, "u", u));
    EXPECT_TRUE(ReadXmlBool(root, "b", b));
    EXPECT_TRUE(ReadXmlChar(root, "c", c));
    EXPECT_TRUE(ReadXmlText(root, "s", s));
    EXPECT_TRUE(ReadXmlVector(root, "v", v));
    EXPECT_TRUE(ReadXmlColour(root, "col", col));
    EXPECT_TRUE(ReadXmlFloatArray(root, "fa", fa, 4));
    EXPECT_TRUE(ReadXmlIntArray(root, "ia", ia, 2));
    EXPECT_TRUE(ReadXmlMatrix(root, "m", mm));
    EXPECT_TRUE(ReadXmlCharBuffer(root, "buf", buf, sizeof(buf)));

    // Eight digits: equal up to the last bits of the float.
    EXPECT_FLOAT_EQ(f, 3.14159265f);
    EXPECT_EQ(i, -123);
    EXPECT_EQ(u, 4294967295u);
    EXPECT_TRUE(b);
    // Compared as unsigned, so the check holds whether char is signed or not on the platform.
    EXPECT_EQ(static_cast<unsigned char>(c), 200u);
    EXPECT_EQ(s, "line\nbreak & <markup>");
    EXPECT_FLOAT_EQ(v.x, 0.1f);
    EXPECT_FLOAT_EQ(v.y, -1e10f);
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_FLOAT_EQ(col[k], rgba[k]);
        EXPECT_FLOAT_EQ(fa[k], quad[k]);
    }
    EXPECT_EQ(ia[0], -7);
    EXPECT_EQ(ia[1], 2147483647);
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            EXPECT_FLOAT_EQ(mm.m[r][k], m.m[r][k]) << r << "," << k;
    EXPECT_STREQ(buf, "Hotel text");
}

// ---- What a reader leaves alone ----

TEST_F(XmlValuesTest, UnreadableValuesLeaveFieldsUnchanged)
{
    Load("<Data>"
         "<empty/><word>abc</word><capital>True</capital><point>.</point><sign>+-1</sign>"
         "<negative>-1</negative><nested><inner>5</inner></nested>"
         "<first>1</first><first>2</first>"
         "</Data>");

    // Different reasons for one outcome: no text, no leading number ("." and "+-1" have a sign or
    // point but no digit in place), a child element instead of text, or no element at all.
    const char* keys[] = {"empty", "word", "capital", "point", "sign", "nested", "missing"};
    for (const char* key : keys)
    {
        float f = 9.5f;
        int i = 9;
        bool b = true;
        char c = 'z';
        EXPECT_FALSE(ReadXmlFloat(root, key, f)) << key;
        EXPECT_FALSE(ReadXmlInt(root, key, i)) << key;
        EXPECT_FALSE(ReadXmlBool(root, key, b)) << key;
        EXPECT_FALSE(ReadXmlChar(root, key, c)) << key;
        EXPECT_EQ(f, 9.5f) << key;
        EXPECT_EQ(i, 9) << key;
        EXPECT_TRUE(b) << key;
        EXPECT_EQ(c, 'z') << key;
    }
    unsigned u = 3;
    // The signed reader would take -1. The unsigned one refuses it instead of wrapping it to a
    // huge value.
    EXPECT_FALSE(ReadXmlUnsigned(root, "negative", u));
    EXPECT_EQ(u, 3u);

    // Only the first of two elements with one key is read.
    int first = 0;
    EXPECT_TRUE(ReadXmlInt(root, "first", first));
    EXPECT_EQ(first, 1);

    // Texts: no element or no text leaves the field; a null parent is no element.
    std::string text = "kept";
    // The fixed buffer goes through its own form of ReadXmlText, which has to keep the same rule
    // as the string form.
    char buffer[8] = "kept";
    for (const char* key : {"empty", "nested", "missing"})
    {
        EXPECT_FALSE(ReadXmlText(root, key, text)) << key;
        EXPECT_FALSE(ReadXmlText(root, key, buffer, sizeof(buffer))) << key;
    }
    // The key "word" does exist in the document, so just the null parent can cause this refusal.
    EXPECT_FALSE(ReadXmlText(nullptr, "word", text));
    EXPECT_EQ(text, "kept");
    EXPECT_STREQ(buffer, "kept");
}

TEST_F(XmlValuesTest, StoredNumbersTakeTheLeadingNumber)
{
    // As scanf reads them: what follows the number is ignored, and only a
    // text with no number in front leaves the field.
    struct Case
    {
        const char* text;
        // The float reader takes the longest number in front: "7e" gives 7 because no exponent
        // digits follow, and "0x1p3" gives 1 * 2^3 = 8. "1e999" is beyond the float range and
        // leaves the field.
        bool floatSet;
        float f;
        // The int reader is decimal and stops at the first other character, so "3.7" gives 3 and
        // "0x1p3" gives 0. "+.5x" has no digit before the point and 2147483648 does not fit, so
        // both leave the field.
        bool intSet;
        int i;
    } cases[] = {
        {"12abc", true, 12.0f, true, 12},
        {"3.7", true, 3.7f, true, 3},
        {"1.5f", true, 1.5f, true, 1},
        {"2,5", true, 2.0f, true, 2},
        {"  -4 apples", true, -4.0f, true, -4},
        {"+.5x", true, 0.5f, false, 0},
        {"1e3m", true, 1000.0f, true, 1},
        {"7e", true, 7.0f, true, 7},
        {"0x1p3", true, 8.0f, true, 0},
        {"-0x10", true, -16.0f, true, 0},
        {"0xg", true, 0.0f, true, 0},
        {"1e999", false, 0.0f, true, 1},
        {"2147483648", true, 2147483648.0f, false, 0},
        {"x12", false, 0.0f, false, 0},
    };
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous != nullptr ? previous : "C";
    // With a decimal comma in force "2,5" could be read as 2.5. The expected 2 holds in any
    // locale.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    for (const Case& c : cases)
    {
        // The same text is placed in an element, in two vector attributes and in an array element,
        // so all these readers are held to one rule.
        const std::string xml = std::string("<Data><n>") + c.text + "</n><v X=\"" + c.text + "\" Y=\"" + c.text +
                                "\"/><a Size=\"1\" elem0=\"" + c.text + "\"/></Data>";
        Load(xml.c_str());
        float f = 9.5f;
        int i = 9;
        char byte = 'z';
        Vector2 v(9.5f, 9.5f);
        float array[1] = {9.5f};
        EXPECT_EQ(ReadXmlFloat(root, "n", f), c.floatSet) << c.text;
        EXPECT_EQ(ReadXmlInt(root, "n", i), c.intSet) << c.text;
        // The char reader follows the int rule and narrows the result, so it succeeds and fails
        // together with the int reader.
        EXPECT_EQ(ReadXmlChar(root, "n", byte), c.intSet) << c.text;
        EXPECT_EQ(ReadXmlVector(root, "v", v), c.floatSet) << c.text;
        EXPECT_EQ(ReadXmlFloatArray(root, "a", array, 1), c.floatSet) << c.text;
        const float expectF = c.floatSet ? c.f : 9.5f;
        EXPECT_FLOAT_EQ(f, expectF) << c.text;
        EXPECT_EQ(i, c.intSet ? c.i : 9) << c.text;
        EXPECT_EQ(byte, c.intSet ? static_cast<char>(c.i) : 'z') << c.text;
        EXPECT_EQ(v, Vector2(expectF, expectF)) << c.text;
        EXPECT_FLOAT_EQ(array[0], expectF) << c.text;
    }
    std::setlocale(LC_NUMERIC, saved.c_str());

    // "nan" and "inf" lead with a number too; the finite readers still refuse them.
    Load("<Data><n>nan</n><inf>infinity and beyond</inf><nx>1.5nan</nx></Data>");
    for (const char* key : {"n", "inf"})
    {
        float f = 9.5f;
        // NotFinite is kept apart from Absent: a number was recognised but refused. "infinity and
        // beyond" reads as infinity, with the rest ignored.
        EXPECT_EQ(ReadXmlFiniteFloat(root, key, f), XmlRead::NotFinite) << key;
        EXPECT_EQ(f, 9.5f) << key;
    }
    float f = 0.0f;
    // The number ends before "nan", so 1.5 is finite and is stored.
    EXPECT_EQ(ReadXmlFiniteFloat(root, "nx", f), XmlRead::Set);
    EXPECT_EQ(f, 1.5f);
}

TEST_F(XmlValuesTest, FiniteReadersRefuseNanAndInfinity)
{
    Load("<Data><f>2.5</f><nan>nan</nan><inf>-inf</inf><word>abc</word>"
         "<v X=\"1\" Y=\"2\"/><vnan X=\"1\" Y=\"nan\"/><vinf X=\"inf\"/></Data>");
    const struct
    {
        const char* key;
        // Absent covers both a missing element and a text without a number, such as "abc"; the
        // caller cannot tell the two apart.
        XmlRead result;
        float value;
    } floats[] = {{"f", XmlRead::Set, 2.5f},         {"nan", XmlRead::NotFinite, 9.0f},
                  {"inf", XmlRead::NotFinite, 9.0f}, {"word", XmlRead::Absent, 9.0f},
                  {"missing", XmlRead::Absent, 9.0f}};
    for (const auto& c : floats)
    {
        float f = 9.0f;
        EXPECT_EQ(ReadXmlFiniteFloat(root, c.key, f), c.result) << c.key;
        EXPECT_EQ(f, c.value) << c.key;
    }
    const struct
    {
        const char* key;
        XmlRead result;
        // One non-finite component refuses the whole vector. In "vnan" X is a valid 1, yet the
        // result stays (7, 8) and not (1, 8).
        Vector2 value;
    } vectors[] = {{"v", XmlRead::Set, {1, 2}},
                   {"vnan", XmlRead::NotFinite, {7, 8}},
                   {"vinf", XmlRead::NotFinite, {7, 8}},
                   {"missing", XmlRead::Absent, {7, 8}}};
    for (const auto& c : vectors)
    {
        Vector2 v{7, 8};
        EXPECT_EQ(ReadXmlFiniteVector(root, c.key, v), c.result) << c.key;
        EXPECT_EQ(v, c.value) << c.key;
    }
}

TEST_F(XmlValuesTest, PartialAttributesChangeOnlyWhatIsThere)
{
    Load("<Data>"
         "<onlyX X=\"4\"/><badY X=\"1\" Y=\"oops\"/><none/>"
         "<col G=\"0.5\"/>"
         "<short Size=\"1\" elem0=\"7\" elem1=\"8\"/>"
         "<long Size=\"5\" elem0=\"1\" elem1=\"2\" elem2=\"3\" elem3=\"4\" elem4=\"5\"/>"
         "<negative Size=\"-3\" elem0=\"1\"/><noSize elem0=\"1\"/><hole Size=\"2\" elem1=\"6\"/>"
         "</Data>");

    Vector2 v(10, 20);
    // One readable component is enough for true, and the other keeps its old value, here 20.
    EXPECT_TRUE(ReadXmlVector(root, "onlyX", v));
    EXPECT_EQ(v, Vector2(4, 20));
    v = Vector2(10, 20);
    EXPECT_TRUE(ReadXmlVector(root, "badY", v));
    // An unreadable attribute is treated like a missing one: X is taken and Y stays at 20.
    EXPECT_EQ(v, Vector2(1, 20));
    v = Vector2(10, 20);
    EXPECT_FALSE(ReadXmlVector(root, "none", v));
    EXPECT_FALSE(ReadXmlVector(root, "missing", v));
    EXPECT_EQ(v, Vector2(10, 20));

    float col[4] = {1, 1, 1, 1};
    // Only G is present, so the other channels keep the 1 they started with.
    EXPECT_TRUE(ReadXmlColour(root, "col", col));
    EXPECT_EQ(col[0], 1.0f);
    EXPECT_EQ(col[1], 0.5f);
    EXPECT_EQ(col[3], 1.0f);

    struct Case
    {
        const char* key;
        // True needs a positive "Size" and at least one element read. "hole" lacks elem0 and still
        // succeeds, while "noSize" reads nothing although elem0 is there.
        bool reads;
        // "short" stops after one element although elem1 exists, and "long" announces five but is
        // cut to the four the caller allows.
        int expected[4];
    };
    // The field holds four ints; "Size" bounds the read, and so does the field.
    const Case arrays[] = {
        {"short", true, {7, 0, 0, 0}},    {"long", true, {1, 2, 3, 4}},   {"negative", false, {0, 0, 0, 0}},
        {"noSize", false, {0, 0, 0, 0}},  {"hole", true, {0, 6, 0, 0}},   {"missing", false, {0, 0, 0, 0}},
    };
    for (const Case& c : arrays)
    {
        int values[5] = {0, 0, 0, 0, -1}; // the fifth is a guard beyond the field
        EXPECT_EQ(ReadXmlIntArray(root, c.key, values, 4), c.reads) << c.key;
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(values[k], c.expected[k]) << c.key << " " << k;
        EXPECT_EQ(values[4], -1) << c.key;
    }
}

TEST_F(XmlValuesTest, FixedBuffersNeverOverflowAndStayTerminated)
{
    // The element announces 300 values, more than the 256 bytes the reader will be given. 88 is
    // the code of 'X'.
    std::string elems = "<full Size=\"300\"";
    for (int i = 0; i < 300; ++i)
        elems += " elem" + std::to_string(i) + "=\"88\"";
    elems += "/>";
    const std::string xml = "<Data><name>ABCDEFGHIJ</name><fits>ABC</fits>" + elems + "</Data>";
    Load(xml.c_str());

    // The array is longer than the 8 bytes passed on, so a write past the limit would replace a
    // '#'.
    char guarded[12];
    std::memset(guarded, '#', sizeof(guarded));
    // Over-long text is cut to the buffer (8 bytes: 7 characters and the zero).
    EXPECT_TRUE(ReadXmlText(root, "name", guarded, 8));
    EXPECT_STREQ(guarded, "ABCDEFG");
    EXPECT_EQ(guarded[8], '#');
    EXPECT_TRUE(ReadXmlText(root, "fits", guarded, 8));
    // The shorter text brings its own terminator, so nothing of the longer one read before shows
    // through.
    EXPECT_STREQ(guarded, "ABC");

    char buffer[260];
    std::memset(buffer, '#', sizeof(buffer));
    EXPECT_TRUE(ReadXmlCharBuffer(root, "full", buffer, 256));
    EXPECT_EQ(buffer[0], 'X');
    EXPECT_EQ(buffer[254], 'X');
    // The element holds 88 for this index too, but the last byte is reserved for the terminator,
    // leaving 255 characters.
    EXPECT_EQ(buffer[255], '\0');
    EXPECT_EQ(buffer[256], '#');
    EXPECT_EQ(std::strlen(buffer), 255u);

    char empty[1] = {'q'};
    // A buffer of size 0 has no room even for the terminator, so the read is refused and nothing
    // is written.
    EXPECT_FALSE(ReadXmlText(root, "name", empty, 0));
    EXPECT_EQ(empty[0], 'q');
}
