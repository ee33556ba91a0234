// The splash screen played from start-up on the shipped entry level, at
// 1/64 s a frame so that 3 and 7 seconds fall on known frames (192, 448).
#include "harness/ScriptedPlay.h"

#include "audio/AudioSystem.h"
#include "engine/DebugSystem.h"
#include "engine/TimeSystem.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "platform/Gamepad.h"
#include "platform/InputProfile.h"
#include "platform/InputSystem.h"
#include "scene/GameObject.h"
#include "scene/ObjectManager.h"
#include "screens/SplashScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Drives the splash screen through its timeline, its scrolling background and the two device
// menus, up to the request for the lobby. Each test makes a SplashPlay, adds steps and frame-end
// checks, and calls Run; the callbacks cast the play they are handed back to SplashPlay to read
// the live screen. The static members of SplashScreen are shared by the whole process, so the
// SplashPlay constructor resets them, and a test that wants other values sets them between
// construction and Run. Step numbers are frames, so time in seconds is the frame divided by 64.
const std::string menusFolder = "Data/Assets/Menus/";
const std::string controlsFolder = "Data/Assets/Menus/Controls/";

// The splash screen's choices outlive a level, as in a run of the game;
// each test starts from a fresh program.
void FreshProcess()
{
    SplashScreen::deviceStep = 0;
    SplashScreen::logoSwapped = false;
}

// Adds readers for the splash screen to the scripted play. They look the screen up afresh on each
// call instead of keeping a pointer, and those that go through Splash() without a check can be
// used only while the splash level is loaded.
class SplashPlay : public ScriptedPlay
{
public:
    SplashPlay()
    {
        // Runs in the constructor, so a test can still put its own values in the statics before
        // Run.
        FreshProcess();
        Settings().frameTime = 1.0f / 64.0f;
        // 1200 frames are 18.75 s, well past the last timed event at frame 448.
        Settings().maxFrames = 1200;
        // Frame checks may lie past the last step: the tests stop the run themselves.
        Settings().framesAfterScript = 1200;
    }

    // Gives null when the level has no such object, for example after the lobby has replaced it.
    SplashScreen* Splash() const
    {
        GameObject* object = Find("Splash Screen");
        return object != nullptr ? object->GetBehaviour<SplashScreen>() : nullptr;
    }

    // A missing renderer gives an empty path, so a comparison with a real path fails instead of
    // crashing.
    static std::string Picture(const SpriteRenderer* renderer)
    {
        return renderer != nullptr ? renderer->sprite.texturePath : std::string();
    }

    std::string BoxPicture() const { return Picture(Splash()->controlsBox); }
    bool BoxShown() const { return Splash()->controlsBox->active; }

    // Folds visibility, text and order into one list that a single comparison can check. A hidden
    // label gives the marker whatever text it still holds.
    std::vector<std::string> LabelTexts() const
    {
        std::vector<std::string> texts;
        for (TextRenderer* label : Splash()->keyLabels)
            texts.push_back(label->active ? label->GetText() : "(hidden)");
        return texts;
    }

    // The texts of the timed prints now on screen.
    static std::vector<std::string> TimedPrints()
    {
        std::vector<std::string> texts;
        // The expiry check has to come first: print.object is followed only for prints that are
        // still alive.
        for (const DebugSystem::TimedPrint& print : DebugSystem::Get()->timedPrints)
            if (!print.alive.expired())
                if (TextRenderer* text = print.object->GetComponent<TextRenderer>())
                    texts.push_back(text->GetText());
        return texts;
    }

    // Compares the whole text, so part of a message does not count as a match.
    static bool HasPrint(const std::string& text)
    {
        for (const std::string& print : TimedPrints())
            if (print == text)
                return true;
        return false;
    }

