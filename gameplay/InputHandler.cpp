/*
 * Polls one profile each frame and turns keys and stick directions into calls of bound callbacks.
 * Update first tracks presses that belong to the time the controls were off, then handles pause,
 * dispatches through dispatchMode, sends the fired mask and applies queued bindings. All dispatch
 * ends in Fire, which drops held-over actions and marks the rest in firedActions. LateUpdate
 * closes the frame by latching the sticks and clearing that mask, so it has to follow Update.
 * OnLogicMessage can switch the controls at any point between these steps.
 */
#include "gameplay/InputHandler.h"

#include "engine/GameHolds.h"
#include "engine/Messaging.h"
#include "menus/MenuSystem.h"
#include "platform/InputProfile.h"
#include "scene/BehaviourFactory.h"
#include "scene/GameObject.h"

#include <iostream>

namespace
{
const BehaviourRegistration<InputHandler> registration("InputHandler");

// Indexed by action, as is stickDirections below, so both tables must keep the order of
// InputAction.
const char* const controlNames[InputAction::Count] = {"Up",       "Down",       "Left",       "Right",
                                                      "ActionUp", "ActionDown", "ActionLeft", "ActionRight"};

// The stick axis that stands in for an action, and the side of it.
struct StickDirection
{
    const char* axis;
    bool positive;
};
const StickDirection stickDirections[InputAction::Count] = {
    {"Vertical_L", true},  {"Vertical_L", false},  {"Horizontal_L", false}, {"Horizontal_L", true},
    {"Vertical_R", true},  {"Vertical_R", false},  {"Horizontal_R", false}, {"Horizontal_R", true},
};

// Holds for actions 0 to 7 only: action 3 gives 8, but 8 would be cut to 0. Masks that also carry
// PauseBit are therefore 16 bits wide and shift for themselves.
std::uint8_t BitOf(int action) { return static_cast<std::uint8_t>(1u << action); }

constexpr int PauseBit = InputAction::Count;
}

// ---- Action names and masks ----

std::string GetActionControlName(int action)
{
    if (action < 0 || action >= InputAction::Count)
        return {};
    return controlNames[action];
}

// Flags of 12 (bits 2 and 3) give 2. Since 0 is also the index of Up, a caller that may hold an
// empty mask has to test for that first.
int GetFirstActionFromFlags(std::uint8_t flags)
{
    for (int action = 0; action < InputAction::Count; ++action)
        if ((flags & BitOf(action)) != 0)
            return action;
    return 0;
}

bool IsActionFlagSet(int action, std::uint8_t flags)
{
    if (action < 0 || action >= InputAction::Count)
        return false;
    return (flags & BitOf(action)) != 0;
}

// For action 1, flags of 2 give false and 3 gives true. An empty mask gives true as well, since it
// differs from the single bit.
bool IsNotOnlyActionFlag(int action, std::uint8_t flags)
{
    if (action < 0 || action >= InputAction::Count)
        return false;
    return flags != BitOf(action);
}

// ---- Lifecycle ----

InputHandler::InputHandler(GameObject* owner) : ScriptableBehaviour(owner, "InputHandler") {}

void InputHandler::Awake() { Subscribe<InputHandler>(MessageType::Logic, &InputHandler::OnLogicMessage); }

void InputHandler::Update()
{
    if (inputProfile != nullptr)
    {
        // While the controls are off, new presses are added and any key let go is dropped. Once
        // they are on, heldOver can only lose bits, so a key let go and pressed again counts
        // normally. This runs before the pause test and the dispatch, which both read heldOver.
        if (!controlsEnabled)
            pressedWhileOff = static_cast<std::uint16_t>((pressedWhileOff | PressedMask()) & DownMask());
        else if (heldOver != 0)
            heldOver &= DownMask();
    }
    if (inputProfile != nullptr && inputProfile->GetKeyDown("Pause") && controlsEnabled && !IsHeldOver(PauseBit))
    {
        std::cout << "InputHandler for " << owner->name << " toggling pause" << std::endl;
        // The menu's Logic message turns this handler off before dispatch.
        MenuSystem::OpenPauseMenu();
    }
    if (inputProfile != nullptr && controlsEnabled)
    {
        (this->*dispatchMode)();
        // One message carries all the actions of the frame: Up and ActionDown together give 1 + 32
        // = 33.
        if (firedActions != 0 && broadcastInput)
        {
            Message message;
            message.type = MessageType::Input;
            message.payload = MakePayload(firedActions);
            message.target = owner;
            Messaging::Send(message);
        }
    }
    // Comes after dispatch, so a callback that queues new bindings does not change what the
    // remaining actions call in this frame.
    ApplyQueue();
}

