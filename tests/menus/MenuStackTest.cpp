/*
 * Opens menus over each other and closes them again, checking which menu is current, which button
 * is selected and which menus stay drawn. The steps of a test are queued first and run frame by
 * frame inside Run, so a step sees the results of earlier frames; sounds and Logic messages are
 * counted from the recording afterwards. The steps share the menu system's static state: the open
 * menus, the history of selections to return to and the move delay. The later tests drop such
 * state at once, by closing all menus, switching the level or destroying a button.
 */
#include "MenuTestSupport.h"

#include "engine/TimeSystem.h"
#include "scene/LevelManagerSystem.h"
#include "scene/ObjectManager.h"

using namespace menutest;

TEST(MenuStack, OpeningBOverAKeepsADrawnAndClosingBReselectsAsButton)
{
    MenuPlay play;
    std::vector<Button*> a;
    std::vector<Button*> b;
    play.At(2, [&](ScriptedPlay& p) {
            p.PointerTo(offButtons);
            a = BuildMenu("A", {"One", "Two", "Three"});
            b = BuildMenu("B", {"Yes", "No"});
            MenuSystem::OpenMenu(true, "A");
        })
        .After(1, [](ScriptedPlay& p) { p.Tap(KeyCode::S); })
        // A move holds navigation for 1/6 s.
        .After(12, [&](ScriptedPlay& p) {
            EXPECT_EQ(p.SelectedButton(), "Two");
            MenuSystem::OpenMenu(false, "B");
        })
        .After(1, [&](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), "B");
            EXPECT_EQ(p.SelectedButton(), "Yes");
            EXPECT_TRUE(a.front()->menu->owner->active) << "A stays drawn under B";
            p.Tap(KeyCode::Escape);
        })
        .After(1, [&](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), "A");
            EXPECT_EQ(p.SelectedButton(), "Two");
            EXPECT_FALSE(b.front()->menu->owner->active);
            p.Tap(KeyCode::Escape);
        })
        .After(1, [](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), "");
            EXPECT_EQ(p.SelectedButton(), "Two") << "the selection outlives the menu";
        });
    ASSERT_TRUE(play.Run());
    // A 1 for each opening and a single 0 for the last close: closing B sends nothing, because A
    // is current again beneath it.
    EXPECT_EQ(play.LogicValues(), (std::vector<int>{1, 1, 0}));
    // The move and the reselection; nothing in the frames that opened.
    EXPECT_EQ(play.Clips(click), 2);
    // The steps above fall in frames 2, 3, 15, 16, 17 and 18. Opening B in frame 15 is silent
    // although it changes the selection; closing it in frame 16 clicks because Two is selected
    // again.
    EXPECT_EQ(play.ClipsIn(2, click), 0);
    EXPECT_EQ(play.ClipsIn(3, click), 1);
    EXPECT_EQ(play.ClipsIn(15, click), 0);
    EXPECT_EQ(play.ClipsIn(16, click), 1);
}

namespace
{
// A menu that closes behind the wipe: it stays half a second after Back.
void BuildSlowMenu(const std::string& name, const std::vector<std::string>& buttons, float top)
{
    MenuSystem::CreateMenu(name, true, {0.0f, 0.0f}, {0.0f, 0.0f});
    // The flag is set on the menu being built, so this has to stand between CreateMenu and
    // EndMenu.
    MenuSystem::GetMenuUnderConstruction()->closeWithTransition = true;
    // The buttons go down one unit at a time: with top at 3, the first is at y 3 and a second
    // would be at y 2.
    for (std::size_t i = 0; i < buttons.size(); ++i)
        MenuSystem::AddButton(ButtonType::Plain, buttons[i], {3.0f, top - static_cast<float>(i)});
    MenuSystem::EndMenu();
}

// The frames in which a Logic message went out, with its value.
std::vector<std::pair<int, int>> LogicFrames(const ScriptedPlay& play)
{
    // Keeps the frame beside each value, so that a test can check when a message went out and not
    // only in what order.
    std::vector<std::pair<int, int>> sent;
    for (const ScriptedPlay::SentMessage& message : play.Messages(MessageType::Logic))
        sent.emplace_back(message.frame, message.second);
    return sent;
}
}