    // Counts requests through the log, not loads: asking twice for the lobby would still end in
    // the lobby, but would give 2 here. The text must match the program's log line exactly.
    int LobbyRequests() const
    {
        int count = 0;
        const std::string output = Output();
        const std::string line = "[LoadLevel] Validating level: LevelMainMenu";
        for (std::size_t at = output.find(line); at != std::string::npos; at = output.find(line, at + 1))
            ++count;
        return count;
    }
};

// Menus wait a sixth of a second after opening or a move: a key 12 frames on.
constexpr int menuWait = 12;
// Makes a step that can be passed straight to After or At; the key is captured by value because
// the step runs long after this call. With menuWait the taps are at least 12 frames, 0.1875 s,
// apart, just over the sixth of a second (about 10.7 frames) the menus need.
ScriptedPlay::Action TapKey(KeyCode key)
{
    return [key](ScriptedPlay& p) { p.Tap(key); };
}

// Six entries, one per key label, each the marker LabelTexts gives for a hidden one.
const std::vector<std::string> hiddenLabels(6, "(hidden)");
// With a pad the labels show the names of the actions, in label order, where the keyboard shows
// the names of keys.
const std::vector<std::string> padLabels = {"Up", "Down", "Left", "Right", "ActionRight", "ActionDown"};
const std::string notConnected = "Controller not connected!";
const std::string plugIn = "Plug one in, or choose the keyboard.";

TEST(SplashScreen, StartBuildsTheScreenAndPlaysItsTuneOnce)
{
    SplashPlay play;
    // Start runs in the first frame's behaviour pass.
    play.At(2, [](ScriptedPlay& p) {
        // The step receives the base type; the cast holds because the play being run is the
        // SplashPlay declared above.
        auto& self = static_cast<SplashPlay&>(p);
        SplashScreen* splash = self.Splash();
        ASSERT_NE(splash, nullptr);
        EXPECT_EQ(SplashPlay::Picture(splash->logoRenderer), menusFolder + "MarrowbyBlack.png");
        EXPECT_TRUE(splash->logoRenderer->active);
        EXPECT_FALSE(self.BoxShown());
        EXPECT_EQ(self.BoxPicture(), controlsFolder + "box.png");
        EXPECT_EQ(self.LabelTexts(), hiddenLabels);
        const std::uint8_t alignments[6] = {1, 1, 2, 0, 0, 0};
        for (std::size_t i = 0; i < 6; ++i)
        {
            // Fixes the order of the labels, which the later tests rely on when they compare whole
            // lists or pick keyLabels[1] and keyLabels[2].
            EXPECT_EQ(splash->keyLabels[i]->owner->name, SplashScreen::labelNames[i]);
            EXPECT_EQ(splash->keyLabels[i]->alignment, alignments[i]) << SplashScreen::labelNames[i];
            EXPECT_EQ(splash->keyLabels[i]->fontSize, 30.0f);
        }
        // Two copies of the picture side by side, one picture width apart.
        ASSERT_NE(SplashScreen::backgrounds[0], nullptr);
        ASSERT_NE(SplashScreen::backgrounds[1], nullptr);
        EXPECT_EQ(SplashScreen::scrollWidth, 19.2f);
        EXPECT_TRUE(gamepadSearch);
        // Starts at a value other than the expected 0, so a count that was not filled in fails.
        int loops = -2;
        AudioSystem::Get()->bgmChannel.GetLoopCount(&loops);
        EXPECT_EQ(loops, 0);
        EXPECT_EQ(AudioSystem::Get()->bgmName, "GuitarComedy-CTE05_87.4.wav");
        p.Stop();
    });
    ASSERT_TRUE(play.Run());
    // The whole record is compared, so the order (set, then play) matters and a repeated or extra
    // call fails too.
    const std::vector<AudioSystem::CallRecord> expected = {{"SetBGM", "GuitarComedy-CTE05_87.4.wav"},
                                                           {"PlayBGM", "GuitarComedy-CTE05_87.4.wav"}};
    EXPECT_EQ(play.AudioCalls(), expected);
}

