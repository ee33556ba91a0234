// The editor used as a level designer would, in the whole program, through
// pushed SDL events only: keys, typed text, pointer moves and clicks at the
// rectangles the editor reports for what it drew. Open it, load a level of
// the order, save it under a new name, add that name to the build order and
// save the order, play, come back, leave; then a fresh start loads the saved
// level under its new label.
#include "harness/ScriptedPlay.h"

#include "editor/EditorSystem.h"
#include "scene/LevelManagerSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// Asked for at each use and not kept, because the steps run long after they are queued and the
// restart is another play.
EditorSystem* Editor() { return EditorSystem::Get(); }

// False while there is no editor, so it can serve as a wait condition at any time in a run.
bool Drawn(const std::string& label, const std::string& window = "")
{
    return Editor() != nullptr && Editor()->FindDrawnItem(label, window) != nullptr;
}

// A file that cannot be opened reads as an empty text, so a search for an object's name in it
// fails the check instead of stopping the run.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Three steps: once the item is drawn, the pointer onto its centre and the
// button down; a frame later the button up, which is when the GUI acts.
void ClickWhenDrawn(ScriptedPlay& play, const std::string& label, const std::string& window = "")
{
    // The label and window are captured by value: these steps run inside Run, after this function
    // has returned and its arguments are gone.
    play.When([label, window](ScriptedPlay&) { return Drawn(label, window); },
              [label, window](ScriptedPlay& p) {
                  const EditorSystem::DrawnItem* item = Editor()->FindDrawnItem(label, window);
                  // The centre is cut down to a whole pixel: edges at 10 and 25 give 17.5, so 17,
                  // which is still inside.
                  p.PointerToPixel(static_cast<int>((item->minX + item->maxX) / 2.0f),
                                   static_cast<int>((item->minY + item->maxY) / 2.0f));
                  p.MouseLeft(true);
              },
              "\"" + label + "\" drawn")
        .After(1, [](ScriptedPlay& p) { p.MouseLeft(false); });
}

// Every item a dialog window drew lies inside it: nothing is cut at its edge.
void ExpectWholeInside(const std::string& window)
{
    // The window's own rectangle is recorded among the items under the label windowItem. It is the
    // frame the others are measured against, and the loop leaves it out.
    const EditorSystem::DrawnItem* frame = Editor()->FindDrawnItem(EditorSystem::windowItem, window);
    // Leaves this helper only, not the test: the steps after it still run.
    ASSERT_NE(frame, nullptr) << window;
    int items = 0;
    for (const EditorSystem::DrawnItem& item : Editor()->DrawnItems())
    {
        if (item.window != window || item.label == EditorSystem::windowItem)
            continue;
        // Counted so that a window with no items recorded does not pass for one in which they all
        // fit.
        ++items;
        EXPECT_TRUE(item.minX >= frame->minX && item.maxX <= frame->maxX && item.minY >= frame->minY &&
                    item.maxY <= frame->maxY)
            << window << ": \"" << item.label << "\" at x " << item.minX << " to " << item.maxX
            << " in a window from " << frame->minX << " to " << frame->maxX;
    }
    EXPECT_GT(items, 0) << window;
}

// Clicks a text field, selects what it holds and types over it.
void TypeInto(ScriptedPlay& play, const std::string& label, const std::string& window, const std::string& text)
{
    // The click gives the field the keyboard. Control is held while A is tapped and let go a frame
    // later, and the text comes a frame after that, so no letter arrives as a shortcut. What the
    // field held before does not matter, as the selection is replaced.
    ClickWhenDrawn(play, label, window);
    play.After(1, [](ScriptedPlay& p) {
            p.KeyDown(KeyCode::LeftControl);
            p.Tap(KeyCode::A);
        })
        .After(1, [](ScriptedPlay& p) { p.KeyUp(KeyCode::LeftControl); })
        .After(1, [text](ScriptedPlay& p) { p.Type(text); });
}
}

