// A behaviour's number settings listed once: their stored form and their panel.
#include "scene/NumberFields.h"

#include "graphics/GraphicsTestSupport.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <tinyxml2.h>

#include <array>
#include <string>

namespace
{
// The defaults all differ, so a value that lands in the wrong field shows up. The fractions are
// exact in binary, which lets the tests compare floats with plain equality.
struct Settings
{
    float speed = 1.5f;
    int count = 3;
    float delay = 0.25f;

    // The entries point into this object, so it must outlive the returned array. The pointer's
    // type, float or int, tells the kinds of field apart.
    std::array<NumberField, 3> Fields()
    {
        return {{{"Speed", "Speed", &speed}, {"Count", "Count", &count}, {"Delay", "Delay", &delay}}};
    }
};

std::string Written(Settings& settings)
{
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* root = document.NewElement("Behavior");
    document.InsertEndChild(root);
    WriteNumberFields(document, root, settings.Fields());
    // With no file given the printer writes to memory, and compact mode leaves out line breaks and
    // indents. The text is copied into the returned string before the printer goes away.
    tinyxml2::XMLPrinter printer(nullptr, true);
    root->Accept(&printer);
    return printer.CStr();
}

TEST(NumberFields, WrittenInOrderEachInItsOwnFormAndReadBackWhereThere)
{
    Settings settings;
    EXPECT_EQ(Written(settings), "<Behavior><Speed>1.5</Speed><Count>3</Count><Delay>0.25</Delay></Behavior>");

    struct Case
    {
        const char* text;
        float speed;
        int count;
        float delay;
    };
    // A missing element, an empty one and text that is not a number all leave the field as it was.
    // In the third case "x" keeps delay at 0.25 and the empty Speed keeps 1.5.
    const Case cases[] = {
        {"<Behavior><Speed>4</Speed><Count>7</Count><Delay>2.5</Delay></Behavior>", 4.0f, 7, 2.5f},
        {"<Behavior><Count>9</Count></Behavior>", 1.5f, 9, 0.25f},
        {"<Behavior><Delay>x</Delay><Speed/></Behavior>", 1.5f, 3, 0.25f},
        {"<Behavior/>", 1.5f, 3, 0.25f},
    };
    for (const Case& c : cases)
    {
        // A fresh object for each case, so untouched fields show the defaults and not values from
        // the case before.
        Settings read;
        tinyxml2::XMLDocument document;
        document.Parse(c.text);
        ReadNumberFields(document.FirstChildElement("Behavior"), read.Fields());
        EXPECT_EQ(read.speed, c.speed) << c.text;
        EXPECT_EQ(read.count, c.count) << c.text;
        EXPECT_EQ(read.delay, c.delay) << c.text;
    }
}

TEST(NumberFields, ThePanelEditsTheFieldOfTheInputTypedInto)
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
    // Speed is at 0 and count at 1; count's buttons take 2 and 3, which puts delay at 4.
    const Case cases[] = {
        {0, "8", 8.0f, 3, 0.25f},
        {1, "5", 1.5f, 5, 0.25f},
        {4, "0.75", 1.5f, 3, 0.75f},
    };
    for (const Case& c : cases)
    {
        gfxtest::CreateGuiContext();
        Settings settings;
        // The callback runs inside the window but ahead of the inputs, because the focus offset is
        // counted from the next widget drawn.
        auto frame = [&](auto before) {
            ImGui::NewFrame();
            ImGui::Begin("Inspector");
            before();
            InspectNumberFields(settings.Fields());
            ImGui::End();
            ImGui::Render();
        };
        // The order matters: one frame asks for focus, the next lets it take hold, the third
        // queues the characters and the last gives them time to reach the field.
        frame([&] { ImGui::SetKeyboardFocusHere(c.focus); });
        frame([] {});
        frame([&] { ImGui::GetIO().AddInputCharactersUTF8(c.typed); });
        frame([] {});
        ImGui::DestroyContext();
        EXPECT_EQ(settings.speed, c.speed) << c.typed;
        EXPECT_EQ(settings.count, c.count) << c.typed;
        EXPECT_EQ(settings.delay, c.delay) << c.typed;
    }
}
} // namespace
