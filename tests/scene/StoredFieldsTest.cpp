#include "scene/StoredFields.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <string>

namespace
{
struct Tuned
{
    float speed = 1.5f;
    int count = 3;
    bool on = true;
    static float shared;
};
float Tuned::shared = 0.25f;

const StoredField<Tuned> rows[] = {
    {"Speed", "Speed", &Tuned::speed},
    {"on", "On", &Tuned::on},
    {"Shared", "Shared", &Tuned::shared},
    {"count", "Count", &Tuned::count},
};

std::string Written(Tuned& tuned)
{
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* root = document.NewElement("Behavior");
    document.InsertFirstChild(root);
    WriteStoredFields(rows, tuned, document, root);
    tinyxml2::XMLPrinter printer(nullptr, true);
    document.Print(&printer);
    return printer.CStr();
}
} // namespace

TEST(StoredFields, WritesEveryRowInTableOrderInTheStoredForms)
{
    Tuned tuned;
    tuned.speed = 0.1f;
    EXPECT_EQ(Written(tuned),
              "<Behavior><Speed>0.1</Speed><on>true</on><Shared>0.25</Shared><count>3</count></Behavior>");
}

TEST(StoredFields, ReadsWhatIsThereAndLeavesTheRestAtTheirDefaults)
{
    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.Parse("<Behavior><count>-7</count><on>false</on><Speed>junk</Speed></Behavior>"),
              tinyxml2::XML_SUCCESS);
    Tuned tuned;
    ReadStoredFields(rows, tuned, document.FirstChildElement("Behavior"));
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
    source.speed = 123456.789f;
    source.count = 42;
    source.on = false;
    const std::string text = Written(source);
    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.Parse(text.c_str()), tinyxml2::XML_SUCCESS);
    Tuned read;
    ReadStoredFields(rows, read, document.FirstChildElement("Behavior"));
    EXPECT_EQ(read.speed, source.speed) << "%.8g keeps every float bit";
    EXPECT_EQ(read.count, 42);
    EXPECT_FALSE(read.on);

    Tuned copy;
    CopyStoredFields(rows, source, copy);
    EXPECT_EQ(copy.speed, source.speed);
    EXPECT_EQ(copy.count, 42);
    EXPECT_FALSE(copy.on);
}
