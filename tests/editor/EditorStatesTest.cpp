// The editor's three states, the switches between them and the files they
// write, run through the services' own frames.
#include "EditorTestSupport.h"

#include "graphics/Camera.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/UIRenderer.h"

using edtest::EditorTest;

namespace
{
// Expected switches for one editor state. The cases below fill it by position, so reordering these
// fields would silently change what each of them checks.
struct StateFlags
{
    bool editor;
    bool play;
    bool objects;
    bool physics;
    bool viewport;
};

// Compares the live flags of four services with one expected row. EXPECT rather than ASSERT lets
// one run report each flag that differs, and the trace puts the state's name beside the failure.
void ExpectState(const char* name, EditorSystem* editor, ObjectManager* objects, PhysicsSystem* physics,
                 GraphicsSystem* graphics, StateFlags expected)
{
    SCOPED_TRACE(name);
    EXPECT_EQ(editor->active, expected.editor);
    EXPECT_EQ(editor->playMode, expected.play);
    EXPECT_EQ(objects->active, expected.objects);
    EXPECT_EQ(physics->active, expected.physics);
    EXPECT_EQ(graphics->views.editorViewport, expected.viewport);
}

// Joins the created and the initialized list, in that order. Both are needed because objects stay
// in the created list in edit mode but are promoted out of it in play, so reading one list would
// miss a scene in one of the modes.
std::vector<std::string> SceneNames(ObjectManager* objects)
{
    std::vector<std::string> names;
    for (const auto* list : {&objects->GetCreatedObjects(), &objects->GetInitializedObjects()})
        for (GameObject* object : *list)
            names.push_back(object->name);
    return names;
}

// Matches the whole name, so "New Creation1" is not found through "New Creation10".
bool HasObject(ObjectManager* objects, const std::string& name)
{
    const auto names = SceneNames(objects);
    return std::find(names.begin(), names.end(), name) != names.end();
}
}

TEST_F(EditorTest, StartsOffWithTheBuildOrderReadAndTheViewerHidden)
{
    ExpectState("off", editor, objects, physics, graphics, {false, false, true, true, false});
    ASSERT_EQ(editor->buildOrder.size(), 3u);
    // The third entry of the LevelOrder.xml that SetUp writes. The label comes first and the file
    // name second, and they differ here, so a swapped pair would fail.
    EXPECT_EQ(editor->buildOrder[2], std::make_pair(std::string("LevelMainMenu"), std::string("EntryLevel")));
    // The catalogue load at start-up must not show anything over the splash.
    EXPECT_EQ(editor->textureViewer->size.x, 0.0f);
    EXPECT_EQ(editor->viewerBackdrop->size.x, 0.0f);
    for (SpriteRenderer* sprite : editor->gizmoSprites)
        EXPECT_FALSE(sprite->active);
}

TEST_F(EditorTest, TheWayInClearsTheRunningLevelAndOpensAnEmptyLevelWithAMainCamera)
{
    // Two leftovers of a running game, so that the empty scene expected after the first frame
    // proves something was cleared.
    objects->CreateObject("[WindowSystem] Cursor");
    objects->CreateObject("PauseMenu");
    // Entry from a paused game: the scale has to be back at 1 once the editor has opened.
    Time::timeScale = 0.0f;
    editor->RequestEntry();
    Frame();
    // The switch frame: nothing of the GUI is drawn.
    EXPECT_FALSE(WindowDrawnThisFrame("##MainMenuBar"));
    EXPECT_TRUE(SceneNames(objects).empty());
    // After this first frame the flags already have their edit values while the scene is still
    // empty; the camera arrives with the next frame.
    ExpectState("edit", editor, objects, physics, graphics, {true, false, false, false, true});
    Frame();
    EXPECT_EQ(SceneNames(objects), std::vector<std::string>{"MainCam"});
    GameObject* camera = objects->FindObject("MainCam");
    ASSERT_NE(camera, nullptr);
    EXPECT_NE(camera->GetComponent<Camera>(), nullptr);
    EXPECT_STREQ(camera->nameBuffer, "MainCam");
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_TRUE(WindowDrawnThisFrame("##MainMenuBar"));
    // The objects stay in the created list: no behaviour runs in edit mode.
    Frames(3);
    EXPECT_EQ(objects->GetCreatedObjects().size(), 1u);
}

