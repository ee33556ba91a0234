// Navigation and activation from the keyboard, the players' controls and
// the pads, one frame of input at a time.
#include "MenuTestSupport.h"

#include "engine/TimeSystem.h"
#include "platform/InputSystem.h"

#include <functional>

using namespace menutest;

namespace
{
// A cross: Centre with a neighbour on every side.
struct Cross
{
    Button* centre = nullptr;
    void Build()
    {
        // BuildMenu returns the buttons in the order of the names, so the indices below have to
        // follow this list: made[1] is North and made[4] is East.
        const std::vector<Button*> made = BuildMenu("Cross", {"Centre", "North", "South", "West", "East"});
        centre = made[0];
        centre->up = made[1];
        centre->down = made[2];
        centre->left = made[3];
        centre->right = made[4];
        MenuSystem::OpenMenu(true, "Cross");
    }
    // Back on the centre, with the move delay over.
    void Reset() const
    {
        // Selects directly instead of navigating back, so it doesn't matter where the last case
        // ended. A closed menu is not reopened here.
        MenuSystem::SelectButton(centre);
        // The cases come two frames apart while a move blocks the next one for 11 frames, so
        // without this a case that follows a move would be ignored.
        MenuSystem::repeatDelay = 0.0f;
    }
};

// Names the callbacks that ran, in order.
std::vector<std::string> activated;

// The callbacks hold the buttons by pointer, so a button has to be alive when it is activated. The
// list outlives each test, so a test clears it before relying on its contents.
void NameOnActivation(const std::vector<Button*>& buttons)
{
    for (Button* button : buttons)
        button->SetCallback([button] { activated.push_back(button->buttonName); });
}
}

// The paired cases show the order of the rows. S with W gives North although S is tapped first, so
// the order of the taps has no say.
TEST(MenuNavigation, TheFirstRowThatHoldsDecidesTheMove)
{
    struct Case
    {
        std::vector<KeyCode> keys;
        const char* selected;
    };
    const std::vector<Case> cases = {
        {{KeyCode::W}, "North"},
        {{KeyCode::UpArrow}, "North"},
        {{KeyCode::S}, "South"},
        {{KeyCode::DownArrow}, "South"},
        {{KeyCode::A}, "West"},
        {{KeyCode::LeftArrow}, "West"},
        {{KeyCode::D}, "East"},
        {{KeyCode::RightArrow}, "East"},
        // Up, left, down, right: the earlier row wins.
        {{KeyCode::UpArrow, KeyCode::DownArrow}, "North"},
        {{KeyCode::S, KeyCode::W}, "North"},
        {{KeyCode::DownArrow, KeyCode::LeftArrow}, "West"},
        {{KeyCode::D, KeyCode::S}, "South"},
        // No navigation key: the selection stays.
        {{KeyCode::Q}, "Centre"},
    };
    MenuPlay play;
    Cross cross;
    play.At(2, [&](ScriptedPlay& p) {
        p.PointerTo(offButtons);
        cross.Build();
    });
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        // Case i presses in frame 3 + 2i and is checked one frame later: case 0 uses frames 3 and
        // 4, case 12 uses frames 27 and 28.
        const int frame = 3 + 2 * static_cast<int>(i);
        // The step runs inside Run, after the loop has ended, so i is captured by value. What is
        // captured by reference has to live until then.
        play.At(frame, [&, i](ScriptedPlay& p) {
            cross.Reset();
            for (KeyCode key : cases[i].keys)
                p.Tap(key);
        });
        play.At(frame + 1, [&, i](ScriptedPlay& p) { EXPECT_EQ(p.SelectedButton(), cases[i].selected) << "case " << i; });
    }
    ASSERT_TRUE(play.Run());
}

