// The stored form and the panels of the two lobby behaviours the editor offers.
#include "scene/GameObject.h"
#include "screens/LobbyInteractable.h"
#include "screens/MenuCam.h"

#include <gtest/gtest.h>
#include <imgui.h>
#include <tinyxml2.h>

#include <iostream>
#include <sstream>
#include <string>

namespace
{
// Writes the behaviour into a fresh element and reads it into another.
template <typename T>
void RoundTrip(T& from, T& into)
{
    // The document owns the element, so it has to live until Deserialize has read it.
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* element = document.NewElement("Behavior");
    document.InsertEndChild(element);
    from.Serialize(document, element);
    // Reads the very nodes that Serialize made; no text is printed or parsed in between.
    into.Deserialize(element);
}

// The element belongs to the caller's document and dies with it. The result is null when no root
// element is named Behavior.
tinyxml2::XMLElement* Parse(tinyxml2::XMLDocument& document, const char* text)
{
    document.Parse(text);
    return document.FirstChildElement("Behavior");
}

TEST(LobbyStoredForm, TheStandAndTheCameraRigKeepTheirFieldsAndDefaults)
{
    GameObject standObject("Stand");
    GameObject copyObject("Copy");
    auto* stand = standObject.AddBehaviour<LobbyInteractable>();
    auto* copy = copyObject.AddBehaviour<LobbyInteractable>();
    // Only the first stand is changed, so the values found on the copy must have come through the
    // element.
    stand->MenuIndex = 3;
    stand->PopupText = "How to play";
    RoundTrip(*stand, *copy);
    EXPECT_EQ(copy->MenuIndex, 3);
    EXPECT_EQ(copy->PopupText, "How to play");

    GameObject rigObject("Rig");
    GameObject rigCopyObject("Rig copy");
    auto* rig = rigObject.AddBehaviour<MenuCam>();
    auto* rigCopy = rigCopyObject.AddBehaviour<MenuCam>();
    // The defaults are read before anything is assigned. The new limits differ from them, so a
    // copy that ignored the element would fail.
    EXPECT_FLOAT_EQ(rig->leftLimit, -3.17f);
    EXPECT_FLOAT_EQ(rig->rightLimit, 3.16f);
    rig->leftLimit = -8.5f;
    rig->rightLimit = 2.25f;
    RoundTrip(*rig, *rigCopy);
    EXPECT_FLOAT_EQ(rigCopy->leftLimit, -8.5f);
    EXPECT_FLOAT_EQ(rigCopy->rightLimit, 2.25f);
}

TEST(LobbyStoredForm, AStandReadsWhatIsThereAndMarksAMissingIndex)
{
    struct Case
    {
        const char* text;
        int index;
        const char* popup;
    };
    // Index 7 lies outside the lobby's menus and is still kept as stored: reading does not check
    // the range.
    const Case cases[] = {
        {"<Behavior><MenuIndex>4</MenuIndex><PopupText>Credits</PopupText></Behavior>", 4, "Credits"},
        {"<Behavior><MenuIndex>7</MenuIndex><PopupText>Far</PopupText></Behavior>", 7, "Far"},
        {"<Behavior><MenuIndex>1</MenuIndex></Behavior>", 1, ""},
        {"<Behavior><MenuIndex>2</MenuIndex><PopupText/></Behavior>", 2, ""},
        {"<Behavior><PopupText>Lost</PopupText></Behavior>", LobbyInteractable::NoMenu, "Lost"},
    };
    std::ostringstream out;
    // The missing index is reported on standard output, so the stream is redirected into a string
    // for the loop.
    std::streambuf* saved = std::cout.rdbuf(out.rdbuf());
    for (const Case& c : cases)
    {
        GameObject object("Stand");
        auto* stand = object.AddBehaviour<LobbyInteractable>();
        // Shows that an absent or empty PopupText clears the field rather than leaving the old
        // text.
        stand->PopupText = "before";
        tinyxml2::XMLDocument document;
        stand->Deserialize(Parse(document, c.text));
        EXPECT_EQ(stand->MenuIndex, c.index) << c.text;
        EXPECT_EQ(stand->PopupText, c.popup) << c.text;
    }
    // Must run before out is destroyed, or std::cout would keep a dangling buffer. The loop uses
    // EXPECT only, so a mismatch does not skip this line.
    std::cout.rdbuf(saved);
    EXPECT_NE(out.str().find("no MenuIndex on Stand"), std::string::npos);
}

TEST(LobbyStoredForm, ThePanelsDrawAndThePopupTextTakesFifteenCharacters)
{
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Keeps ImGui from writing its settings file.
    io.IniFilename = nullptr;
    io.DisplaySize = ImVec2(1280.0f, 720.0f);
    io.DeltaTime = 1.0f / 60.0f;
    // No renderer backend is set up, so the font atlas has to be built by hand before the first
    // NewFrame.
    io.Fonts->Build();
    GameObject standObject("Stand");
    GameObject rigObject("Rig");
    auto* stand = standObject.AddBehaviour<LobbyInteractable>();
    auto* rig = rigObject.AddBehaviour<MenuCam>();
    auto frame = [&](auto draw) {
        ImGui::NewFrame();
        ImGui::Begin("Inspector");
        draw();
        ImGui::End();
        ImGui::Render();
    };
    frame([&] {
        rig->Inspect();
        stand->Inspect();
    });
    frame([&] {
        // Past the index field and its two step buttons: the pop-up text.
        ImGui::SetKeyboardFocusHere(3);
        stand->Inspect();
    });
    // A frame for the requested focus to reach the text field before characters arrive.
    frame([&] { stand->Inspect(); });
    frame([&] {
        // Eighteen characters go in and the first fifteen stay: "Playthrough sel".
        ImGui::GetIO().AddInputCharactersUTF8("Playthrough select");
        stand->Inspect();
    });
    // One more frame, so that queued characters are taken even if they were not read in the frame
    // that added them.
    frame([&] { stand->Inspect(); });
    ImGui::DestroyContext();
    EXPECT_EQ(stand->PopupText, "Playthrough sel") << "index " << stand->MenuIndex;
    EXPECT_FLOAT_EQ(rig->leftLimit, -3.17f);
}
}
