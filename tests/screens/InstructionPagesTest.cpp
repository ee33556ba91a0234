// The five instruction levels played through their menus: the first page
// that cannot be closed, turning pages with Return and Back, Left and Right
// between the second page's buttons, the play button's level asked for once,
// the texts as the brochures write them and the free title of one of them.
#include "harness/ScriptedPlay.h"

#include "graphics/TextRenderer.h"
#include "graphics/UIRenderer.h"
#include "menus/Button.h"
#include "menus/Menu.h"
#include "menus/MenuSystem.h"
#include "scene/GameObject.h"

#include <gtest/gtest.h>

namespace
{
// Each test queues timed steps on a ScriptedPlay, and Run then plays the frames and calls those
// steps, which tap keys and compare the open menu, the selected button and the text objects.
// WriteInstructions must come before Run, because it stores the entry level that the play starts
// on. Labels and files are kept apart: the play button asks for a game's label, and the level
// order maps that label to the plain level Game, whose file name shows that loading finished.
// Steps that follow a key wait settle frames, so that the next key is not swallowed by the menus'
// repeat delay.
ScriptedPlay::Options Exact()
{
    ScriptedPlay::Options options;
    // 1/64 is a power of two, so a float holds it exactly and frame times add up without rounding:
    // 14 frames are 0.21875 s, past the 1/6 s repeat delay.
    options.frameTime = 1.0f / 64.0f;
    // At this step 1200 frames are 18.75 s. The longest script here reaches its last key at frame
    // 10 + 11 * 14 = 164, which leaves the rest for loading the game.
    options.maxFrames = 1200;
    return options;
}

// An instruction level of that class as the entry level, and a level
// standing in for its game.
void WriteInstructions(ScriptedPlay& play, const std::string& behaviour, const std::string& gameLabel)
{
    // One string serves as level file, as behaviour class and, one line further down, as the entry
    // level's target, so it must be the class's registered name.
    play.Data().WriteLevel(behaviour, {ObjectSpec("Instructions").Behaviour(behaviour)});
    play.Data().WriteLevel("Game", {ObjectSpec("Nothing")});
    // For Instructions_FF the pairs are EntryLevel to Instructions_FF and FoodFight to Game:
    // PendingLevel then reports the label FoodFight, and LevelFile reports Game once it is loaded.
    play.Data().WriteLevelOrder({{"EntryLevel", behaviour}, {gameLabel, "Game"}});
}

// A missing object and an object without a TextRenderer both give a marker such as "<no text
// FF_Page02 Text1>", so the comparison fails with the object's name instead of following a null
// pointer.
std::string TextOf(const ScriptedPlay& play, const std::string& object)
{
    GameObject* found = play.Find(object);
    TextRenderer* text = found != nullptr ? found->GetComponent<TextRenderer>() : nullptr;
    return text != nullptr ? text->GetText() : "<no text " + object + ">";
}

// Moves wait out the menus' repeat delay of 1/6 s.
constexpr int settle = 14;

// The pointers refer to string literals, which outlive every play, so steps may keep a reference
// to the row as long as the row itself lives.
struct TwoPages
{
    const char* behaviour;
    const char* first;
    const char* second;
    // The label that the play button requests, not the level file behind it.
    const char* game;
};
}

