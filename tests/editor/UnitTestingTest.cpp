// The unit tester on its shipped level, played through the whole program with
// pushed keys at 1/64 s: its page changes, the state each page builds and
// what it writes to standard output. The players hold input profiles 0 and 1
// from start-up, as in the program.
#include "harness/ScriptedPlay.h"

#include "editor/UnitTesting.h"
#include "engine/DebugSystem.h"
#include "gameplay/PlayerProfile.h"
#include "graphics/Background.h"
#include "graphics/GraphicsSystem.h"
#include "graphics/ParticleEmitter.h"
#include "graphics/SpriteRenderer.h"
#include "graphics/TextRenderer.h"
#include "physics/Collider2D.h"
#include "physics/RigidBody2D.h"
#include "platform/FileSystem.h"
#include "platform/InputProfile.h"
#include "scene/GameObject.h"
#include "scene/LevelManagerSystem.h"
#include "scene/ObjectManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// One sixty-fourth is exact in binary, so sums of frame times carry no rounding of their own and
// the rate prints as exactly "64.000000", the text that several tests compare as a whole string.
constexpr float dt = 1.0f / 64.0f;

// A play of the shipped "UnitTest" level, the tester's run state fresh.
class TesterPlay : public ScriptedPlay
{
public:
    // The options go to the base before the body runs. The tester's state is static and outlives a
    // play, so it is cleared here for tests that ran before and again in the destructor for those
    // that follow.
    TesterPlay() : ScriptedPlay(Options64())
    {
        UnitTesting::ResetRunState();
        Data().WriteLevelOrder({{"EntryLevel", "UnitTest"}});
    }
    ~TesterPlay() { UnitTesting::ResetRunState(); }

    static Options Options64()
    {
        Options options;
        options.frameTime = dt;
        // At 64 frames a second, 1200 frames are 18.75 seconds of game time. A script longer than
        // that needs a larger number here.
        options.maxFrames = 1200;
        return options;
    }
    // Each key tapped on its own frame (down one frame, up the next).
    TesterPlay& Keys(std::initializer_list<KeyCode> keys)
    {
        // A gap of two frames leaves one frame with the key up, so the same key given twice counts
        // as two presses. Keys({Alpha1, Alpha1}) thus opens a page with the first and acts on that
        // page with the second.
        for (KeyCode key : keys)
            After(2, [key](ScriptedPlay& p) { p.Tap(key); });
        return *this;
    }
    // One frame after a tap the tester has handled the key, so a check placed here sees the new
    // page number and state. What the new page prints comes one frame later still.
    TesterPlay& Then(Action action) { return After(1, std::move(action)); }
    // At and After hide the base's functions of the same name and hand back a TesterPlay, so that
    // a chain can go on with Keys and Then.
    TesterPlay& At(int frame, Action action)
    {
        ScriptedPlay::At(frame, std::move(action));
        return *this;
    }
    TesterPlay& After(int frames, Action action)
    {
        ScriptedPlay::After(frames, std::move(action));
        return *this;
    }
};

// Looks the object up by name on each call and keeps no pointer, so the answer stays right after a
// level is loaded again. Null when the scene has no such object.
UnitTesting* Tester(const ScriptedPlay& play)
{
    GameObject* object = play.Find("Unit Tester");
    return object != nullptr ? object->GetBehaviour<UnitTesting>() : nullptr;
}

// Gives -1 when there is no tester. No page has that number, so a comparison fails with a readable
// value where a null pointer would crash.
int Page(const ScriptedPlay& play) { return Tester(play) != nullptr ? Tester(play)->page : -1; }

UnitTestState& State() { return UnitTesting::State(); }

// Copies the lines in the order they were printed, the frame rate first. The list covers a single
// frame: when a frame prints nothing but the rate, one entry is all there is.
std::vector<std::string> PrintedTexts()
{
    std::vector<std::string> texts;
    for (const UnitTestState::PrintedLine& line : State().printed)
        texts.push_back(line.text);
    return texts;
}

// Matches a whole line, not a part of one: "Unit Tester" does not match "Unit Tester - physics".
bool Printed(const std::string& text)
{
    const std::vector<std::string> texts = PrintedTexts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Objects of the scene (the created and initialized lists) that are alive,
// with the name given.
int Alive(const std::string& name)
{
    // An object queued for destruction can still stand in the lists, so it is left out and a count
    // drops in the frame of the request. Passing an empty name counts the nameless objects, which
    // is how the stress batches are counted.
    int count = 0;
    ObjectManager* objects = ObjectManager::Get();
    for (const std::vector<GameObject*>* list : {&objects->GetCreatedObjects(), &objects->GetInitializedObjects()})
        for (GameObject* object : *list)
            if (object->name == name && !object->destroyQueued)
                ++count;
    return count;
}

// Compares each axis on its own with an absolute tolerance. The default suits values of a few
// units; sums over many frames at larger values need a wider one.
void ExpectNear(Vector2 actual, Vector2 expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}
}

// ---- The frame and the menu ----

TEST(UnitTester, StartsOnItsMenuWithTheFrameRateAndAGreyScreen)
{
    TesterPlay play;
    play.At(3, [](ScriptedPlay& p) {
        ASSERT_NE(Tester(p), nullptr);
        EXPECT_EQ(Tester(p)->page, 0);
        // The order matters, as the lists are compared whole: the rate is at index 0, the title at
        // 1 and menu item n at n + 1.
        const std::vector<std::string> expected = {"64.000000",
                                                   "Unit Tester",
                                                   "1. Input System tests",
                                                   "2. Camera System tests",
                                                   "3. Object Manager tests",
                                                   "4. Physics System tests",
                                                   "5. Particle System tests",
                                                   "6. Font System tests",
                                                   "7. File System tests"};
        EXPECT_EQ(PrintedTexts(), expected);
        const UnitTestState::PrintedLine& fps = State().printed.front();
        ExpectNear(fps.position, {-4.0f, 4.0f});
        EXPECT_EQ(fps.alignment, 0);
        // Index 8 is the seventh item, six steps below the first: 2 - 6 * 0.5 = -1. These values
        // are exact in binary, so plain equality holds.
        EXPECT_EQ(State().printed[8].position.y, -1.0f) << "items 0.5 apart from y 2";
        const Background* background = GraphicsSystem::Get()->views.background;
        EXPECT_EQ(background->texturePath, "Data/Assets/White.png");
        EXPECT_FLOAT_EQ(background->colour[0], 0.9f);
    });
    ASSERT_TRUE(play.Run());
}

