// Pointer mode: the pointer hovers and clicks the current menu's buttons.
#include "MenuTestSupport.h"

#include "gameplay/PlayerTestSupport.h"

using namespace menutest;

namespace
{
std::vector<std::string> activated;

// The list is shared by the tests below, so a test empties it before using it. The buttons have to
// be alive when a click arrives, as the callbacks hold pointers to them.
void NameOnActivation(const std::vector<Button*>& buttons)
{
    for (Button* button : buttons)
        button->SetCallback([button] { activated.push_back(button->buttonName); });
}
}

TEST(MenuPointer, HoveringSelectsAndAClickActivatesTheHoveredButton)
{
    MenuPlay play;
    std::vector<Button*> a;
    play.At(2, [&](ScriptedPlay& p) {
            p.PointerTo(offButtons);
            activated.clear();
            a = BuildMenu("A", {"One", "Two", "Three"});
            NameOnActivation(a);
            MenuSystem::OpenMenu(true, "A");
        })
        .At(3, [&](ScriptedPlay& p) { p.PointerTo(PointerOver(a[2])); })
        .At(4, [&](ScriptedPlay& p) {
            // A step reads what the frame before it did: the hover set in frame 3 is seen here,
            // and the click made here pops in frame 4.
            EXPECT_EQ(p.SelectedButton(), "Three");
            EXPECT_EQ(MenuSystem::GetHoveredButton(), a[2]);
            p.Click(PointerOver(a[2]));
        })
        // Off every button: the selection stays where the pointer left it.
        .At(6, [](ScriptedPlay& p) { p.PointerTo(offButtons); })
        .At(7, [](ScriptedPlay& p) {
            EXPECT_EQ(p.SelectedButton(), "Three");
            EXPECT_EQ(MenuSystem::GetHoveredButton(), nullptr);
            p.MouseLeft(true);
        })
        .At(8, [](ScriptedPlay& p) { p.MouseLeft(false); });
    ASSERT_TRUE(play.Run());
    EXPECT_EQ(activated, std::vector<std::string>{"Three"}) << "a click off every button activates nothing";
    EXPECT_EQ(play.ClipsIn(3, click), 1);
    EXPECT_EQ(play.ClipsIn(4, pop), 1);
    // With the pop already found in frame 4, a total of one means that the click off the buttons
    // made no sound.
    EXPECT_EQ(play.Clips(pop), 1);
}

TEST(MenuPointer, TheButtonsOfAMenuLeftDrawnBelowAreNeitherHoveredNorClicked)
{
    MenuPlay play;
    std::vector<Button*> a;
    play.At(2, [&](ScriptedPlay& p) {
            p.PointerTo(offButtons);
            activated.clear();
            a = BuildMenu("A", {"One", "Two"});
            NameOnActivation(a);
            NameOnActivation(BuildMenu("B", {"Yes", "No"}, true, -2.0f));
            MenuSystem::OpenMenu(true, "A");
            MenuSystem::OpenMenu(false, "B");
        })
        .At(3, [&](ScriptedPlay& p) { p.PointerTo(PointerOver(a[1])); })
        .At(4, [&](ScriptedPlay& p) {
            // Opened with false, B leaves A drawn, so a[1] is still there to point at. Only the
            // current menu's buttons answer the pointer, so the hover finds nothing and B's first
            // button stays selected.
            EXPECT_EQ(p.SelectedButton(), "Yes");
            EXPECT_EQ(MenuSystem::GetHoveredButton(), nullptr);
            p.Click(PointerOver(a[1]));
        });
    ASSERT_TRUE(play.Run());
    EXPECT_TRUE(activated.empty());
    EXPECT_EQ(play.Clips(pop), 0);
    EXPECT_EQ(play.Clips(click), 0);
}

TEST(MenuPointer, APointerAtRestLetsTheKeysMoveOnceItsTimeIsUp)
{
    MenuPlay play;
    std::vector<Button*> a;
    play.At(2, [&](ScriptedPlay& p) {
            a = BuildMenu("A", {"One", "Two"});
            MenuSystem::OpenMenu(true, "A");
            // This movement starts the 1.5 s, which end in frame 2 + 96 = 98: the tap in frame 4
            // falls inside them, the one in frame 110 after them. Both are checked two frames
            // later, because the hover needs one more frame to take a move back.
            p.PointerTo(PointerOver(a[0]));
        })
        // While the pointer counts as active, its hover takes the selection back
        // in the next frame.
        .At(4, [](ScriptedPlay& p) { p.Tap(KeyCode::S); })
        .At(6, [](ScriptedPlay& p) { EXPECT_EQ(p.SelectedButton(), "One"); })
        // 1.5 s after the last movement (96 frames) pointer mode is off.
        .At(110, [](ScriptedPlay& p) { p.Tap(KeyCode::S); })
        .At(112, [](ScriptedPlay& p) { EXPECT_EQ(p.SelectedButton(), "Two"); });
    ASSERT_TRUE(play.Run());
}

// The same over the pause menu: the pointer's time is raw time, so the keys
// come back while the game stands still.
TEST(MenuPointer, APointerRestingOnThePauseMenuLetsTheKeysMoveOnceItsTimeIsUp)
{
    MenuPlay play;
    player_test::PlayOn(play, {player_test::Player("P1", {{"profile", "0"}})});
    play.At(3, [](ScriptedPlay& p) { p.Tap(KeyCode::Escape); }) // player 1's "Pause"
        .At(5, [](ScriptedPlay& p) {
            // A failure here leaves only this step, not the whole test, and keeps the loop below
            // from searching the wrong menu.
            ASSERT_EQ(p.CurrentMenu(), "PauseMenu");
            for (Button* button : MenuSystem::GetCurrentMenu()->buttons)
                if (button->buttonName == "Resume Game")
                    p.PointerTo(PointerOver(button));
        })
        .At(7, [](ScriptedPlay& p) { p.Tap(KeyCode::S); })
        .At(9, [](ScriptedPlay& p) { EXPECT_EQ(p.SelectedButton(), "Resume Game"); })
        .At(110, [](ScriptedPlay& p) {
            // Game time is still stopped, so the 96 frames counted from frame 5 ran out in frame
            // 101 by raw time alone.
            EXPECT_EQ(p.TimeScale(), 0.0f);
            p.Tap(KeyCode::S);
        })
        .At(112, [](ScriptedPlay& p) { EXPECT_EQ(p.SelectedButton(), "HowToPlay"); });
    ASSERT_TRUE(play.Run());
}
