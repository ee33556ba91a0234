// Walkers on a waypoint grid, played in the real program at a fixed frame time.
#include "StoredKeys.h"
#include "WaypointTestSupport.h"
#include "harness/ScriptedPlay.h"

#include "audio/AudioEmitter.h"
#include "audio/AudioSystem.h"
#include "engine/TimeSystem.h"
#include "gameplay/Pathfinder.h"
#include "gameplay/PathfinderWaypoint.h"
#include "gameplay/WaypointEntity.h"
#include "gameplay/WaypointNode.h"
#include "gameplay/WaypointSystem.h"
#include "graphics/SpriteRenderer.h"
#include "scene/GameObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
ObjectSpec Node(const std::string& name, Vector2 position, float column, float row)
{
    return ObjectSpec(name, position)
        .Behaviour("WaypointNode", {{"CoordinatesX", std::to_string(column)}, {"CoordinatesY", std::to_string(row)}});
}

using waypoint_test::Guest;

WaypointEntity* GuestOf(ScriptedPlay& play) { return play.Find("Guest")->GetBehaviour<WaypointEntity>(); }
WaypointNode* NodeOf(ScriptedPlay& play, const std::string& name)
{
    return play.Find(name)->GetBehaviour<WaypointNode>();
}
WaypointSystem* SystemOf(ScriptedPlay& play) { return play.Find("Waypoints")->GetBehaviour<WaypointSystem>(); }

bool FootstepsHoldAChannel(ScriptedPlay& play)
{
    AudioEmitter* emitter = play.Find("Guest")->GetComponent<AudioEmitter>();
    return AudioSystem::Get()->FindEmitterManager(emitter).playing;
}

// Sounding: a channel held and not paused.
bool FootstepsSound(ScriptedPlay& play)
{
    return FootstepsHoldAChannel(play) && !play.Find("Guest")->GetComponent<AudioEmitter>()->Pause;
}

// What the guest looked like at the end of one frame.
struct GuestFrame
{
    int frame = 0;
    Vector2 position;
    std::string animation;
    bool footsteps = false;
    std::size_t routeLeft = 0;
    bool channel = false; // held, sounding or paused
};

// Records into frames, which must outlive the run.
void TrackGuest(ScriptedPlay& play, std::vector<GuestFrame>& frames)
{
    play.AtFrameEnd([&frames](ScriptedPlay& p) {
        GameObject* guest = p.Find("Guest");
        if (guest == nullptr || p.Frame() < 1)
            return;
        frames.push_back({p.Frame(), guest->transform.GetWorldPosition(),
                          guest->GetComponent<SpriteRenderer>()->GetCurrentAnimationName(), FootstepsSound(p),
                          guest->GetBehaviour<WaypointEntity>()->nodeQueue.size(), FootstepsHoldAChannel(p)});
    });
}

int FirstFrameAtX(const std::vector<GuestFrame>& frames, float x, int from)
{
    for (const GuestFrame& f : frames)
        if (f.frame >= from && f.position.x == x)
            return f.frame;
    return -1;
}

const GuestFrame* At(const std::vector<GuestFrame>& frames, int frame)
{
    for (const GuestFrame& f : frames)
        if (f.frame == frame)
            return &f;
    return nullptr;
}
} // namespace

TEST(WaypointSystem, CellsOutsideTheGridAreRefused)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float column, row;
        int cell;
    };
    const Case cases[] = {
        {0, 0, 0},  {4, 0, 4},   {0, 1, 5},    {4, 2, 14},   {2.5f, 1, 7}, // inside
        {5, 0, -1}, {-1, 0, -1}, {0, 3, -1},   {0, -0.5f, -1}, // an axis out, though the sum may be a cell
        {4.9f, 2.9f, -1},        {nan, 0, -1}, {0, nan, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WaypointSystem::CellOf(c.column, c.row), c.cell) << c.column << ", " << c.row;
}

