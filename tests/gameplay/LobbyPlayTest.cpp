// Both players, an item, a hiding place, a flight of stairs and a walking
// guest on a lobby-like fixture with two floors, played with
// pushed keys only: Ponta takes the item, climbs and hides; the staff player
// follows, squat-jumps into the hidden Ponta to no effect, steps back once
// Ponta is out, and knocks Ponta out with a new contact.
#include "PlayableTestSupport.h"
#include "WaypointTestSupport.h"

#include "gameplay/WaypointEntity.h"
#include "gameplay/WaypointNode.h"
#include "gameplay/WaypointSystem.h"
#include "harness/LevelChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

using namespace playable_test;

namespace
{
// The heights the characters walk at. The floors are lines: the characters
// carry no weight, so a landing never comes into what is tested here.
constexpr float Floor0 = -0.2f;
constexpr float Floor1 = 4.8f;

std::vector<ObjectSpec> Lobby()
{
    Tunables staff;
    staff.jumpX = 96.0f;
    staff.jumpY = 0.0f;
    return {
        ItemAt("Suitcase", {1.5f, Floor0}),
        StairsAt("StairsBottom", {3.0f, Floor0}, 1, 0, 1),
        StairsAt("StairsTop", {3.0f, Floor1}, 1, 1, 1),
        HidingPlaceAt("Plant", {7.0f, Floor1}),
        ObjectSpec("Waypoints")
            .Behaviour("WaypointSystem")
            .Child(ObjectSpec("Desk", {-6.0f, Floor0 + 0.14f})
                       .Behaviour("WaypointNode", {{"CoordinatesX", "0"}, {"CoordinatesY", "0"}}))
            .Child(waypoint_test::Guest({-10.0f, Floor0})),
        Character("Ponta", {0.0f, Floor0}, true),
        Character("Staff", {-3.0f, Floor0}, false, staff),
    };
}

float Gap(const ScriptedPlay& play) { return PositionOf(play, "Ponta").x - PositionOf(play, "Staff").x; }

// Holds a key until the condition holds, then lets go and waits for the
// character to come to rest.
void WalkUntil(ScriptedPlay& play, KeyCode key, ScriptedPlay::Condition until, const std::string& what)
{
    play.After(1, [key](ScriptedPlay& p) { p.KeyDown(key); })
        .When(std::move(until), [key](ScriptedPlay& p) { p.KeyUp(key); }, what)
        .After(30, [](ScriptedPlay&) {});
}
} // namespace