TEST(EditorEndToEnd, ALevelSavedUnderANewLabelLoadsAfterARestart)
{
    // These two texts are all that passes from the first play to the restart. The first play is
    // closed by the inner scope before the second one is made.
    std::string savedLevel;
    std::string savedOrder;
    {
        ScriptedPlay play;
        play.Data().WriteLevel("Quiet", {ObjectSpec("Nothing")});
        play.Data().WriteLevel("FixtureLevel", {ObjectSpec("FixtureThing", {1.5f, 0.0f})});
        // "LevelMainMenu" has to be in the order because leaving the editor goes to that label.
        // "Fixture" gives the order a third row, so the new one is added to a list that already
        // has entries.
        play.Data().WriteLevelOrder(
            {{"EntryLevel", "Quiet"}, {"LevelMainMenu", "Quiet"}, {"Fixture", "FixtureLevel"}});
        const std::string levels = play.Data().Root() + "/Data/Levels/";

        play.Settings().maxFrames = 1200;
        // Clicks and waits find their targets through the recorded items, so recording is on
        // before the editor is opened in the next frame.
        play.At(1, [](ScriptedPlay&) { Editor()->recordItems = true; })
            .At(2, [](ScriptedPlay& p) {
                // Both modifiers are down before F9 is tapped and stay down until the next frame,
                // so the key is seen together with them.
                p.KeyDown(KeyCode::LeftControl);
                p.KeyDown(KeyCode::LeftShift);
                p.Tap(KeyCode::F9);
            })
            .After(1, [](ScriptedPlay& p) {
                p.KeyUp(KeyCode::LeftShift);
                p.KeyUp(KeyCode::LeftControl);
            })
            .When([](ScriptedPlay&) { return Editor()->IsEditing() && Drawn("File"); }, [](ScriptedPlay& p) {
                // The running level's objects stayed behind.
                EXPECT_EQ(p.Find("Nothing"), nullptr);
                EXPECT_NE(p.Find("MainCam"), nullptr);
                // Edit mode is silent.
                const auto calls = p.AudioCalls();
                // The record holds the other audio calls too, so the stop is looked for anywhere
                // in it.
                EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                                        [](const AudioSystem::CallRecord& c) { return c.call == "StopBGM"; }));
            });

        // Load the fixture level from "Level Selection".
        ClickWhenDrawn(play, "File");
        // Each click waits for its own item to be drawn. "Load level" appears only once "File" has
        // opened its menu, so the chain needs no fixed delays.
        ClickWhenDrawn(play, "Load level");
        ClickWhenDrawn(play, "FixtureLevel", "Level Selection");
        // The object and the menu bar are both waited for: the level must be loaded and the editor
        // drawing again before the next click.
        play.When([](ScriptedPlay& p) { return p.Find("FixtureThing") != nullptr && Drawn("File"); },
                  [](ScriptedPlay&) { EXPECT_EQ(Editor()->currentLevelName, "FixtureLevel"); },
                  "the fixture level in the editor");

        // Save it under a new name through the save dialog.
        ClickWhenDrawn(play, "File");
        ClickWhenDrawn(play, "Save level");
        // Saving under a name other than the loaded level's makes a new file, which the restart
        // can then tell from "FixtureLevel".
        TypeInto(play, "##levelName", "Please input the name of the level.", "SavedCopy");
        ClickWhenDrawn(play, "Save", "Please input the name of the level.");
        play.When([](ScriptedPlay&) { return Editor()->message == "Save Successful!"; },
                  [levels](ScriptedPlay&) {
                      EXPECT_NE(ReadText(levels + "SavedCopy.xml").find("FixtureThing"), std::string::npos);
                  },
                  "the save reported");
        // The window is measured while it is still open; the click on "Ok" comes after.
        play.When([](ScriptedPlay&) { return Drawn("Ok", "Message Window"); },
                  [](ScriptedPlay&) { ExpectWholeInside("Message Window"); }, "the message drawn");
        ClickWhenDrawn(play, "Ok", "Message Window");

        // Add the new file to the build order under a new label and save it.
        ClickWhenDrawn(play, "File");
        ClickWhenDrawn(play, "Build included levels");
        TypeInto(play, "Label", "Edit build included levels", "Copy");
        // "None" is the file choice while nothing is picked, and clicking it opens the list. The
        // row "SavedCopy" is then looked for without a window name, unlike the buttons around it.
        ClickWhenDrawn(play, "None", "Edit build included levels");
        ClickWhenDrawn(play, "SavedCopy");
        ClickWhenDrawn(play, "Add Level", "Edit build included levels");
        // back() needs a row to look at; the order was written with three, so it has one even
        // before the new row arrives.
        play.When([](ScriptedPlay&) { return Editor()->buildOrder.back().first == "Copy"; },
                  [](ScriptedPlay&) { EXPECT_EQ(Editor()->buildOrder.back().second, "SavedCopy"); },
                  "the row added");
        ClickWhenDrawn(play, "Save build order", "Edit build included levels");
        // Nothing is waited for after this save, so the file is read a fixed two frames after the
        // button came up.
        play.After(2, [levels](ScriptedPlay&) {
            EXPECT_NE(ReadText(levels + "LevelOrder.xml").find("label=\"Copy\" filename=\"SavedCopy\""),
                      std::string::npos);
        });

        // Play and come back.
        ClickWhenDrawn(play, "Play");
        // Starting to play writes the edited level to the editor's own file, EditorLevelGame.xml;
        // the level's real file is not needed for it. It must be on disk by the time play mode is
        // drawn.
        play.When([](ScriptedPlay&) { return Editor()->playMode && Drawn("Back to Editor"); },
                  [levels](ScriptedPlay&) {
                      EXPECT_NE(ReadText(levels + "EditorLevelGame.xml").find("FixtureThing"), std::string::npos);
                  },
                  "play mode");
        ClickWhenDrawn(play, "Back to Editor", "Back Editor");
        // The object alone would not prove the return, as the played level has it too; IsEditing
        // tells the two apart.
        play.When([](ScriptedPlay& p) { return Editor()->IsEditing() && p.Find("FixtureThing") != nullptr; },
                  [](ScriptedPlay&) {}, "back in the editor");

        // Leave: back from play the editor is in the plain scene view, so
        // "Editor back" asks at once.
        ClickWhenDrawn(play, "Editor back");
        ClickWhenDrawn(play, "Yes", "ExitWindow");
        // Confirming the exit loads the main menu's level. By then the editor is inactive and the
        // level that was being edited is kept in LastSave.xml.
        play.When([](ScriptedPlay& p) { return p.LevelLabel() == "LevelMainMenu"; },
                  [levels](ScriptedPlay& p) {
                      EXPECT_FALSE(Editor()->active);
                      EXPECT_NE(ReadText(levels + "LastSave.xml").find("FixtureThing"), std::string::npos);
                      p.Stop();
                  },
                  "the main menu after leaving");
        ASSERT_TRUE(play.Run());
        // Read while the first play still exists, because the restart works in a data folder of
        // its own.
        savedLevel = ReadText(levels + "SavedCopy.xml");
        savedOrder = ReadText(levels + "LevelOrder.xml");
    }

    // A new start of the program on the files the editor wrote.
    ScriptedPlay restart;
    restart.Data().WriteFile("Levels/SavedCopy.xml", savedLevel);
    restart.Data().WriteFile("Levels/LevelOrder.xml", savedOrder);
    // The saved order still has rows for "Quiet" and "FixtureLevel", so both files are needed
    // beside the copy.
    restart.Data().WriteLevel("Quiet", {ObjectSpec("Nothing")});
    restart.Data().WriteLevel("FixtureLevel", {ObjectSpec("FixtureThing", {1.5f, 0.0f})});
    // Loading goes by label: the saved order must turn "Copy" into the file "SavedCopy", and that
    // file must still hold the object.
    restart.At(2, [](ScriptedPlay&) { LevelManagerSystem::Get()->LoadLevel("Copy"); })
        .When([](ScriptedPlay& p) { return p.LevelLabel() == "Copy"; },
              [](ScriptedPlay& p) {
                  EXPECT_NE(p.Find("FixtureThing"), nullptr);
                  p.Stop();
              },
              "the new label loaded");
    ASSERT_TRUE(restart.Run());
}