TEST(MenuStack, AMenuClosingBehindTheWipeGoesHalfASecondLaterAndOnlyThenAnnouncesIt)
{
    MenuPlay play;
    play.At(2, [](ScriptedPlay& p) {
            p.PointerTo(offButtons);
            BuildSlowMenu("Slow", {"Only"}, 1.0f);
            MenuSystem::OpenMenu(true, "Slow");
        })
        .At(3, [](ScriptedPlay& p) { p.Tap(KeyCode::Escape); })
        .At(36, [](ScriptedPlay&) {});
    ASSERT_TRUE(play.Run());
    // 0.5 s is 32 frames of 1/64 s after the frame of the Back.
    EXPECT_EQ(play.OutputOf(3), "Beginning to close menu\n");
    // Escape comes in frame 3, and 3 + 32 is 35, so the menu is still current in frame 34. The 0
    // goes out in frame 35 with the close itself, not in frame 3 with the key.
    EXPECT_EQ(play.RecordOf(34)->menu, "Slow");
    EXPECT_EQ(play.RecordOf(35)->menu, "");
    EXPECT_EQ(LogicFrames(play), (std::vector<std::pair<int, int>>{{2, 1}, {35, 0}}));
}

TEST(MenuStack, AMenuOpenedDuringAWipedCloseStaysAndTheClosingOneGoes)
{
    MenuPlay play;
    Menu* slow = nullptr;
    play.At(2, [&](ScriptedPlay& p) {
            p.PointerTo(offButtons);
            BuildMenu("A", {"One", "Two"});
            BuildSlowMenu("Slow", {"Wait"}, 3.0f);
            // BuildSlowMenu returns nothing, so the menu is fetched as the last one created. This
            // has to happen before C is built.
            slow = MenuSystem::GetCreatedMenus().back();
            BuildMenu("C", {"C1", "C2"}, true, -2.0f);
            MenuSystem::OpenMenu(false, "A");
        })
        .At(3, [](ScriptedPlay& p) { p.Tap(KeyCode::S); })
        .At(15, [](ScriptedPlay&) { MenuSystem::OpenMenu(false, "Slow"); })
        .At(16, [](ScriptedPlay& p) { p.Tap(KeyCode::Escape); })
        // Something opens on top while Slow waits for its wipe.
        .At(20, [](ScriptedPlay&) {
            // Slow's close was asked for in frame 16 and is due 32 frames later, in frame 48. C
            // becomes the top menu in between, so a close that simply took the top one would take
            // C.
            MenuSystem::OpenMenu(false, "C");
            // The close's wipe holds navigation for its second; what matters
            // here is which menu the close takes.
            MenuSystem::repeatDelay = 0.0f;
        })
        .At(21, [](ScriptedPlay& p) { p.Tap(KeyCode::S); })
        .At(49, [&](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), "C");
            EXPECT_EQ(p.SelectedButton(), "C2");
            ASSERT_EQ(MenuSystem::GetOpenMenus().size(), 2u);
            EXPECT_EQ(MenuSystem::GetOpenMenus()[0]->menuName, "A");
            EXPECT_FALSE(slow->owner->active);
            // Only A's selection is left to come back to.
            ASSERT_EQ(MenuSystem::GetSelectionHistory().size(), 1u);
            // Two was remembered when Slow opened, and Wait when C opened. Slow's entry left the
            // history with its menu, so Escape on C comes back to Two instead of to a button of a
            // closed menu.
            EXPECT_EQ(MenuSystem::GetSelectionHistory()[0]->buttonName, "Two");
            p.Tap(KeyCode::Escape);
        })
        .After(1, [](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), "A");
            EXPECT_EQ(p.SelectedButton(), "Two");
        });
    ASSERT_TRUE(play.Run());
    // Slow's close was due in frame 48: it took Slow, not the C on top.
    EXPECT_EQ(play.RecordOf(47)->menu, "C");
    EXPECT_EQ(play.RecordOf(48)->menu, "C");
    // Three openings and no 0, because A is still open when the script ends.
    EXPECT_EQ(play.LogicValues(), (std::vector<int>{1, 1, 1}));
}

