// The editor panels of the walking character, items and stairs, of the
// waypoints and of the walk puffs draw inside a GUI frame without tripping the
// GUI library's checks; the item's name box takes typed text up to its 12
// characters, and a number typed into a labelled box reaches its field.
#include "gameplay/ActionPlayable.h"
#include "gameplay/Item.h"
#include "gameplay/PathfinderWaypoint.h"
#include "gameplay/Stairs.h"
#include "gameplay/WalkPuffRB2D.h"
#include "gameplay/WaypointNode.h"
#include "gameplay/WaypointSystem.h"
#include "scene/GameObject.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <functional>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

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

// A number box of a panel: its label, its place among the panel's focusable
// widgets and the field it edits, read as a float.
struct NumberBox
{
    ScriptableBehaviour* panel;
    const char* label;
    int focus;
    std::function<float()> field;
};

template <typename Behaviour, typename Value>
NumberBox Box(Behaviour* panel, const char* label, int focus, Value Behaviour::*field)
{
    return {panel, label, focus, [panel, field] { return static_cast<float>(panel->*field); }};
}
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

TEST(WaypointAndPuffPanels, DrawInsideAGuiFrameAndANumberTypedIntoEachBoxReachesItsField)
{
    GuiFrames gui;
    GameObject systemObject("Waypoints");
    GameObject nodeObject("Node");
    GameObject pathObject("PathPoint");
    GameObject puffObject("Puffer");
    auto* system = systemObject.AddBehaviour<WaypointSystem>();
    auto* node = nodeObject.AddBehaviour<WaypointNode>();
    auto* path = pathObject.AddBehaviour<PathfinderWaypoint>();
    auto* puff = puffObject.AddBehaviour<WalkPuffRB2D>();
    gui.Frame([&] {
        system->Inspect();
        node->Inspect();
        path->Inspect();
        puff->Inspect();
    });

    const NumberBox boxes[] = {
        Box(system, "Y_Threshold", 0, &WaypointSystem::Y_Threshold),
        Box(node, "Coordinates_X", 0, &WaypointNode::CoordinatesX),
        Box(node, "Coordinates_Y", 1, &WaypointNode::CoordinatesY),
        // An integer box is followed by its two step buttons.
        Box(path, "Waypoint Index", 0, &PathfinderWaypoint::WPIndex),
        Box(path, "Waypoint Path ID", 3, &PathfinderWaypoint::WPPathID),
        Box(puff, "Walk Threshold", 0, &WalkPuffRB2D::WalkThreshold),
        Box(puff, "Walk Rate", 1, &WalkPuffRB2D::WalkRate),
        Box(puff, "Walk Count", 2, &WalkPuffRB2D::WalkCount),
        Box(puff, "Walk Velocity", 3, &WalkPuffRB2D::WalkVelocity),
        Box(puff, "Walk Direction X", 4, &WalkPuffRB2D::WalkDirectionX),
        Box(puff, "Walk Direction Y", 5, &WalkPuffRB2D::WalkDirectionY),
        Box(puff, "Run Threshold", 6, &WalkPuffRB2D::RunThreshold),
        Box(puff, "Run Rate", 7, &WalkPuffRB2D::RunRate),
        Box(puff, "Run Count", 8, &WalkPuffRB2D::RunCount),
        Box(puff, "Run Velocity", 9, &WalkPuffRB2D::RunVelocity),
        Box(puff, "Run Direction X", 10, &WalkPuffRB2D::RunDirectionX),
        Box(puff, "Run Direction Y", 11, &WalkPuffRB2D::RunDirectionY),
    };
    // Every box its own number, 11 upwards, so a box writing another's field
    // shows. The boxes are filled from the last up: a focus offset counts from
    // the panel's top only when no box above the target holds the focus
    // (passing the focused box, the GUI library takes the next widget).
    auto typed = [](std::size_t i) { return static_cast<float>(i + 11); };
    for (std::size_t i = std::size(boxes); i-- > 0;)
    {
        const NumberBox& box = boxes[i];
        SCOPED_TRACE(box.label);
        ImGuiID active = 0;
        ImGuiID labelled = 0;
        gui.Frame([&] {
            ImGui::SetKeyboardFocusHere(box.focus);
            box.panel->Inspect();
        });
        gui.Frame([&] { // the focus lands
            box.panel->Inspect();
            active = ImGui::GetActiveID();
            labelled = ImGui::GetID(box.label);
        });
        gui.Frame([&] {
            ImGui::GetIO().AddInputCharactersUTF8(std::to_string(i + 11).c_str());
            box.panel->Inspect();
        });
        gui.Frame([&] { box.panel->Inspect(); });
        EXPECT_EQ(active, labelled) << "the focused box carries the label";
        EXPECT_EQ(box.field(), typed(i));
    }
    for (std::size_t i = 0; i < std::size(boxes); ++i)
        EXPECT_EQ(boxes[i].field(), typed(i)) << boxes[i].label;
}