namespace
{
// The same key chord as in the first test, for tests that open the editor on the way to something
// else. It returns at once; what it queues ends with the editor open and its menu bar drawn, so
// steps queued after it can click straight away.
void OpenWithTheChord(ScriptedPlay& play, int frame)
{
    play.At(frame, [](ScriptedPlay& p) {
            p.KeyDown(KeyCode::LeftControl);
            p.KeyDown(KeyCode::LeftShift);
            p.Tap(KeyCode::F9);
        })
        .After(1, [](ScriptedPlay& p) {
            p.KeyUp(KeyCode::LeftShift);
            p.KeyUp(KeyCode::LeftControl);
        })
        // The new level's camera is made in the frame the editor first draws.
        .When([](ScriptedPlay& p) { return Editor()->IsEditing() && p.Find("MainCam") != nullptr && Drawn("File"); },
              [](ScriptedPlay&) {}, "the editor open");
}
}

// The name of a level loaded in one visit must not carry over to the next. If it did, saving the
// new level here would overwrite FixtureLevel.xml.
TEST(EditorEndToEnd, ALevelMadeAfterLeavingAndComingBackIsSavedUnderTheDefaultName)
{
    ScriptedPlay play;
    play.Data().WriteLevel("Quiet", {ObjectSpec("Nothing")});
    play.Data().WriteLevel("FixtureLevel", {ObjectSpec("FixtureThing", {1.5f, 0.0f})});
    play.Data().WriteLevelOrder({{"EntryLevel", "Quiet"}, {"LevelMainMenu", "Quiet"}});
    const std::string levels = play.Data().Root() + "/Data/Levels/";
    // Taken before the run, to be compared with the file after the save.
    const std::string fixture = ReadText(levels + "FixtureLevel.xml");
    play.Settings().maxFrames = 900;
    play.At(1, [](ScriptedPlay&) { Editor()->recordItems = true; });
    OpenWithTheChord(play, 2);
    ClickWhenDrawn(play, "File");
    ClickWhenDrawn(play, "Load level");
    ClickWhenDrawn(play, "FixtureLevel", "Level Selection");
    play.When([](ScriptedPlay& p) { return p.Find("FixtureThing") != nullptr && Drawn("Editor back"); },
              [](ScriptedPlay&) {}, "the fixture level in the editor");
    ClickWhenDrawn(play, "Editor back");
    ClickWhenDrawn(play, "Yes", "ExitWindow");
    play.When([](ScriptedPlay& p) { return p.LevelLabel() == "LevelMainMenu" && !Editor()->active; },
              [](ScriptedPlay&) {}, "the editor left");
    // Recording is switched on again for the second visit, before the chord; the clicks that
    // follow depend on it.
    play.After(2, [](ScriptedPlay&) { Editor()->recordItems = true; });
    // Frame 0 is long past here; the chord simply follows the step before it.
    OpenWithTheChord(play, 0);
    ClickWhenDrawn(play, "New GameObject");
    ClickWhenDrawn(play, "File");
    ClickWhenDrawn(play, "Save level");
    // The name is checked and then left alone: nothing is typed, so the save uses the default the
    // dialog offers.
    play.When([](ScriptedPlay&) { return Drawn("Save", "Please input the name of the level."); },
              [](ScriptedPlay&) { EXPECT_STREQ(Editor()->levelName, "LevelName"); }, "the save dialog");
    ClickWhenDrawn(play, "Save", "Please input the name of the level.");
    play.When([](ScriptedPlay&) { return Editor()->message == "Save Successful!"; },
              [levels, fixture](ScriptedPlay& p) {
                  // Both halves matter: the level from the first visit is untouched, and the new
                  // object went into the file with the default name.
                  EXPECT_EQ(ReadText(levels + "FixtureLevel.xml"), fixture);
                  EXPECT_NE(ReadText(levels + "LevelName.xml").find("New Creation1"), std::string::npos);
                  p.Stop();
              },
              "the save reported");
    ASSERT_TRUE(play.Run());
}

