// The test tools' levels reached the way a developer reaches them: chosen in
// the editor's level selection, then played.
#include "EditorTestSupport.h"

#include "editor/UnitTesting.h"
#include "minigames/ZaredErazezor/FunctionTester.h"
#include "minigames/ZaredErazezor/InputButton.h"

using edtest::EditorTest;

// Plays two test levels: choose the level, let a frame pass, press Play, run three frames, then
// find the objects by name. UnitTesting keeps its printed lines in static state outside the level,
// so the first test resets it before opening the editor and again after leaving play.
TEST_F(EditorTest, TheUnitTesterRunsWhenItsLevelIsPlayedFromTheEditor)
{
    UnitTesting::ResetRunState();
    OpenEditor();
    editor->ChooseLevel("UnitTest.xml");
    Frame();
    // Found but silent: the object exists in edit mode, so the empty output below is not due to a
    // missing object.
    ASSERT_NE(objects->FindObject("Unit Tester"), nullptr);
    Frame();
    EXPECT_TRUE(UnitTesting::State().printed.empty()) << "edit mode runs no behaviour";
    editor->Play();
    Frames(3);
    GameObject* tester = objects->FindObject("Unit Tester");
    ASSERT_NE(tester, nullptr);
    ASSERT_NE(tester->GetBehaviour<UnitTesting>(), nullptr);
    ASSERT_FALSE(UnitTesting::State().printed.empty());
    EXPECT_EQ(UnitTesting::State().printed[1].text, "Unit Tester");
    editor->BackToEditor();
    Frame();
    UnitTesting::ResetRunState();
}

TEST_F(EditorTest, TheFunctionTestersButtonIsPlayedFromTheEditor)
{
    OpenEditor();
    editor->ChooseLevel("FunctionTest.xml");
    Frame();
    editor->Play();
    Frames(3);
    GameObject* button = objects->FindObject("DiscoButton");
    ASSERT_NE(button, nullptr);
    FunctionTester* tester = button->GetBehaviour<FunctionTester>();
    ASSERT_NE(tester, nullptr);
    // The tester must have picked up the button behaviour sitting on its own object.
    EXPECT_EQ(tester->testedButton, button->GetBehaviour<InputButton>());
    EXPECT_NE(button->transform.GetChildByName("Overlay"), nullptr);
}
