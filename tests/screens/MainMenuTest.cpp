// The title-screen main menu on its shipped level, started as the entry level.
#include "screens/ScreenTestSupport.h"

#include "audio/AudioSystem.h"
#include "gameplay/Playthrough.h"
#include "scene/GameObject.h"
#include "screens/MainMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace screentest;

namespace
{
// Drives the title menu with scripted key presses and checks which page opens, which button is
// selected and what the run leaves behind. Each test makes a ScreenPlay, has its level data
// written here before anything is played, queues steps with At, After and When, and then calls
// Run, which plays them in order. Locals that a step captures by reference carry values out of the
// run, so they must outlive Run. Checks on records, output and audio calls follow Run, because
// they judge the finished play.
void OnTitleScreen(ScriptedPlay& play)
{
    // The game the title screen starts is a quiet level of its own here.
    play.Data().WriteLevel("Elsewhere", {ObjectSpec("Nothing")});
    // The run starts from the EntryLevel label. A request for Instructions_RR resolves to
    // Elsewhere, so that file name must match the level written above.
    play.Data().WriteLevelOrder({{"EntryLevel", "TitleMenu"}, {"Instructions_RR", "Elsewhere"}});
}

// Back on the main page does nothing; every other page opens from its
// button and Back returns to the main page with that button selected.
TEST(MainMenu, BackReturnsEveryPageToTheMainPageAndDoesNothingThere)
{
    ScreenPlay play;
    OnTitleScreen(play);
    // Each number is the button's place below Play, which is 0, and indexes the button list
    // checked below. The order must follow the menu downwards, since each round presses Down just
    // once.
    const std::vector<std::pair<int, std::string>> pages = {
        {1, "HowToPlay"}, {2, "Objectives"}, {3, "Options"}, {4, "Credits"}, {5, "QuitConfirm"}};
    play.At(2, [](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), "MainMenu");
            EXPECT_EQ(p.SelectedButton(), "Play");
            EXPECT_EQ(AudioSystem::Get()->bgmName, "BGM_MainMenu.wav");
            // Seven covers the main page, the five pages above and RemapKeys; further menus are
            // allowed.
            EXPECT_EQ(MenuSystem::GetCreatedMenus().size() >= 7u, true);
        })
        .After(menuWait, TapKey(KeyCode::Escape))
        .After(2, [](ScriptedPlay& p) { EXPECT_EQ(p.CurrentMenu(), "MainMenu"); });
    for (const auto& [downs, page] : pages)
    {
        // Back leaves the page's button selected: one step down reaches the next.
        play.After(menuWait, TapKey(KeyCode::DownArrow));
        // The steps run after this loop has ended, so they capture copies by value.
        const std::string name = page;
        const int index = downs;
        play.After(menuWait, TapKey(KeyCode::Return))
            .After(2, [name](ScriptedPlay& p) { EXPECT_EQ(p.CurrentMenu(), name); })
            .After(menuWait, TapKey(KeyCode::Escape))
            .After(2, [index](ScriptedPlay& p) {
                EXPECT_EQ(p.CurrentMenu(), "MainMenu");
                // Button names differ from page names in case and wording. In round 3 the third
                // Down reaches "options", Return opens Options, and Escape must select "options"
                // again.
                const char* const buttons[6] = {"Play", "HowToPlay", "objectives", "options", "credits", "Quit"};
                EXPECT_EQ(p.SelectedButton(), buttons[index]);
            });
    }
    play.After(1, [](ScriptedPlay& p) { p.Stop(); });
    ASSERT_TRUE(play.Run());
}