TEST(EditorEndToEnd, APlayOnTheShippedDataWritesNothingIntoTheSourceFolder)
{
    namespace fs = std::filesystem;
    // What the source folder holds before: a developer's own run may have
    // left these; the test must only not touch them.
    struct Seen
    {
        bool exists = false;
        fs::file_time_type time{};
        // Compares both fields. A file that is absent keeps the default time, so two absent files
        // are equal, while one that was created or written again differs.
        bool operator==(const Seen&) const = default;
    };
    const std::vector<std::string> ownFiles = {"Data/Levels/LastSave.xml", "Data/Levels/LastSave.previous.xml",
                                               "Data/Levels/EditorLevelGame.xml"};
    // Looks at the same files in the same order on each call, so the two lists can be compared
    // entry by entry. The paths are relative to the folder the test runs in.
    const auto look = [&ownFiles] {
        std::vector<Seen> seen;
        for (const std::string& file : ownFiles)
        {
            // With an error code the file system calls do not throw; a file that cannot be looked
            // at counts as absent.
            std::error_code error;
            Seen one;
            one.exists = fs::exists(file, error);
            if (one.exists)
                one.time = fs::last_write_time(file, error);
            seen.push_back(one);
        }
        return seen;
    };
    const std::vector<Seen> before = look();

    // No levels are written for this play, unlike the others here, so it runs on the shipped ones.
    ScriptedPlay play;
    play.Settings().maxFrames = 900;
    play.At(1, [](ScriptedPlay&) { Editor()->recordItems = true; });
    OpenWithTheChord(play, 2);
    ClickWhenDrawn(play, "File");
    ClickWhenDrawn(play, "Load level");
    ClickWhenDrawn(play, "ErrorLevel", "Level Selection");
    play.When([](ScriptedPlay&) { return Editor()->currentLevelName == "ErrorLevel" && Drawn("Play"); },
              [](ScriptedPlay&) {}, "the error level in the editor");
    // Playing is what makes the editor write EditorLevelGame.xml, as the first test shows, so the
    // run goes on until play mode is up before it stops.
    ClickWhenDrawn(play, "Play");
    play.When([](ScriptedPlay&) { return Editor()->playMode && Drawn("Back to Editor"); },
              [](ScriptedPlay& p) { p.Stop(); }, "play mode");
    ASSERT_TRUE(play.Run());
    EXPECT_TRUE(look() == before) << "the editor wrote into the source folder's Data/Levels";
}