void InputHandler::LateUpdate()
{
    // Taken after the frame's dispatch; any earlier, the latch would block the very press that
    // should fire.
    if (IsGamepadProfile())
        UpdateStickLatch();
    else
        stickLatch = 0;
    firedActions = 0;
}

void InputHandler::OnLogicMessage(Message message)
{
    const LogicPayload payload = ReadPayload<LogicPayload>(message);
    std::cout << "IH received logic message with value " << payload.value << std::endl;
    // While anything holds the players' input (an open menu above all), a
    // request to turn it on is not enough.
    const bool wasEnabled = controlsEnabled;
    controlsEnabled = payload.value != 1 && !GameHolds::IsInputHeld();
    // Taken now rather than at the next Update: a press made in the next
    // frame is the players' own.
    if (controlsEnabled && !wasEnabled)
    {
        // PressedMask adds presses of this very frame, which Update may not have gathered yet, and
        // DownMask removes keys already let go. With ActionDown (32) gathered but released and
        // Pause (256) just pressed, (32 | 256) & 256 leaves only Pause held over.
        heldOver = static_cast<std::uint16_t>((pressedWhileOff | PressedMask()) & DownMask());
        pressedWhileOff = 0;
    }
    else if (!controlsEnabled && wasEnabled)
        pressedWhileOff = 0;
}

// ---- Binding ----

void InputHandler::Queue(int action, Callback callback)
{
    // Each action keeps a single entry, because ApplyQueue replaces the whole live list for each
    // entry and a second one would discard the first.
    for (auto& [queuedAction, list] : queuedCallbacks)
        if (queuedAction == action)
        {
            list.push_back(std::move(callback));
            return;
        }
    queuedCallbacks.push_back({action, {std::move(callback)}});
}

void InputHandler::ClearCallbacks()
{
    // The empty entries are needed: ApplyQueue leaves an action without an entry bound as it was,
    // so an empty queue alone would unbind nothing.
    queuedCallbacks.clear();
    for (int action = 0; action < InputAction::Count; ++action)
        queuedCallbacks.push_back({action, {}});
}

void InputHandler::ApplyQueue()
{
    // The swap leaves the member empty, so each queued list is applied once and later calls start
    // a new queue.
    std::vector<std::pair<int, std::vector<Callback>>> queue;
    queue.swap(queuedCallbacks);
    // The index is not checked here: QueueCallback refuses one out of range and ClearCallbacks
    // stays below Count.
    for (auto& [action, list] : queue)
        actionCallbacks[static_cast<std::size_t>(action)] = std::move(list);
}

// ---- Queries ----

bool InputHandler::IsGamepadProfile() const { return inputProfile != nullptr && inputProfile->IsGamepad(); }

// Key and stick share the action's bit, so on a pad an action counts as down until both are let
// go. Without a profile nothing is down.
std::uint16_t InputHandler::DownMask() const
{
    std::uint16_t mask = 0;
    if (inputProfile == nullptr)
        return mask;
    const bool pad = IsGamepadProfile();
    for (int action = 0; action < InputAction::Count; ++action)
        if (inputProfile->GetKey(GetActionControlName(action)) || (pad && IsStickHeld(action)))
            mask |= static_cast<std::uint16_t>(1u << action);
    if (inputProfile->GetKey("Pause"))
        mask |= static_cast<std::uint16_t>(1u << PauseBit);
    return mask;
}

// Stick presses depend on stickLatch, so they are judged against where the sticks stood at the
// last LateUpdate.
std::uint16_t InputHandler::PressedMask() const
{
    std::uint16_t mask = 0;
    if (inputProfile == nullptr)
        return mask;
    const bool pad = IsGamepadProfile();
    for (int action = 0; action < InputAction::Count; ++action)
        if (inputProfile->GetKeyDown(GetActionControlName(action)) || (pad && IsStickTriggered(action)))
            mask |= static_cast<std::uint16_t>(1u << action);
    if (inputProfile->GetKeyDown("Pause"))
        mask |= static_cast<std::uint16_t>(1u << PauseBit);
    return mask;
}