TEST(MainMenu, RemapAndQuitLinks)
{
    ScreenPlay play;
    OnTitleScreen(play);
    play.At(2, [](ScriptedPlay&) {
        const char* const actions[8] = {"Up",       "Down",       "Left",       "Right",
                                        "ActionUp", "ActionDown", "ActionLeft", "ActionRight"};
        for (int row = 0; row < 8; ++row)
        {
            const std::string p1 = std::string("P1_") + actions[row];
            const std::string p2 = std::string("P2_") + actions[row];
            // A dash means no link: row 0 has nothing above it and row 7 nothing below, so the
            // columns do not wrap.
            const std::string p1Up = row > 0 ? std::string("P1_") + actions[row - 1] : "-";
            const std::string p1Down = row < 7 ? std::string("P1_") + actions[row + 1] : "-";
            const std::string p2Up = row > 0 ? std::string("P2_") + actions[row - 1] : "-";
            const std::string p2Down = row < 7 ? std::string("P2_") + actions[row + 1] : "-";
            // After the button's own name come its links, with up second and down fourth. The
            // third leads from player 1's column to player 2's, and the fifth leads back.
            ExpectLinks("RemapKeys", {p1.c_str(), p1Up.c_str(), p2.c_str(), p1Down.c_str(), "-"});
            ExpectLinks("RemapKeys", {p2.c_str(), p2Up.c_str(), "-", p2Down.c_str(), p1.c_str()});
        }
        ExpectLinks("QuitConfirm", {"Yes", "-", "No", "-", "-"});
        ExpectLinks("QuitConfirm", {"No", "-", "-", "-", "Yes"});
        ExpectLinks("Options", {"Fullscreen", "-", "-", "RemapKeys", "-"});
        ExpectLinks("Options", {"RemapKeys", "Fullscreen", "-", "BackToMainMenu", "-"});
        EXPECT_FALSE(MenuNamed("MainMenu")->closable);
    });
    play.After(1, [](ScriptedPlay& p) { p.Stop(); });
    ASSERT_TRUE(play.Run());
}

TEST(MainMenu, YesOnTheQuitQuestionEndsTheProgram)
{
    ScreenPlay play;
    OnTitleScreen(play);
    // Stays 0 if the confirming step never runs, which the check after the run catches.
    int quitFrame = 0;
    play.At(2, [](ScriptedPlay&) {});
    // Five presses from Play reach Quit, the last button.
    for (int i = 0; i < 5; ++i)
        play.After(menuWait, TapKey(KeyCode::DownArrow));
    play.After(menuWait, TapKey(KeyCode::Return))
        .After(2, [](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), "QuitConfirm");
            EXPECT_EQ(p.SelectedButton(), "Yes");
        })
        .After(menuWait, [&quitFrame](ScriptedPlay& p) {
            quitFrame = p.Frame();
            p.Tap(KeyCode::Return);
        });
    // No step calls Stop, so an ignored Yes would let the run go on and push its last record past
    // the limit below.
    play.Settings().framesAfterScript = 30;
    ASSERT_TRUE(play.Run());
    ASSERT_NE(quitFrame, 0);
    // If Return is tapped on frame 100, the last record may be frame 100 or 101.
    EXPECT_LE(play.Records().back().frame, quitFrame + 1);
}

TEST(MainMenu, PlayShowsTheLoadingPictureAndAsksForTheInstructionsOnce)
{
    ScreenPlay play;
    OnTitleScreen(play);
    ResetPlaythrough();
    // Read after the reset, so results of earlier tests cannot affect the comparison at the end.
    const int countBefore = PlaythroughLevelCount;
    // Filled in before Play is pressed, since the fade changes the live volume.
    float musicVolume = -1.0f;
    play.At(2, [&musicVolume](ScriptedPlay&) { musicVolume = AudioSystem::Get()->bgmVolume; })
        .After(menuWait, TapKey(KeyCode::Return))
        .After(0, [](ScriptedPlay& p) {
            // The picture is looked for only at the end of frames on which the level load is still
            // pending.
            p.AtFrameEnd([](ScriptedPlay& q) {
                if (q.PendingLevel() == "Instructions_RR")
                {
                    GameObject* loading = q.Find("NowLoading");
                    EXPECT_NE(loading, nullptr);
                }
            });
        })
        .When([](ScriptedPlay& p) { return p.LevelLabel() == "Instructions_RR"; }, [](ScriptedPlay&) {},
              "the instructions loaded")
        // A second and a bit later the fade is over: the player's music volume is what it was.
        .After(80, [&musicVolume](ScriptedPlay& p) {
            EXPECT_FALSE(AudioSystem::Get()->bgmFading);
            EXPECT_EQ(AudioSystem::Get()->bgmVolume, musicVolume);
            p.Stop();
        });
    ASSERT_TRUE(play.Run());
    // A second load of the instructions would make this 2.
    EXPECT_EQ(CountOf(play.Output(), "[LoadLevel] Validating level: Instructions_RR"), 1);
    EXPECT_EQ(PlaythroughLevelCount, countBefore);
    bool faded = false;
    // The clip is compared too, so fading some other track does not count.
    for (const AudioSystem::CallRecord& call : play.AudioCalls())
        faded = faded || (call.call == "FadeOutBGM" && call.clip == "BGM_MainMenu.wav");
    EXPECT_TRUE(faded);
}
}
