// The wipes at a fixed frame time of 1/64 s: where the blocks stand, when
// the button's callback runs, and how long navigation waits.
#include "MenuTestSupport.h"

#include "engine/TimeSystem.h"
#include "menus/MenuTransition.h"
#include "platform/WindowSystem.h"

#include <cmath>
#include <map>

using namespace menutest;

namespace
{
// The inner edges of the clap blocks: the left one's right edge, the right
// one's left edge, in UI pixels from the screen centre.
struct ClapEdges
{
    float left = 0.0f;
    float right = 0.0f;
};

MenuTransition::TransitionClap* Clap()
{
    MenuTransition* behaviour = MenuSystem::GetTransition("Clap");
    return behaviour != nullptr ? dynamic_cast<MenuTransition::TransitionClap*>(behaviour->transition) : nullptr;
}

ClapEdges EdgesOf(const MenuTransition::TransitionClap* clap)
{
    return {clap->leftBlock->position.x + clap->leftBlock->size.x / 2.0f,
            clap->rightBlock->position.x - clap->rightBlock->size.x / 2.0f};
}

float Smooth(float u) { return u * u * (3.0f - 2.0f * u); }

// A menu of two buttons whose first plays the clap and counts its calls.
std::vector<Button*> BuildWipeMenu(std::vector<int>& fired, ScriptedPlay& play)
{
    std::vector<Button*> buttons = BuildMenu("W", {"Go", "Next", "Other"});
    buttons[0]->UseClapTransition();
    buttons[0]->SetCallback([&fired, &play] { fired.push_back(play.Frame()); });
    buttons[2]->SetCallback([&fired, &play] { fired.push_back(1000 + play.Frame()); });
    return buttons;
}
}

TEST(MenuTransition, ClapBlocksCloseHoldAndOpenOnRawTimeAndTheCallbackRunsOnce)
{
    MenuPlay play;
    std::vector<int> fired;
    std::map<int, ClapEdges> edges; // by frame, at frame end
    std::map<int, bool> running;
    play.AtFrameEnd([&](ScriptedPlay& p) {
        if (MenuTransition::TransitionClap* clap = Clap())
        {
            edges[p.Frame()] = EdgesOf(clap);
            running[p.Frame()] = MenuSystem::transitionRunning;
        }
    });
    play.At(2, [&](ScriptedPlay& p) {
            p.PointerTo(offButtons);
            BuildWipeMenu(fired, p);
            MenuSystem::OpenMenu(true, "W");
            // Wipes count raw time: a frozen game changes nothing.
            Time::timeScale = 0.0f;
        })
        .At(3, [](ScriptedPlay& p) { p.Tap(KeyCode::Space); })
        // Navigation waits the wipe's second: 64 frames from the activation.
        .At(20, [](ScriptedPlay& p) { p.Tap(KeyCode::S); })
        .At(66, [](ScriptedPlay& p) { p.Tap(KeyCode::S); })
        .At(67, [](ScriptedPlay& p) {
            EXPECT_EQ(p.SelectedButton(), "Go");
            p.Tap(KeyCode::S);
        })
        .After(1, [](ScriptedPlay& p) { EXPECT_EQ(p.SelectedButton(), "Next"); })
        .At(91, [](ScriptedPlay&) {});
    ASSERT_TRUE(play.Run());

    // The UI grid, whatever the window's size (1280 x 720 here).
    const float W = 1920.0f;
    const float H = 1080.0f;
    const float tw = 64.0f; // the block picture's width
    ASSERT_EQ(edges.count(90), 1u);
    auto at = [&](int frameNumber) { return edges[frameNumber]; };

    // At rest nothing covers the screen: the inner edges lie 40 - tw / 20
    // pixels beyond the screen's.
    EXPECT_FLOAT_EQ(at(2).left, -W / 2.0f - 40.0f + tw / 20.0f);
    EXPECT_FLOAT_EQ(at(2).right, W / 2.0f + 40.0f - tw / 20.0f);
    EXPECT_FALSE(running[2]);

    // The frame of the activation is the wipe's step at 0 s, frame 19 its
    // step at 0.25 s, halfway through the smooth close.
    EXPECT_FLOAT_EQ(at(3).left, -0.5f * W + tw / 20.0f);
    EXPECT_NEAR(at(19).left, -0.75f * W + 0.5f * (10.0f + 0.5f * W) + 0.25f * W + tw / 20.0f, 1e-3f);
    EXPECT_NEAR(at(19).right, 0.75f * W - 0.5f * (10.0f + 0.5f * W) - 0.25f * W - tw / 20.0f, 1e-3f);
    EXPECT_TRUE(running[3]);

    // From 0.5 s (frame 35) to 0.75 s the blocks overlap across the centre,
    // where the last closing step (at 31/64 s) left them.
    const float closed = Smooth(31.0f / 32.0f);
    for (int f = 34; f <= 51; ++f)
    {
        SCOPED_TRACE(f);
        EXPECT_NEAR(at(f).left, -0.75f * W + closed * (10.0f + 0.5f * W) + 0.25f * W + tw / 20.0f, 1e-3f);
        EXPECT_GT(at(f).left, at(f).right);
    }
    EXPECT_EQ(fired, (std::vector<int>{35})) << "at the first step at or past 0.5 s, once";

    // The step at 80/64 = 1.25 - dt s ends it; the blocks are off the
    // screen again by 1.25 s.
    EXPECT_TRUE(running[81]);
    EXPECT_FALSE(running[82]);
    EXPECT_LT(at(82).left, -W / 2.0f);
    EXPECT_GT(at(82).right, W / 2.0f);
    EXPECT_EQ(at(90).left, at(82).left);

    // Each block is half the window plus a tenth of its picture wide, and
    // the window high, on top of every menu.
    MenuPlay sizes;
    sizes.At(1, [&](ScriptedPlay&) {
        MenuTransition::TransitionClap* c = Clap();
        ASSERT_NE(c, nullptr);
        EXPECT_FLOAT_EQ(c->leftBlock->size.x, W / 2.0f + tw / 10.0f);
        EXPECT_FLOAT_EQ(c->rightBlock->size.y, H);
        EXPECT_EQ(c->leftBlock->GetLayer(), MenuTransition::BlockLayer);
        EXPECT_EQ(c->leftBlock->owner->name, "[TransitionClap] Left");
        EXPECT_EQ(c->rightBlock->owner->name, "[TransitionClap] Left");
        EXPECT_TRUE(c->leftBlock->owner->notSaved);
        EXPECT_EQ(MenuSystem::GetTransition("Clap")->owner->name, "[MenuTransition] Clap");
        // The sliding blocks cover the window and wait with an edge on the
        // screen's.
        for (const char* key : {"ltr", "rtl"})
        {
            auto* slide = dynamic_cast<MenuTransition::TransitionLTR*>(MenuSystem::GetTransition(key)->transition);
            ASSERT_NE(slide, nullptr) << key;
            EXPECT_FLOAT_EQ(slide->block->size.x, W);
            EXPECT_FLOAT_EQ(slide->block->size.y, H);
            EXPECT_FLOAT_EQ(std::abs(slide->block->position.x), W) << key;
            EXPECT_EQ(slide->block->GetLayer(), MenuTransition::BlockLayer);
        }
        EXPECT_FLOAT_EQ(MenuSystem::GetTransition("ltr")->transition->duration, 1.0f);
    });
    ASSERT_TRUE(sizes.Run());
}