TEST(UnitTester, EachMenuKeyOpensItsPageAndZeroComesBack)
{
    // Page numbers do not follow the order of the menu: key 1 opens page 6 and key 2 opens page 4.
    // The pairs are therefore spelled out.
    struct Case
    {
        KeyCode key;
        int page;
        const char* title; // printed on the page's first frame
    };
    // Each text has to be one that the menu does not print, because the first check of a round
    // expects it to be absent while the menu's lines are still in the list.
    const Case cases[] = {{KeyCode::Alpha1, 6, "1. Request player input profiles"},
                          {KeyCode::Alpha2, 4, "0. Return to main menu"},
                          {KeyCode::Alpha3, 7, "Unit Tester - objects"},
                          {KeyCode::Alpha4, 5, "Unit Tester - physics"},
                          {KeyCode::Alpha5, 9, "Unit Tester - Particle System"},
                          {KeyCode::Alpha6, 10, "Unit Tester - font system"},
                          {KeyCode::Alpha7, 11, "Unit Tester - File System"}};
    TesterPlay play;
    for (const Case& c : cases)
    {
        // With the key tapped on frame n, the page number has changed by n + 1 while the printed
        // lines are still the menu's. The page's own lines are looked for on n + 2.
        play.Keys({c.key}).Then([c](ScriptedPlay& p) {
            SCOPED_TRACE(c.page);
            EXPECT_EQ(Page(p), c.page);
            EXPECT_FALSE(Printed(c.title)) << "the page draws from the next frame";
        });
        play.Then([c](ScriptedPlay& p) { EXPECT_TRUE(Printed(c.title)) << c.title; });
        play.Keys({KeyCode::Alpha0}).Then([](ScriptedPlay& p) { EXPECT_EQ(Page(p), 0); });
    }
    play.Then([](ScriptedPlay& p) {
        // The camera page was the second one visited and it shows another picture, so finding the
        // start picture after the whole round shows that leaving restored it.
        EXPECT_EQ(GraphicsSystem::Get()->views.background->texturePath, "Data/Assets/White.png")
            << "the camera page put the start picture back on the way out";
    });
    ASSERT_TRUE(play.Run());
    EXPECT_TRUE(play.PlayedClips().empty()) << "no page plays a sound";
}

TEST(UnitTester, APageNumberWithoutAPageShowsTheMenuOnTheNextFrame)
{
    // The pages in use are 0, 4 to 7 and 9 to 11. Numbers 1, 2, 3 and 8 are the gaps between them,
    // and 42 lies beyond the last.
    for (int missing : {1, 2, 3, 8, 42})
    {
        SCOPED_TRACE(missing);
        TesterPlay play;
        // The number is written straight into the tester, as no key leads to it. Set on frame 3,
        // it is back to 0 on frame 4 with just the rate printed, and the menu's lines are there on
        // frame 5.
        play.At(3, [missing](ScriptedPlay& p) { Tester(p)->page = missing; })
            .Then([](ScriptedPlay& p) {
                EXPECT_EQ(Page(p), 0);
                EXPECT_EQ(PrintedTexts(), std::vector<std::string>{"64.000000"}) << "nothing else that frame";
            })
            .Then([](ScriptedPlay& p) { EXPECT_TRUE(Printed("1. Input System tests")); });
        ASSERT_TRUE(play.Run());
    }
}

TEST(UnitTester, EscapeEndsTheProgramFromAnyPage)
{
    // Alpha0 stands for the menu itself here: no page key is pushed for it, and Escape is tried
    // from page 0.
    for (KeyCode page : {KeyCode::Alpha0, KeyCode::Alpha3, KeyCode::Alpha4})
    {
        TesterPlay play;
        // The run could go on for 100 frames after the last step. That makes the last recorded
        // frame tell whether Escape ended it or the script simply ran out.
        play.Settings().framesAfterScript = 100;
        if (page != KeyCode::Alpha0)
            play.Keys({page});
        // Lives outside the step because the step runs later, inside Run, and the value is read
        // after Run has returned.
        int tapped = 0;
        play.After(2, [&tapped](ScriptedPlay& p) {
            p.Tap(KeyCode::Escape);
            tapped = p.Frame();
        });
        ASSERT_TRUE(play.Run());
        EXPECT_EQ(play.Records().back().frame, tapped) << "the run ended with the frame of the key";
    }
}

// ---- Input page ----

TEST(UnitTester, InputPageBorrowsThePlayersProfilesAndDrivesTwoObjects)
{
    TesterPlay play;
    // Noted on frame 3, before the tester touches the profiles, so that later checks can compare
    // against the very object the player started with. The steps hold it by reference and all run
    // inside Run.
    InputProfile* player0 = nullptr;
    play.At(3, [&](ScriptedPlay&) {
        player0 = GetPlayerProfile(0)->GetInputProfile();
        ASSERT_NE(player0, nullptr) << "start-up gives the players their profiles";
    });
    play.Keys({KeyCode::Alpha1, KeyCode::Alpha1}).Then([&](ScriptedPlay& p) {
        EXPECT_EQ(State().profile1, player0);
        EXPECT_EQ(State().profile2, GetPlayerProfile(1)->GetInputProfile());
        // The flag tells whether the tester asked for the profile itself. It borrowed this one
        // from the player, so it has nothing to give back when the test is ended with key 2.
        EXPECT_FALSE(State().requested1);
        std::ostringstream expected;
        // The expected text is built with the profiles' own stream operator, so a change in how
        // keys are listed does not break the comparison. What is pinned is the headings, the order
        // and the line breaks.
        expected << "Profile1 keys\n" << *State().profile1 << "\nProfile2 keys\n" << *State().profile2 << "\n";
        EXPECT_NE(p.Output().find(expected.str()), std::string::npos) << p.Output();
        GameObject* test1 = p.Find("Test1");
        GameObject* test2 = p.Find("Test2");
        ASSERT_NE(test1, nullptr);
        ASSERT_NE(test2, nullptr);
        ExpectNear(test1->transform.GetWorldPosition(), {-3.0f, -1.5f});
        ExpectNear(test2->transform.GetWorldPosition(), {3.0f, -1.5f});
        EXPECT_FLOAT_EQ(test1->GetComponent<SpriteRenderer>()->sprite.colour[2], 0.75f);
        ParticleEmitter* emitter = test1->GetComponent<ParticleEmitter>();
        EXPECT_EQ(emitter->emissionShape_, 1) << "radial";
        // With steady emission off, live particles found later in this test come from the bursts
        // of the action keys.
        EXPECT_FALSE(emitter->isEmitting_);
    });
    // A second request while the test holds them changes nothing.
    play.Keys({KeyCode::Alpha1}).Then([](ScriptedPlay& p) { EXPECT_EQ(Alive("Test1"), 1); });
    play.Then([](ScriptedPlay& p) { EXPECT_TRUE(Printed("Player input profiles active")); });
    // Player 1's keyboard: D held moves Test1 right by the frame time a frame.
    play.After(1, [](ScriptedPlay& p) { p.KeyDown(KeyCode::D); })
        .After(16, [](ScriptedPlay& p) { p.KeyUp(KeyCode::D); })
        .Then([](ScriptedPlay& p) {
            // Sixteen frames of 1/64 s at one unit a second are 0.25, which takes Test1 from -3 to
            // -2.75. Test2 must not move, since D belongs to the first player's keys.
            EXPECT_NEAR(p.Find("Test1")->transform.GetWorldPosition().x, -3.0f + 16 * dt, 1e-4f);
            ExpectNear(p.Find("Test2")->transform.GetWorldPosition(), {3.0f, -1.5f});
        });
    // The action keys of both players: one burst and one line each.
    play.Keys({KeyCode::T, KeyCode::H, KeyCode::Numpad2}).Then([](ScriptedPlay& p) {
        const std::string out = p.Output();
        EXPECT_NE(out.find("Player 1 ActionUp\n"), std::string::npos);
        EXPECT_NE(out.find("Player 1 ActionRight\n"), std::string::npos);
        EXPECT_NE(out.find("Player 2 ActionDown\n"), std::string::npos);
        // The search covers all output since the start of the run, so this also shows that no
        // earlier step set off an action of player 2 that was not pushed.
        EXPECT_EQ(out.find("Player 2 ActionUp"), std::string::npos);
        EXPECT_GT(p.Find("Test1")->GetComponent<ParticleEmitter>()->LiveCount(), 0u);
    });
    // Key 2 gives nothing back that belongs to the players.
    play.Keys({KeyCode::Alpha2}).Then([&](ScriptedPlay& p) {
        EXPECT_EQ(State().profile1, nullptr);
        EXPECT_EQ(State().test1, nullptr);
        EXPECT_EQ(Alive("Test1"), 0);
        EXPECT_EQ(Alive("Test2"), 0);
        // The tester has dropped its own pointers, yet the player's record still has the same
        // profile and its key map is still taken. Releasing a borrowed profile would leave the
        // player without input.
        EXPECT_EQ(GetPlayerProfile(0)->GetInputProfile(), player0);
        EXPECT_TRUE(player0->InUse());
        EXPECT_TRUE(Input::GetKeyMap(0).allocated);
    });
    // And a new request after it builds the pair again.
    play.Keys({KeyCode::Alpha1}).Then([](ScriptedPlay& p) { EXPECT_EQ(Alive("Test1"), 1); });
    play.Keys({KeyCode::Alpha0}).Then([](ScriptedPlay& p) {
        EXPECT_EQ(Page(p), 0);
        EXPECT_EQ(Alive("Test1"), 0);
    });
    ASSERT_TRUE(play.Run());
    EXPECT_TRUE(play.CriticalErrors().empty());
}

