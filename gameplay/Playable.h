#pragma once
#include "scene/ScriptableBehaviour.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class InputHandler;
class Interactable;
class Item;

// The base of a character a player steers through the InputHandler on its
// object. Its IsPonta flag chooses the player record: 0 (player 1, Ponta)
// when set, 1 otherwise. The subclasses register with that record in their
// Awake and bind their actions.
//
// The touched interactables and the held item are plain pointers into other
// objects. Every live playable is listed, and an interactable that goes away
// (destroyed, or removed from its object) is forgotten by all of them first,
// whether or not the physics delivered an exit, so no call ever reaches a
// freed one.
//
// Controls go through the playable, not straight to the handler: the handler
// calls a fixed entry per action, and the entry calls what the playable's
// current set of controls binds there. So when the controls are taken away
// (a knock-out, a busy state) nothing bound before runs again, not even from
// the handler's lists of this frame or the next, before its queued clearing
// applies: no stale callback can hide a knocked-out character or rebind its
// controls behind the knock-out's back.
class Playable : public ScriptableBehaviour
{
public:
    // One binding of a set of controls: an action and what it calls.
    struct Control
    {
        int action = 0;
        std::function<void()> call;
    };
    template <typename T>
    static Control Bind(int action, void (T::*member)(), T* object)
    {
        return {action, [member, object] { (object->*member)(); }};
    }

    explicit Playable(GameObject* owner, std::string name = "Playable");
    ~Playable() override;
    Playable(const Playable&) = delete;
    Playable& operator=(const Playable&) = delete;

    // Appends the other object's Interactable, if it has one.
    void OnCollisionEnter(Collider2D* other) override;
    // Removes the first mention of the other object's Interactable.
    void OnCollisionExit(Collider2D* other) override;
    // Clears the record's player, but only while the record holds this
    // playable: a second playable of the same player that never registered
    // must not take the registered one's place away.
    void OnDestroy() override;
    // "IsPonta", read only when the element is there with a value.
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    // queued true: rebinds through the handler's queue (ClearCallbacks, then
    // one QueueCallback per action), safe from inside a callback, in effect
    // at the handler's next update; false: AddCallback per action, at once,
    // for the first binding in Awake. Nothing here; the subclasses bind.
    virtual void EnableControls(bool queued) {}
    // Hides the character in the hiding place it touches. Nothing here.
    virtual void Hide() {}

    // Makes these the character's controls, every other action unbound.
    // queued: ClearCallbacks and one QueueCallback per bound action, in force
    // at the handler's next update and safe from inside a callback; else one
    // AddCallback per bound action, at once (the first binding, in Awake).
    // What the old set bound is never called again.
    void SetControls(std::vector<Control> controls, bool queued);
    // Takes every control away at once; they come back only with the next
    // SetControls, which is the remover's to make (when its state ends).
    void RemoveControls();
    bool ControlsRemoved() const { return controlsRemoved; }

    // Drops the held item where it is, if there is one.
    void DropItem();
    Item* GetHeldItem() const { return heldItem; }

    // The record this playable belongs to: 0 for Ponta, else 1.
    int PlayerIndex() const { return IsPonta ? 0 : 1; }

    // Called by an interactable as it goes: every live playable drops its
    // mentions of it (touched list, held item, and what a subclass keeps).
    static void ForgetEverywhere(const Interactable* interactable);
    static const std::vector<Playable*>& LivePlayables();

    // Set by PlayerProfile::RegisterPlayer.
    InputHandler* inputHandler = nullptr;
    Item* heldItem = nullptr;
    bool IsPonta = false;
    bool hidden = false;
    // Oldest first.
    std::vector<Interactable*> touchedInteractables;

protected:
    // Drops this playable's mentions of an interactable about to go away.
    virtual void Forget(const Interactable* interactable);

private:
    static constexpr int ActionCount = 8;
    using ControlSet = std::array<std::vector<std::function<void()>>, ActionCount>;
    // The handler's entry for an action: runs what the current set binds.
    template <int Action>
    void RunControl();

    std::shared_ptr<const ControlSet> controls;
    bool controlsRemoved = false;
};
