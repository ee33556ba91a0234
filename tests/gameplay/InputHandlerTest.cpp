// The input handler in the running program: keys pushed through the window's
// event pump and pads plugged in as SDL virtual joysticks, read by a player
// object's handler whose callbacks say what fired in which frame.
#include "PlayerTestSupport.h"

#include <gtest/gtest.h>

using namespace player_test;

namespace
{
using Frames = std::vector<int>;

// Scripts key and pad input by frame number, runs the play, and then compares the frames in which
// lines were said with the expected ones. Steps and scenarios are registered before Run because
// they execute during it. A scenario runs from the player script's Update, after the handler has
// dispatched, while an up-callback scenario runs inside that dispatch; this decides in which frame
// a change of bindings takes effect. Pad tests call PlugAndClaimPad first, so that the pad is
// there from frame 1, ahead of the first input at frame 3.
void PlugAndClaimPad(ScriptedPlay& play)
{
    play.At(1, [](ScriptedPlay& p) { p.Pad(0); });
}

// Puts a space after each number, so {3, 4, 5} becomes "3 4 5 " and an empty list an empty string.
// It serves as the failure text.
std::string Text(const Frames& frames)
{
    std::string text;
    for (int frame : frames)
        text += std::to_string(frame) + " ";
    return text;
}
} // namespace