TEST(UnitTester, InputPageRequestsAFreeProfileAndReturnsOnlyThat)
{
    TesterPlay play;
    // Player 2's record without a profile: its key map is free.
    play.At(3, [](ScriptedPlay&) {
        PlayerProfile* player = GetPlayerProfile(1);
        // The release has to come before the pointer is cleared, because the record is where the
        // call gets the profile from. Cleared first, key map 1 would stay taken and the request
        // could not get it.
        Input::ReleaseProfile(player->GetInputProfile());
        player->inputProfile = nullptr;
    });
    play.Keys({KeyCode::Alpha1, KeyCode::Alpha1}).Then([](ScriptedPlay&) {
        EXPECT_FALSE(State().requested1);
        // One profile is borrowed and the other requested in the same visit, so the two flags
        // differ. On key 2 they decide that map 1 is released and map 0 is kept.
        EXPECT_TRUE(State().requested2);
        ASSERT_NE(State().profile2, nullptr);
        // Map 0 is still held by player 1, so the request gets the map freed in the first step.
        EXPECT_EQ(State().profile2->GetKeyMap(), &Input::GetKeyMap(1));
    });
    play.Keys({KeyCode::Alpha2}).Then([](ScriptedPlay&) {
        EXPECT_FALSE(Input::GetKeyMap(1).allocated) << "the tester's own request went back";
        EXPECT_TRUE(Input::GetKeyMap(0).allocated) << "the player's stays held";
    });
    ASSERT_TRUE(play.Run());
}

TEST(UnitTester, InputPageTogglesADeviceOnlyWhenAPadIsThere)
{
    TesterPlay play;
    // The first 1 opens the page, the second takes the profiles and 3 asks to switch the first
    // profile's device. With no pad connected the profile stays on the keyboard.
    play.Keys({KeyCode::Alpha1, KeyCode::Alpha1, KeyCode::Alpha3}).Then([](ScriptedPlay&) {
        EXPECT_FALSE(State().profile1->IsGamepad()) << "no pad to claim";
    });
    play.Then([](ScriptedPlay& p) { p.Pad(0); });
    // Key 4 switches the second profile. It gets pad 0, so the number of a pad is not tied to the
    // number of the player who claims it.
    play.After(3, [](ScriptedPlay& p) { p.Tap(KeyCode::Alpha4); }).After(2, [](ScriptedPlay& p) {
        EXPECT_TRUE(State().profile2->IsGamepad());
        EXPECT_FALSE(State().profile1->IsGamepad());
    });
    // In pad mode the stick moves Test2 and the thumbstick emits.
    play.Then([](ScriptedPlay& p) { p.Pad(0).LeftStick(1.0f, 0.0f); })
        .After(10, [](ScriptedPlay& p) {
            p.Pad(0).Centre();
            // At the keyboard's speed of one unit a second, ten frames would give about 0.16. The
            // bound of 0.05 asks for clear movement without fixing how the stick scales it.
            EXPECT_GT(p.Find("Test2")->transform.GetWorldPosition().x, 3.05f);
        });
    // The pad is still connected, so the same key has to lead back to the keyboard as well.
    play.Keys({KeyCode::Alpha4}).Then([](ScriptedPlay&) { EXPECT_FALSE(State().profile2->IsGamepad()); });
    ASSERT_TRUE(play.Run());
}

// ---- Camera page ----

TEST(UnitTester, CameraPageCyclesTheSplitModesAndKeepsThemForTheNextVisit)
{
    TesterPlay play;
    play.Keys({KeyCode::Alpha2}).Then([](ScriptedPlay&) {
        EXPECT_EQ(GraphicsSystem::Get()->views.background->texturePath, "Data/Assets/Bgm.png");
    });
    // The first press moves on from mode 1 at once, so four presses give 2, 3, 4 and then 1 again.
    // The view mode and the tester's own count must agree after each of them.
    for (int mode : {2, 3, 4, 1})
        play.Keys({KeyCode::Numpad0}).Then([mode](ScriptedPlay&) {
            EXPECT_EQ(GraphicsSystem::Get()->views.mode, mode);
            EXPECT_EQ(State().splitCount, mode);
        });
    // Three presses go from mode 1 to 4, so that the view with index 3 is in use for the steps
    // below. Numpad3 then turns the split background off.
    play.Keys({KeyCode::Numpad0, KeyCode::Numpad0, KeyCode::Numpad0, KeyCode::Numpad3}).Then([](ScriptedPlay&) {
        EXPECT_EQ(GraphicsSystem::Get()->views.mode, 4);
        EXPECT_FALSE(GraphicsSystem::Get()->views.background->splitScreen);
        EXPECT_FALSE(State().backgroundSplitFlag);
    });
    // View 3 zooms out and moves while the keys are held.
    Vector2 size;
    play.Then([&](ScriptedPlay& p) {
        // Read in the same step that pushes the keys, before they have had any effect, so the
        // growth is measured from the true starting size.
        size = GraphicsSystem::Get()->views.views[3].size;
        p.KeyDown(KeyCode::Numpad9);
        p.KeyDown(KeyCode::Numpad8);
        p.KeyDown(KeyCode::Numpad6);
    });
    play.After(8, [&](ScriptedPlay& p) {
        p.KeyUp(KeyCode::Numpad9);
        p.KeyUp(KeyCode::Numpad8);
        p.KeyUp(KeyCode::Numpad6);
    });
    play.Then([&](ScriptedPlay&) {
        const CameraView& view = GraphicsSystem::Get()->views.views[3];
        // The zoom grows in step with the view's own rate. Eight frames are 0.125 s, so the width
        // should grow by zoomRate.x * 625000.
        const float zoomX = view.zoomRate.x * 5000000.0f * dt * 8;
        EXPECT_NEAR(view.size.x, size.x + zoomX, 0.01f);
        // 100 units a second for 0.125 s is 12.5 on each axis. The tolerance is wider than the
        // default because eight steps at this size add up more rounding.
        ExpectNear(view.position, {100.0f * dt * 8, 100.0f * dt * 8}, 0.01f);
    });
    play.Keys({KeyCode::Alpha0}).Then([](ScriptedPlay& p) {
        EXPECT_EQ(Page(p), 0);
        const SplitScreenViews& views = GraphicsSystem::Get()->views;
        // Leaving the page resets what is drawn, the mode and the view positions, but the tester's
        // own count stays at 4.
        EXPECT_EQ(views.mode, 1);
        ExpectNear(views.views[3].position, {0.0f, 0.0f});
        EXPECT_EQ(views.background->texturePath, "Data/Assets/White.png");
    });
    // Back on the page, the next press continues from mode 4.
    play.Keys({KeyCode::Alpha2, KeyCode::Numpad0}).Then([](ScriptedPlay&) {
        EXPECT_EQ(GraphicsSystem::Get()->views.mode, 1);
        // One press goes from the kept 4 round to 1. Had the count been reset on leaving, the same
        // press would have given 2.
        EXPECT_EQ(State().splitCount, 1);
    });
    // The flag was turned off during the first visit and is kept like the split count, so a single
    // press turns it on.
    play.Keys({KeyCode::Numpad3}).Then([](ScriptedPlay&) { EXPECT_TRUE(State().backgroundSplitFlag); });
    ASSERT_TRUE(play.Run());
}

