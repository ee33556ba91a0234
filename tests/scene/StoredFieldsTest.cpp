/*
 * Exercises tables of stored fields, in which one row ties an XML key and an inspector label to a
 * field, and the same table drives writing, reading, copying and drawing. The XML tests go through
 * WrittenRows and ReadRows, which build or parse a small document around the table functions. The
 * panel tests need a GUI context before TypeInto draws its frames, and destroy it when they are
 * done. Throughout, a value that is missing or cannot be read must leave the field as it was, so
 * the test structs start from defaults that differ from the values read.
 */
#include "scene/StoredFields.h"

#include "graphics/GraphicsTestSupport.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>

namespace
{
// The static member is reached through a plain pointer instead of a pointer to member, so its row
// shows that a table can mix both.
struct Tuned
{
    float speed = 1.5f;
    int count = 3;
    bool on = true;
    static float shared;
};
float Tuned::shared = 0.25f;

// The rows are deliberately not in the order of the struct, so the written order can only come
// from the table.
const StoredField<Tuned> rows[] = {
    {"Speed", "Speed", &Tuned::speed},
    {"on", "On", &Tuned::on},
    {"Shared", "Shared", &Tuned::shared},
    {"count", "Count", &Tuned::count},
};

// The stored form of the table's rows of owner, as one line of XML.
template <typename Owner, std::size_t N>
std::string WrittenRows(const StoredField<Owner> (&table)[N], Owner& owner)
{
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* root = document.NewElement("Behavior");
    document.InsertFirstChild(root);
    WriteStoredFields(table, owner, document, root);
    // Compact mode leaves out line breaks and indentation, which lets the tests compare whole
    // strings.
    tinyxml2::XMLPrinter printer(nullptr, true);
    document.Print(&printer);
    // The result is copied into a string here, because the printer's buffer goes away with the
    // printer.
    return printer.CStr();
}

// Parses text and hands the element named root to read.
template <typename Read>
void ReadText(const std::string& text, const char* root, Read&& read)
{
    tinyxml2::XMLDocument document;
    // A failed assertion leaves only this helper, so read is not called and the calling test
    // carries on with its fields untouched.
    ASSERT_EQ(document.Parse(text.c_str()), tinyxml2::XML_SUCCESS) << text;
    // The element belongs to the local document and must not be kept by read after it returns.
    read(document.FirstChildElement(root));
}

// Reads the table's rows of owner from text; unset, if given, hears of
// each row the text leaves unset.
template <typename Owner, std::size_t N, typename... Unset>
void ReadRows(const StoredField<Owner> (&table)[N], Owner& owner, const std::string& text, Unset&&... unset)
{
    // The pack is empty or holds one callback. Forwarding it from inside the lambda is fine
    // because ReadText runs the lambda at most once.
    ReadText(text, "Behavior", [&](const tinyxml2::XMLElement* element) {
        ReadStoredFields(table, owner, element, std::forward<Unset>(unset)...);
    });
}

// Four inspector frames: the input the focus offset names takes the
// keyboard focus, the focus lands, typed is typed, and the box takes it.
template <typename Owner, std::size_t N>
void TypeInto(const StoredField<Owner> (&table)[N], Owner& owner, const char* typed, int focus = 0)
{
    // The hook runs inside the window and ahead of the rows, as a focus request applies to a
    // widget drawn after it.
    auto frame = [&](auto before) {
        ImGui::NewFrame();
        ImGui::Begin("Inspector");
        before();
        InspectStoredFields(table, owner);
        ImGui::End();
        ImGui::Render();
    };
    // Focus asked for in one frame is taken up in a later one, so the typing waits until the
    // third. The last frame gives the box a turn to pass its text on to the field.
    frame([&] { ImGui::SetKeyboardFocusHere(focus); });
    frame([] {});
    frame([&] { ImGui::GetIO().AddInputCharactersUTF8(typed); });
    frame([] {});
}
} // namespace

TEST(StoredFields, WritesEveryRowInTableOrderInTheStoredForms)
{
    Tuned tuned;
    tuned.speed = 0.1f;
    EXPECT_EQ(WrittenRows(rows, tuned),
              "<Behavior><Speed>0.1</Speed><on>true</on><Shared>0.25</Shared><count>3</count></Behavior>");
}