TEST(MenuNavigation, KeysActivateAndGoBackForBothPlayers)
{
    struct Case
    {
        KeyCode key;
        bool activates;
        bool closes;
    };
    // Player 1 presses "ActionDown" with G and "ActionRight" with H, player 2
    // with the keypad's 2 and 3.
    const std::vector<Case> cases = {
        {KeyCode::Space, true, false},   {KeyCode::Return, true, false},  {KeyCode::G, true, false},
        {KeyCode::Numpad2, true, false}, {KeyCode::Escape, false, true},  {KeyCode::H, false, true},
        {KeyCode::Numpad3, false, true}, {KeyCode::E, false, false},
    };
    MenuPlay play;
    play.At(2, [](ScriptedPlay& p) {
        p.PointerTo(offButtons);
        activated.clear();
        NameOnActivation(BuildMenu("A", {"One"}));
    });
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        const int frame = 3 + 2 * static_cast<int>(i);
        play.At(frame, [&, i](ScriptedPlay& p) {
            // The first case finds the menu not yet opened, and a case after a Back finds it
            // closed. It opens in the same frame as the tap, so keys already have to count in a
            // menu's first frame.
            if (MenuSystem::GetCurrentMenuName().empty())
                MenuSystem::OpenMenu(true, "A");
            activated.clear();
            p.Tap(cases[i].key);
        });
        play.At(frame + 1, [&, i](ScriptedPlay& p) {
            EXPECT_EQ(activated.size(), cases[i].activates ? 1u : 0u) << "case " << i;
            EXPECT_EQ(p.CurrentMenu().empty(), cases[i].closes) << "case " << i;
        });
    }
    ASSERT_TRUE(play.Run());
    // The sounds are looked up by frame after the run. An activation pops in the very frame of its
    // tap, so case 2 is looked for in frame 7.
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(play.ClipsIn(3 + 2 * static_cast<int>(i), pop), cases[i].activates ? 1 : 0) << "case " << i;
}

TEST(MenuNavigation, AHeldKeyMovesOnceAndAMoveWaitsASixthOfASecondEvenOntoNothing)
{
    MenuPlay play;
    play.At(2, [](ScriptedPlay& p) {
            p.PointerTo(offButtons);
            BuildMenu("A", {"One", "Two", "Three", "Four"});
            MenuSystem::OpenMenu(true, "A");
        })
        .At(3, [](ScriptedPlay& p) { p.KeyDown(KeyCode::S); })
        .At(30, [](ScriptedPlay& p) {
            // S was held for 27 frames, long enough for further moves in frames 14 and 25 that
            // would have ended on Four. Two shows that only the press counted.
            EXPECT_EQ(p.SelectedButton(), "Two");
            p.KeyUp(KeyCode::S);
        })
        // Up from the top leads nowhere, and still holds navigation.
        .At(31, [](ScriptedPlay&) { MenuSystem::SelectButton(MenuSystem::GetCurrentMenu()->buttons[0]); })
        .At(32, [](ScriptedPlay& p) { p.Tap(KeyCode::W); })
        .At(33, [](ScriptedPlay& p) { p.Tap(KeyCode::S); })
        .At(34, [](ScriptedPlay& p) { EXPECT_EQ(p.SelectedButton(), "One") << "the move waits"; })
        // 1/6 s after frame 32 is 11 frames of 1/64 s.
        .At(42, [](ScriptedPlay& p) { p.Tap(KeyCode::S); })
        .At(43, [](ScriptedPlay& p) {
            // 64 / 6 is 10.67, so the delay begun in frame 32 still runs in frame 42 and is over
            // in frame 43. The tap below is the first that moves again.
            EXPECT_EQ(p.SelectedButton(), "One") << "still waiting at 10 frames";
            p.Tap(KeyCode::S);
        })
        .At(44, [](ScriptedPlay& p) { EXPECT_EQ(p.SelectedButton(), "Two"); });
    ASSERT_TRUE(play.Run());
}

TEST(MenuNavigation, AMoveAndAnActivationInOneFrameActivateTheNewSelection)
{
    MenuPlay play;
    play.At(2, [](ScriptedPlay& p) {
            p.PointerTo(offButtons);
            activated.clear();
            NameOnActivation(BuildMenu("A", {"One", "Two"}));
            MenuSystem::OpenMenu(true, "A");
        })
        .At(3, [](ScriptedPlay& p) {
            // Both taps land in frame 3 with One selected. The move is handled first, so Space
            // reaches Two; the other order would put One in the list.
            p.Tap(KeyCode::S);
            p.Tap(KeyCode::Space);
        });
    ASSERT_TRUE(play.Run());
    EXPECT_EQ(activated, std::vector<std::string>{"Two"});
    EXPECT_EQ(play.ClipsIn(3, click), 1);
    EXPECT_EQ(play.ClipsIn(3, pop), 1);
}

TEST(MenuNavigation, AnActivationKeyIsTheOnlyWayToActivateItsButton)
{
    MenuPlay play;
    std::vector<Button*> a;
    play.At(2, [&](ScriptedPlay& p) {
            activated.clear();
            a = BuildMenu("A", {"Continue"});
            NameOnActivation(a);
            a[0]->activationKey = KeyCode::K;
            MenuSystem::OpenMenu(true, "A");
            // The pointer rests on the button so that the mouse press in frame 3 would be a hit.
            // That nothing is activated then comes from the activation key, not from a missed
            // click.
            p.PointerTo(PointerOver(a[0]));
        })
        .At(3, [](ScriptedPlay& p) {
            p.Tap(KeyCode::Space);
            p.Tap(KeyCode::Return);
            p.Tap(KeyCode::G);
            p.MouseLeft(true);
        })
        .At(4, [](ScriptedPlay& p) {
            p.MouseLeft(false);
            EXPECT_TRUE(activated.empty());
            EXPECT_EQ(p.SelectedButton(), "Continue");
        })
        .At(5, [](ScriptedPlay& p) { p.Tap(KeyCode::K); });
    ASSERT_TRUE(play.Run());
    EXPECT_EQ(activated, std::vector<std::string>{"Continue"});
    EXPECT_EQ(play.Clips(pop), 1);
}