// ---- Physics page ----

TEST(UnitTester, PhysicsPageBuildsItsWallsAndATestPlayerPerSubPage)
{
    TesterPlay play;
    // The walls come with the page's first frame.
    play.Keys({KeyCode::Alpha4}).After(2, [](ScriptedPlay&) {
        ASSERT_EQ(State().testWalls.size(), 4u);
        struct Wall
        {
            Vector2 position;
            Vector2 scale;
        };
        // Compared by index, so the order has to be that in which the page builds them. Taking
        // scale as size, the inner faces of the side walls lie at 9 - 0.25 = 8.75, just where the
        // floor and ceiling end (17.5 / 2), and the box is closed.
        const Wall walls[] = {{{0, -5}, {17.5f, 0.5f}}, {{0, 5}, {17.5f, 0.5f}}, {{-9, 0}, {0.5f, 10.5f}},
                              {{9, 0}, {0.5f, 10.5f}}};
        for (std::size_t i = 0; i < 4; ++i)
        {
            GameObject* wall = State().testWalls[i];
            EXPECT_EQ(wall->name, "Wall");
            ExpectNear(wall->transform.GetWorldPosition(), walls[i].position);
            ExpectNear(wall->transform.GetWorldScale(), walls[i].scale);
            EXPECT_NE(wall->GetComponent<Collider2D>(), nullptr);
            EXPECT_FLOAT_EQ(wall->GetComponent<SpriteRenderer>()->sprite.colour[0], 0.5f);
        }
        // The page has run for more than one frame by now. Four walls in the scene, and not eight,
        // show that they are built once and not again on each frame.
        EXPECT_EQ(Alive("Wall"), 4);
    });
    // No gravity: W held pushes the player up.
    play.Keys({KeyCode::Alpha1}).Then([](ScriptedPlay& p) {
        EXPECT_EQ(Tester(p)->subPage, 1);
        ASSERT_NE(State().testPlayer, nullptr);
        EXPECT_EQ(State().testPlayer->name, "Test player");
        EXPECT_FALSE(State().testPlayerBody->AffectedByGravity);
        p.KeyDown(KeyCode::W);
    });
    play.After(10, [](ScriptedPlay& p) {
        p.KeyUp(KeyCode::W);
        EXPECT_GT(State().testPlayer->transform.GetWorldPosition().y, 0.01f);
        EXPECT_EQ(PrintedTexts(), std::vector<std::string>{"64.000000"}) << "a sub-page prints only the rate";
    });
    // The first 0 leaves the sub-page and not the page: it takes the test player away, and the
    // tester is back at sub-page 0.
    play.Keys({KeyCode::Alpha0}).Then([](ScriptedPlay& p) {
        EXPECT_EQ(Tester(p)->subPage, 0);
        EXPECT_EQ(State().testPlayer, nullptr);
        EXPECT_EQ(Alive("Test player"), 0);
        EXPECT_EQ(Alive("Wall"), 4) << "the walls stay until the page is left";
    });
    // With gravity: a fresh player at the centre, falling.
    play.Keys({KeyCode::Alpha2}).Then([](ScriptedPlay& p) {
        EXPECT_EQ(Tester(p)->subPage, 2);
        EXPECT_EQ(Alive("Test player"), 1);
        // The player of the sub-page before had been pushed upwards. Standing at the centre again
        // shows that this is a new one, and the check is made so early that the fall does not show
        // yet.
        ExpectNear(State().testPlayer->transform.GetWorldPosition(), {0.0f, 0.0f});
        EXPECT_TRUE(State().testPlayerBody->AffectedByGravity);
    });
    play.After(20, [](ScriptedPlay&) { EXPECT_LT(State().testPlayer->transform.GetWorldPosition().y, -0.01f); });
    // W gives one push of 1000 up for one step, on the press only.
    play.Keys({KeyCode::W}).After(2, [](ScriptedPlay&) { EXPECT_GT(State().testPlayerBody->Velocity.y, 5.0f); });
    // Carries the speed from one step to the next. The steps hold it by reference and run inside
    // Run, while this variable is still alive.
    float pushed = 0.0f;
    play.After(1, [](ScriptedPlay& p) { p.KeyDown(KeyCode::W); }).After(2, [&pushed](ScriptedPlay&) {
        pushed = State().testPlayerBody->Velocity.y;
        EXPECT_GT(pushed, 5.0f);
    });
    play.After(6, [&pushed](ScriptedPlay& p) {
        p.KeyUp(KeyCode::W);
        // W has been down for six more frames with gravity pulling. A force applied on each frame
        // would have raised the speed above the noted value; one push can only be followed by a
        // slower rise or a fall.
        EXPECT_LT(State().testPlayerBody->Velocity.y, pushed) << "held, it pushed once";
    });
    // The first 0 goes from the sub-page to the physics page and the second to the menu. The walls
    // go with the second.
    play.Keys({KeyCode::Alpha0, KeyCode::Alpha0}).Then([](ScriptedPlay& p) {
        EXPECT_EQ(Page(p), 0);
        EXPECT_TRUE(State().testWalls.empty());
        EXPECT_EQ(Alive("Wall"), 0);
        EXPECT_EQ(Alive("Test player"), 0);
    });
    ASSERT_TRUE(play.Run());
}

// ---- Object page ----

TEST(UnitTester, LinearLineageDestroysWhatRemainsOfIt)
{
    TesterPlay play;
    // Keys 3 and 1 open the object page and its linear sub-page; the second 1 builds a chain of
    // three in which Test1 holds Test2 and Test2 holds Test3.
    play.Keys({KeyCode::Alpha3, KeyCode::Alpha1, KeyCode::Alpha1}).Then([](ScriptedPlay& p) {
        ASSERT_NE(State().child, nullptr);
        EXPECT_EQ(State().parent->transform.GetParent(), State().grandparent);
        EXPECT_EQ(State().child->transform.GetParent(), State().parent);
        ExpectNear(State().grandparent->transform.GetWorldPosition(), {-5.0f, -1.5f});
        EXPECT_FLOAT_EQ(State().child->GetComponent<SpriteRenderer>()->sprite.colour[2], 1.0f);
    });
    // Destroying the middle of the chain takes the child with it. Both pointers must be cleared in
    // that frame, or later keys would work on objects that are gone.
    play.Keys({KeyCode::Alpha3}).Then([](ScriptedPlay& p) {
        EXPECT_EQ(State().parent, nullptr);
        EXPECT_EQ(State().child, nullptr);
        EXPECT_EQ(Alive("Test2"), 0);
        EXPECT_EQ(Alive("Test3"), 0);
        EXPECT_EQ(Alive("Test1"), 1);
    });
    // Only the top of the chain is left, so this key has to cope with a parent and child that are
    // already null.
    play.Keys({KeyCode::Alpha2}).Then([](ScriptedPlay& p) {
        EXPECT_EQ(State().grandparent, nullptr);
        EXPECT_EQ(Alive("Test1"), 0);
    });
    // A new lineage replaces the held one.
    play.Keys({KeyCode::Alpha1, KeyCode::Alpha1, KeyCode::Alpha4}).Then([](ScriptedPlay& p) {
        EXPECT_EQ(Alive("Test1"), 1);
        EXPECT_EQ(Alive("Test2"), 1);
        EXPECT_EQ(Alive("Test3"), 0);
    });
    play.Keys({KeyCode::Alpha0}).Then([](ScriptedPlay& p) {
        EXPECT_EQ(Tester(p)->subPage, 0);
        EXPECT_EQ(Alive("Test1") + Alive("Test2"), 0);
    });
    ASSERT_TRUE(play.Run());
}