TEST(LobbyPlay, PontaTakesTheItemClimbsAndHidesAndIsKnockedOutOnlyOnceOut)
{
    ScriptedPlay play(Options());
    WriteFixture(play, Lobby());
    EXPECT_EQ(CheckLevelPhysicsText(TestData::LevelText("Lobby", Lobby())), std::vector<std::string>{});

    std::set<std::string> pontaAnimations;
    play.AtFrameEnd([&](ScriptedPlay& p) {
        if (p.Find("Ponta") != nullptr)
            pontaAnimations.insert(AnimationOf(p, "Ponta"));
    });

    // The guest sets off for the desk.
    play.At(5, [](ScriptedPlay& p) {
        p.Find("Waypoints")->GetBehaviour<WaypointSystem>()->MoveEntityToNode(
            p.Find("Desk")->GetBehaviour<WaypointNode>(), p.Find("Guest")->GetBehaviour<WaypointEntity>());
    });
    // Ponta walks to the suitcase and takes it.
    WalkUntil(play, KeyCode::D, [](ScriptedPlay& p) { return Touches(p, "Ponta", "Suitcase"); }, "at the suitcase");
    play.After(0, [](ScriptedPlay& p) {
        EXPECT_EQ(AnimationOf(p, "Ponta"), "Idle");
        p.Tap(KeyCode::G);
    });
    play.After(1, [](ScriptedPlay& p) { EXPECT_EQ(ParentOf(p, "Suitcase"), "Ponta"); });
    // On to the stairs and up.
    WalkUntil(play, KeyCode::D, [](ScriptedPlay& p) { return PlayableOf(p, "Ponta")->touchedPortal != nullptr; },
              "Ponta at the stairs");
    play.After(0, [](ScriptedPlay& p) { p.Tap(KeyCode::W); })
        .After(1, [](ScriptedPlay& p) {
            // At the top stairs, moving on as it was.
            EXPECT_EQ(PositionOf(p, "Ponta").y, Floor1);
            EXPECT_NEAR(PositionOf(p, "Ponta").x, 3.0f, 0.05f);
        });
    // Along the landing to the plant, and into it.
    WalkUntil(play, KeyCode::D, [](ScriptedPlay& p) { return Touches(p, "Ponta", "Plant"); }, "Ponta at the plant");
    play.After(0, [](ScriptedPlay& p) { p.Tap(KeyCode::F); })
        .After(1, [](ScriptedPlay& p) {
            EXPECT_TRUE(PlayableOf(p, "Ponta")->hidden);
            EXPECT_EQ(ParentOf(p, "Suitcase"), ""); // dropped on the way in
            EXPECT_EQ(PositionOf(p, "Suitcase").y, Floor1);
        });

    // The staff player follows up the stairs.
    WalkUntil(play, KeyCode::RightArrow,
              [](ScriptedPlay& p) { return PlayableOf(p, "Staff")->touchedPortal != nullptr; }, "staff at the stairs");
    play.After(0, [](ScriptedPlay& p) { p.Tap(KeyCode::UpArrow); })
        .After(1, [](ScriptedPlay& p) { EXPECT_EQ(PositionOf(p, "Staff").y, Floor1); });
    WalkUntil(play, KeyCode::RightArrow, [](ScriptedPlay& p) { return Gap(p) < 2.0f; }, "staff near Ponta");
    // A squat-jump into the hidden Ponta: a new contact, but no knock-out.
    play.After(0, [](ScriptedPlay& p) { p.Tap(KeyCode::Numpad1); })
        .After(1, [](ScriptedPlay& p) { EXPECT_EQ(AnimationOf(p, "Staff"), "Squat"); })
        .When([](ScriptedPlay& p) { return !PlayableOf(p, "Staff")->busy; }, [](ScriptedPlay&) {}, "first jump done")
        .After(30, [](ScriptedPlay& p) {
            EXPECT_LT(std::fabs(Gap(p)), 1.28f); // they touch
            EXPECT_NE(AnimationOf(p, "Ponta"), "Dizzy");
            EXPECT_TRUE(PlayableOf(p, "Ponta")->hidden);
            p.Tap(KeyCode::F); // out of the plant
        })
        .After(1, [](ScriptedPlay& p) { EXPECT_FALSE(PlayableOf(p, "Ponta")->hidden); });
    // Still touching: a jump now would bring no new contact. The staff
    // player steps back, turns, and jumps again.
    WalkUntil(play, KeyCode::LeftArrow, [](ScriptedPlay& p) { return std::fabs(Gap(p)) > 1.5f; }, "staff backs off");
    play.After(0, [](ScriptedPlay& p) { p.Tap(KeyCode::RightArrow); })
        .After(20, [](ScriptedPlay& p) {
            EXPECT_GT(std::fabs(Gap(p)), 1.28f); // apart
            EXPECT_EQ(AnimationOf(p, "Ponta"), "Idle");
            p.Tap(KeyCode::Numpad1);
        })
        .When([](ScriptedPlay& p) { return AnimationOf(p, "Ponta") == "Dizzy"; },
              [](ScriptedPlay& p) { EXPECT_TRUE(PlayableOf(p, "Staff")->busy); }, "Ponta knocked out")
        .After(10, [](ScriptedPlay& p) {
            // The guest walked to the desk with its footsteps and stopped there.
            EXPECT_NEAR(PositionOf(p, "Guest").x, -6.0f, 0.01f);
            EXPECT_FALSE(p.Find("Guest")->GetBehaviour<WaypointEntity>()->IsBusy());
        });
    ASSERT_TRUE(play.Run());

    for (const char* animation : {"Idle", "Walk", "Run", "Dizzy"})
        EXPECT_EQ(pontaAnimations.count(animation), 1u) << animation;
    const std::vector<std::string> clips = play.PlayedClips();
    EXPECT_EQ(std::count(clips.begin(), clips.end(), "SFX_Footsteps_Walk.wav"), 1);
}