TEST(SplashScreen, InputSkipsOnlyFromThreeSecondsAndOpensPlayer1sMenuInThatFrame)
{
    SplashPlay play;
    // Frame 191 is at 2.984 s and frame 192 at exactly 3 s. The first tap must do nothing, and a
    // second one is needed at 192 to show that the limit itself already counts.
    play.At(191, [](ScriptedPlay& p) { p.Tap(KeyCode::Space); })
        .After(0, [](ScriptedPlay& p) {
            p.AtFrameEnd([](ScriptedPlay& q) {
                auto& self = static_cast<SplashPlay&>(q);
                // The hook is called at the end of each frame from here on, so the frame number
                // chooses which expectations apply.
                if (q.Frame() == 191)
                {
                    EXPECT_EQ(q.CurrentMenu(), "");
                    EXPECT_TRUE(self.Splash()->logoRenderer->active);
                    EXPECT_EQ(SplashPlay::Picture(self.Splash()->logoRenderer), menusFolder + "MarrowbyBlack.png");
                    EXPECT_FALSE(SplashScreen::logoSwapped);
                }
                if (q.Frame() == 192)
                {
                    // The second logo is put in place and hidden in the same frame.
                    EXPECT_TRUE(SplashScreen::logoSwapped);
                    EXPECT_EQ(SplashPlay::Picture(self.Splash()->logoRenderer), menusFolder + "Tidewick.png");
                    EXPECT_FALSE(self.Splash()->logoRenderer->active);
                    EXPECT_EQ(q.CurrentMenu(), "Player1_Init");
                    // No pad to take: the choice starts on the keyboard.
                    EXPECT_EQ(q.SelectedButton(), "Keyboard");
                    // Skipping moves the timer from 3 s to the end of the timeline, so the state
                    // matches that of a player who waited.
                    EXPECT_EQ(self.Splash()->timer, 7.0f);
                    q.Stop();
                }
            });
        })
        .At(192, [](ScriptedPlay& p) { p.Tap(KeyCode::Space); });
    ASSERT_TRUE(play.Run());
}

TEST(SplashScreen, WithoutInputTheLogoSwapsAtThreeSecondsAndTheMenuOpensAtSeven)
{
    SplashPlay play;
    // Records how far the hook got. Without it the test could pass on a run that ended before
    // frame 448, with the later checks not made.
    int lastChecked = 0;
    play.AtFrameEnd([&lastChecked](ScriptedPlay& p) {
        lastChecked = p.Frame();
        auto& self = static_cast<SplashPlay&>(p);
        if (p.Frame() == 191 || p.Frame() == 192)
        {
            // One line covers both sides of the limit: false at 191, true at 192.
            EXPECT_EQ(SplashScreen::logoSwapped, p.Frame() == 192);
        }
        // 447 is 6.984 s, the last frame before the menu is due at 7 s.
        if (p.Frame() == 447)
        {
            EXPECT_EQ(p.CurrentMenu(), "");
            EXPECT_TRUE(self.Splash()->logoRenderer->active);
        }
        if (p.Frame() == 448)
        {
            EXPECT_EQ(p.CurrentMenu(), "Player1_Init");
            EXPECT_FALSE(self.Splash()->logoRenderer->active);
            p.Stop();
        }
    });
    ASSERT_TRUE(play.Run());
    EXPECT_EQ(lastChecked, 448);
}