TEST(UnitTester, BranchedLineageAfterItsParentDestroysNothingMore)
{
    TesterPlay play;
    // Here both children hang directly from one parent: child1 is the first and Test3 the second.
    play.Keys({KeyCode::Alpha3, KeyCode::Alpha2, KeyCode::Alpha1}).Then([](ScriptedPlay& p) {
        EXPECT_EQ(State().firstChild->name, "child1");
        EXPECT_EQ(State().secondChild->transform.GetParent(), State().branchParent);
        ExpectNear(State().firstChild->transform.GetWorldPosition(), {-3.0f, -2.5f});
    });
    play.Keys({KeyCode::Alpha3}).Then([](ScriptedPlay&) {
        EXPECT_EQ(Alive("child1"), 0);
        EXPECT_EQ(Alive("Parent"), 1);
    });
    // Key 2 destroys the parent and both branches go with it. Keys 3 and 5 then ask for children
    // that no longer exist and must do nothing.
    play.Keys({KeyCode::Alpha2, KeyCode::Alpha3, KeyCode::Alpha5}).Then([](ScriptedPlay&) {
        EXPECT_EQ(Alive("Parent") + Alive("Test3"), 0);
        EXPECT_EQ(State().branchParent, nullptr);
    });
    // A rebuilt family loses both children to key 5 while the parent stays, the opposite of what
    // key 2 does.
    play.Keys({KeyCode::Alpha1, KeyCode::Alpha5}).Then([](ScriptedPlay&) {
        EXPECT_EQ(Alive("Parent"), 1);
        EXPECT_EQ(Alive("child1") + Alive("Test3"), 0);
    });
    ASSERT_TRUE(play.Run());
}

TEST(UnitTester, StressBatchesOnSuccessiveFramesCarryTheColourOn)
{
    TesterPlay play;
    play.Keys({KeyCode::Alpha3, KeyCode::Alpha3});
    // Down on two successive frames: two presses.
    play.After(2, [](ScriptedPlay& p) { p.Tap(KeyCode::Alpha1); })
        .After(1, [](ScriptedPlay& p) { p.Tap(KeyCode::Alpha1); })
        .After(2, [](ScriptedPlay&) {
            ASSERT_EQ(State().batchList.size(), 2000u);
            // The first object has the start colour and each one after it is a step further, so
            // object 1000 is 1000 steps on. Walking the same function from the same start gives
            // identical floats, so exact comparison is right. A second batch that began afresh
            // would show the start colour instead.
            UnitTestState::Colour colour{0.0f, 0.0f, 0.0f, 0.5f};
            for (int i = 0; i < 1000; ++i)
                colour = UnitTesting::NextBatchColour(colour);
            const float* second = State().batchList[1000]->GetComponent<SpriteRenderer>()->sprite.colour;
            EXPECT_EQ((std::array<float, 4>{second[0], second[1], second[2], second[3]}), colour);
            // Objects are laid out in rows of 40: 999 = 24 * 40 + 39, so the last of a batch is in
            // column 39 of row 24, at (2.8, -2.8).
            GameObject* last = State().batchList[999];
            ExpectNear(last->transform.GetWorldPosition(), {-5.0f + 0.2f * 39, 2.0f - 0.2f * 24});
            ExpectNear(last->transform.GetWorldScale(), {0.1f, 0.1f});
        });
    play.Keys({KeyCode::Alpha3, KeyCode::Alpha4}).Then([](ScriptedPlay&) {
        // Keys 3 and 4 between them must give a body and a collider to all the objects, those of
        // the first batch too. The assertion leaves the step at the first object lacking one,
        // which spares up to 2000 messages.
        for (GameObject* object : State().batchList)
            ASSERT_TRUE(object->GetComponent<RigidBody2D>() != nullptr && object->GetComponent<Collider2D>());
    });
    play.Keys({KeyCode::Alpha2}).Then([](ScriptedPlay&) {
        EXPECT_TRUE(State().batchList.empty());
        // Batch objects have no name, so counting the empty name finds any that the list has lost
        // track of.
        EXPECT_EQ(Alive(""), 0) << "the list and the scene stay in step";
    });
    play.Keys({KeyCode::Alpha1}).After(2, [](ScriptedPlay&) { EXPECT_EQ(Alive(""), 1000); });
    play.Keys({KeyCode::Alpha0}).Then([](ScriptedPlay& p) {
        EXPECT_EQ(Alive(""), 0);
        EXPECT_EQ(Tester(p)->subPage, 0);
    });
    ASSERT_TRUE(play.Run());
}

TEST(UnitTester, BatchColourCycleRunsRedGreenBlueThenStartsAgain)
{
    UnitTestState::Colour c{0.0f, 0.0f, 0.0f, 0.5f};
    int steps = 0;
    // The check stands at the end because the cycle starts on the very colour that ends it. The
    // limit of 100 stops the loop if the colour never comes back to exactly that value.
    do
    {
        const UnitTestState::Colour next = UnitTesting::NextBatchColour(c);
        // Red has to climb until it reaches 1 before green starts to climb. Once both are full,
        // just the return to the start colour is checked, by the loop's end.
        if (c[0] < 1.0f)
        {
            EXPECT_GT(next[0], c[0]);
        }
        else if (c[1] < 1.0f)
        {
            EXPECT_GT(next[1], c[1]);
        }
        c = next;
        ++steps;
    } while (c != UnitTestState::Colour{0.0f, 0.0f, 0.0f, 0.5f} && steps < 100);
    // From 31 to 39 steps pass, roughly 10 to 13 for each of the three colours. The margin allows
    // for rounding, which can add a step before a channel counts as full.
    EXPECT_GT(steps, 30);
    EXPECT_LT(steps, 40);
}

// ---- Particle page ----

namespace
{
ParticleEmitter* Emitter() { return State().particleEmitter; }

// The last value written after label on standard output.
std::string LastValue(const std::string& output, const std::string& label)
{
    // Held keys print a line on each frame, so the search runs from the end to get the latest
    // value. The result ends before the line break, or at the end of the output when there is
    // none.
    const std::size_t at = output.rfind(label);
    if (at == std::string::npos)
        return "";
    const std::size_t from = at + label.size();
    return output.substr(from, output.find('\n', from) - from);
}

// The key goes down one frame after the step before and comes up so many frames later, so it is
// seen down on exactly that number of frames. The counts in the tests below rely on this.
void Hold(TesterPlay& play, KeyCode key, int frames)
{
    play.After(1, [key](ScriptedPlay& p) { p.KeyDown(key); });
    play.After(frames, [key](ScriptedPlay& p) { p.KeyUp(key); });
}
}