// A wipe started again while running starts from 0 with the new button: the
// first button's callback, not yet run, is dropped.
TEST(MenuTransition, ASecondClapMidWipeDropsTheFirstCallback)
{
    MenuPlay play;
    std::vector<int> fired;
    std::vector<Button*> buttons;
    play.At(2, [&](ScriptedPlay& p) {
            p.PointerTo(offButtons);
            buttons = BuildWipeMenu(fired, p);
            MenuSystem::OpenMenu(true, "W");
        })
        .At(3, [](ScriptedPlay& p) { p.Tap(KeyCode::Space); })
        .At(20, [&](ScriptedPlay&) { MenuSystem::GetTransition("Clap")->Begin(buttons[2]); })
        .At(60, [](ScriptedPlay&) {});
    ASSERT_TRUE(play.Run());
    EXPECT_EQ(fired, (std::vector<int>{1000 + 20 + 32}));
}

// A frame long enough to carry the wipe past its whole hold still runs the
// callback, once, at the first step past 0.5 s.
TEST(MenuTransition, AFrameLongerThanTheHoldStillRunsTheCallbackOnce)
{
    MenuPlay play;
    play.Settings().frameTime = 0.4f;
    std::vector<int> fired;
    play.At(2, [&](ScriptedPlay& p) {
            p.PointerTo(offButtons);
            BuildWipeMenu(fired, p);
            MenuSystem::OpenMenu(true, "W");
        })
        .At(3, [](ScriptedPlay& p) { p.Tap(KeyCode::Space); }) // steps at 0, 0.4, 0.8, 1.2
        .At(9, [](ScriptedPlay&) { EXPECT_FALSE(MenuSystem::transitionRunning); });
    ASSERT_TRUE(play.Run());
    EXPECT_EQ(fired, (std::vector<int>{5}));
}