bool InputHandler::IsStickHeld(int action) const
{
    if (inputProfile == nullptr || action < 0 || action >= InputAction::Count)
        return false;
    const StickDirection& direction = stickDirections[action];
    const float value = inputProfile->GetAxis(direction.axis);
    // The comparison is strict: with a deadZone of 0.4, a Vertical_L of -0.5 holds Down, while
    // exactly -0.4 does not.
    return direction.positive ? value > deadZone : value < -deadZone;
}

// From an unlatched start, a stick at 0.5, 0.6, 0.3 and 0.5 in four frames triggers in the first
// and the last: the second is latched, and the third clears the latch.
bool InputHandler::IsStickTriggered(int action) const
{
    if (action < 0 || action >= InputAction::Count || (stickLatch & BitOf(action)) != 0)
        return false;
    return IsStickHeld(action);
}

bool InputHandler::IsActionTriggered(int action) const
{
    // The range is tested before IsHeldOver because that shifts by the index, and a negative shift
    // is undefined.
    if (inputProfile == nullptr || (action >= 0 && action < InputAction::Count && IsHeldOver(action)))
        return false;
    const std::string name = GetActionControlName(action);
    if (IsGamepadProfile())
        return inputProfile->GetKeyDown(name) || IsStickTriggered(action);
    return inputProfile->GetKeyDown(name);
}

void InputHandler::UpdateStickLatch()
{
    // One threshold for the press and the re-arming: a latch threshold above
    // the press threshold would let a stick resting between the two fire a
    // once-per-press action in every frame.
    stickLatch = 0;
    for (int action = 0; action < InputAction::Count; ++action)
        if (IsStickHeld(action))
            stickLatch |= BitOf(action);
}

// ---- Dispatch ----

void InputHandler::Fire(int action)
{
    // Returning before the mark keeps a held-over action out of the Input message as well as from
    // its callbacks.
    if (IsHeldOver(action))
        return;
    // A copy: the list as it stood before the calls is what is called, and a
    // callback that adds to it cannot pull it away under the loop.
    const std::vector<Callback> list = actionCallbacks[static_cast<std::size_t>(action)];
    for (const Callback& callback : list)
        callback();
    // Marked even when no callback is bound, so receivers of the Input message still learn of the
    // action.
    firedActions |= BitOf(action);
}

void InputHandler::DispatchKeyHeld(int action)
{
    if (inputProfile == nullptr)
        return;
    if (inputProfile->GetKey(GetActionControlName(action)))
        Fire(action);
}

void InputHandler::DispatchKeyPressed(int action)
{
    if (inputProfile == nullptr)
        return;
    if (inputProfile->GetKeyDown(GetActionControlName(action)))
        Fire(action);
}

void InputHandler::DispatchPadHeld(int action)
{
    if (inputProfile == nullptr)
        return;
    // Key and stick are joined in one test, so using both at once still fires the action once per
    // frame.
    if (inputProfile->GetKey(GetActionControlName(action)) || IsStickHeld(action))
        Fire(action);
}

void InputHandler::DispatchPadPressed(int action)
{
    if (inputProfile == nullptr)
        return;
    if (inputProfile->GetKeyDown(GetActionControlName(action)) || IsStickTriggered(action))
        Fire(action);
}

void InputHandler::DispatchDefault()
{
    // The device is asked afresh for every action: a profile can change
    // device in the middle of a frame.
    for (int action = InputAction::Up; action <= InputAction::Right; ++action)
    {
        if (IsGamepadProfile())
            DispatchPadHeld(action);
        else
            DispatchKeyHeld(action);
    }
    for (int action = InputAction::ActionUp; action <= InputAction::ActionRight; ++action)
    {
        if (IsGamepadProfile())
            DispatchPadPressed(action);
        else
            DispatchKeyPressed(action);
    }
}

// Actions fire in index order, so when Up and Right go down in the same frame, the callbacks of Up
// run first.
void InputHandler::DispatchAllPressed()
{
    for (int action = 0; action < InputAction::Count; ++action)
    {
        if (IsGamepadProfile())
            DispatchPadPressed(action);
        else
            DispatchKeyPressed(action);
    }
}