TEST(UnitTester, LinearEmitterCountBelowZeroEmitsNothing)
{
    TesterPlay play;
    play.Keys({KeyCode::Alpha5, KeyCode::Alpha1}).Then([](ScriptedPlay& p) {
        EXPECT_EQ(Tester(p)->subPage, 1);
        GameObject* object = p.Find("Particle System");
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(State().particleObject, object);
        EXPECT_NE(object->GetComponent<SpriteRenderer>(), nullptr);
        EXPECT_EQ(Emitter()->emissionShape_, 0) << "linear";
    });
    // Stopping also empties the emitter. From here on a live count above zero can only come from a
    // burst asked for with Space.
    play.Keys({KeyCode::Alpha3}).Then([](ScriptedPlay&) {
        EXPECT_FALSE(Emitter()->isEmitting_);
        EXPECT_EQ(Emitter()->LiveCount(), 0u);
    });
    // Held for 8 frames from 5: one less a frame, with no floor.
    Hold(play, KeyCode::Alpha5, 8);
    play.Then([](ScriptedPlay& p) {
        // 5 - 8 = -3: the count is not held at zero, and the burst that follows must treat it as
        // nothing to emit.
        EXPECT_EQ(Emitter()->emissionCount_, -3);
        EXPECT_EQ(LastValue(p.Output(), "Emission count: "), "-3");
    });
    play.Keys({KeyCode::Space}).After(2, [](ScriptedPlay&) { EXPECT_EQ(Emitter()->LiveCount(), 0u); });
    Hold(play, KeyCode::Alpha4, 6);
    play.Keys({KeyCode::Space}).After(2, [](ScriptedPlay&) {
        // -3 + 6 = 3, and one burst gives exactly three live particles because steady emission is
        // still off.
        EXPECT_EQ(Emitter()->emissionCount_, 3);
        EXPECT_EQ(Emitter()->LiveCount(), 3u);
    });
    // Play and pause; F turns emitting over.
    play.Keys({KeyCode::Alpha1}).Then([](ScriptedPlay&) {
        EXPECT_TRUE(Emitter()->isEmitting_);
        EXPECT_FALSE(Emitter()->isPaused_);
    });
    play.Keys({KeyCode::Alpha2}).Then([](ScriptedPlay&) {
        EXPECT_FALSE(Emitter()->isEmitting_);
        EXPECT_TRUE(Emitter()->isPaused_);
    });
    // Pausing left emission off, so a single press must turn it on.
    play.Keys({KeyCode::F}).Then([](ScriptedPlay&) { EXPECT_TRUE(Emitter()->isEmitting_); });
    // The linear page's direction keys.
    Hold(play, KeyCode::Q, 3);
    play.Keys({KeyCode::R}).Then([](ScriptedPlay& p) {
        // Q adds one for each frame it is held, so three frames from 0 give 3.
        EXPECT_FLOAT_EQ(Emitter()->emissionDirectionRange_, 3.0f);
        EXPECT_EQ(LastValue(p.Output(), "Direction range: "), "3");
        EXPECT_TRUE(Emitter()->absoluteDir);
    });
    // Arrows move the emitter ten units a second.
    Hold(play, KeyCode::RightArrow, 16);
    play.Then([](ScriptedPlay& p) {
        // Sixteen frames are a quarter of a second, so at ten units a second the emitter ends at
        // 2.5.
        EXPECT_NEAR(p.Find("Particle System")->transform.GetWorldPosition().x, 10.0f * 16 * dt, 1e-4f);
    });
    play.Keys({KeyCode::Alpha0}).Then([](ScriptedPlay& p) {
        EXPECT_EQ(Tester(p)->subPage, 0);
        EXPECT_EQ(Alive("Particle System"), 0);
        EXPECT_EQ(State().particleEmitter, nullptr);
    });
    ASSERT_TRUE(play.Run());
}

TEST(UnitTester, EmitterSettersRefuseValuesBelowZeroAndThePageReadsBack)
{
    struct Case
    {
        KeyCode key;
        const char* label;
        const char* refusal;
        // A pointer to the member lets one set of checks serve all four settings: it is applied to
        // whatever emitter the page holds when the step runs.
        float ParticleEmitter::*field;
        float start;
        float step; // what one frame takes off
    };
    const Case cases[] = {
        {KeyCode::Alpha6, "Emission rate: ", "Tried to set negative emission rate.", &ParticleEmitter::emissionRate_,
         1.0f, 0.05f},
        {KeyCode::Alpha9, "Particle lifetime: ", "Tried to set negative particle life time",
         &ParticleEmitter::lifeTime_, 1.0f, 0.1f},
        {KeyCode::S, "Velocity range: ", "Tried to set negative velocity range.", &ParticleEmitter::velocityRange_,
         0.0f, 0.1f},
        {KeyCode::D, "Lifetime range: ", "Tried to set negative particle life time range",
         &ParticleEmitter::lifeTimeRange_, 0.0f, 0.5f},
    };
    // Each setting gets a play of its own, so it starts from the values of a new emitter and the
    // output holds no refusals from another key.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        TesterPlay play;
        play.Keys({KeyCode::Alpha5, KeyCode::Alpha2}).Then([c](ScriptedPlay&) {
            EXPECT_FLOAT_EQ(Emitter()->*c.field, c.start);
        });
        // One second held at 64 frames a second.
        Hold(play, c.key, 64);
        play.Then([c](ScriptedPlay& p) {
            const float value = Emitter()->*c.field;
            EXPECT_GE(value, 0.0f);
            // A step that would go below zero is refused and the old value stays. The rate falls
            // from 1 by 0.05 and stops after about 20 of the 64 frames, with whatever rounding
            // leaves, so the result is less than one step but need not be 0. The ranges start at 0
            // and are refused at once.
            EXPECT_LT(value, c.step);
            EXPECT_NE(p.Output().find(c.refusal), std::string::npos);
            // The value is written through a stream with default formatting, so a rounding
            // remainder appears here in the same form as the page prints it.
            std::ostringstream shown;
            shown << value;
            EXPECT_EQ(LastValue(p.Output(), c.label), shown.str()) << "the value read back after the refusal";
        });
        ASSERT_TRUE(play.Run());
    }
}

TEST(UnitTester, RadialPageLeavesDirectionKeysInertAndEachEntryBuildsAFreshEmitter)
{
    TesterPlay play;
    play.Keys({KeyCode::Alpha5, KeyCode::Alpha2}).Then([](ScriptedPlay& p) {
        EXPECT_EQ(Tester(p)->subPage, 2);
        EXPECT_EQ(Emitter()->emissionShape_, 1);
        // The linear page gives its object a sprite and this one does not.
        EXPECT_EQ(p.Find("Particle System")->GetComponent<SpriteRenderer>(), nullptr);
    });
    play.Then([](ScriptedPlay&) {
        EXPECT_TRUE(Printed("E. Decrease direction range")) << "the lines are printed all the same";
    });
    // The two holds differ in length on purpose of the sum: if the keys worked, 4 up and 2 down
    // would leave a range of 2 and not 0.
    Hold(play, KeyCode::Q, 4);
    Hold(play, KeyCode::E, 2);
    play.Keys({KeyCode::R}).Then([](ScriptedPlay& p) {
        EXPECT_FLOAT_EQ(Emitter()->emissionDirectionRange_, 0.0f);
        EXPECT_FALSE(Emitter()->absoluteDir);
        EXPECT_EQ(p.Output().find("Direction range: "), std::string::npos);
    });
    // Ten frames would bring the count from 5 to 15. Leaving and coming back must show 5 again,
    // which proves that the emitter was rebuilt.
    Hold(play, KeyCode::Alpha4, 10);
    play.Keys({KeyCode::Alpha0, KeyCode::Alpha2}).Then([](ScriptedPlay& p) {
        EXPECT_EQ(Alive("Particle System"), 1);
        EXPECT_EQ(Emitter()->emissionCount_, 5) << "a fresh emitter, not the one counted up";
    });
    ASSERT_TRUE(play.Run());
}

