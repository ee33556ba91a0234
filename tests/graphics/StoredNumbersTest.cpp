// Stored numbers that a sprite goes on to use as integers (frames, slicing,
// rates): a hand-edited level may hold anything there. Each edge value is
// refused with the component's safe value and one log line naming the object
// and the key, and the animation then steps without leaving an int's range
// (the sanitizer build reports any conversion or overflow that slips past).
#include "GraphicsTestSupport.h"

#include "scene/StoredNumbers.h"

#include <tinyxml2.h>

#include <limits>

using namespace gfxtest;

namespace
{
// One stored value to try: the key it replaces, the raw text written for it, and whether loading
// must log a refusal.
struct StoredCase
{
    const char* key;
    const char* text;
    bool refused; // false: the reader takes the leading number ("3e9" in an int field is 3)
};

// Both component tests run the whole table, so the sprite and the UI element must agree on every
// row. The rows with false pin the integer fields: reading "1e38" stops at the e and yields 1, an
// ordinary value that must load without a log line.
const StoredCase storedCases[] = {
    {"AniStartX0", "3e9", true},      {"AniStartX0", "-3e9", true},   {"AniStartX0", "-1", true},
    {"AniStartY0", "1e38", true},     {"AniStartY0", "nan", true},    {"AniEndX0", "3e9", true},
    {"AniEndX0", "inf", true},        {"AniEndX0", "-inf", true},     {"AniEndY0", "2147483647", true},
    {"AniEndY0", "-2147483648", true}, {"AniSpeed0", "3e9", true},    {"AniSpeed0", "nan", true},
    {"AniSpeed0", "-1", true},        {"AniSpeed0", "1e38", true},    {"UVdimension0", "3e9", true},
    {"UVdimension0", "1e38", true},   {"UVdimension0", "nan", true},  {"UVdimension1", "inf", true},
    {"UVdimension1", "-3e9", true},   {"framesPerSecond", "2147483647", true},
    {"framesPerSecond", "-2147483648", true}, {"framesPerSecond", "3e9", false},
    {"UVloc elem0", "2147483647", true}, {"UVloc elem0", "-1", true}, {"UVloc elem1", "-2147483648", true},
    {"UVloc elem1", "1e38", false},
};

// A sheet of one animation "A" over frames 0..1 of row 0, played on awake,
// with key set to text.
void WriteSprite(tinyxml2::XMLElement* element, const StoredCase& stored)
{
    // Defaults that are valid together, so the one replaced value is the only thing in the element
    // that can be refused.
    const std::pair<const char*, const char*> fields[] = {
        {"Path", "Data/Assets/White.png"}, {"Animation", "true"}, {"framesPerSecond", "10"},
        {"UVdimension0", "2"},            {"UVdimension1", "1"},  {"AnimationSize", "1"},
        {"AwakeBool", "true"},            {"AwakeName", "A"},     {"strName0", "A"},
        {"AniStartX0", "0"},              {"AniStartY0", "0"},    {"AniEndX0", "1"},
        {"AniEndY0", "0"},                {"AniSpeed0", "10"},
    };
    tinyxml2::XMLElement* location = element->InsertNewChildElement("UVloc");
    location->SetAttribute("Size", 2);
    location->SetAttribute("elem0", "0");
    location->SetAttribute("elem1", "0");
    const std::string key = stored.key;
    // A key such as "UVloc elem0" means an attribute, not a child element: the prefix test matches
    // at position 0 and substr(6) leaves "elem0". Setting an attribute that already exists
    // overwrites its "0", so no duplicate is written.
    if (key.rfind("UVloc ", 0) == 0)
        location->SetAttribute(key.substr(6).c_str(), stored.text);
    // The comparison is by content, because key is a std::string. A "UVloc ..." key equals none of
    // these names, so in that case all the fields keep their defaults.
    for (const auto& [name, value] : fields)
        element->InsertNewChildElement(name)->SetText(key == name ? stored.text : value);
}

// Splits the captured output into lines and counts those containing the key. The callers build the
// object's name from the key, so a line that names the object is counted whatever it reports, and
// a second message about the same object breaks the count of one.
void ExpectOneRefusal(const std::string& out, const StoredCase& stored, const std::string& object)
{
    const std::string key = stored.key;
    std::size_t lines = 0;
    std::size_t from = 0;
    while (from < out.size())
    {
        std::size_t end = out.find('\n', from);
        // A last line without a line feed ends at the end of the output; from then becomes size +
        // 1, which stops the loop.
        if (end == std::string::npos)
            end = out.size();
        const std::string line = out.substr(from, end - from);
        if (line.find(key) != std::string::npos)
        {
            ++lines;
            EXPECT_NE(line.find("\"" + object + "\""), std::string::npos) << line;
        }
        from = end + 1;
    }
    EXPECT_EQ(lines, stored.refused ? 1u : 0u) << key << " = " << stored.text << "\n" << out;
}

// Checks the state after loading and stepping. Comparisons with NaN are false, so a NaN that got
// through fails these bounds too. The current frame may lie one past MaxSheetFrames, while the
// stored frames may not.
void ExpectSafeState(const SpriteComponent& sprite, const StoredCase& stored)
{
    const std::string context = std::string(stored.key) + " = " + stored.text;
    EXPECT_GE(sprite.columns, 1.0f) << context;
    EXPECT_LE(sprite.columns, static_cast<float>(SpriteComponent::MaxSheetFrames)) << context;
    EXPECT_GE(sprite.rows, 1.0f) << context;
    EXPECT_LE(sprite.rows, static_cast<float>(SpriteComponent::MaxSheetFrames)) << context;
    EXPECT_GE(sprite.currentColumn, 0) << context;
    EXPECT_LE(sprite.currentColumn, SpriteComponent::MaxSheetFrames + 1) << context;
    EXPECT_GE(sprite.currentRow, 0) << context;
    EXPECT_LE(sprite.currentRow, SpriteComponent::MaxSheetFrames + 1) << context;
    for (const AnimationFrame& animation : sprite.animations)
        for (float value : {animation.startColumn, animation.startRow, animation.endColumn, animation.endRow,
                            animation.speed})
        {
            EXPECT_GE(value, 0.0f) << context;
            EXPECT_LE(value, static_cast<float>(SpriteComponent::MaxSheetFrames)) << context;
        }
}
}