TEST(SplashScreen, BackgroundsScrollAFixedStepAndWrapAndAStallMovesNothing)
{
    SplashPlay play;
    // Filled in by one step and compared in the next, so they live outside the lambdas, which
    // capture them by reference.
    float timerBefore = 0.0f;
    float xBefore = 0.0f;
    play.AtFrameEnd([](ScriptedPlay& p) {
        if (p.Frame() == 10)
        {
            // Ten frames at 0.01 each make -0.10, with a tolerance for the rounding of repeated
            // float additions. The second copy moves by the same amount from 19.2.
            EXPECT_NEAR(SplashScreen::backgrounds[0]->transform.GetWorldPosition().x, -0.10f, 1e-4f);
            EXPECT_NEAR(SplashScreen::backgrounds[1]->transform.GetWorldPosition().x, 19.2f - 0.10f, 1e-4f);
            EXPECT_EQ(SplashScreen::backgrounds[0]->transform.GetWorldPosition().y, 0.0f);
        }
    });
    play.At(20, [&](ScriptedPlay& p) {
            auto& self = static_cast<SplashPlay&>(p);
            timerBefore = self.Splash()->timer;
            xBefore = SplashScreen::backgrounds[0]->transform.GetWorldPosition().x;
            // Stands for a stall of one and a half seconds. The next step puts the normal frame
            // time back, so only that one long frame is tested, and neither the timer nor the
            // background may have used it.
            TimeSystem::SetFixedFrameTime(1.5f);
        })
        .After(1, [&](ScriptedPlay& p) {
            auto& self = static_cast<SplashPlay&>(p);
            TimeSystem::SetFixedFrameTime(1.0f / 64.0f);
            EXPECT_EQ(self.Splash()->timer, timerBefore);
            EXPECT_EQ(SplashScreen::backgrounds[0]->transform.GetWorldPosition().x, xBefore);
            // One step short of a full width: the next step wraps it to the far right.
            SplashScreen::backgrounds[0]->transform.SetWorldPosition({-19.2f + 0.015f, 0.0f});
        })
        .After(1, [](ScriptedPlay&) {
            // From -19.185 one step of 0.01 leads to -19.195, still short of the full width, so
            // there is no wrap yet.
            EXPECT_NEAR(SplashScreen::backgrounds[0]->transform.GetWorldPosition().x, -19.2f + 0.005f, 1e-4f);
        })
        .After(1, [](ScriptedPlay& p) {
            // The next step would reach -19.205, past -19.2. The copy is put at exactly 19.2;
            // moving it by two widths instead would give 19.195, hence the exact comparison.
            EXPECT_EQ(SplashScreen::backgrounds[0]->transform.GetWorldPosition().x, 19.2f);
            p.Stop();
        });
    ASSERT_TRUE(play.Run());
}