TEST(MenuStack, HidingThePreviousMenuHidesItUntilTheMenuAboveCloses)
{
    MenuPlay play;
    std::vector<Button*> a;
    play.At(2, [&](ScriptedPlay& p) {
            p.PointerTo(offButtons);
            a = BuildMenu("A", {"One"});
            BuildMenu("B", {"Yes"});
            MenuSystem::OpenMenu(true, "A");
            // Passing true hides the menu beneath, where false would leave it drawn. Closing B
            // therefore has to show A again as well as reselect One.
            MenuSystem::OpenMenu(true, "B");
            EXPECT_FALSE(a[0]->menu->owner->active);
        })
        .After(1, [&](ScriptedPlay& p) { p.Tap(KeyCode::Escape); })
        .After(1, [&](ScriptedPlay& p) {
            EXPECT_TRUE(a[0]->menu->owner->active);
            EXPECT_EQ(p.SelectedButton(), "One");
        });
    ASSERT_TRUE(play.Run());
}

TEST(MenuStack, AMenuWithoutButtonsOpensAndClosesButIgnoresNavigation)
{
    MenuPlay play;
    play.At(2, [](ScriptedPlay& p) {
            p.PointerTo(offButtons);
            BuildMenu("Empty", {});
            MenuSystem::OpenMenu(true, "Empty");
        })
        .After(1, [](ScriptedPlay& p) {
            p.Tap(KeyCode::Escape);
            p.Tap(KeyCode::Space);
            p.Tap(KeyCode::S);
        })
        .After(1, [](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), "Empty") << "Back needs a button to act through";
            // Called directly, the close needs no button and takes effect at once: the current
            // menu is already empty on the next line.
            MenuSystem::CloseMenu();
            EXPECT_EQ(p.CurrentMenu(), "");
        });
    ASSERT_TRUE(play.Run());
    EXPECT_EQ(play.LogicValues(), (std::vector<int>{1, 0}));
    EXPECT_EQ(play.Clips(pop), 0);
}

TEST(MenuStack, ClosingAllMenusHidesThemSilentlyAndRestartsTime)
{
    MenuPlay play;
    std::vector<Button*> a;
    std::vector<Button*> b;
    play.At(2, [&](ScriptedPlay& p) {
            p.PointerTo(offButtons);
            a = BuildMenu("A", {"One"});
            b = BuildMenu("B", {"Yes"}, true, -2.0f);
            MenuSystem::OpenMenu(false, "A");
            MenuSystem::OpenMenu(false, "B");
            Time::timeScale = 0.0f;
        })
        .After(1, [&](ScriptedPlay& p) {
            MenuSystem::CloseAllMenus();
            EXPECT_EQ(p.CurrentMenu(), "");
            EXPECT_TRUE(MenuSystem::GetSelectionHistory().empty());
            EXPECT_FALSE(a[0]->menu->owner->active);
            EXPECT_FALSE(b[0]->menu->owner->active);
            EXPECT_EQ(p.TimeScale(), 1.0f);
        });
    ASSERT_TRUE(play.Run());
    // Two openings and no 0: unlike the CloseMenu that closes the last menu, CloseAllMenus sends
    // no Logic message, so a listener waiting for the 0 is not told.
    EXPECT_EQ(play.LogicValues(), (std::vector<int>{1, 1}));
}