TEST(InputHandler, DirectionsFireWhileHeldAndActionButtonsOncePerPressInEachDispatchMode)
{
    enum class Device
    {
        Keys,
        PadButtons,
        PadSticks
    };
    // By default Up is expected in each held frame; with allPressed it is expected in frame 3
    // alone. ActionUp fires once per press in both modes.
    struct Case
    {
        const char* name;
        Device device;
        bool allPressed;
        Frames up;       // frames "Up" fired, held from frame 3 to 5
        Frames actionUp; // frames "ActionUp" fired, held as long
    };
    const Case cases[] = {
        {"keyboard, default", Device::Keys, false, {3, 4, 5}, {3}},
        {"keyboard, all pressed", Device::Keys, true, {3}, {3}},
        {"pad buttons, default", Device::PadButtons, false, {3, 4, 5}, {3}},
        {"pad buttons, all pressed", Device::PadButtons, true, {3}, {3}},
        {"pad sticks, default", Device::PadSticks, false, {3, 4, 5}, {3}},
        {"pad sticks, all pressed", Device::PadSticks, true, {3}, {3}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const bool pad = c.device != Device::Keys;
        ScriptedPlay play;
        PlayOn(play, {Player("P", {{"allPressed", c.allPressed ? "true" : "false"}, {"pad", pad ? "true" : "false"}})});
        if (pad)
            PlugAndClaimPad(play);
        const Device device = c.device;
        // The lambda copies device because it runs later, inside Run. A stick value of 0.9 lies
        // past the dead zone, so it counts as held just like a button.
        play.At(3, [device](ScriptedPlay& p) {
                switch (device)
                {
                case Device::Keys: p.KeyDown(KeyCode::W); p.KeyDown(KeyCode::T); break;
                case Device::PadButtons: p.Pad(0).Press(PadButton::DpadUp); p.Pad(0).Press(PadButton::Y); break;
                case Device::PadSticks: p.Pad(0).LeftStick(0.0f, 0.9f); p.Pad(0).RightStick(0.0f, 0.9f); break;
                }
            })
            .At(6, [device](ScriptedPlay& p) {
                // The release falls in frame 6, which makes 5 the last held frame. The empty step
                // after it gives an unwanted late fire room to show up.
                if (device == Device::Keys)
                {
                    p.KeyUp(KeyCode::W);
                    p.KeyUp(KeyCode::T);
                }
                else
                    p.Pad(0).Centre();
            })
            .After(2, [](ScriptedPlay&) {});
        ASSERT_TRUE(play.Run());
        if (pad)
        {
            EXPECT_EQ(FramesOf(play, "P claimed a pad"), Frames{1});
        }
        EXPECT_EQ(FramesOf(play, "P Up"), c.up) << Text(FramesOf(play, "P Up"));
        EXPECT_EQ(FramesOf(play, "P ActionUp"), c.actionUp) << Text(FramesOf(play, "P ActionUp"));
        // A keyboard handler never asks for the sticks, which its key map does not know.
        EXPECT_EQ(play.Output().find("does not exist"), std::string::npos);
    }
}

TEST(InputHandler, TheFiredMaskReachesItsOwnObjectFromTheFrameAfterSubscribingAndOnlyWhenSomethingFired)
{
    // Listening begins after frame 1's dispatch, so that frame's message is missed: it appears in
    // the sent list but not among the heard lines.
    scenarios["listen"] = [](PlayerScript& script, int frame) {
        if (frame == 1)
            script.Listen();
    };
    // Nothing bound: every action's list is empty from frame 2 on.
    scenarios["unbound"] = [](PlayerScript& script, int frame) {
        if (frame == 1)
        {
            script.handler->ClearCallbacks();
            script.Listen();
        }
    };
    ScriptedPlay play;
    // All three players read the same keys. Quiet listens without broadcasting, so a heard line
    // from it would mean that a message for P or Bare had reached the wrong object.
    PlayOn(play, {Player("P", {{"broadcast", "true"}, {"scenario", "listen"}}),
                  Player("Bare", {{"broadcast", "true"}, {"scenario", "unbound"}}),
                  Player("Quiet", {{"scenario", "listen"}})});
    play.At(1, [](ScriptedPlay& p) { p.Tap(KeyCode::T); })  // sent, but nobody listens yet
        .At(4, [](ScriptedPlay& p) { p.Tap(KeyCode::T); })
        .At(6, [](ScriptedPlay& p) { p.KeyDown(KeyCode::W); })
        .At(7, [](ScriptedPlay& p) { p.Tap(KeyCode::T); })
        .At(8, [](ScriptedPlay& p) { p.KeyUp(KeyCode::W); });
    ASSERT_TRUE(play.Run());

    // A reduced copy of a sent message; the defaulted comparison lets whole lists be checked at
    // once, order included.
    struct Sent
    {
        int frame;
        std::string target;
        int mask;
        bool operator==(const Sent&) const = default;
    };
    std::vector<Sent> sent;
    for (const ScriptedPlay::SentMessage& message : play.Messages(MessageType::Input))
        sent.push_back({message.frame, message.target, message.first});
    // Bit n of the mask belongs to action n: Up is bit 0 (0x01) and ActionUp is bit 4 (0x10). In
    // frame 7 W is still held while T is tapped, so the mask is 0x01 | 0x10 = 0x11, heard as 17.
    // In frames 2, 3, 5 and 8 nothing fires, so no message is expected.
    const std::vector<Sent> expected = {{1, "P", 0x10},    {1, "Bare", 0x10}, {4, "P", 0x10},
                                        {4, "Bare", 0x10}, {6, "P", 0x01},    {6, "Bare", 0x01},
                                        {7, "P", 0x11},    {7, "Bare", 0x11}};
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(FramesOf(play, "P heard 16"), (Frames{4}));
    EXPECT_EQ(FramesOf(play, "P heard 1"), (Frames{6}));
    EXPECT_EQ(FramesOf(play, "P heard 17"), (Frames{7}));
    // An empty list still marks its action as fired.
    EXPECT_EQ(FramesOf(play, "Bare heard 16"), (Frames{4}));
    // Its bindings went at the end of frame 2's update; frame 1 still called them.
    EXPECT_EQ(FramesOf(play, "Bare ActionUp"), (Frames{1}));
    EXPECT_TRUE(FramesOf(play, "Quiet heard 16").empty());
}

TEST(InputHandler, QueuedBindingsReplaceWholeListsAtTheEndOfTheNextUpdate)
{
    // Each player runs one case at frame 3, from its script's Update (after
    // its handler ran) or from inside its Up callback (while it runs). Up is
    // held throughout, ActionUp tapped at 3 and 5.
    scenarios["queue"] = [](PlayerScript& s, int frame) {
        // Queued after frame 3's dispatch, the change is applied at the end of the handler's frame
        // 4 update. Frame 4 therefore still calls Up, and frame 5 is the first to call Second.
        if (frame == 3)
            s.handler->QueueCallback(InputAction::Up, &PlayerScript::Second, &s);
    };
    // Here the handler is still inside its frame 3 update, so the change is applied at the end of
    // that same update. Frame 4 already calls Second, one frame earlier than in the "queue" case.
    upCallbackScenarios["queueInCallback"] = [](PlayerScript& s, int frame) {
        if (frame == 3)
            s.handler->QueueCallback(InputAction::Up, &PlayerScript::Second, &s);
    };
    upCallbackScenarios["twoQueues"] = [](PlayerScript& s, int frame) {
        if (frame == 3)
        {
            // Both entries are applied together: the old list goes, and the two new bindings are
            // kept in queue order. If each entry replaced the list by itself, only Third would
            // remain.
            s.handler->QueueCallback(InputAction::Up, &PlayerScript::Second, &s);
            s.handler->QueueCallback(InputAction::Up, &PlayerScript::Third, &s);
        }
    };
    scenarios["addThenQueue"] = [](PlayerScript& s, int frame) {
        if (frame == 3)
        {
            // AddCallback takes effect at once, unlike QueueCallback, so frame 4 calls Up and then
            // Third.
            s.handler->AddCallback(InputAction::Up, &PlayerScript::Third, &s);
            s.handler->QueueCallback(InputAction::Up, &PlayerScript::Second, &s);
        }
    };
    upCallbackScenarios["clearInCallback"] = [](PlayerScript& s, int frame) {
        if (frame == 3)
            s.handler->ClearCallbacks();
    };
    scenarios["clearThenQueue"] = [](PlayerScript& s, int frame) {
        if (frame == 3)
        {
            // The clear is deferred too and covers the lists of all actions, but the binding
            // queued after it survives. ActionUp is left with nothing to call in frame 5.
            s.handler->ClearCallbacks();
            s.handler->QueueCallback(InputAction::Up, &PlayerScript::Second, &s);
        }
    };
    // The player string is both the object's name and its scenario key. The lists hold the lines
    // said in each frame, in order and without the name; the ActionUp line of frame 5 is added
    // later.
    struct Case
    {
        const char* player;
        std::vector<std::string> frame3, frame4, frame5;
    };
    const Case cases[] = {
        {"queue", {"Up", "ActionUp"}, {"Up"}, {"second"}},
        {"queueInCallback", {"Up", "ActionUp"}, {"second"}, {"second"}},
        {"twoQueues", {"Up", "ActionUp"}, {"second", "third"}, {"second", "third"}},
        // The member added beside a queued replacement is lost with the old list.
        {"addThenQueue", {"Up", "ActionUp"}, {"Up", "third"}, {"second"}},
        // The rest of the frame still calls the old lists.
        {"clearInCallback", {"Up", "ActionUp"}, {}, {}},
        {"clearThenQueue", {"Up", "ActionUp"}, {"Up"}, {"second"}},
    };
    std::vector<ObjectSpec> objects;
    for (const Case& c : cases)
        objects.push_back(Player(c.player, {{"scenario", c.player}}));
    ScriptedPlay play;
    PlayOn(play, objects);
    play.At(2, [](ScriptedPlay& p) { p.KeyDown(KeyCode::W); })
        .At(3, [](ScriptedPlay& p) { p.Tap(KeyCode::T); })
        .At(5, [](ScriptedPlay& p) { p.Tap(KeyCode::T); });
    ASSERT_TRUE(play.Run());

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.player);
        // The trailing space matters: a bare "queue" would also match the lines of
        // queueInCallback.
        const std::string prefix = std::string(c.player) + " ";
        const auto linesOf = [&](int frame) {
            std::vector<std::string> lines;
            for (const std::string& line : SaidIn(play, frame))
                if (line.rfind(prefix, 0) == 0)
                    lines.push_back(line.substr(prefix.size()));
            return lines;
        };
        EXPECT_EQ(linesOf(3), c.frame3);
        EXPECT_EQ(linesOf(4), c.frame4);
        // Frame 5 also taps ActionUp: only what was rebound answers.
        std::vector<std::string> frame5 = c.frame5;
        // The two clearing cases have lost their ActionUp binding. In the others it was left
        // alone, and its line comes last because Up is dispatched before it.
        const bool actionUpKept = std::string(c.player) != "clearInCallback" && std::string(c.player) != "clearThenQueue";
        if (actionUpKept)
            frame5.push_back("ActionUp");
        EXPECT_EQ(linesOf(5), frame5);
    }
}