TEST(SplashScreen, BothPlayersChooseTheKeyboardWithNoPad)
{
    SplashPlay play;
    play.At(192, [](ScriptedPlay& p) { p.Tap(KeyCode::Space); })
        .After(1, [](ScriptedPlay& p) {
            // No pad: the keyboard is chosen already, with player 1's keys.
            auto& self = static_cast<SplashPlay&>(p);
            EXPECT_EQ(p.SelectedButton(), "Keyboard");
            EXPECT_TRUE(self.BoxShown());
            EXPECT_EQ(self.BoxPicture(), controlsFolder + "box_keyboard.png");
            // In label order: up, down, left, right, then ActionRight and ActionDown, the same
            // order as padLabels.
            EXPECT_EQ(self.LabelTexts(), (std::vector<std::string>{"W", "S", "A", "D", "H", "G"}));
            EXPECT_NEAR(self.Splash()->keyLabels[2]->owner->transform.GetWorldPosition().x, -2.825f, 1e-5f);
            EXPECT_FALSE(SplashPlay::HasPrint(notConnected));
        })
        // Up to "Controller": the empty box and the messages.
        .After(menuWait, TapKey(KeyCode::W))
        .After(1, [](ScriptedPlay& p) {
            auto& self = static_cast<SplashPlay&>(p);
            // W moved the selection up, so "Controller" sits above "Keyboard" and S leads back.
            EXPECT_EQ(p.SelectedButton(), "Controller");
            EXPECT_EQ(self.BoxPicture(), controlsFolder + "box_empty.png");
            EXPECT_EQ(self.LabelTexts(), hiddenLabels);
            EXPECT_TRUE(SplashPlay::HasPrint(notConnected));
            EXPECT_TRUE(SplashPlay::HasPrint(plugIn));
        })
        .After(menuWait, TapKey(KeyCode::S))
        .After(1, [](ScriptedPlay& p) {
            auto& self = static_cast<SplashPlay&>(p);
            EXPECT_EQ(p.SelectedButton(), "Keyboard");
            EXPECT_EQ(self.BoxPicture(), controlsFolder + "box_keyboard.png");
        })
        // The prints of the last frames on "Controller" have run out.
        .After(2, [](ScriptedPlay&) { EXPECT_FALSE(SplashPlay::HasPrint(notConnected)); })
        .After(menuWait - 2, TapKey(KeyCode::Return))
        .After(1, [](ScriptedPlay& p) {
            // Return came 13 frames after S (1 + 2 + 10): the step that checked the prints took
            // its 2 frames out of menuWait, so the spacing of the keys is kept.
            EXPECT_EQ(SplashScreen::deviceStep, 1);
            EXPECT_FALSE(Input::GetProfileHandle(0).IsGamepad());
            EXPECT_EQ(p.CurrentMenu(), "Player2_Init");
        })
        .After(1, [](ScriptedPlay& p) {
            auto& self = static_cast<SplashPlay&>(p);
            // Read one frame after the menu's name changed, when the selection and the labels
            // belong to player 2.
            EXPECT_EQ(p.SelectedButton(), "Keyboard");
            EXPECT_EQ(self.LabelTexts(),
                      (std::vector<std::string>{"UpArrow", "DownArrow", "LeftArrow", "RightArrow", "Numpad3",
                                                "Numpad2"}));
        })
        .After(menuWait, TapKey(KeyCode::Return))
        .After(1, [](ScriptedPlay& p) {
            auto& self = static_cast<SplashPlay&>(p);
            // deviceStep counts the choices made: 0 at the start, 1 after player 1, 2 when both
            // are done and the lobby can be requested.
            EXPECT_EQ(SplashScreen::deviceStep, 2);
            EXPECT_FALSE(Input::GetProfileHandle(1).IsGamepad());
            // The search that was on at start-up is off once both players have a device.
            EXPECT_FALSE(gamepadSearch);
            EXPECT_EQ(p.PendingLevel(), "LevelMainMenu");
            EXPECT_EQ(self.LabelTexts(), hiddenLabels);
        })
        .When([](ScriptedPlay& p) { return p.LevelLabel() == "LevelMainMenu"; },
              [](ScriptedPlay& p) { p.Stop(); }, "the lobby loaded");
    ASSERT_TRUE(play.Run());
    // The splash screen is still there for a while between the request and the load, and must not
    // ask again in that time.
    EXPECT_EQ(play.LobbyRequests(), 1);
    // The label requested and the file loaded differ: LevelMainMenu is the label, LobbyMainMenu
    // the file it leads to.
    EXPECT_EQ(play.LevelFile(), "LobbyMainMenu");
}