TEST_F(GraphicsTest, EdgeNumbersInAStoredSpriteAreRefusedByNameAndStepSafely)
{
    for (const StoredCase& stored : storedCases)
    {
        GameObject* object = MakeObject(std::string("sprite ") + stored.key);
        auto* renderer = object->AddComponent<SpriteRenderer>();
        tinyxml2::XMLDocument document;
        tinyxml2::XMLElement* element = document.NewElement("Component");
        document.InsertFirstChild(element);
        WriteSprite(element, stored);
        ::testing::internal::CaptureStdout();
        // Only loading runs under the capture, so the count covers what Deserialize prints and not
        // what the steps below print.
        renderer->Deserialize(element);
        const std::string out = ::testing::internal::GetCapturedStdout();
        ExpectOneRefusal(out, stored, object->name);
        // Four steps are more than the two frames of the default range, so the animation is also
        // driven beyond its end.
        for (int i = 0; i < 4; ++i)
            renderer->sprite.AdvanceAnimation(1.0f);
        ExpectSafeState(renderer->sprite, stored);
    }
}

TEST_F(GraphicsTest, EdgeNumbersInAStoredUIElementAreRefusedByNameAndStepSafely)
{
    for (const StoredCase& stored : storedCases)
    {
        GameObject* object = MakeObject(std::string("ui ") + stored.key);
        auto* ui = object->AddComponent<UIRenderer>();
        tinyxml2::XMLDocument document;
        tinyxml2::XMLElement* element = document.NewElement("Component");
        document.InsertFirstChild(element);
        WriteSprite(element, stored);
        ::testing::internal::CaptureStdout();
        ui->Deserialize(element);
        // Started by its stored name while output is still captured, so a refusal repeated here
        // would make two lines and fail the check.
        ui->PlayAnimation("A");
        const std::string out = ::testing::internal::GetCapturedStdout();
        ExpectOneRefusal(out, stored, object->name);
        for (int i = 0; i < 4; ++i)
            ui->sprite.AdvanceUIAnimation(1.0f, true);
        ExpectSafeState(ui->sprite, stored);
    }
}

TEST(StoredNumbers, WholeToIntStaysWithinAnIntsRange)
{
    // Fractions are cut toward zero. The limits differ because floats just below 2^31 are 128
    // apart: 2147483647 has no float of its own, so the largest result is 2^31 - 128 = 2147483520,
    // while -2^31 is exact and gives the smallest int. NaN gives 0.
    const struct
    {
        float value;
        int expected;
    } cases[] = {
        {0.0f, 0},
        {-1.0f, -1},
        {3.7f, 3},
        {-3.7f, -3},
        {3e9f, 2147483520},
        {-3e9f, std::numeric_limits<int>::min()},
        {1e38f, 2147483520},
        {std::numeric_limits<float>::infinity(), 2147483520},
        {-std::numeric_limits<float>::infinity(), std::numeric_limits<int>::min()},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WholeToInt(c.value), c.expected) << c.value;
}

TEST_F(GraphicsTest, AFrameAtTheLargestIntStartsItsRangeAgainInsteadOfOverflowing)
{
    GameObject* object = MakeObject("counter");
    SpriteComponent& sprite = object->AddComponent<SpriteRenderer>()->sprite;
    auto* ui = MakeObject("ui counter")->AddComponent<UIRenderer>();
    // A braced list in a range-for needs one element type, hence the cast to SpriteComponent*.
    for (SpriteComponent* each : {&sprite, static_cast<SpriteComponent*>(&ui->sprite)})
    {
        each->PlayRange(0, 0, 1, 0);
        each->framesPerSecond = 10;
        // Set after PlayRange so that call cannot replace it. Adding one to this value would
        // overflow a signed int, which is undefined; the expected result is column 0, where the
        // range 0..1 starts.
        each->currentColumn = std::numeric_limits<int>::max();
    }
    // The two kinds step through different functions, so each needs its own call and its own
    // check.
    sprite.AdvanceAnimation(1.0f);
    ui->sprite.AdvanceUIAnimation(1.0f, true);
    EXPECT_EQ(sprite.currentColumn, 0);
    EXPECT_EQ(ui->sprite.currentColumn, 0);
}
