#pragma once
#include "scene/ScriptableBehaviour.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class InputProfile;

// The eight player actions by index; bit i of an action mask is action i.
// On a pad the left stick also counts for 0..3 and the right stick for 4..7.
namespace InputAction
{
constexpr int Up = 0;
constexpr int Down = 1;
constexpr int Left = 2;
constexpr int Right = 3;
constexpr int ActionUp = 4;
constexpr int ActionDown = 5;
constexpr int ActionLeft = 6;
constexpr int ActionRight = 7;
constexpr int Count = 8;
}

// The control name of an action ("Up" .. "ActionRight"); empty for any other index.
std::string GetActionControlName(int action);

// For the receivers of MessageType::Input masks.
// The index of the lowest set bit; 0 when none is set.
int GetFirstActionFromFlags(std::uint8_t flags);
// False for an index above 7.
bool IsActionFlagSet(int action, std::uint8_t flags);
// The mask is not exactly the action's single bit; false for an index above 7.
bool IsNotOnlyActionFlag(int action, std::uint8_t flags);

// Turns one player's input profile into the eight actions and calls what the
// player's script bound to them. The script gives it its profile in its own
// Awake (usually through PlayerProfile::RegisterPlayer) and binds members.
// Each frame: "Pause" opens the pause menu, the active actions fire, the
// fired mask may be sent to the handler's own object, then the queued
// rebindings apply. Any Logic message turns it off ({1, 1}) or on again.
class InputHandler : public ScriptableBehaviour
{
public:
    using Callback = std::function<void()>;
    using DispatchRoutine = void (InputHandler::*)();

    explicit InputHandler(GameObject* owner);

    // Subscribes OnLogicMessage to MessageType::Logic in the global table.
    void Awake() override;
    void Update() override;
    // Recomputes the stick latch (on a pad) and clears the fired mask.
    void LateUpdate() override;

    // Payload {1, value}: prints the value and turns input off for 1, on for
    // anything else, unless something still holds the players' input
    // (GameHolds: an open menu, the curtain, the victory screen). Every
    // handler of the level hears every Logic message.
    void OnLogicMessage(Message message);

    // ---- Binding ----
    // Appends the bound member to the action's live list at once.
    template <typename T>
    void AddCallback(int action, void (T::*member)(), T* object)
    {
        if (action < 0 || action >= InputAction::Count)
            return;
        actionCallbacks[static_cast<std::size_t>(action)].push_back(Bind(member, object));
    }
    // Queues the bound member for the action; at the end of the next Update
    // (the running one, from inside a callback) the action's queued list
    // replaces its whole live list. Several calls for one action in a frame
    // keep every member, in call order.
    template <typename T>
    void QueueCallback(int action, void (T::*member)(), T* object)
    {
        if (action < 0 || action >= InputAction::Count)
            return;
        Queue(action, Bind(member, object));
    }
    // Drops what is queued and queues an empty list for every action, so the
    // QueueCallback calls that follow in the frame become the whole binding.
    void ClearCallbacks();

    // ---- Queries ----
    // Pressed this frame: the control, or on a pad also the stick's press.
    bool IsActionTriggered(int action) const;
    // The action's stick direction beyond deadZone.
    bool IsStickHeld(int action) const;
    // The same, but not while the direction is latched from an earlier frame.
    bool IsStickTriggered(int action) const;
    // Latches every stick direction beyond deadZone at the end of a frame.
    void UpdateStickLatch();

    // ---- The two dispatch routines and their parts ----
    // Directions while held, the four action buttons once per press.
    void DispatchDefault();
    // Every action once per press.
    void DispatchAllPressed();
    void DispatchKeyHeld(int action);
    void DispatchKeyPressed(int action);
    void DispatchPadHeld(int action);
    void DispatchPadPressed(int action);

    float deadZone = 0.4f;
    // Set by the owning script; while it is none the handler dispatches
    // nothing and never opens the pause menu, but still applies its queue.
    InputProfile* inputProfile = nullptr;
    std::uint8_t firedActions = 0;
    // Stick directions that ended the previous frame beyond deadZone. A
    // pressed-type action on a stick fires once as the stick passes deadZone
    // and re-arms only when the stick ends a frame back within it, so a stick
    // resting just past the threshold does not fire every frame.
    std::uint8_t stickLatch = 0;
    bool broadcastInput = false;
    // The Logic switch: a Logic message of value 1 turns this player's
    // controls off, any other value back on. Apart from windowInputEnabled,
    // the window focus that gates every query.
    bool controlsEnabled = true;
    // Actions (bit i) and "Pause" (bit 8) pressed while the controls were off
    // (the press that closed a menu was the menu's) and still down when they
    // came back on: they count neither as pressed nor as held until let go.
    // A key held since before the controls went off counts on as before.
    std::uint16_t heldOver = 0;
    // The same bits, gathered while the controls are off.
    std::uint16_t pressedWhileOff = 0;
    std::array<std::vector<Callback>, InputAction::Count> actionCallbacks;
    std::vector<std::pair<int, std::vector<Callback>>> queuedCallbacks;
    DispatchRoutine dispatchMode = &InputHandler::DispatchDefault;

private:
    template <typename T>
    static Callback Bind(void (T::*member)(), T* object)
    {
        return [member, object] { (object->*member)(); };
    }
    void Queue(int action, Callback callback);
    // Calls the action's live list as it stands now, then marks it fired.
    void Fire(int action);
    void ApplyQueue();
    bool IsGamepadProfile() const;
    // The actions (bit i) and "Pause" (bit 8) whose input is down now, or
    // went down this frame.
    std::uint16_t DownMask() const;
    std::uint16_t PressedMask() const;
    bool IsHeldOver(int action) const { return (heldOver & (1u << action)) != 0; }
};