TEST(MenuNavigation, ADisabledButtonOnlyPlaysTheSelectionSound)
{
    MenuPlay play;
    play.At(2, [](ScriptedPlay& p) {
            p.PointerTo(offButtons);
            activated.clear();
            const std::vector<Button*> a = BuildMenu("A", {"Locked"});
            NameOnActivation(a);
            // This blocks the callback but not the sound: Space still gets its pop in frame 3,
            // while the list stays empty.
            a[0]->enabled = false;
            MenuSystem::OpenMenu(true, "A");
        })
        .At(3, [](ScriptedPlay& p) { p.Tap(KeyCode::Space); });
    ASSERT_TRUE(play.Run());
    EXPECT_TRUE(activated.empty());
    EXPECT_EQ(play.ClipsIn(3, pop), 1);
}

TEST(MenuNavigation, NavigationWaitsWhileAKeyIsBeingCaptured)
{
    MenuPlay play;
    play.At(2, [](ScriptedPlay& p) {
            p.PointerTo(offButtons);
            BuildMenu("A", {"One", "Two"});
            MenuSystem::OpenMenu(true, "A");
            // While this is false the S of frame 3 is dropped and starts no move delay, so the S
            // of frame 4 moves straight away once input is back on.
            MenuSystem::menuInputEnabled = false;
        })
        .At(3, [](ScriptedPlay& p) { p.Tap(KeyCode::S); })
        .At(4, [](ScriptedPlay& p) {
            EXPECT_EQ(p.SelectedButton(), "One");
            MenuSystem::menuInputEnabled = true;
            p.Tap(KeyCode::S);
        })
        .At(5, [](ScriptedPlay& p) { EXPECT_EQ(p.SelectedButton(), "Two"); });
    ASSERT_TRUE(play.Run());
}

// ---- Pads ----

TEST(MenuNavigation, EitherPadMovesActivatesAndGoesBackWhoeverHoldsIt)
{
    struct Case
    {
        int pad;
        PadButton button;
        const char* selected; // after the press, from "Centre"
        bool activates;
        bool closes;
    };
    // The B case closes the menu and Reset does not reopen it, so it has to stay last: a case
    // added after it would find no menu open.
    const std::vector<Case> cases = {
        {0, PadButton::DpadUp, "North", false, false},  {1, PadButton::DpadDown, "South", false, false},
        {0, PadButton::DpadLeft, "West", false, false}, {1, PadButton::DpadRight, "East", false, false},
        {0, PadButton::A, "Centre", true, false},       {1, PadButton::A, "Centre", true, false},
        {1, PadButton::Y, "Centre", false, false},      {0, PadButton::B, "Centre", false, true},
    };
    MenuPlay play;
    Cross cross;
    play.At(2, [&](ScriptedPlay& p) {
        p.PointerTo(offButtons);
        p.Pad(0);
        p.Pad(1);
        // Pads no player holds are watched too.
        gamepadSearch = true;
        activated.clear();
        cross.Build();
        NameOnActivation(MenuSystem::GetCurrentMenu()->buttons);
    });
    for (std::size_t i = 0; i < cases.size(); ++i)
    {
        const int frame = 4 + 2 * static_cast<int>(i);
        play.At(frame, [&, i](ScriptedPlay& p) {
            cross.Reset();
            activated.clear();
            p.PadTap(cases[i].pad, cases[i].button);
        });
        play.At(frame + 1, [&, i](ScriptedPlay& p) {
            EXPECT_EQ(p.SelectedButton(), cases[i].selected) << "case " << i;
            EXPECT_EQ(activated.size(), cases[i].activates ? 1u : 0u) << "case " << i;
            EXPECT_EQ(p.CurrentMenu().empty(), cases[i].closes) << "case " << i;
        });
    }
    ASSERT_TRUE(play.Run());
}