TEST_F(EditorTest, PlayRunsTheSavedCopyAndBackToEditorDiscardsWhatPlayChanged)
{
    OpenEditor();
    GameObject* made = editor->CreateNewObject();
    // The position to be saved. Play moves the object to (-7, 3), and coming back must restore (2,
    // 0).
    made->transform.SetLocalPosition(Vector2(2.0f, 0.0f));
    // The flags, the written file and the emptied scene are checked before another frame runs, so
    // Play must have done all three by the time it returns. The pointer in made is not used after
    // this; the object is looked up again by name.
    editor->Play();
    ExpectState("play", editor, objects, physics, graphics, {true, true, true, true, false});
    const std::string saved = edtest::ReadText(Levels() / "EditorLevelGame.xml");
    EXPECT_NE(saved.find("New Creation1"), std::string::npos);
    EXPECT_TRUE(SceneNames(objects).empty());

    Frame();
    // Loaded, then promoted by the object service in the same frame.
    GameObject* played = objects->FindObject("New Creation1");
    ASSERT_NE(played, nullptr);
    EXPECT_EQ(objects->GetCreatedObjects().size(), 0u);
    EXPECT_TRUE(WindowDrawnThisFrame("Back Editor"));
    played->transform.SetLocalPosition(Vector2(-7.0f, 3.0f));
    objects->CreateObject("Spawned in play");
    Frame();

    // Click runs three frames of its own, and the release in the last one makes the switch. That
    // frame ends without rendering the GUI, which is why the play window counts as not drawn
    // below.
    ASSERT_TRUE(Click("Back to Editor", "Back Editor"));
    ExpectState("edit again", editor, objects, physics, graphics, {true, false, false, false, true});
    EXPECT_FALSE(WindowDrawnThisFrame("Back Editor"));
    Frame();
    EXPECT_FALSE(HasObject(objects, "Spawned in play"));
    GameObject* restored = objects->FindObject("New Creation1");
    ASSERT_NE(restored, nullptr);
    EXPECT_FLOAT_EQ(restored->transform.GetWorldPosition().x, 2.0f);
    // The two are MainCam and New Creation1.
    EXPECT_FLOAT_EQ(restored->transform.GetWorldPosition().y, 0.0f);
    // A reload brings back the saved scene: no second camera is made.
    EXPECT_EQ(SceneNames(objects).size(), 2u);
}

TEST_F(EditorTest, APausedPlayKeepsTheGuiRunning)
{
    OpenEditor();
    editor->Play();
    Frame();
    // The victory screen or the pause menu stop time in play; the GUI must
    // still get a positive step (its assertion would end the program).
    Time::timeScale = 0.0f;
    // With a scale of 0, Frame computes a scaled step of 1/60 * 0 = 0, so the GUI cannot take its
    // step from the scaled time.
    Frames(3);
    EXPECT_GT(ImGui::GetIO().DeltaTime, 0.0f);
    EXPECT_TRUE(WindowDrawnThisFrame("Back Editor"));
}

TEST_F(EditorTest, LevelSelectionSavesTheLastSceneAndLoadsTheChosenLevel)
{
    OpenEditor();
    editor->CreateNewObject();
    editor->OpenLevelSelection();
    Frame();
    // FixtureLevel is a file in the Levels folder but has no entry in the fixture's
    // LevelOrder.xml, so the selection must offer levels outside the build order too.
    ASSERT_TRUE(Click("FixtureLevel", "Level Selection"));
    EXPECT_FALSE(editor->levelSelectionOpen);
    // The save is checked before the next frame loads the chosen level, as that load replaces the
    // scene being saved.
    EXPECT_NE(edtest::ReadText(Levels() / "LastSave.xml").find("New Creation1"), std::string::npos);
    Frame();
    EXPECT_EQ(SceneNames(objects), std::vector<std::string>{"FixtureThing"});
    EXPECT_EQ(editor->currentLevelName, "FixtureLevel");
    EXPECT_STREQ(editor->levelName, "FixtureLevel");
    EXPECT_EQ(editor->backState, EditorSystem::BackState::LeavesEditor);

    // "Reload last saved" brings back the scene saved before the choice.
    editor->ReloadLastSaved();
    Frame();
    EXPECT_TRUE(HasObject(objects, "New Creation1"));
    EXPECT_FALSE(HasObject(objects, "FixtureThing"));
    // The name field returns to its default instead of keeping the name of the level chosen
    // before.
    EXPECT_STREQ(editor->levelName, "LevelName");
}

TEST_F(EditorTest, ALastSaveThatCannotBeLoadedGivesAnEmptyLevelAndAMessage)
{
    OpenEditor();
    std::string output = edtest::CaptureStdout([&] {
        // SetUp removes LastSave.xml from the copy and nothing here has saved since, so there is
        // no file to load.
        editor->ReloadLastSaved();
        Frame();
    });
    EXPECT_EQ(SceneNames(objects), std::vector<std::string>{"MainCam"});
    EXPECT_TRUE(editor->messageOpen);
    EXPECT_EQ(editor->message, "Could not load LastSave.xml");
}