TEST(InputHandler, LogicMessagesTurnDispatchAndPauseOffAndOnWhileQueuedBindingsStillApply)
{
    scenarios["offline"] = [](PlayerScript& s, int frame) {
        // Queued while dispatch is off and applied at the end of frame 6. Frame 7 must then call
        // Second at once; a queue that stood still along with dispatch would make it call Up.
        if (frame == 5)
            s.handler->QueueCallback(InputAction::Up, &PlayerScript::Second, &s);
    };
    ScriptedPlay play;
    PlayOn(play, {ObjectSpec("Sender").Behaviour("TestLogicSender"), Player("P", {{"scenario", "offline"}})});
    play.At(2, [](ScriptedPlay& p) { p.KeyDown(KeyCode::W); })
        .At(4, [](ScriptedPlay& p) { p.Tap(KeyCode::F5); })      // {1, 1}
        .At(5, [](ScriptedPlay& p) { p.Tap(KeyCode::Escape); })  // player 1's "Pause", ignored
        .At(7, [](ScriptedPlay& p) { p.Tap(KeyCode::F6); })      // {1, 0}
        .At(9, [](ScriptedPlay& p) { p.Tap(KeyCode::Escape); }); // heard
    ASSERT_TRUE(play.Run());

    // The message of frame 4 already silences that same frame, although W stays held.
    EXPECT_EQ(FramesOf(play, "P Up"), (Frames{2, 3}));
    // The pause menu the second Escape opens turns the handler off again.
    EXPECT_EQ(FramesOf(play, "P second"), (Frames{7, 8}));
    EXPECT_EQ(play.LogicValues(), (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(play.RecordOf(4)->output, "IH received logic message with value 1\n");
    // Empty output shows that Escape had no effect while the handler was off. Lines said by the
    // scripts are recorded apart from this output, which is why frame 7 can match exactly although
    // Second also speaks there.
    EXPECT_EQ(play.RecordOf(5)->output, "");
    EXPECT_EQ(play.RecordOf(7)->output, "IH received logic message with value 0\n");
    // What the pause menu then does is its own affair.
    EXPECT_EQ(play.RecordOf(9)->output.rfind("InputHandler for P toggling pause\n", 0), 0u);
}

TEST(InputHandler, WithoutAProfileNothingIsDispatchedOrPausedButTheQueueStillApplies)
{
    scenarios["lost"] = [](PlayerScript& s, int frame) {
        if (frame == 2)
            s.handler->QueueCallback(InputAction::Up, &PlayerScript::Second, &s);
        // List 0 belongs to Up. The replacement queued in frame 2 is applied at the end of frame
        // 3, so frame 4 is the first that can report it.
        if (frame == 4)
            Say(s.owner->name + " binds " + std::to_string(s.handler->actionCallbacks[0].size()));
    };
    ScriptedPlay play;
    PlayOn(play, {Player("Lost", {{"profile", "-1"}, {"scenario", "lost"}})});
    // W is never released, so in frame 4 the newly bound Second would be called if dispatch worked
    // without a profile.
    play.At(2, [](ScriptedPlay& p) {
            p.KeyDown(KeyCode::W);
            p.Tap(KeyCode::T);
            p.Tap(KeyCode::Escape);
        })
        .At(4, [](ScriptedPlay&) {});
    ASSERT_TRUE(play.Run());
    EXPECT_TRUE(FramesOf(play, "Lost Up").empty());
    EXPECT_TRUE(FramesOf(play, "Lost ActionUp").empty());
    EXPECT_TRUE(FramesOf(play, "Lost second").empty());
    EXPECT_EQ(FramesOf(play, "Lost binds 1"), (Frames{4}));
    EXPECT_EQ(play.Output().find("toggling pause"), std::string::npos);
}

TEST(InputHandler, AStickFiresAPressOncePerCrossingOfTheDeadZoneAndRearmsWithinIt)
{
    // Asks in every frame after the handler's update, which shows that the query is true in the
    // firing frames alone and not for as long as the stick stays out.
    scenarios["triggered"] = [](PlayerScript& s, int) {
        if (s.handler->IsActionTriggered(InputAction::ActionUp))
            Say(s.owner->name + " triggered");
    };
    // The right stick's upward value per frame; ActionUp is a press-type action.
    const std::vector<std::pair<int, float>> stick = {
        {3, 0.5f}, {4, 0.5f}, {5, 0.5f}, // resting past the threshold: one press
        {6, 0.7f}, {7, 0.45f},           // still past it: no new press
        {8, 0.35f},                      // back within: re-armed
        {9, 0.5f}, {10, 0.5f},           // a second press
        {11, 0.9f},                      // pushed further without coming back: none
        {12, 0.0f}, {13, 0.9f}, {14, 0.0f}};
    ScriptedPlay play;
    PlayOn(play, {Player("P", {{"pad", "true"}, {"scenario", "triggered"}})});
    PlugAndClaimPad(play);
    // The init capture stores a copy of the value for the later run; C++17 does not allow a
    // structured binding to be captured by its plain name.
    for (const auto& [frame, value] : stick)
        play.At(frame, [value = value](ScriptedPlay& p) { p.Pad(0).RightStick(0.0f, value); });
    ASSERT_TRUE(play.Run());
    // The threshold lies between 0.35 and 0.45. The 0.5 of frame 3 fires, 0.45 in frame 7 does not
    // re-arm, 0.35 in frame 8 does, and so 0.5 fires again in frame 9. The zero in frame 12
    // re-arms it for frame 13.
    EXPECT_EQ(FramesOf(play, "P ActionUp"), (Frames{3, 9, 13})) << Text(FramesOf(play, "P ActionUp"));
    EXPECT_EQ(FramesOf(play, "P triggered"), (Frames{3, 9, 13}));
}

TEST(InputHandler, ActionNamesAndMaskQueries)
{
    // The index is the action number and also its bit in the mask, so a change of order here would
    // change the meaning of the masks as well.
    const char* const names[] = {"Up", "Down", "Left", "Right", "ActionUp", "ActionDown", "ActionLeft", "ActionRight"};
    for (int action = 0; action < 8; ++action)
        EXPECT_EQ(GetActionControlName(action), names[action]);
    EXPECT_EQ(GetActionControlName(8), "");
    EXPECT_EQ(GetActionControlName(-1), "");

    // notOnly is true when the mask differs from the action's own single bit, so an empty mask
    // counts too: action 5 alone would be 0x20, and 0x00 is not that. Action 8 has no bit in an
    // eight-bit mask, and both answers are false.
    struct Case
    {
        int action;
        std::uint8_t mask;
        bool set;
        bool notOnly;
    };
    const Case cases[] = {
        {0, 0x01, true, false}, {3, 0x08, true, false}, {3, 0x09, true, true},
        {7, 0x80, true, false}, {5, 0x00, false, true}, {8, 0xFF, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.action) + " in " + std::to_string(c.mask));
        EXPECT_EQ(IsActionFlagSet(c.action, c.mask), c.set);
        EXPECT_EQ(IsNotOnlyActionFlag(c.action, c.mask), c.notOnly);
    }
    // The lowest set bit wins: 0x0C holds bits 2 and 3 and gives 2. An empty mask gives 0, the
    // same answer as for Up, so a caller has to rule out an empty mask first.
    EXPECT_EQ(GetFirstActionFromFlags(0x00), 0);
    EXPECT_EQ(GetFirstActionFromFlags(0x0C), 2);
    EXPECT_EQ(GetFirstActionFromFlags(0x80), 7);
}