TEST(StoredFields, ReadsWhatIsThereAndLeavesTheRestAtTheirDefaults)
{
    Tuned tuned;
    // The elements stand in a different order from the table, so rows must be found by key and not
    // by position.
    ReadRows(rows, tuned, "<Behavior><count>-7</count><on>false</on><Speed>junk</Speed></Behavior>");
    EXPECT_EQ(tuned.count, -7);
    EXPECT_FALSE(tuned.on);
    EXPECT_FLOAT_EQ(tuned.speed, 1.5f) << "an unreadable value keeps the default";
    EXPECT_FLOAT_EQ(Tuned::shared, 0.25f) << "a missing element keeps the default";

    // No element at all reads nothing.
    Tuned untouched;
    ReadStoredFields(rows, untouched, nullptr);
    EXPECT_EQ(untouched.count, 3);
}

TEST(StoredFields, WrittenAndReadBackAndCopiedTheValuesAreTheSame)
{
    Tuned source;
    // The nearest float is 123456.7890625, written as 123456.79. Its neighbours lie about 0.008
    // away, so reading the text gives the same float again and an exact comparison is right.
    source.speed = 123456.789f;
    source.count = 42;
    source.on = false;
    const std::string text = WrittenRows(rows, source);
    Tuned read;
    ReadRows(rows, read, text);
    EXPECT_EQ(read.speed, source.speed) << "%.8g keeps every float bit";
    EXPECT_EQ(read.count, 42);
    EXPECT_FALSE(read.on);

    Tuned copy;
    CopyStoredFields(rows, source, copy);
    EXPECT_EQ(copy.speed, source.speed);
    EXPECT_EQ(copy.count, 42);
    EXPECT_FALSE(copy.on);
}

