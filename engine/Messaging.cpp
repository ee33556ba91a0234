/*
 * Delivers messages synchronously through one registered instance: subscribers in the global table
 * are served first, then those stored on the target object. Global subscriptions enter the table
 * at once, while per-object ones wait in a pending queue until LateUpdate moves them over. Send
 * owns the payload from the moment it is called and frees it last, so handlers may read it
 * throughout the delivery. Subscriptions whose guard has expired are skipped, and the global ones
 * are also erased after the delivery that met them.
 */
#include "engine/Messaging.h"

#include "engine/DebugSystem.h"
#include "scene/GameObject.h"

#include <algorithm>

namespace
{
Messaging* instance = nullptr;
int subscriberCounter = 0;
Messaging::Observer sendObserver;

// Tells a guard that was never given from one whose owner has already died; expired() is true for
// both. Ownership order matches an empty pointer only in the first case, so a subscription made
// with a dead guard counts as guarded and is never called.
bool IsEmpty(const std::weak_ptr<const void>& pointer)
{
    const std::weak_ptr<const void> empty;
    return !pointer.owner_before(empty) && !empty.owner_before(pointer);
}

Subscriber MakeSubscriber(Messaging::Handler handler, std::uint8_t filter, std::weak_ptr<const void> guard)
{
    Subscriber subscriber;
    subscriber.id = Messaging::NextSubscriberId();
    subscriber.handler = std::move(handler);
    subscriber.filter = filter;
    // Must be read before the guard is moved away on the next line, since a moved-from weak_ptr is
    // empty.
    subscriber.guarded = !IsEmpty(guard);
    subscriber.guard = std::move(guard);
    return subscriber;
}
}

Messaging::Messaging()
{
    if (instance == nullptr)
        instance = this;
}

Messaging::~Messaging()
{
    if (instance == this)
        instance = nullptr;
}

Messaging* Messaging::Get() { return instance; }

std::string Messaging::GetName() { return ClassNameFromFunction("Messaging::GetName"); }

int Messaging::NextSubscriberId() { return ++subscriberCounter; }

void Messaging::SetSendObserver(Observer observer) { sendObserver = std::move(observer); }

void Messaging::Unsubscribe(std::uint8_t type, int id)
{
    // Id 0 is what a failed subscription returns, so passing it back here is harmless.
    if (instance == nullptr || id == 0)
        return;
    const auto list = instance->globalTable.find(type);
    if (list != instance->globalTable.end())
        std::erase_if(list->second, [id](const Subscriber& s) { return s.id == id; });
}

std::vector<Subscriber>& Messaging::Subscribers(std::uint8_t type) { return globalTable[type]; }

int Messaging::EmplaceSubscriber(std::vector<Subscriber>& list, Handler handler, std::uint8_t type,
                                 std::weak_ptr<const void> guard)
{
    list.push_back(MakeSubscriber(std::move(handler), type, std::move(guard)));
    return list.back().id;
}

int Messaging::Subscribe(std::uint8_t type, Handler handler, std::weak_ptr<const void> guard)
{
    if (instance == nullptr)
        return 0;
    return EmplaceSubscriber(instance->Subscribers(type), std::move(handler), type, std::move(guard));
}

int Messaging::SubscribeToObject(GameObject* target, std::uint8_t filter, Handler handler,
                                 std::weak_ptr<const void> guard)
{
    if (instance == nullptr || target == nullptr)
        return 0;
    // Queued because Send walks the object's list by reference, and growing it from inside a
    // handler could move the elements under that loop. The id is assigned now, before the
    // subscription takes effect.
    instance->pending.emplace_back(target, MakeSubscriber(std::move(handler), filter, std::move(guard)));
    return instance->pending.back().second.id;
}

void Messaging::ForgetObject(const GameObject* object)
{
    if (instance == nullptr)
        return;
    // LateUpdate dereferences the queued pointers without a check, so entries for a dying object
    // have to leave the queue first.
    std::erase_if(instance->pending, [object](const auto& entry) { return entry.first == object; });
}

void Messaging::LateUpdate()
{
    // Taken from the end: two subscriptions queued in one frame land in the
    // object's list in the reverse order of queuing.
    std::vector<std::pair<GameObject*, Subscriber>> moving;
    moving.swap(pending);
    for (auto it = moving.rbegin(); it != moving.rend(); ++it)
        it->first->subscribers.push_back(std::move(it->second));
}

void Messaging::End() { ResetSystem(); }

void Messaging::ResetSystem() { globalTable.clear(); }

void Messaging::Send(Message message)
{
    if (sendObserver)
        sendObserver(message);
    if (instance != nullptr)
    {
        const auto found = instance->globalTable.find(message.type);
        if (found != instance->globalTable.end() && !found->second.empty())
        {
            // A copy, so that subscriptions made by a handler wait for the next
            // message and a reset from inside a handler cannot pull the list away.
            const std::vector<Subscriber> delivery = found->second;
            // Expired entries are only noted here, because the loop runs over the copy and the
            // table itself is cleaned afterwards. A subscriber removed by an earlier handler is
            // still in the copy and still gets this message, unless its guard has expired.
            bool sawExpired = false;
            for (const Subscriber& subscriber : delivery)
            {
                if (subscriber.Expired())
                {
                    sawExpired = true;
                    continue;
                }
                if (subscriber.handler)
                    subscriber.handler(message);
            }
            // A handler may have destroyed the bus or cleared its table, so both the instance and
            // the list are looked up again.
            if (sawExpired && instance != nullptr)
            {
                const auto list = instance->globalTable.find(message.type);
                if (list != instance->globalTable.end())
                    std::erase_if(list->second, [](const Subscriber& s) { return s.Expired(); });
            }
        }
    }
    if (message.target != nullptr)
    {
        // Indexed: the list only grows in Messaging::LateUpdate, never during a delivery.
        std::vector<Subscriber>& own = message.target->subscribers;
        for (std::size_t i = 0; i < own.size(); ++i)
        {
            // Unlike the global pass, this one respects the active flag and the filter: a filter
            // of 9 accepts only Logic messages, 0 accepts every type.
            const Subscriber& subscriber = own[i];
            if (!subscriber.active || subscriber.Expired())
                continue;
            if (subscriber.filter != 0 && subscriber.filter != message.type)
                continue;
            if (subscriber.handler)
                subscriber.handler(message);
        }
    }
    // A handler that sends a message of its own needs a fresh payload, since passing this block on
    // would free it twice.
    delete[] static_cast<std::byte*>(message.payload);
}