// A node 1.5 units up is walked to along x only; a request made during the
// walk changes nothing. The walk starts in the request's frame (StartWalk
// runs in that frame's update) and moves from the next frame on, so the guest
// arrives ceil(dx / (speed / 60)) frames after it: dx = 1.05 is 31.5 steps.
TEST(WaypointEntity, WalksAlongXAndArrivesOnTheFrameTheStepsGive)
{
    ScriptedPlay play;
    play.Data().WriteLevel("Walk", {ObjectSpec("Waypoints")
                                        .Behaviour("WaypointSystem")
                                        .Child(Node("Near", {1.05f, 1.5f}, 1, 0))
                                        .Child(Node("Other", {-2.0f, 0.0f}, 0, 0))
                                        .Child(Guest({0.0f, 0.0f}))
                                        .Child(ObjectSpec("Quiet", {0.5f, 0.0f}).Behaviour("WaypointEntity"))});
    play.Data().WriteLevelOrder({{"EntryLevel", "Walk"}});
    std::vector<GuestFrame> frames;
    TrackGuest(play, frames);
    constexpr int requestFrame = 5;
    float quietX = 0.0f;
    play.At(requestFrame, [](ScriptedPlay& p) {
            WaypointEntity* guest = GuestOf(p);
            EXPECT_EQ(guest->speed, 2.0f);
            EXPECT_EQ(guest->teleportWait, 2.0f);
            EXPECT_EQ(guest->system, SystemOf(p));
            EXPECT_FALSE(guest->IsBusy());
            guest->nodeQueue.push_back(NodeOf(p, "Near"));
            SystemOf(p)->MoveEntityToNode(NodeOf(p, "Near"), guest);
            // No emitter and no sprite: it walks all the same, in silence.
            SystemOf(p)->MoveEntityToNode(NodeOf(p, "Other"), p.Find("Quiet")->GetBehaviour<WaypointEntity>());
        })
        .After(10, [](ScriptedPlay& p) {
            EXPECT_TRUE(GuestOf(p)->IsBusy());
            SystemOf(p)->MoveEntityToNode(NodeOf(p, "Other"), GuestOf(p));
            EXPECT_EQ(GuestOf(p)->target.x, 1.05f);
            EXPECT_TRUE(p.Find("Guest")->GetComponent<SpriteRenderer>()->sprite.facingRight);
        })
        .At(100, [&quietX](ScriptedPlay& p) {
            quietX = p.Find("Quiet")->transform.GetWorldPosition().x;
            p.Stop();
        });
    ASSERT_TRUE(play.Run());

    const int expected = requestFrame + static_cast<int>(std::ceil(1.05 / (2.0 / 60.0)));
    EXPECT_EQ(expected, requestFrame + 32);
    EXPECT_EQ(FirstFrameAtX(frames, 1.05f, 1), expected);
    ASSERT_NE(At(frames, requestFrame - 1), nullptr);
    EXPECT_EQ(At(frames, requestFrame - 1)->animation, "Idle");
    EXPECT_FALSE(At(frames, requestFrame - 1)->footsteps);
    for (int frame = requestFrame; frame < expected; ++frame)
    {
        SCOPED_TRACE(frame);
        const GuestFrame* f = At(frames, frame);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->animation, "Walk");
        EXPECT_TRUE(f->footsteps);
        EXPECT_EQ(f->position.y, 0.0f);
        EXPECT_LT(f->position.x, 1.05f);
        EXPECT_EQ(f->routeLeft, 1u);
    }
    const GuestFrame* arrived = At(frames, expected);
    ASSERT_NE(arrived, nullptr);
    EXPECT_EQ(arrived->position.y, 0.0f);
    EXPECT_EQ(arrived->animation, "Idle");
    EXPECT_FALSE(arrived->footsteps);
    EXPECT_EQ(arrived->routeLeft, 0u);
    EXPECT_EQ(quietX, -2.0f);
    // The ignored request sent it nowhere afterwards.
    EXPECT_EQ(frames.back().position.x, 1.05f);
    EXPECT_EQ(play.PlayedClips(), (std::vector<std::string>{"SFX_Footsteps_Walk.wav"}));
}