// A program that only asked for the state of a button or key once a frame would find it up both
// times and miss the tap. The press and the release must each count even when they arrive
// together.
TEST(EditorEndToEnd, AClickAndABackspaceTapWithinOneFrameAct)
{
    ScriptedPlay play;
    play.Data().WriteLevel("Quiet", {ObjectSpec("Nothing")});
    play.Data().WriteLevelOrder({{"EntryLevel", "Quiet"}, {"LevelMainMenu", "Quiet"}});
    play.Settings().maxFrames = 600;
    play.At(1, [](ScriptedPlay&) { Editor()->recordItems = true; });
    OpenWithTheChord(play, 2);
    // The pointer onto "Editor back" first, then its press and release
    // pushed together: both reach the program in one frame.
    play.When([](ScriptedPlay&) { return Drawn("Editor back"); },
              [](ScriptedPlay& p) {
                  const EditorSystem::DrawnItem* item = Editor()->FindDrawnItem("Editor back");
                  // The pointer is moved a frame ahead, so the button is already under it when the
                  // press comes.
                  p.PointerToPixel(static_cast<int>((item->minX + item->maxX) / 2.0f),
                                   static_cast<int>((item->minY + item->maxY) / 2.0f));
              },
              "\"Editor back\" drawn")
        .After(1, [](ScriptedPlay& p) {
            // Three frames pass before the check, which leaves the GUI room to take the press and
            // the release in separate frames.
            p.MouseLeft(true);
            p.MouseLeft(false);
        })
        .After(3, [](ScriptedPlay&) { EXPECT_TRUE(Editor()->exitWindowOpen); });
    play.When([](ScriptedPlay&) { return Drawn("No", "ExitWindow"); },
              [](ScriptedPlay&) { ExpectWholeInside("ExitWindow"); }, "the question drawn");
    // Answering "No" closes the question and stays in the editor, so the save dialog can be used
    // for the second half.
    ClickWhenDrawn(play, "No", "ExitWindow");
    ClickWhenDrawn(play, "File");
    ClickWhenDrawn(play, "Save level");
    ClickWhenDrawn(play, "##levelName", "Please input the name of the level.");
    play.After(1, [](ScriptedPlay& p) {
            // The starting text is confirmed first, so the shorter one below can only come from
            // the key.
            ASSERT_STREQ(Editor()->levelName, "LevelName");
            p.KeyDown(KeyCode::Backspace);
            p.KeyUp(KeyCode::Backspace);
        })
        .After(3, [](ScriptedPlay& p) {
            // One tap takes exactly one letter: "LevelName" becomes "LevelNam". The click in the
            // middle of the field must have put the caret behind the last letter.
            EXPECT_STREQ(Editor()->levelName, "LevelNam");
            p.Stop();
        });
    ASSERT_TRUE(play.Run());
}
