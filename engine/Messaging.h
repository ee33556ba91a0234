#pragma once
#include "engine/Message.h"
#include "engine/System.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

// The first engine service: a synchronous message bus. Send calls every
// global subscriber of the message's type, then the target object's own
// matching subscribers, then frees the payload. Global subscriptions last
// until the next level switch; per-object ones live in their object.
class Messaging : public System
{
public:
    using Handler = std::function<void(Message)>;

    Messaging();
    ~Messaging() override;

    // Moves the per-object subscriptions made since the last call into their
    // objects, the last queued first.
    void LateUpdate() override;
    void End() override;
    // Empties the global table; pending and per-object subscriptions stay.
    void ResetSystem() override;
    std::string GetName() override;

    static Messaging* Get();

    // Delivers at once (also from inside a handler: a nested send completes
    // first) and frees the payload, even when no Messaging exists.
    static void Send(Message message);

    // The global list of a type; a type gets an empty list on first use.
    std::vector<Subscriber>& Subscribers(std::uint8_t type);
    // Appends a global subscription to list (a list of the global table) and
    // returns its id. Takes effect at once, but not for a delivery already
    // under way. guard, when given, is the life of what handler is bound to.
    static int EmplaceSubscriber(std::vector<Subscriber>& list, Handler handler, std::uint8_t type,
                                 std::weak_ptr<const void> guard = {});
    // The same on the type's list of the current Messaging; 0 when none exists.
    static int Subscribe(std::uint8_t type, Handler handler, std::weak_ptr<const void> guard = {});

    // Queues a subscription on target's own list (filter 0 = every type); it
    // takes effect at the next LateUpdate. Returns its id, 0 when no Messaging
    // exists or target is null.
    static int SubscribeToObject(GameObject* target, std::uint8_t filter, Handler handler,
                                 std::weak_ptr<const void> guard = {});
    // Drops the pending subscriptions to object; its destructor calls this so
    // that nothing is moved into an object that no longer exists.
    static void ForgetObject(const GameObject* object);

    // The next id of the process-wide counter (the run's first is 1).
    static int NextSubscriberId();
    // Drops one global subscription by its id (one that is gone already is
    // no error).
    static void Unsubscribe(std::uint8_t type, int id);

    // Called with every message at the start of Send, before any delivery;
    // null turns it off. Scripted runs record what the program sends.
    using Observer = std::function<void(const Message&)>;
    static void SetSendObserver(Observer observer);

    std::map<std::uint8_t, std::vector<Subscriber>> globalTable;
    std::vector<std::pair<GameObject*, Subscriber>> pending;
};