TEST(UnitTester, InverseEmitterRidesAWeightlessTestPlayer)
{
    TesterPlay play;
    play.Keys({KeyCode::Alpha5, KeyCode::Alpha3}).Then([](ScriptedPlay& p) {
        EXPECT_EQ(Tester(p)->subPage, 3);
        GameObject* player = p.Find("Test player");
        ASSERT_NE(player, nullptr);
        RigidBody2D* body = player->GetComponent<RigidBody2D>();
        EXPECT_EQ(body->Type, RigidBody2D::DYNAMIC);
        // The body is dynamic so that keys can push it, but both its gravity scale and its weight
        // are zero. Either one left over could pull it down, which the check of y further on would
        // show.
        EXPECT_EQ(body->GravityScale, 0.0f);
        ExpectNear(body->Weight, {0.0f, 0.0f});
        ParticleEmitter* emitter = player->GetComponent<ParticleEmitter>();
        EXPECT_EQ(emitter->emissionShape_, 2);
        // The emitter must refer to the body on its own object, since this shape works together
        // with the player's movement.
        EXPECT_EQ(emitter->rigidBody_, body);
        EXPECT_FLOAT_EQ(emitter->velocityRange_, 2.0f);
        EXPECT_FLOAT_EQ(emitter->emissionRate_, 0.01f);
    });
    Hold(play, KeyCode::D, 20);
    play.Then([](ScriptedPlay& p) {
        EXPECT_GT(p.Find("Test player")->transform.GetWorldPosition().x, 0.01f);
        EXPECT_NEAR(p.Find("Test player")->transform.GetWorldPosition().y, 0.0f, 1e-4f) << "no gravity";
        EXPECT_EQ(PrintedTexts(), (std::vector<std::string>{"64.000000", "0. Return to particles menu"}));
    });
    play.Keys({KeyCode::Alpha0}).Then([](ScriptedPlay& p) {
        EXPECT_EQ(Alive("Test player"), 0);
        EXPECT_EQ(State().particlePlayer, nullptr);
        EXPECT_EQ(State().particleObject, nullptr);
    });
    ASSERT_TRUE(play.Run());
}

// ---- Font page ----

TEST(UnitTester, FontPageCutsTheLongTextsAndCyclesItsAlignment)
{
    // The text component keeps 255 characters. The first two texts are longer and lose 6 and 13
    // characters; the other two fit and are shown whole. The sizes are fixed here so that both
    // situations stay covered.
    EXPECT_EQ(UnitTesting::LongText1.size(), 261u);
    EXPECT_EQ(UnitTesting::LongText1Lines.size(), 268u);
    EXPECT_EQ(UnitTesting::LongText2.size(), 139u);
    EXPECT_EQ(UnitTesting::LongText2Lines.size(), 186u);
    TesterPlay play;
    play.Keys({KeyCode::Alpha6}).After(2, [](ScriptedPlay&) {
        ASSERT_NE(State().text, nullptr);
        EXPECT_STREQ(State().text->GetText(), "Freetype printout");
        EXPECT_EQ(State().text->fontSize, 24.0f);
        EXPECT_EQ(State().text->drawMode, TextRenderer::LocalPosition);
        EXPECT_EQ(State().text->alignment, 0);
    });
    struct Case
    {
        KeyCode key;
        const std::string* text;
        float width;
    };
    // The steps run later, inside Run, when this list no longer exists, so each captures its case
    // by value. A reference to it would dangle.
    for (const Case& c : {Case{KeyCode::Z, &UnitTesting::LongText1, 300.0f},
                          Case{KeyCode::X, &UnitTesting::LongText1Lines, 300.0f},
                          Case{KeyCode::C, &UnitTesting::LongText2, 0.0f},
                          Case{KeyCode::V, &UnitTesting::LongText2Lines, 0.0f}})
        play.Keys({c.key}).Then([c](ScriptedPlay&) {
            // For a text shorter than 255 characters substr gives all of it, so one line serves
            // both the cut and the uncut texts.
            EXPECT_EQ(std::string(State().text->GetText()), c.text->substr(0, 255));
            // Z and X set a width of 300, and C and V must put it back to 0. Their order in the
            // list makes a width left over from the text before show up.
            EXPECT_EQ(State().text->boundingBox.x, c.width);
        });
    // The alignment starts at 0, so three presses go through 1 and 2 and back to 0.
    for (int alignment : {1, 2, 0})
        play.Keys({KeyCode::Alpha1}).Then([alignment](ScriptedPlay&) {
            EXPECT_EQ(State().text->alignment, alignment);
        });
    play.Keys({KeyCode::Alpha2}).Then([](ScriptedPlay&) {
        EXPECT_EQ(State().text->drawMode, TextRenderer::ScreenPosition);
    });
    Hold(play, KeyCode::W, 3);
    play.Keys({KeyCode::A}).Then([](ScriptedPlay& p) {
        // W was down for three frames and A for one, at a tenth a frame.
        ExpectNear(State().text->offset, {-0.1f, 0.3f});
        // This is the line from the first frame of W, so the offset is printed on each change and
        // not just when the key comes up.
        EXPECT_NE(p.Output().find("Offset: X: 0 | Y: 0.1\n"), std::string::npos);
        std::ostringstream last;
        last << "Offset: " << State().text->offset << "\n";
        // Comparing the very end of the output shows that nothing was printed after the last
        // change. The stream operator writes the expected line because summed tenths may not print
        // as round numbers.
        EXPECT_EQ(p.Output().substr(p.Output().size() - last.str().size()), last.str());
    });
    // Arrows move the object a tenth a frame, whatever the frame time.
    Hold(play, KeyCode::UpArrow, 5);
    play.Then([](ScriptedPlay&) { ExpectNear(State().textObject->transform.GetWorldPosition(), {0.0f, 0.5f}); });
    play.Keys({KeyCode::Alpha0}).Then([](ScriptedPlay& p) {
        EXPECT_EQ(Page(p), 0);
        EXPECT_EQ(State().text, nullptr);
        EXPECT_EQ(Alive("Font test text"), 0);
    });
    ASSERT_TRUE(play.Run());
}

// ---- File page ----

namespace
{
// Builds the whole text that one listing must print: banner, folder, one line for each entry and
// the closing rule. With no entries the banner and the closing rule are still there, as for a
// missing folder.
std::string Block(const std::string& name, const std::string& folder, const std::vector<std::string>& found)
{
    const std::string rule(27, '-');
    std::string text = UnitTesting::Banner(name) + "\n\nListing: " + folder + "\n";
    for (const std::string& entry : found)
        text += "Found: " + entry + "\n";
    return text + "\n" + rule + " D O N E " + rule + "\n\n";
}
}

