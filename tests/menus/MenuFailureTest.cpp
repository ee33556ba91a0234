// What the menu service prints when asked for something it cannot do, and
// the two mistakes that stop the program.
#include "MenuTestSupport.h"

#include "graphics/TextRenderer.h"

#include <functional>

using namespace menutest;

namespace
{
// One request to the menu service, made in a frame of its own so that its output can be compared
// alone.
struct FailureCase
{
    const char* what;
    std::function<void()> action;
    const char* printed; // the whole output of the frame
};
}

TEST(MenuFailures, EachPrintsItsLineAndChangesNothing)
{
    // The cases share one running program and go in this order, a frame apart, so each starts from
    // the menus left open by those before it. "Opening A again" needs A to be open already, and
    // the closing case needs Fixed on top. A new case has to fit into that sequence.
    const std::vector<FailureCase> cases = {
        {"a button with no menu under construction",
         [] { EXPECT_EQ(MenuSystem::AddButton(ButtonType::Plain, "Stray", {0, 0}), nullptr); },
         "Currently not working on any menus\n"},
        {"a text with no menu under construction",
         [] { EXPECT_EQ(MenuSystem::AddText("Stray", {0, 0}, 24.0f), nullptr); },
         "Currently not working on any menus\n"},
        {"the other building steps with no menu under construction",
         [] {
             // Unlike AddButton and AddText, these steps return without a word when no menu is
             // under construction. EndMenu doesn't print its menu list either.
             MenuSystem::SetMenuTitle("Data/Assets/White.png", 50);
             MenuSystem::SetMenuBackground("Data/Assets/White.png", -99);
             MenuSystem::LayoutButtonsVertically();
             MenuSystem::ClearButtonLinks();
             MenuSystem::SetMenuButtonTextures("a.png", "b.png", "c.png", "");
             MenuSystem::EndMenu();
         },
         ""},
        {"a second build of a menu of the level",
         [] {
             // A name already used in the level is refused with false and without output. No menu
             // is under construction afterwards, so the one line expected for this frame comes
             // from AddButton.
             EXPECT_FALSE(MenuSystem::CreateMenu("A", true, {0, 0}, {0, 0}));
             EXPECT_EQ(MenuSystem::GetMenuUnderConstruction(), nullptr);
             EXPECT_EQ(MenuSystem::AddButton(ButtonType::Plain, "Four", {0, 0}), nullptr);
             // After the five built-in menus of every level.
             ASSERT_EQ(MenuSystem::GetCreatedMenus().size(), 7u);
             // The built-in menus take indices 0 to 4, A is 5 and Fixed is 6. Three buttons means
             // that "Four" was not added to the finished menu.
             EXPECT_EQ(MenuSystem::GetCreatedMenus()[5]->buttons.size(), 3u);
         },
         "Currently not working on any menus\n"},
        {"a close with no menu open",
         [] {
             MenuSystem::CloseMenu();
             MenuSystem::FinishCloseMenu();
         },
         "Beginning to close menu\n"},
        {"opening a menu nobody built", [] { MenuSystem::OpenMenu(true, "Nowhere"); },
         "Tried to open a non-existent menu\n"},
        {"opening A", [] { MenuSystem::OpenMenu(true, "A"); }, ""},
        {"opening A again", [] { MenuSystem::OpenMenu(false, "A"); }, "Opening an already opened menu.\n"},
        {"opening the menu that cannot be closed", [] { MenuSystem::OpenMenu(false, "Fixed"); }, ""},
        {"closing it",
         [] {
             // The line is printed before it matters whether the menu may close, so it appears
             // here although Fixed stays open.
             MenuSystem::CloseMenu();
             EXPECT_EQ(MenuSystem::GetCurrentMenuName(), "Fixed");
         },
         "Beginning to close menu\n"},
        {"a picture for a button no menu has",
         [] { MenuSystem::SetButtonTexture("A", "Missing", "a.png", "b.png"); },
         "MenuSystem::SetButtonTexture failed to find the desired button\n"},
        {"a picture for a button of a menu nobody built",
         [] { MenuSystem::SetButtonTexture("Nowhere", "One", "a.png", "b.png"); },
         "MenuSystem::SetButtonTexture failed to find the desired button\n"},
    };

    MenuPlay play;
    play.At(2, [](ScriptedPlay& p) {
        p.PointerTo(offButtons);
        // Both menus are built in frame 2, which keeps the menu lists printed by EndMenu out of
        // the frames that are compared.
        BuildMenu("A", {"One", "Two", "Three"});
        BuildMenu("Fixed", {"Stay"}, false, -2.0f);
    });
    const int first = 3;
    // Case i runs in frame 3 + i, so the third one runs in frame 5. The index is captured by value
    // because the actions run after this loop has ended, while cases lives until the end of the
    // test and can be captured by reference.
    for (std::size_t i = 0; i < cases.size(); ++i)
        play.At(first + static_cast<int>(i), [&cases, i](ScriptedPlay&) {
            SCOPED_TRACE(cases[i].what);
            cases[i].action();
        });
    ASSERT_TRUE(play.Run());
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(play.OutputOf(first + static_cast<int>(i)), cases[i].printed) << cases[i].what;
    // Two opens, each announced; nothing closed.
    EXPECT_EQ(play.LogicValues(), (std::vector<int>{1, 1}));
}