TEST(SplashScreen, Player1ClaimsTheOnlyPadAndPlayer2sControllerStays)
{
    SplashPlay play;
    // Plugged in at frame 1, long before the menu opens, so the first Return can claim it without
    // any move of the selection.
    play.At(1, [](ScriptedPlay& p) { p.Pad(0); })
        .At(192, [](ScriptedPlay& p) { p.Tap(KeyCode::Space); })
        .After(1, [](ScriptedPlay& p) {
            auto& self = static_cast<SplashPlay&>(p);
            EXPECT_EQ(self.BoxPicture(), controlsFolder + "box.png");
            EXPECT_EQ(self.LabelTexts(), padLabels);
            EXPECT_NEAR(self.Splash()->keyLabels[1]->owner->transform.GetWorldPosition().y, -4.125f, 1e-5f);
            EXPECT_FALSE(SplashPlay::HasPrint(notConnected));
        })
        .After(menuWait, TapKey(KeyCode::Return))
        .After(1, [](ScriptedPlay& p) {
            EXPECT_EQ(SplashScreen::deviceStep, 1);
            EXPECT_TRUE(Input::GetProfileHandle(0).IsGamepad());
            EXPECT_NE(Input::GetProfileHandle(0).GetGamepad(), nullptr);
            EXPECT_EQ(p.CurrentMenu(), "Player2_Init");
            // Player 1 holds the only pad: player 2's choice starts on the keyboard.
            EXPECT_EQ(p.SelectedButton(), "Keyboard");
        })
        .After(menuWait, TapKey(KeyCode::UpArrow))
        .After(1, [](ScriptedPlay& p) {
            // Player 2's menu is moved with the arrow keys, where player 1's used W and S. Return
            // confirms in both.
            auto& self = static_cast<SplashPlay&>(p);
            EXPECT_EQ(p.SelectedButton(), "Controller");
            EXPECT_EQ(self.BoxPicture(), controlsFolder + "box_empty.png");
            EXPECT_TRUE(SplashPlay::HasPrint(notConnected));
        })
        .After(menuWait, TapKey(KeyCode::Return))
        .After(2, [](ScriptedPlay& p) {
            // No pad to claim: the menu stays and so do the messages.
            EXPECT_EQ(SplashScreen::deviceStep, 1);
            EXPECT_EQ(p.CurrentMenu(), "Player2_Init");
            EXPECT_FALSE(Input::GetProfileHandle(1).IsGamepad());
            EXPECT_TRUE(SplashPlay::HasPrint(notConnected));
            EXPECT_TRUE(SplashPlay::HasPrint(plugIn));
            EXPECT_EQ(p.PendingLevel(), "");
        })
        .After(menuWait, TapKey(KeyCode::DownArrow))
        .After(menuWait, TapKey(KeyCode::Return))
        .After(1, [](ScriptedPlay& p) {
            // After the refused confirmation the menu still works: moving down to "Keyboard" and
            // confirming completes the choice.
            EXPECT_EQ(SplashScreen::deviceStep, 2);
            EXPECT_EQ(p.PendingLevel(), "LevelMainMenu");
            p.Stop();
        });
    ASSERT_TRUE(play.Run());
}