TEST_F(EditorTest, EndWritesTheLastSaveOnlyWhileTheEditorIsOn)
{
    const auto lastSave = Levels() / "LastSave.xml";
    // The editor was initialized but never entered, so there is no edited scene to keep.
    editor->End();
    EXPECT_FALSE(edtest::fs::exists(lastSave)) << "written while off";

    // Starts the editor again after End so that the same test can cover the other case. TearDown
    // calls End once more, so End has to stand repeated calls.
    editor->Initialize();
    OpenEditor();
    editor->CreateNewObject();
    editor->End();
    EXPECT_NE(edtest::ReadText(lastSave).find("New Creation1"), std::string::npos);
}

TEST_F(EditorTest, EndInPlayKeepsTheEditedSceneNotThePlayedOne)
{
    OpenEditor();
    editor->CreateNewObject();
    editor->Play();
    Frame();
    objects->CreateObject("Spawned in play");
    Frame();
    editor->End();
    const std::string lastSave = edtest::ReadText(Levels() / "LastSave.xml");
    // Play wrote the edited scene to EditorLevelGame.xml. Equal text means the last save holds
    // that copy, not the scene as it stood in play.
    EXPECT_EQ(lastSave, edtest::ReadText(Levels() / "EditorLevelGame.xml"));
    EXPECT_EQ(lastSave.find("Spawned in play"), std::string::npos);
}

TEST_F(EditorTest, ExitYesSavesTheLastSceneSwitchesOffAndAsksForTheMainMenu)
{
    OpenEditor();
    editor->CreateNewObject();
    editor->EditorBack();
    ASSERT_TRUE(editor->exitWindowOpen);
    // The question fits itself to its text: measured in its first frame,
    // shown in the next.
    Frame();
    Frame();
    ASSERT_TRUE(Click("Yes", "ExitWindow"));
    // The same row as at start-up: leaving hands objects and physics back to the game.
    ExpectState("off", editor, objects, physics, graphics, {false, false, true, true, false});
    EXPECT_FALSE(editor->exitWindowOpen);
    EXPECT_NE(edtest::ReadText(Levels() / "LastSave.xml").find("New Creation1"), std::string::npos);
    // The switch is still pending here: Yes asks for the main menu and leaves the loading to the
    // level manager.
    EXPECT_TRUE(levels->IsSwitchPending());
    EXPECT_EQ(levels->GetCurrentLabel(), "LevelMainMenu");
}

TEST_F(EditorTest, NewLevelReplacesTheSceneWithOnlyAMainCamera)
{
    OpenEditor();
    editor->CreateNewObject();
    editor->CreateNewObject();
    Frame();
    // Opening the menu is a step of its own, because Click finds just those items drawn in the
    // last frame and "New level" is drawn once the menu is open.
    ASSERT_TRUE(Click("File"));
    ASSERT_TRUE(Click("New level"));
    EXPECT_FALSE(WindowDrawnThisFrame("##MainMenuBar"));
    Frame();
    EXPECT_EQ(SceneNames(objects), std::vector<std::string>{"MainCam"});
}

TEST_F(EditorTest, TheEntryChordIsControlShiftF9)
{
    struct Case
    {
        const char* name;
        // Modifiers sent before F9, in this order.
        std::vector<RawKeyboard> held;
        bool input;
        bool opens;
    };
    // Left and right Control share both numbers and differ in the E0 flag, while the two Shifts
    // differ in their first number. The cases use both sides to show that either one counts.
    const RawKeyboard leftControl{0x1D, RawKeyFlags::Make, 17};
    const RawKeyboard rightControl{0x1D, RawKeyFlags::E0, 17};
    const RawKeyboard leftShift{0x2A, RawKeyFlags::Make, 16};
    const RawKeyboard rightShift{0x36, RawKeyFlags::Make, 16};
    const Case cases[] = {
        {"F9 alone", {}, true, false},
        {"Control and F9", {leftControl}, true, false},
        {"Shift and F9", {leftShift}, true, false},
        {"left Control, left Shift", {leftControl, leftShift}, true, true},
        {"right Control, right Shift", {rightControl, rightShift}, true, true},
        {"the chord while input is off", {leftControl, leftShift}, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Key states are global, so without this reset the Control held in one case would still
        // count in the next.
        for (KeyState& state : keyStates)
            state = KeyState::Up;
        // Set before the modifiers are sent, so in the last case the whole chord arrives while
        // input is off.
        windowInputEnabled = c.input;
        for (const RawKeyboard& key : c.held)
            InputSystem::HandleRawKeyboard(key);
        // Moves the key states on between the modifiers and F9, as when the modifiers went down in
        // an earlier frame and F9 is pressed now.
        InputSystem::AdvanceKeyStates();
        InputSystem::HandleRawKeyboard({0x43, RawKeyFlags::Make, 0x78});
        EXPECT_EQ(EditorSystem::IsEntryChord(0x78), c.opens);
        // Checked with the same modifiers still held, so in the two cases that open the editor it
        // shows that the key code matters as well.
        EXPECT_FALSE(EditorSystem::IsEntryChord(0x77)) << "another key";
    }
    // The last case leaves this global off.
    windowInputEnabled = true;
}