TEST(MenuFailures, EndingAMenuPrintsTheLevelsMenusInTheOrderTheyWereMade)
{
    MenuPlay play;
    play.At(2, [](ScriptedPlay&) {
        // BuildMenu ends each menu it makes, so this frame prints the list twice: 7 lines up to
        // First, then 8 lines up to Second. Second has no buttons and is listed all the same.
        BuildMenu("First", {"One"});
        BuildMenu("Second", {});
    });
    ASSERT_TRUE(play.Run());
    // The built-in menus of every level come first.
    const std::string builtIn = "[PauseMenu]\n[Pause_HTP]\n[Pause_Options]\n[Pause_Remap]\n[Pause_MainMenu]\n";
    EXPECT_EQ(play.OutputOf(2), "------------------- Menu List -------------------\n" + builtIn + "[First]\n" +
                                    "------------------- Menu List -------------------\n" + builtIn +
                                    "[First]\n[Second]\n");
}

TEST(MenuFailures, AButtonWithNothingMappedSaysSoWhenActivated)
{
    MenuPlay play;
    // The menu is built and opened in frame 2 and the key is tapped one frame later, so the line
    // and the sound are both looked for in frame 3.
    play.At(2, [](ScriptedPlay& p) {
            p.PointerTo(offButtons);
            BuildMenu("A", {"Play"});
            MenuSystem::OpenMenu(true, "A");
        })
        .After(1, [](ScriptedPlay& p) { p.Tap(KeyCode::Space); });
    ASSERT_TRUE(play.Run());
    EXPECT_EQ(play.OutputOf(3), "Current button [Play] has nothing mapped to it\n");
    EXPECT_EQ(play.ClipsIn(3, pop), 1);
}

// A button whose callback was emptied, or whose callback a wipe runs
// halfway, activated by a key or a click: nothing breaks, the menu stays, the
// activation sound plays, and only a button still on the service's default
// says it has nothing mapped, when the callback would have run.
TEST(MenuFailures, AButtonWithAnEmptyCallbackDoesNothingWhenActivated)
{
    struct Case
    {
        const char* what;
        bool emptied;
        bool wiped;
        bool clicked;
        // The button is activated in frame 3, and behind the wipe its callback runs 32 frames
        // later, in frame 35. Zero can stand for none because the frames compared start at 3.
        int printedAt; // the frame of the printed line, 0 for none
    } cases[] = {
        {"emptied, by a key", true, false, false, 0},
        {"emptied, by a click", true, false, true, 0},
        {"emptied, behind the wipe", true, true, false, 0},
        {"never replaced, behind the wipe", false, true, false, 3 + 32},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        MenuPlay play;
        std::vector<Button*> buttons;
        play.At(2, [&](ScriptedPlay& p) {
                p.PointerTo(offButtons);
                buttons = BuildMenu("A", {"Play"});
                // An emptied callback is not the same as one never set: the default callback is
                // what prints the line, so emptying it also silences the button.
                if (c.emptied)
                    buttons[0]->SetCallback(nullptr);
                // With the transition the callback waits until the wipe is halfway instead of
                // running at once.
                if (c.wiped)
                    buttons[0]->UseClapTransition();
                MenuSystem::OpenMenu(true, "A");
            })
            .After(1, [&](ScriptedPlay& p) {
                if (c.clicked)
                    p.Click(PointerOver(buttons[0]));
                else
                    p.Tap(KeyCode::Space);
            })
            .At(90, [](ScriptedPlay& p) {
                EXPECT_FALSE(MenuSystem::transitionRunning); // the wipe is over by 1.25 s
                EXPECT_EQ(p.CurrentMenu(), "A");
            });
        ASSERT_TRUE(play.Run());
        // The sound belongs to the activation and not to the callback, so it plays in frame 3 even
        // when the callback is empty or still waiting behind the wipe.
        EXPECT_EQ(play.ClipsIn(3, pop), 1);
        // Checking the whole range shows that the line comes once, in its own frame, and not again
        // later. Frame 2 is left out because building the menu prints the menu list there.
        for (int frame = 3; frame <= 90; ++frame)
            EXPECT_EQ(play.OutputOf(frame),
                      frame == c.printedAt ? "Current button [Play] has nothing mapped to it\n" : "")
                << "frame " << frame;
    }
}

TEST(MenuFailures, ASecondMenuServiceStopsTheProgram)
{
    MenuPlay play;
    // Has to be set before Run, as the program is meant to stop with an error here. The result of
    // Run is not asserted for the same reason, and the test goes by the recorded errors instead.
    play.Settings().expectCriticalError = true;
    // The running program already has its menu service, so constructing another one is enough to
    // cause the error.
    play.At(2, [](ScriptedPlay&) { MenuSystem second; });
    play.Run();
    // Asserted, because the next line reads the first entry. That line searches for the text and
    // does not compare the whole message, which may hold more.
    ASSERT_EQ(play.CriticalErrors().size(), 1u);
    EXPECT_NE(play.CriticalErrors()[0].find("Error: MenuSystem: Duplicate found in Constructor"), std::string::npos);
}

TEST(MenuFailures, StartingAMenuBeforeEndingTheLastStopsTheProgram)
{
    MenuPlay play;
    play.Settings().expectCriticalError = true;
    play.At(2, [](ScriptedPlay&) {
        // Half never reaches EndMenu, so the next CreateMenu stops the program. The error names
        // Half, the menu left open, and not Next. This differs from reusing the name of a finished
        // menu, which just returns false.
        MenuSystem::CreateMenu("Half", true, {0, 0}, {0, 0});
        MenuSystem::CreateMenu("Next", true, {0, 0}, {0, 0});
    });
    play.Run();
    ASSERT_EQ(play.CriticalErrors().size(), 1u);
    EXPECT_NE(play.CriticalErrors()[0].find("Error: Did not end previously created menu. (Half)"), std::string::npos);
}