TEST(InstructionPages, TwoPageBrochuresTurnAndPlay)
{
    // The steps hold c by reference. That works because each play is built, run and destroyed
    // inside one pass of the loop.
    for (const TwoPages& c : {TwoPages{"Instructions_FF", "FF_Page01", "FF_Page02", "FoodFight"},
                              TwoPages{"Instructions_RR", "RR_Page01", "RR_Page02", "RoomRental"},
                              TwoPages{"Instructions_TT", "TT_Page01", "TT_Page02", "TowelTime"},
                              TwoPages{"Instructions_MM", "MM_Page01", "MM_Page02", "MakeUpMayhem"}})
    {
        SCOPED_TRACE(c.behaviour);
        ScriptedPlay play(Exact());
        WriteInstructions(play, c.behaviour, c.game);
        // Counts the frames in which the label is pending, not the key presses: one request that
        // stays pending for two frames counts 2. The check at the end therefore asks for at least
        // 1.
        int requests = 0;
        play.EveryFrame([&requests, &c](ScriptedPlay& p) {
            if (p.PendingLevel() == c.game)
                ++requests;
        });
        play.At(10, [&c](ScriptedPlay& p) {
                EXPECT_EQ(p.CurrentMenu(), c.first);
                EXPECT_EQ(p.SelectedButton(), "NextPage");
                p.Tap(KeyCode::Escape);
            })
            .After(settle, [&c](ScriptedPlay& p) {
                EXPECT_EQ(p.CurrentMenu(), c.first) << "the first page cannot be closed";
                // Return presses the selected NextPage, which on the first page turns to the
                // second.
                p.Tap(KeyCode::Return);
            })
            .After(settle, [&c](ScriptedPlay& p) {
                EXPECT_EQ(p.CurrentMenu(), c.second);
                EXPECT_EQ(p.SelectedButton(), "NextPage") << "the play button, named as the first page's";
                p.Tap(KeyCode::UpArrow);
            })
            .After(settle, [](ScriptedPlay& p) {
                EXPECT_EQ(p.SelectedButton(), "NextPage") << "nothing above";
                // Left and Right are the only moves between the two buttons. Up and Down are tried
                // once from each side to show that the selection stays where it is.
                p.Tap(KeyCode::LeftArrow);
            })
            .After(settle, [](ScriptedPlay& p) {
                EXPECT_EQ(p.SelectedButton(), "PrevPage");
                p.Tap(KeyCode::DownArrow);
            })
            .After(settle, [](ScriptedPlay& p) {
                EXPECT_EQ(p.SelectedButton(), "PrevPage") << "nothing below";
                p.Tap(KeyCode::RightArrow);
            })
            .After(settle, [](ScriptedPlay& p) {
                EXPECT_EQ(p.SelectedButton(), "NextPage");
                // Escape is pressed with the play button selected, so the return to the first page
                // comes from Back and not from a button.
                p.Tap(KeyCode::Escape);
            })
            .After(settle, [&c](ScriptedPlay& p) {
                EXPECT_EQ(p.CurrentMenu(), c.first) << "Back on the second page";
                // Opens the second page again. The next two steps go to the previous-page button
                // with Left and press it with Return, the other way back.
                p.Tap(KeyCode::Return);
            })
            .After(settle, [](ScriptedPlay& p) { p.Tap(KeyCode::LeftArrow); })
            .After(settle, [](ScriptedPlay& p) { p.Tap(KeyCode::Return); })
            .After(settle, [&c](ScriptedPlay& p) {
                EXPECT_EQ(p.CurrentMenu(), c.first) << "the previous-page button";
                // This Return opens the second page and the next one presses play. That needs the
                // page to open on its play button again: had it kept the previous-page button
                // selected, the last Return would turn back and the game would not load.
                p.Tap(KeyCode::Return);
            })
            .After(settle, [](ScriptedPlay& p) { p.Tap(KeyCode::Return); })
            .When([](ScriptedPlay& p) { return p.LevelFile() == "Game"; }, [](ScriptedPlay&) {}, "the game loaded");
        // A failed ASSERT leaves the whole test, so the brochures after the failing one are not
        // played.
        ASSERT_TRUE(play.Run());
        EXPECT_GE(requests, 1);
    }
}

TEST(InstructionPages, TheSinglePagePlaysAtOnce)
{
    ScriptedPlay play(Exact());
    WriteInstructions(play, "Instructions_DD", "DiscoDanceoff");
    // With a single page the first button is already the play button, and it is named PlayGame
    // here, unlike the NextPage of the longer brochures.
    play.At(10, [](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), "DD_Page01");
            EXPECT_EQ(p.SelectedButton(), "PlayGame");
            p.Tap(KeyCode::Escape);
        })
        .After(settle, [](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), "DD_Page01");
            // One frame after this key the label is already pending; the wait for Game then covers
            // the load itself.
            p.Tap(KeyCode::Return);
        })
        .After(1, [](ScriptedPlay& p) { EXPECT_EQ(p.PendingLevel(), "DiscoDanceoff"); })
        .When([](ScriptedPlay& p) { return p.LevelFile() == "Game"; }, [](ScriptedPlay&) {}, "the game loaded");
    ASSERT_TRUE(play.Run());
}