TEST(MenuNavigation, AHeldStickMovesEverySixthOfASecondWhileTheGameIsFrozen)
{
    MenuPlay play;
    play.At(2, [](ScriptedPlay& p) {
            p.PointerTo(offButtons);
            p.Pad(0);
            gamepadSearch = true;
            BuildMenu("A", {"B0", "B1", "B2", "B3", "B4", "B5", "B6"});
            MenuSystem::OpenMenu(true, "A");
            // Game time stands still from here on, so the repeats checked below can only come from
            // a delay that counts unscaled time.
            Time::timeScale = 0.0f;
        })
        .At(4, [](ScriptedPlay& p) { p.Pad(0).LeftStick(0.0f, -0.9f); })
        .At(44, [](ScriptedPlay& p) { p.Pad(0).Centre(); })
        .At(60, [](ScriptedPlay&) {});
    ASSERT_TRUE(play.Run());
    std::vector<int> moves;
    for (std::size_t i = 1; i < play.Records().size(); ++i)
        if (play.Records()[i].button != play.Records()[i - 1].button)
            moves.push_back(play.Records()[i].frame);
    // Opened in frame 2; then a move every 11 frames of 1/64 s while held.
    EXPECT_EQ(moves, (std::vector<int>{2, 4, 15, 26, 37}));
    // The moves in frames 4, 15, 26 and 37 lead from B0 to B4. The stick is centred in frame 44,
    // before the next move would come in frame 48.
    EXPECT_EQ(play.RecordOf(60)->button, "B4");
}

TEST(MenuNavigation, HiddenOrSwitchedOffButtonsCannotBeSelected)
{
    MenuPlay play;
    std::vector<Button*> a;
    play.At(2, [&](ScriptedPlay& p) {
            p.PointerTo(offButtons);
            a = BuildMenu("A", {"One", "Two", "Three"});
            MenuSystem::OpenMenu(true, "A");
            // The owner's flag and the button's own flag are tried one at a time, and either is
            // enough to refuse the move. A refused move stays on One; it does not skip ahead to
            // Three.
            a[1]->owner->active = false;
        })
        .At(3, [](ScriptedPlay& p) { p.Tap(KeyCode::S); })
        .At(4, [&](ScriptedPlay& p) {
            EXPECT_EQ(p.SelectedButton(), "One");
            a[1]->owner->active = true;
            a[1]->active = false;
            // Clears what the previous attempt may have left of the move delay, so that the flag
            // alone decides whether this tap moves.
            MenuSystem::repeatDelay = 0.0f;
            p.Tap(KeyCode::S);
        })
        .At(5, [&](ScriptedPlay& p) {
            EXPECT_EQ(p.SelectedButton(), "One");
            a[1]->active = true;
            MenuSystem::repeatDelay = 0.0f;
            p.Tap(KeyCode::S);
        })
        .At(6, [](ScriptedPlay& p) { EXPECT_EQ(p.SelectedButton(), "Two"); });
    ASSERT_TRUE(play.Run());
    EXPECT_EQ(play.Clips(click), 1);
}

TEST(MenuNavigation, TheSelectedButtonPulsesOnceEveryFrameAndTheOldOneSettles)
{
    MenuPlay play;
    std::vector<Button*> a;
    std::vector<float> scales;
    play.At(2, [&](ScriptedPlay& p) {
        p.PointerTo(offButtons);
        a = BuildMenu("A", {"One", "Two"});
        MenuSystem::OpenMenu(true, "A");
    });
    // The pulse steps 2.5 degrees a frame: 90 degrees after 36 frames.
    play.AtFrameEnd([&](ScriptedPlay& p) {
        // Frames 2 to 40 give 39 samples, so scales[i] belongs to frame 2 + i and the peak,
        // scales[36], to frame 38.
        if (p.Frame() >= 2 && p.Frame() <= 40 && !a.empty())
            scales.push_back(a[0]->uiRenderer->sprite.sizeScale.x);
    });
    play.At(41, [](ScriptedPlay& p) { p.Tap(KeyCode::S); })
        .At(42, [&](ScriptedPlay&) {
            EXPECT_EQ(a[0]->uiRenderer->sprite.sizeScale.x, 1.0f);
            EXPECT_EQ(a[1]->uiRenderer->sprite.sizeScale.x, 1.0f) << "a new selection starts its beat at 0";
        });
    ASSERT_TRUE(play.Run());
    // This has to stop the test on a mismatch, because the indices below reach 38. That last
    // sample is at 95 degrees, past the peak and shrinking.
    ASSERT_EQ(scales.size(), 39u);
    EXPECT_FLOAT_EQ(scales[0], 1.0f);
    EXPECT_NEAR(scales[36], 1.05f, 1e-5f);
    EXPECT_LT(scales[38], scales[36]);
}
