// The editor panels of the walking character, items and stairs draw inside a
// GUI frame without tripping the GUI library's checks, and the item's name
// box takes typed text up to its 12 characters.
#include "gameplay/ActionPlayable.h"
#include "gameplay/Item.h"
#include "gameplay/Stairs.h"
#include "scene/GameObject.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <iostream>
#include <sstream>

namespace
{
class GuiFrames
{
public:
    GuiFrames()
    {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(1280.0f, 720.0f);
        io.DeltaTime = 1.0f / 60.0f;
        io.Fonts->Build();
    }
    ~GuiFrames() { ImGui::DestroyContext(); }

    template <typename Draw>
    void Frame(Draw draw)
    {
        ImGui::NewFrame();
        ImGui::Begin("Inspector");
        draw();
        ImGui::End();
        ImGui::Render();
    }
};
} // namespace

TEST(PlayablePanels, DrawInsideAGuiFrameAndTheItemNameTakesTwelveTypedCharacters)
{
    GuiFrames gui;
    GameObject walkerObject("Walker");
    GameObject itemObject("Pen");
    GameObject stairsObject("Stairs");
    auto* walker = walkerObject.AddBehaviour<ActionPlayable>();
    auto* item = itemObject.AddBehaviour<Item>();
    auto* stairs = stairsObject.AddBehaviour<Stairs>();

    std::ostringstream out;
    std::streambuf* saved = std::cout.rdbuf(out.rdbuf());
    gui.Frame([&] {
        walker->Inspect();
        stairs->Inspect();
        ImGui::SetKeyboardFocusHere();
        item->Inspect();
    });
    gui.Frame([&] { item->Inspect(); }); // the focus lands
    gui.Frame([&] {
        ImGui::GetIO().AddInputCharactersUTF8("Housekeeping cart");
        walker->Inspect();
        stairs->Inspect();
        item->Inspect();
    });
    gui.Frame([&] { item->Inspect(); });
    std::cout.rdbuf(saved);

    EXPECT_EQ(item->name, "Housekeeping");
    EXPECT_NE(out.str().find("Item name assigned as Housekeeping\n"), std::string::npos) << out.str();
    EXPECT_EQ(walker->Max_Hori_Velo, 4.0f);
    EXPECT_EQ(stairs->SequenceNumber, 0);
}