TEST(MenuStack, ClosingThePauseMenuRestartsTime)
{
    MenuPlay play;
    play.At(2, [](ScriptedPlay& p) {
            p.PointerTo(offButtons);
            BuildMenu("PauseMenu", {"Resume Game"});
            MenuSystem::OpenMenu(true, "PauseMenu");
            // Escape has to be read while game time stands still, and closing this menu has to set
            // the scale back to 1.
            Time::timeScale = 0.0f;
        })
        .After(1, [](ScriptedPlay& p) { p.Tap(KeyCode::Escape); })
        .After(1, [](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), "");
            EXPECT_EQ(p.TimeScale(), 1.0f);
            EXPECT_FALSE(MenuSystem::pauseJustClosed) << "cleared at the end of the frame that closed it";
        });
    ASSERT_TRUE(play.Run());
}

TEST(MenuStack, ALevelSwitchForgetsTheMenusTheSelectionAndThePointer)
{
    MenuPlay play;
    play.Data().WriteLevel("Second", {ObjectSpec("Thing")});
    play.Data().WriteLevelOrder({{"EntryLevel", "EntryLevel"}, {"Second", "Second"}});
    std::vector<Button*> a;
    play.At(2, [&](ScriptedPlay& p) {
            a = BuildMenu("A", {"One", "Two"});
            MenuSystem::OpenMenu(true, "A");
            p.PointerTo(PointerOver(a[1]));
        })
        .After(1, [](ScriptedPlay& p) {
            EXPECT_EQ(p.SelectedButton(), "Two");
            // Makes sure there is a hover to forget; otherwise the null check in the second level
            // would prove nothing.
            ASSERT_NE(MenuSystem::GetHoveredButton(), nullptr);
            MenuSystem::transitionRunning = true;
            MenuSystem::CloseMenu();
            EXPECT_EQ(p.SelectedButton(), "Two") << "the selection outlives the menu";
            LevelManagerSystem::Get()->LoadLevel("Second");
            // Moved off before the new level comes up, so that the pointer cannot hover or select
            // a button there.
            p.PointerTo(offButtons);
        })
        .When([](ScriptedPlay& p) { return p.LevelLabel() == "Second"; },
              [](ScriptedPlay& p) {
                  EXPECT_EQ(p.SelectedButton(), "");
                  EXPECT_EQ(MenuSystem::GetHoveredButton(), nullptr);
                  EXPECT_FALSE(MenuSystem::transitionRunning);
                  // Only the built-in menus, made again for the new level.
                  EXPECT_EQ(MenuSystem::GetCreatedMenus().size(), 5u);
                  // The service's own sounds are made again for the new level.
                  EXPECT_NE(p.Find(MenuSystem::MovementSoundName), nullptr);
                  EXPECT_NE(p.Find(MenuSystem::SelectionSoundName), nullptr);
                  // A name is free again in the new level.
                  EXPECT_EQ(BuildMenu("A", {"Again"}).size(), 1u);
              },
              "the second level");
    ASSERT_TRUE(play.Run());
}

TEST(MenuStack, AButtonDestroyedWhileSelectedLeavesNothingBehind)
{
    MenuPlay play;
    std::vector<Button*> a;
    play.At(2, [&](ScriptedPlay& p) {
            p.PointerTo(offButtons);
            a = BuildMenu("A", {"One", "Two"});
            MenuSystem::OpenMenu(true, "A");
            // The selected button is destroyed in the frame that opened its menu and checked two
            // frames later. From then on a[0] must not be used, so the checks go through a[1] and
            // its menu.
            ObjectManager::Get()->Destroy(a[0]->owner);
        })
        .After(2, [&](ScriptedPlay& p) {
            EXPECT_EQ(p.SelectedButton(), "");
            ASSERT_EQ(a[1]->menu->buttons.size(), 1u);
            // The link to the destroyed neighbour has to be cleared, or a later move up from Two
            // would lead to a button that is gone.
            EXPECT_EQ(a[1]->up, nullptr);
            // With nothing selected, Space and W have to pass without effect; the pop count after
            // the run covers Space.
            p.Tap(KeyCode::Space);
            p.Tap(KeyCode::W);
        });
    ASSERT_TRUE(play.Run());
    EXPECT_EQ(play.Clips(pop), 0);
}