// A route of three nodes at 1/64 s a frame, so two seconds are exactly 128
// frames: a walk, a teleport up a floor, a walk to the x the guest already
// has; then a teleport asked for directly, and a walk that waits out a
// freeze with its footsteps paused. A node outside the grid is
// reported and left out of the table, and a pathfinder beside the grid files
// its waypoints.
TEST(WaypointEntity, FollowsARouteWalkingTeleportingAndStoppingAtOnce)
{
    ScriptedPlay::Options options;
    options.frameTime = 1.0f / 64.0f;
    ScriptedPlay play(options);
    auto waypoint = [](const std::string& name, int path, int index) {
        return ObjectSpec(name).Behaviour("PathfinderWaypoint",
                                          {{"WPIndex", std::to_string(index)}, {"WPPathID", std::to_string(path)}});
    };
    play.Data().WriteLevel("Route", {ObjectSpec("Waypoints")
                                         .Behaviour("WaypointSystem")
                                         .Child(Node("Near", {1.05f, 1.5f}, 1, 0))
                                         .Child(Node("Upstairs", {3.0f, 2.5f}, 2, 1))
                                         .Child(Node("Above", {3.0f, 3.0f}, 2, 2))
                                         .Child(Node("Outside", {-3.0f, 0.0f}, 5, 0))
                                         .Child(Guest({0.0f, 0.0f})),
                                     ObjectSpec("Paths")
                                         .Behaviour("Pathfinder")
                                         .Child(waypoint("A", 3, 5))
                                         .Child(waypoint("B", 1, 0))
                                         .Child(waypoint("C", 3, 2))});
    play.Data().WriteLevelOrder({{"EntryLevel", "Route"}});
    std::vector<GuestFrame> frames;
    TrackGuest(play, frames);
    constexpr int requestFrame = 5;
    constexpr int frozenFrom = 335;
    constexpr int frozenTo = 341;
    play.At(requestFrame, [](ScriptedPlay& p) {
            WaypointSystem* system = SystemOf(p);
            for (std::size_t cell = 0; cell < system->nodes.size(); ++cell)
            {
                const WaypointNode* node = system->nodes[cell];
                const std::string name = node != nullptr ? node->owner->name : "";
                EXPECT_EQ(name, cell == 1 ? "Near" : cell == 7 ? "Upstairs" : cell == 12 ? "Above" : "") << cell;
            }
            WaypointEntity* guest = GuestOf(p);
            for (const char* node : {"Near", "Upstairs", "Above"})
                guest->nodeQueue.push_back(NodeOf(p, node));
            system->MoveEntityToNode(guest->nodeQueue.front(), guest);

            Pathfinder* pathfinder = Pathfinder::Get();
            ASSERT_NE(pathfinder, nullptr);
            EXPECT_EQ(pathfinder->pathIds, (std::vector<int>{3, 1}));
            std::vector<std::vector<std::string>> names;
            for (const auto& path : pathfinder->paths)
            {
                names.emplace_back();
                for (const PathfinderWaypoint* point : path)
                    names.back().push_back(point->owner->name);
            }
            EXPECT_EQ(names, (std::vector<std::vector<std::string>>{{"C", "A"}, {"B"}}));
        })
        .At(200, [](ScriptedPlay& p) { GuestOf(p)->TeleportTo(-1.0f, 0.5f); })
        // A walk back to "Near" (1.14 up) asked for while the game is frozen:
        // it starts, stands still with its footsteps paused, and moves on
        // with them once the time scale is back.
        .At(frozenFrom, [](ScriptedPlay& p) {
            Time::timeScale = 0.0f;
            SystemOf(p)->MoveEntityToNode(NodeOf(p, "Near"), GuestOf(p));
        })
        .At(frozenTo, [](ScriptedPlay&) { Time::timeScale = 1.0f; })
        .At(frozenTo + 80, [](ScriptedPlay& p) { p.Stop(); });
    const bool ran = play.Run();
    Time::timeScale = 1.0f;
    ASSERT_TRUE(ran);
    EXPECT_NE(play.Output().find("WaypointSystem::Awake : node Outside at (5, 0) is outside the 5 x 3 grid, skipped"),
              std::string::npos);

    // The walk: ceil(1.05 / (2 / 64)) = 34 frames.
    const int walked = FirstFrameAtX(frames, 1.05f, 1);
    EXPECT_EQ(walked, requestFrame + 34);
    // The teleport's wait starts a frame after the arrival (the arrival's
    // frame ends the walk's last step) and lasts 2 s; the walker stays put
    // until then.
    const int teleported = FirstFrameAtX(frames, 3.0f, walked);
    EXPECT_EQ(teleported, walked + 1 + 128);
    for (int frame = walked; frame < teleported; ++frame)
    {
        const GuestFrame* f = At(frames, frame);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->position.x, 1.05f) << frame;
        EXPECT_EQ(f->position.y, 0.0f) << frame;
        EXPECT_EQ(f->animation, "Idle") << frame;
        EXPECT_FALSE(f->footsteps) << frame;
    }
    const GuestFrame* up = At(frames, teleported);
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->position.y, 2.5f - WaypointEntity::FootOffset);
    EXPECT_EQ(up->routeLeft, 1u);
    // No wait after the jump: the walk to "Above" (0.64 up, same x) starts
    // two frames on and ends in its first frame, with the route done.
    const GuestFrame* started = At(frames, teleported + 2);
    const GuestFrame* ended = At(frames, teleported + 3);
    ASSERT_NE(started, nullptr);
    ASSERT_NE(ended, nullptr);
    EXPECT_EQ(At(frames, teleported + 1)->animation, "Idle");
    EXPECT_EQ(started->animation, "Walk");
    EXPECT_TRUE(started->footsteps);
    EXPECT_EQ(ended->animation, "Idle");
    EXPECT_FALSE(ended->footsteps);
    EXPECT_EQ(ended->routeLeft, 0u);
    EXPECT_EQ(ended->position.x, 3.0f);
    EXPECT_EQ(ended->position.y, 2.5f - WaypointEntity::FootOffset);

    // The direct teleport: 2 s after the request's frame, to 0.14 below the point.
    EXPECT_EQ(FirstFrameAtX(frames, -1.0f, 200), 200 + 128);
    EXPECT_EQ(At(frames, 200 + 128)->position.y, 0.5f - WaypointEntity::FootOffset);

    for (int frame = frozenFrom; frame < frozenTo; ++frame)
    {
        const GuestFrame* f = At(frames, frame);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->position.x, -1.0f) << frame;
        EXPECT_EQ(f->animation, "Walk") << frame;
        EXPECT_FALSE(f->footsteps) << frame;
    }
    ASSERT_NE(At(frames, frozenTo), nullptr);
    EXPECT_TRUE(At(frames, frozenTo)->footsteps);
    // 2.05 to go from the first frame back at scale 1: ceil(2.05 / (2 / 64)) = 66 frames.
    const int back = FirstFrameAtX(frames, 1.05f, frozenFrom);
    EXPECT_EQ(back, frozenTo - 1 + 66);
    EXPECT_TRUE(At(frames, back - 1)->footsteps);
    EXPECT_FALSE(At(frames, back)->footsteps);
    EXPECT_EQ(At(frames, back)->position.y, 0.5f - WaypointEntity::FootOffset);
    // Three walks, the last one's steps started again after the freeze.
    EXPECT_EQ(play.PlayedClips(), (std::vector<std::string>{"SFX_Footsteps_Walk.wav", "SFX_Footsteps_Walk.wav",
                                                            "SFX_Footsteps_Walk.wav", "SFX_Footsteps_Walk.wav"}));
}