TEST(UnitTester, FilePageListsRelativeFoldersInOrderWithItsBanners)
{
    EXPECT_EQ(UnitTesting::Banner("ListDirectory"),
              "--------------------------- Testing ListDirectory ---------------------------");
    TesterPlay play;
    // Zeta is written before Alpha, so the order expected below cannot come from the order of
    // creation.
    play.Data().WriteFile("Audio/Zeta/two.wav", "");
    play.Data().WriteFile("Audio/Alpha/one.wav", "");
    play.Data().WriteFile("Audio/Alpha/Inner/three.wav", "");
    // The length of the output already checked. Each step moves it to the end when it is done, so
    // the next comparison covers exactly what one key press printed, with nothing before or after
    // it.
    std::size_t mark = 0;
    auto since = [&mark](ScriptedPlay& p) { return p.Output().substr(mark); };
    play.Keys({KeyCode::Alpha7, KeyCode::Alpha2}).Then([&](ScriptedPlay& p) {
        EXPECT_EQ(Tester(p)->subPage, 2);
        mark = p.Output().size();
    });
    play.Keys({KeyCode::Alpha6}).Then([&](ScriptedPlay& p) {
        // Folders come in sorted order, and the files of a folder come before those of its
        // sub-folders: one.wav precedes Inner/three.wav although "Inner" sorts before "one".
        EXPECT_EQ(since(p), Block("IndexDirectory", "./Data/Audio",
                                  {"./Data/Audio/Alpha/one.wav", "./Data/Audio/Alpha/Inner/three.wav",
                                   "./Data/Audio/Zeta/two.wav"}));
        mark = p.Output().size();
    });
    play.Keys({KeyCode::Alpha9}).Then([&](ScriptedPlay& p) {
        // Cleaning takes the leading dot off each path found, so "./Data/Audio/..." becomes
        // "/Data/Audio/...". The folder on the listing line keeps its dot.
        EXPECT_EQ(since(p), Block("IndexDirectory(cleaned)", "./Data/Audio",
                                  {"/Data/Audio/Alpha/one.wav", "/Data/Audio/Alpha/Inner/three.wav",
                                   "/Data/Audio/Zeta/two.wav"}));
        mark = p.Output().size();
    });
    // The sub-folders of Data, sorted, as the file service gives them.
    play.Keys({KeyCode::Alpha4}).Then([&](ScriptedPlay& p) {
        // The expected entries come from the file service itself, so this pins how the page prints
        // them. The order is checked apart from that, by the position of Audio ahead of Levels.
        EXPECT_EQ(since(p), Block("ListDirectoryPaths(Append)", "./Data",
                                  FileSystem::ListDirectoryPaths("./Data", true, true, false)));
        EXPECT_NE(since(p).find("Found: ./Data/Audio\n"), std::string::npos);
        EXPECT_LT(since(p).find("./Data/Audio\n"), since(p).find("./Data/Levels\n"));
        mark = p.Output().size();
    });
    // A missing folder still gets its banners.
    play.Then([&](ScriptedPlay& p) {
        // Moves the folder away one step before the key is pushed, so that it is already missing
        // when the page looks for it.
        std::filesystem::rename(p.Data().Root() + "/Data/Prefabs", p.Data().Root() + "/Data/PrefabsAway");
    });
    play.Keys({KeyCode::Alpha2}).Then([&](ScriptedPlay& p) {
        EXPECT_EQ(since(p), Block("FetchDirectory", "./Data/Prefabs", {}));
        // Put back in the same step, for the next press needs it. The comparison above does not
        // stop the step on failure, so the folder returns in that case too.
        std::filesystem::rename(p.Data().Root() + "/Data/PrefabsAway", p.Data().Root() + "/Data/Prefabs");
        mark = p.Output().size();
    });
    play.Keys({KeyCode::Alpha2}).Then([&](ScriptedPlay& p) {
        // The same key now finds the folder's entries, so the page reads the disk on each press
        // and keeps no earlier result.
        EXPECT_NE(since(p).find("Found: ./Data/Prefabs/ScoreStar.xml\n"), std::string::npos);
    });
    play.Keys({KeyCode::Alpha0, KeyCode::Alpha0}).Then([](ScriptedPlay& p) { EXPECT_EQ(Page(p), 0); });
    ASSERT_TRUE(play.Run());
}

TEST(UnitTester, FilePageListsTheAbsoluteDataFolderWithBackslashes)
{
    TesterPlay play;
    play.Data().WriteFile("Audio/Alpha/one.wav", "");
    std::size_t mark = 0;
    play.Keys({KeyCode::Alpha7, KeyCode::Alpha1}).Then([&](ScriptedPlay& p) {
        EXPECT_EQ(Tester(p)->subPage, 1);
        mark = p.Output().size();
    });
    play.Keys({KeyCode::Alpha6}).Then([&](ScriptedPlay& p) {
        const std::string audio = DataFolder + "Audio";
        EXPECT_EQ(DataFolder.front(), '/') << "the data folder is absolute";
        // The given folder is printed as it is, and the parts found below it are joined with
        // backslashes. The SFX_ entries that lie in Audio itself do not appear: this listing takes
        // what is inside its sub-folders.
        EXPECT_EQ(p.Output().substr(mark), Block("IndexDirectory", audio, {audio + "\\Alpha\\one.wav"}));
        mark = p.Output().size();
    });
    play.Keys({KeyCode::Alpha1}).Then([&](ScriptedPlay& p) {
        const std::string audio = DataFolder + "Audio";
        // Here the entries are plain names without the folder, taken from the file service with
        // the same arguments.
        EXPECT_EQ(p.Output().substr(mark), Block("ListDirectory", audio, FileSystem::ListDirectory(audio, "", false)));
        EXPECT_NE(p.Output().find("Found: SFX_"), std::string::npos);
    });
    play.Keys({KeyCode::Alpha0}).Then([](ScriptedPlay& p) { EXPECT_EQ(Tester(p)->subPage, 0); });
    ASSERT_TRUE(play.Run());
}

// ---- The level played again ----

TEST(UnitTester, ALevelPlayedAgainStartsWithoutTheObjectsOfTheLastOne)
{
    TesterPlay play;
    // Two labels for the same level file, so the second load can be told from the first by its
    // label.
    play.Data().WriteLevelOrder({{"EntryLevel", "UnitTest"}, {"Again", "UnitTest"}});
    // The level is left from inside a sub-page, with walls and a player still held. The tester
    // gets no key to clean up first, and its static state would otherwise keep pointers into a
    // scene that is gone.
    play.Keys({KeyCode::Alpha4, KeyCode::Alpha1}).Then([](ScriptedPlay&) {
        ASSERT_EQ(State().testWalls.size(), 4u);
        ASSERT_NE(State().testPlayer, nullptr);
        LevelManagerSystem::Get()->LoadLevel("Again");
    });
    // Loading takes a number of frames that the script does not fix, so this waits for both the
    // new label and a tester in the scene before it looks at the state.
    play.When([](ScriptedPlay& p) { return p.LevelLabel() == "Again" && Tester(p) != nullptr; },
              [](ScriptedPlay&) {
                  EXPECT_TRUE(State().testWalls.empty()) << "the walls went with the level";
                  EXPECT_EQ(State().testPlayer, nullptr);
              },
              "the level loaded again");
    // The page is the new tester's own: the menu; the physics page builds anew.
    play.Keys({KeyCode::Alpha4}).After(2, [](ScriptedPlay&) {
        EXPECT_EQ(State().testWalls.size(), 4u);
        // Four and not eight: the walls of the first play did not survive into this one.
        EXPECT_EQ(Alive("Wall"), 4);
    });
    ASSERT_TRUE(play.Run());
}