namespace
{
// One field of every other row kind, each away from zero so a read that
// touches the wrong field shows.
struct Kinds
{
    unsigned id = 7;
    Vector2 place{1.0f, 2.0f};
    std::string name = "start";
    float tint[4] = {0.1f, 0.2f, 0.3f, 1.0f};
    float glow[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    char text[StoredCharBufferSize] = "hi";
    std::uint8_t mode = 1;
    std::int8_t view = -1;
};

// Compares every field, so a row that writes into its neighbour is noticed. The character buffers
// are compared in full, including the bytes after the terminator.
bool SameKinds(const Kinds& a, const Kinds& b)
{
    return a.id == b.id && a.place.x == b.place.x && a.place.y == b.place.y && a.name == b.name &&
           std::equal(std::begin(a.tint), std::end(a.tint), std::begin(b.tint)) &&
           std::equal(std::begin(a.glow), std::end(a.glow), std::begin(b.glow)) &&
           std::memcmp(a.text, b.text, sizeof(a.text)) == 0 && a.mode == b.mode && a.view == b.view;
}

// One row with a change to make and the text expected from it. The changes are lambdas without
// captures, which is what lets them convert to plain function pointers.
struct KindCase
{
    const char* kind;
    StoredField<Kinds> row;
    void (*change)(Kinds&);
    const char* written; // the start of the row's element in the stored form
};

// The values probe the edges of each kind: 4000000000 does not fit a signed int, 200 does not fit
// a signed byte, and the text needs escaping. 0.3f shows as 0.30000001 at eight digits. The buffer
// stores character codes, 111 and 107 for "ok" and then 0, and its expected text stops there since
// only the beginning is compared.
const KindCase kindCases[] = {
    {"unsigned", {"Id", "Id", &Kinds::id}, [](Kinds& k) { k.id = 4000000000u; }, "<Id>4000000000</Id>"},
    {"vector", {"Place", "Place", &Kinds::place}, [](Kinds& k) { k.place = {3.5f, -0.1f}; },
     "<Place X=\"3.5\" Y=\"-0.1\"/>"},
    {"text", {"Name", "Name", &Kinds::name}, [](Kinds& k) { k.name = "a < b & c"; },
     "<Name>a &lt; b &amp; c</Name>"},
    {"colour", {"Tint", "Tint", &Kinds::tint}, [](Kinds& k) { k.tint[0] = 0.5f; },
     "<Tint R=\"0.5\" G=\"0.2\" B=\"0.30000001\" A=\"1\"/>"},
    {"lower-case colour", {"Glow", "Glow", LowerCaseColour<Kinds>{&Kinds::glow}},
     [](Kinds& k) { k.glow[3] = 0.25f; }, "<Glow r=\"1\" g=\"1\" b=\"1\" a=\"0.25\"/>"},
    {"character buffer", {"Text", "Text", &Kinds::text}, [](Kinds& k) { std::strcpy(k.text, "ok"); },
     "<Text Size=\"256\" elem0=\"111\" elem1=\"107\" elem2=\"0\""},
    {"byte", {"Mode", "Mode", &Kinds::mode}, [](Kinds& k) { k.mode = 200; }, "<Mode>200</Mode>"},
    {"signed byte", {"View", "View", &Kinds::view}, [](Kinds& k) { k.view = -2; }, "<View>-2</View>"},
};

} // namespace

TEST(StoredFields, EveryRowKindWritesItsFormReadsItBackAndKeepsItsDefaultWhenMissing)
{
    for (const KindCase& c : kindCases)
    {
        SCOPED_TRACE(c.kind);
        // A table of one row isolates the kind under test: if another field changes, this row did
        // it.
        const StoredField<Kinds> table[] = {c.row};
        Kinds changed;
        c.change(changed);
        const std::string text = WrittenRows(table, changed);
        EXPECT_EQ(text.rfind(std::string("<Behavior>") + c.written, 0), 0u) << text;

        Kinds read;
        ReadRows(table, read, text);
        EXPECT_TRUE(SameKinds(read, changed)) << "read back as written, and nothing else touched";

        Kinds missing;
        // The element is present but holds a different key, which is not the same case as having
        // no element at all.
        ReadRows(table, missing, "<Behavior><Other>1</Other></Behavior>");
        EXPECT_TRUE(SameKinds(missing, Kinds{})) << "a missing element keeps the default";

        Kinds copy;
        CopyStoredFields(table, changed, copy);
        EXPECT_TRUE(SameKinds(copy, changed));
    }
}

TEST(StoredFields, AnUnreadableUnsignedOrVectorKeepsTheField)
{
    const StoredField<Kinds> table[] = {{"Id", "Id", &Kinds::id}, {"Place", "Place", &Kinds::place}};
    Kinds kinds;
    // The vector has no X and an unreadable Y, so its y must stay at 2.
    ReadRows(table, kinds, "<Behavior><Id>-3</Id><Place Y=\"junk\"/></Behavior>");
    EXPECT_EQ(kinds.id, 7u) << "a negative is refused, not wrapped";
    EXPECT_FLOAT_EQ(kinds.place.y, 2.0f);
}

TEST(StoredFields, AByteKeepsTheLowByteOfTheStoredInteger)
{
    const StoredField<Kinds> table[] = {{"Mode", "Mode", &Kinds::mode}, {"View", "View", &Kinds::view}};
    Kinds kinds;
    // 258 is 0x102, whose low byte is 2. 255 is 0xFF, which a signed byte holds as -1.
    // Out-of-range numbers are therefore cut down, not refused, while text that is no number
    // leaves the field alone.
    ReadRows(table, kinds, "<Behavior><Mode>258</Mode><View>255</View></Behavior>");
    EXPECT_EQ(kinds.mode, 2);
    EXPECT_EQ(kinds.view, -1);
    ReadRows(table, kinds, "<Behavior><Mode>junk</Mode></Behavior>");
    EXPECT_EQ(kinds.mode, 2) << "an unreadable byte keeps the field";
}

TEST(StoredFields, TheRowsThatAreNotSetAreHandedToTheCaller)
{
    const StoredField<Kinds> table[] = {
        {"Id", "Id", &Kinds::id}, {"Name", "Name", &Kinds::name}, {"Place", "Place", &Kinds::place}};
    Kinds kinds;
    std::string unset;
    // Id is present but unreadable and Place is absent. Both reach the callback, in table order,
    // while Name was set and is not reported.
    ReadRows(table, kinds, "<Behavior><Id>x</Id><Name>n</Name></Behavior>",
             [&](const StoredField<Kinds>& row) { unset += std::string(row.key) + ";"; });
    EXPECT_EQ(unset, "Id;Place;");
    EXPECT_EQ(kinds.name, "n");
    EXPECT_TRUE(table[0].Stores(&Kinds::id));
    EXPECT_FALSE(table[0].Stores(&Kinds::place));
    // The extra parentheses keep the commas between the braces from being taken as separate macro
    // arguments.
    EXPECT_TRUE((StoredField<Kinds>{"Glow", "Glow", LowerCaseColour<Kinds>{&Kinds::glow}}.Stores(
        LowerCaseColour<Kinds>{&Kinds::glow})));
}

TEST(StoredFields, EveryRowKindDrawsInAGuiFrameAndATextRowKeepsItsLimit)
{
    gfxtest::CreateGuiContext();

    const StoredField<Kinds> table[] = {
        {"Id", "Id", &Kinds::id},
        {"Place", "Place", &Kinds::place},
        {"Name", "Name", &Kinds::name, 4},
        {"Tint", "Tint", &Kinds::tint},
        {"Glow", "Glow", LowerCaseColour<Kinds>{&Kinds::glow}},
        {"Text", "Text", &Kinds::text},
        {"Mode", "Mode", &Kinds::mode},
        {"View", "View", &Kinds::view},
    };
    Kinds kinds;
    // Sixteen characters against a limit of 4: the limit applies to editing, so merely drawing the
    // row must not shorten the text.
    kinds.name = "longer than four";
    const std::string kept = kinds.name;
    auto frame = [&] {
        ImGui::NewFrame();
        ImGui::Begin("Inspector");
        InspectStoredFields(table, kinds);
        ImGui::End();
        ImGui::Render();
    };
    frame();
    EXPECT_EQ(kinds.name, kept) << "an untouched box leaves a long text whole";

    // Typed into the limited box, the text stops at its limit.
    const StoredField<Kinds> nameOnly[] = {{"Name", "Name", &Kinds::name, 4}};
    // Starts from an empty text, so the result is made up of typed characters alone: eight are
    // typed and the first four stay.
    kinds.name.clear();
    TypeInto(nameOnly, kinds, "abcdefgh");
    EXPECT_EQ(kinds.name, "abcd");
    ImGui::DestroyContext();
}

TEST(StoredFields, AnUnsignedBoxTakesAWholeNumberAndRefusesANegative)
{
    const StoredField<Kinds> idOnly[] = {{"Id", "Id", &Kinds::id}};
    struct Case
    {
        const char* typed;
        unsigned id;
    };
    // 7 is the field's default, so the refused -5 leaves it standing. Zero is a proper entry and
    // must not be mistaken for a failed one.
    const Case cases[] = {{"12", 12u}, {"-5", 7u}, {"0", 0u}};
    for (const Case& c : cases)
    {
        // A new context for each case, so focus and half-edited text do not carry over from the
        // one before.
        gfxtest::CreateGuiContext();
        Kinds kinds;
        TypeInto(idOnly, kinds, c.typed);
        ImGui::DestroyContext();
        EXPECT_EQ(kinds.id, c.id) << c.typed;
    }
}

namespace
{
struct Settings
{
    float speed = 1.5f;
    int count = 3;
    float delay = 0.25f;
};

const StoredField<Settings> settingRows[] = {
    {"Speed", "Speed", &Settings::speed},
    {"Count", "Count", &Settings::count},
    {"Delay", "Delay", &Settings::delay},
};
} // namespace

TEST(StoredFields, NumbersAreReadBackWhereThereAndKeptWhereNot)
{
    struct Case
    {
        const char* text;
        float speed;
        int count;
        float delay;
    };
    // The cases run from all rows present, through one row and unreadable or empty elements, to no
    // children at all. In each, the expected numbers are either the text's or the defaults 1.5, 3
    // and 0.25.
    const Case cases[] = {
        {"<Behavior><Speed>4</Speed><Count>7</Count><Delay>2.5</Delay></Behavior>", 4.0f, 7, 2.5f},
        {"<Behavior><Count>9</Count></Behavior>", 1.5f, 9, 0.25f},
        {"<Behavior><Delay>x</Delay><Speed/></Behavior>", 1.5f, 3, 0.25f},
        {"<Behavior/>", 1.5f, 3, 0.25f},
    };
    for (const Case& c : cases)
    {
        Settings read;
        ReadRows(settingRows, read, c.text);
        EXPECT_EQ(read.speed, c.speed) << c.text;
        EXPECT_EQ(read.count, c.count) << c.text;
        EXPECT_EQ(read.delay, c.delay) << c.text;
    }
}

TEST(StoredFields, ThePanelEditsTheFieldOfTheInputTypedInto)
{
    // Keyboard focus counts the int input's two step buttons after it; the
    // float inputs have none. A number input focused from the keyboard has
    // its text selected, so what is typed replaces it.
    struct Case
    {
        int focus;
        const char* typed;
        float speed;
        int count;
        float delay;
    };
    // Offset 0 is Speed, 1 is Count, 2 and 3 are Count's step buttons, and 4 is Delay. Adding or
    // reordering rows shifts these offsets.
    const Case cases[] = {
        {0, "8", 8.0f, 3, 0.25f},
        {1, "5", 1.5f, 5, 0.25f},
        {4, "0.75", 1.5f, 3, 0.75f},
    };
    for (const Case& c : cases)
    {
        gfxtest::CreateGuiContext();
        Settings settings;
        TypeInto(settingRows, settings, c.typed, c.focus);
        ImGui::DestroyContext();
        EXPECT_EQ(settings.speed, c.speed) << c.typed;
        EXPECT_EQ(settings.count, c.count) << c.typed;
        EXPECT_EQ(settings.delay, c.delay) << c.typed;
    }
}

TEST(StoredFields, AFiniteReadRefusesNanAndInfinityAndHandsTheRowToTheCaller)
{
    struct Body
    {
        float mass = 2.0f;
        Vector2 speed{1.0f, 1.0f};
        float drag = 0.5f;
        int kind = 1;
        bool on = false;
    };
    // The labels are null because this table is only read; a label matters to the inspector alone.
    const StoredField<Body> table[] = {
        {"Mass", nullptr, &Body::mass}, {"Speed", nullptr, &Body::speed}, {"Drag", nullptr, &Body::drag},
        {"Kind", nullptr, &Body::kind}, {"On", nullptr, &Body::on},
    };
    Body body;
    std::string refused;
    ReadText("<Body><Mass>nan</Mass><Speed X=\"3\" Y=\"inf\"/><Drag>0.25</Drag><Kind>4</Kind><On>true</On></Body>",
             "Body", [&](const tinyxml2::XMLElement* element) {
                 ReadFiniteStoredFields(table, body, element, [&](const StoredField<Body>& row) {
                     refused += std::string(row.key) + ";";
                 });
             });
    EXPECT_EQ(refused, "Mass;Speed;") << "a missing or well-formed row is not refused";
    EXPECT_FLOAT_EQ(body.mass, 2.0f);
    // X was a usable 3, but the row is taken whole or not at all, so x stays 1 as well.
    EXPECT_EQ(body.speed, Vector2(1.0f, 1.0f)) << "a vector with one infinite part keeps both";
    EXPECT_FLOAT_EQ(body.drag, 0.25f);
    EXPECT_EQ(body.kind, 4);
    EXPECT_TRUE(body.on);
}

TEST(StoredFields, ARowWithoutALabelIsLeftOutOfTheInspector)
{
    gfxtest::CreateGuiContext();

    const StoredField<Tuned> hidden[] = {{"Speed", nullptr, &Tuned::speed}, {"on", nullptr, &Tuned::on}};
    const StoredField<Tuned> shown[] = {{"Speed", "Speed", &Tuned::speed}};
    Tuned tuned;
    // Both heights start at a value that neither check accepts, so a measurement that was never
    // taken fails the test.
    float hiddenHeight = -1.0f;
    float shownHeight = -1.0f;
    ImGui::NewFrame();
    ImGui::Begin("Inspector");
    const float top = ImGui::GetCursorPosY();
    InspectStoredFields(hidden, tuned);
    hiddenHeight = ImGui::GetCursorPosY() - top;
    InspectStoredFields(shown, tuned);
    // Measured from the same top as before. The hidden rows must add nothing, so all of this
    // height comes from the labelled row.
    shownHeight = ImGui::GetCursorPosY() - top;
    ImGui::End();
    ImGui::Render();
    ImGui::DestroyContext();
    EXPECT_EQ(hiddenHeight, 0.0f) << "nothing drawn for the rows without labels";
    EXPECT_GT(shownHeight, 0.0f);
}