// Stopping a guest, or placing it (which stops it), in the middle of a walk
// or of a teleport's wait, frozen or not: it stands idle where it was put,
// silent, with no route, and takes a new walk at once.
TEST(WaypointEntity, AStopOrAPlacementEndsTheMoveUnderWay)
{
    struct Case
    {
        const char* what;
        bool teleport;
        bool place;
        bool frozen;
    } cases[] = {
        {"stopped while walking", false, false, false},
        {"placed while walking", false, true, false},
        {"placed during a teleport's wait", true, true, false},
        {"placed while walking in a freeze", false, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ScriptedPlay::Options options;
        options.frameTime = 1.0f / 64.0f;
        ScriptedPlay play(options);
        play.Data().WriteLevel("Stop", {ObjectSpec("Waypoints")
                                            .Behaviour("WaypointSystem")
                                            .Child(Node("Far", {4.0f, 0.14f}, 2, 0))
                                            .Child(Node("Upstairs", {4.0f, 3.0f}, 2, 1))
                                            .Child(Node("Back", {-2.0f, 0.14f}, 0, 0))
                                            .Child(Guest({0.0f, 0.0f}))});
        play.Data().WriteLevelOrder({{"EntryLevel", "Stop"}});
        std::vector<GuestFrame> frames;
        TrackGuest(play, frames);
        constexpr int stopFrame = 30;
        play.At(5, [&](ScriptedPlay& p) {
                WaypointEntity* guest = GuestOf(p);
                guest->nodeQueue.push_back(NodeOf(p, c.teleport ? "Upstairs" : "Far"));
                guest->nodeQueue.push_back(NodeOf(p, "Back"));
                SystemOf(p)->MoveEntityToNode(guest->nodeQueue.front(), guest);
            })
            .At(stopFrame - 2, [&](ScriptedPlay&) {
                if (c.frozen)
                    Time::timeScale = 0.0f;
            })
            .At(stopFrame, [&](ScriptedPlay& p) {
                WaypointEntity* guest = GuestOf(p);
                EXPECT_TRUE(guest->IsBusy());
                if (c.place)
                    guest->PlaceAt(1.0f, 0.14f);
                else
                    guest->Stop();
                EXPECT_FALSE(guest->IsBusy());
                EXPECT_TRUE(guest->nodeQueue.empty());
                Time::timeScale = 1.0f;
            })
            // Long past the teleport's wait: nothing of the old move is left.
            .At(stopFrame + 200, [](ScriptedPlay& p) {
                GuestOf(p)->nodeQueue.push_back(NodeOf(p, "Back"));
                SystemOf(p)->MoveEntityToNode(NodeOf(p, "Back"), GuestOf(p));
            })
            .At(stopFrame + 400, [](ScriptedPlay& p) { p.Stop(); });
        const bool ran = play.Run();
        Time::timeScale = 1.0f;
        ASSERT_TRUE(ran);
        const GuestFrame* stopped = At(frames, stopFrame);
        ASSERT_NE(stopped, nullptr);
        const float x = stopped->position.x;
        if (c.place)
            EXPECT_EQ(stopped->position, Vector2(1.0f, 0.0f));
        else
            EXPECT_GT(x, 0.0f);
        for (int frame = stopFrame; frame < stopFrame + 200; ++frame)
        {
            const GuestFrame* f = At(frames, frame);
            ASSERT_NE(f, nullptr);
            EXPECT_EQ(f->position, stopped->position) << frame;
            EXPECT_EQ(f->animation, "Idle") << frame;
            EXPECT_FALSE(f->footsteps) << frame;
            EXPECT_FALSE(f->channel) << frame;
        }
        // The new walk back to "Back".
        EXPECT_EQ(frames.back().position.x, -2.0f);
        EXPECT_EQ(frames.back().animation, "Idle");
    }
}

TEST(Pathfinder, ASecondOneIsFatal)
{
    ScriptedPlay::Options options;
    options.expectCriticalError = true;
    ScriptedPlay play(options);
    play.Data().WriteLevel("Two", {ObjectSpec("First").Behaviour("Pathfinder"),
                                   ObjectSpec("Second").Behaviour("Pathfinder")});
    play.Data().WriteLevelOrder({{"EntryLevel", "Two"}});
    play.At(5, [](ScriptedPlay& p) { p.Stop(); });
    play.Run();
    ASSERT_EQ(play.CriticalErrors().size(), 1u);
    EXPECT_NE(play.CriticalErrors()[0].find("Error: Multiple Pathfinders found"), std::string::npos);
    EXPECT_EQ(Pathfinder::Get(), nullptr);
}

TEST(WaypointSystem, StoredKeysAndDefaults)
{
    stored_keys::ExpectStoredForm("WaypointSystem", {{"Y_Threshold", 2.0f}});
    stored_keys::ExpectStoredForm("WaypointNode", {{"CoordinatesX", 0.0f}, {"CoordinatesY", 0.0f}});
    stored_keys::ExpectStoredForm("PathfinderWaypoint", {{"WPIndex", 0.0f}, {"WPPathID", 0.0f}});
    // The walker stores nothing; the pathfinder reads its children, not its element.
    stored_keys::ExpectStoredForm("WaypointEntity", {});
}