// "Controller" confirmed with a pad's A claims that pad, the one in the
// player's hands; confirmed on the keyboard it takes the first free pad.
TEST(SplashScreen, ControllerClaimsThePadWhosePressConfirmedIt)
{
    // One pairing of confirmations and the pads they should lead to. Any negative pad number means
    // the keyboard.
    struct Case
    {
        const char* what;
        int player1Confirms; // the plugged pad pressing A, -1 the keyboard's Return
        int player2Confirms;
        int player1Slot; // XInput slot of the pad each player reads
        int player2Slot;
    };
    // Taking the first free pad would give slots 0 and 1, so the first row passes only if the
    // pressing pad is the one claimed. In the last row slot 1 is taken, so player 2's Return must
    // find slot 0.
    const Case cases[] = {
        {"player 1 on the second pad, player 2 on the first", 1, 0, 1, 0},
        {"both on the keyboard", -1, -1, 0, 1},
        {"player 1 on the second pad, player 2 on the keyboard", 1, -1, 1, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Made anew for each case: its constructor puts deviceStep back to 0, which the case
        // before left at 2.
        SplashPlay play;
        // Turns a pad number into a step. The inner lambda copies the number, as the argument no
        // longer exists when the step runs.
        auto confirm = [](int pad) {
            return [pad](ScriptedPlay& p) {
                if (pad < 0)
                    p.Tap(KeyCode::Return);
                else
                    p.PadTap(pad, PadButton::A);
            };
        };
        play.At(1, [](ScriptedPlay& p) {
                p.Pad(0);
                p.Pad(1);
            })
            .At(192, [](ScriptedPlay& p) { p.Tap(KeyCode::Space); })
            .After(menuWait, confirm(c.player1Confirms))
            .After(1, [](ScriptedPlay& p) { EXPECT_EQ(p.CurrentMenu(), "Player2_Init"); })
            .After(menuWait, confirm(c.player2Confirms))
            .After(1, [&](ScriptedPlay& p) {
                EXPECT_EQ(SplashScreen::deviceStep, 2);
                for (int player = 0; player < 2; ++player)
                {
                    // Must be a reference: the pad's owner is compared with the address of this
                    // profile, and a copy would have another address.
                    const InputProfile& profile = Input::GetProfileHandle(player);
                    // Stops the step for a player left on the keyboard, before the lines below
                    // read through the pad.
                    ASSERT_TRUE(profile.IsGamepad());
                    EXPECT_EQ(profile.GetGamepad()->userIndex, player == 0 ? c.player1Slot : c.player2Slot);
                    EXPECT_EQ(profile.GetGamepad()->owner, &profile);
                }
                p.Stop();
            });
        ASSERT_TRUE(play.Run());
    }
}

TEST(SplashScreen, APadPluggedInWhileTheBoxIsEmptyShowsOnTheNextFrame)
{
    SplashPlay play;
    play.At(192, [](ScriptedPlay& p) { p.Tap(KeyCode::Space); })
        .After(menuWait, TapKey(KeyCode::W))
        .After(2, [](ScriptedPlay& p) {
            auto& self = static_cast<SplashPlay&>(p);
            EXPECT_EQ(p.SelectedButton(), "Controller");
            EXPECT_EQ(self.BoxPicture(), controlsFolder + "box_empty.png");
            // No key is tapped between this and the next step, so the new picture and labels must
            // come from noticing the pad, not from a change of selection.
            p.Pad(0);
        })
        .After(1, [](ScriptedPlay& p) {
            auto& self = static_cast<SplashPlay&>(p);
            EXPECT_EQ(self.BoxPicture(), controlsFolder + "box.png");
            EXPECT_EQ(self.LabelTexts(), padLabels);
            p.Stop();
        });
    ASSERT_TRUE(play.Run());
}

// A second visit in the same run: the logo stays the first one and, with
// both players' choices kept, the lobby is asked for at 7 s without a menu,
// once, by the new splash screen.
TEST(SplashScreen, ASecondVisitGoesStraightOnAfterTheTimeline)
{
    SplashPlay play;
    // Set after the constructor, which has just cleared both, and before Run starts the screen. 2
    // means both players have already chosen.
    SplashScreen::deviceStep = 2;
    SplashScreen::logoSwapped = true;
    play.AtFrameEnd([](ScriptedPlay& p) {
        auto& self = static_cast<SplashPlay&>(p);
        // Checked on every frame until the run stops, so a menu that opened only briefly would be
        // caught as well.
        EXPECT_EQ(p.CurrentMenu(), "");
        // 300 is about 4.7 s, well after the swap at 3 s that a first visit would have made.
        if (p.Frame() == 300)
        {
            EXPECT_EQ(SplashPlay::Picture(self.Splash()->logoRenderer), menusFolder + "MarrowbyBlack.png");
        }
        if (p.Frame() == 447)
        {
            EXPECT_EQ(p.PendingLevel(), "");
        }
        if (p.Frame() == 448)
        {
            EXPECT_EQ(p.PendingLevel(), "LevelMainMenu");
        }
    });
    play.When([](ScriptedPlay& p) { return p.LevelLabel() == "LevelMainMenu"; },
              [](ScriptedPlay& p) { p.Stop(); }, "the lobby loaded");
    ASSERT_TRUE(play.Run());
    // The kept choices must lead to a single request, although the screen goes on running until
    // the lobby has loaded.
    EXPECT_EQ(play.LobbyRequests(), 1);
}
} // namespace