TEST(InstructionPages, TextsAsTheBrochuresWriteThem)
{
    // Objects are named by their page and part, such as "DD_Page01 Title" or "DD_Page01 Text0".
    struct Expected
    {
        const char* object;
        const char* text;
    };
    struct Case
    {
        const char* behaviour;
        const char* game;
        // Must hold at least one entry: the last one is also the object whose layer and text type
        // are checked.
        std::vector<Expected> texts;
    };
    // Texts are compared character by character, so line breaks and the blanks before them count.
    const std::vector<Case> cases = {
        {"Instructions_DD", "DiscoDanceoff",
         {{"DD_Page01 Title", "Zared Erazezor"},
          {"DD_Page01 Text0", "Use your directional keys to match\nthe inputs as they appear."},
          {"DD_Page01 Text2", "Win the crowd to win the game!"}}},
        {"Instructions_FF", "FoodFight",
         {{"FF_Page01 Title", "Zodu Darir"},
          {"FF_Page01 Text1",
           "Both Ponta and the Chef have 60 seconds to\nwith one another to deliver the food to the\ncustomers! The "
           "hotel rating will drop/increase\ndepending on who delivers the food. Rating\ndrops if Ponta delivers the "
           "food, increases if\nChef delivers the food."},
          {"FF_Page02 Title", "Zodu Darir"},
          // The controls are named by both players' keys.
          {"FF_Page02 Text1", "H / Numpad3 : Attack \n\n\n\n\n\n\nG / Numpad2 : Pickup/Drop"},
          {"FF_Page02 Text2", "Win conditions"}}},
        {"Instructions_RR", "RoomRental",
         {{"RR_Page01 Title", "Duve Ziradi"},
          {"RR_Page01 Text2", "Each guest's assigned room is\nindicated by the icons\nabove each door."},
          {"RR_Page02 Title", "Duve Ziradi"}}},
        {"Instructions_TT", "TowelTime",
         {{"TT_Page01 Title", "Zuvuz Eruv"},
          {"TT_Page01 Text1",
           "Both Ponta and the Janitor have 60 seconds to\nwith one another in this minigame. Ponta goals\nis to go "
           "around messing up the hotel rooms\nwhile the Janitor have to go around cleaning up\nPonta's mess"},
          {"TT_Page01 Text4",
           "Janitor:\nClean up Ponta's mess by collecting the towels that\nare thrown on the ground and return them "
           "back into\nthe Janitor room. Additional towels will be spawn\nfrom the rooms. So do look out for them!"},
          // Ponta's controls by player 1's keys.
          {"TT_Page02 Text1", "Ponta: \nG  : \n  Pick up towel \n\n\nH : \n  Throw towel"},
          {"TT_Page02 Text3", "Win Conditions"}}},
        {"Instructions_MM", "MakeUpMayhem",
         {{"MM_Page01 Title", "Dovuve Zaride"},
          {"MM_Page01 Text1",
           "Everyone wants to feel beautiful \nat the end of a long day.It is your job \nto apply makeup to the best "
           "of your abilities!"},
          {"MM_Page02 Text1",
           "But look out, she doesn't\nlike too many hands on her face!\n\nYou don't like her when she's angry!"}}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.behaviour);
        ScriptedPlay play(Exact());
        WriteInstructions(play, c.behaviour, c.game);
        // Second-page texts are read here too, although the first page is the open one: Find also
        // returns objects that are hidden.
        play.At(10, [&c](ScriptedPlay& p) {
            for (const Expected& e : c.texts)
                EXPECT_EQ(TextOf(p, e.object), e.text) << e.object;
            // Headings and bodies in the page colour at UI layer 50.
            GameObject* body = p.Find(c.texts.back().object);
            // ASSERT_NE returns from this step only, before the pointer is used below.
            ASSERT_NE(body, nullptr);
            TextRenderer* text = body->GetComponent<TextRenderer>();
            EXPECT_EQ(text->GetLayer(), 50);
            EXPECT_EQ(text->textType, TextRenderer::UIText);
            p.Stop();
        });
        ASSERT_TRUE(play.Run());
    }
}

TEST(InstructionPages, TheFreeTitleStaysOnBothPages)
{
    ScriptedPlay play(Exact());
    WriteInstructions(play, "Instructions_TT", "TowelTime");
    play.At(10, [](ScriptedPlay& p) {
            GameObject* title = p.Find("TT_Page01 Title");
            ASSERT_NE(title, nullptr);
            // Without a parent the title does not depend on its page's active state, so hiding the
            // first page leaves it on screen.
            EXPECT_EQ(title->transform.GetParent(), nullptr);
            EXPECT_TRUE(title->IsActiveInHierarchy());
            p.Tap(KeyCode::Return);
        })
        .After(settle, [](ScriptedPlay& p) {
            EXPECT_EQ(p.CurrentMenu(), "TT_Page02");
            // Read together with the check below: the title and Text0 both carry the first page's
            // name, but only Text0 goes away with the page.
            EXPECT_TRUE(p.Find("TT_Page01 Title")->IsActiveInHierarchy());
            // The first page's own parts are hidden under the second.
            EXPECT_FALSE(p.Find("TT_Page01 Text0")->IsActiveInHierarchy());
            p.Stop();
        });
    ASSERT_TRUE(play.Run());
}
