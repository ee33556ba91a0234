/*
 * Tests who hears a message, in which order, and that its payload is freed once. A send goes to
 * the global subscribers of the type and then to those of the target object, whose subscriptions
 * wait in a pending list until LateUpdate; tests therefore call LateUpdate between subscribing and
 * sending. Handlers append "label:type" to a shared list, which is compared at the end. Array new
 * and delete are replaced here for the whole test binary, so that frees of one watched block can
 * be counted.
 */
#include "engine/Messaging.h"
#include "scene/GameObject.h"
#include "scene/ScriptableBehaviour.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

// Payload blocks are byte arrays; counting the array deletes of one watched
// block shows that a delivery frees its payload exactly once.
namespace
{
// Compared by address only and not read through, so it may go on pointing at a freed block.
const void* watchedBlock = nullptr;
int watchedFrees = 0;
}

void* operator new[](std::size_t size)
{
    // malloc(0) may return null, which would look like a failure, so at least one byte is
    // requested.
    if (void* block = std::malloc(size == 0 ? 1 : size))
        return block;
    throw std::bad_alloc();
}
void operator delete[](void* block) noexcept
{
    // The null test matters: with nothing watched, deleting a null pointer would otherwise count
    // as a watched free. The count is taken before the block is released.
    if (block != nullptr && block == watchedBlock)
        ++watchedFrees;
    std::free(block);
}
// The compiler may pick the sized form, so it forwards to the one that counts.
void operator delete[](void* block, std::size_t) noexcept { operator delete[](block); }

namespace
{
std::vector<std::string> heard;

struct Listener : ScriptableBehaviour
{
    Listener(GameObject* owner, std::string label) : ScriptableBehaviour(owner, "Listener"), label(std::move(label)) {}
    void Hear(Message message) { heard.push_back(label + ":" + std::to_string(message.type)); }
    std::string label;
};

Messaging::Handler Recorder(const std::string& label)
{
    // The label is captured by copy because the handler lives on after this call returns.
    return [label](Message message) { heard.push_back(label + ":" + std::to_string(message.type)); };
}

class MessagingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        heard.clear();
        // A freed address can be handed out again, so a watch left from an earlier test could
        // count an unrelated block.
        watchedBlock = nullptr;
        watchedFrees = 0;
    }

    // Makes a message whose payload is the watched block. Only one block is watched at a time, so
    // send it before making the next.
    Message Watched(std::uint8_t type, GameObject* target = nullptr)
    {
        Message message{type, MakePayload(LogicPayload{1, 1}), target};
        watchedBlock = message.payload;
        return message;
    }

    Messaging messaging;
};
} // namespace

TEST_F(MessagingTest, GlobalSubscribersOfTheTypeHearItInOrderAndThePayloadIsFreedOnce)
{
    LogicPayload seen{};
    Messaging::Subscribe(MessageType::Logic, [&seen](Message m) { seen = ReadPayload<LogicPayload>(m); });
    Messaging::Subscribe(MessageType::Logic, Recorder("second"));
    Messaging::Subscribe(MessageType::Input, Recorder("input"));
    Messaging::Send(Watched(MessageType::Logic));
    EXPECT_EQ(seen.kind, 1);
    EXPECT_EQ(seen.value, 1);
    // The numbers in the expected texts are the message types: Input is 2, Logic 9 and Controller
    // 11.
    EXPECT_EQ(heard, (std::vector<std::string>{"second:9"}));
    EXPECT_EQ(watchedFrees, 1);

    // No subscriber and no target: only the payload goes.
    Messaging::Send(Watched(MessageType::Controller));
    EXPECT_EQ(watchedFrees, 2);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(MessagingTest, IdsComeFromOneCounter)
{
    const int first = Messaging::Subscribe(MessageType::Logic, Recorder("a"));
    GameObject object("o");
    const int second = Messaging::SubscribeToObject(&object, 0, Recorder("b"));
    EXPECT_GT(first, 0);
    // Global and per-object subscriptions share the counter. Ids start above 0, which is what
    // Subscribe returns when there is no service.
    EXPECT_EQ(second, first + 1);
}

TEST_F(MessagingTest, PerObjectSubscriptionsTakeEffectAtLateUpdateLastQueuedFirst)
{
    GameObject dancer("dancer");
    Messaging::SubscribeToObject(&dancer, MessageType::Input, Recorder("first"));
    Messaging::SubscribeToObject(&dancer, 0, Recorder("any"));
    // Sent before LateUpdate, so both subscriptions are still pending and nobody hears it.
    Messaging::Send(Message{MessageType::Input, nullptr, &dancer});
    EXPECT_TRUE(heard.empty());

    messaging.LateUpdate();
    Messaging::Send(Message{MessageType::Input, nullptr, &dancer});
    Messaging::Send(Message{MessageType::Logic, nullptr, &dancer});
    // The last queued subscription was attached first, so index 0 is "any".
    dancer.subscribers[0].active = false;
    Messaging::Send(Message{MessageType::Input, nullptr, &dancer});
    // Type 0 takes every type. Input reaches "any" and "first", Logic only "any", and the last
    // Input only "first", as "any" is switched off by then.
    EXPECT_EQ(heard, (std::vector<std::string>{"any:2", "first:2", "any:9", "first:2"}));
}

TEST_F(MessagingTest, GlobalSubscribersHearATargetedMessageFirst)
{
    GameObject pad("pad");
    Messaging::SubscribeToObject(&pad, MessageType::Controller, Recorder("object"));
    messaging.LateUpdate();
    // Subscribed after the object's handler and still called before it; the order is global first,
    // not oldest first.
    Messaging::Subscribe(MessageType::Controller, Recorder("global"));
    Messaging::Send(Watched(MessageType::Controller, &pad));
    EXPECT_EQ(heard, (std::vector<std::string>{"global:11", "object:11"}));
    EXPECT_EQ(watchedFrees, 1);
}

TEST_F(MessagingTest, ResetEmptiesTheGlobalTableOnly)
{
    GameObject object("o");
    Messaging::SubscribeToObject(&object, 0, Recorder("object"));
    Messaging::Subscribe(MessageType::Logic, Recorder("global"));
    // The reset comes while the object's subscription is still pending, and it survives to be
    // attached by the LateUpdate that follows.
    messaging.ResetSystem();
    messaging.LateUpdate();
    Messaging::Send(Message{MessageType::Logic, nullptr, &object});
    EXPECT_EQ(heard, (std::vector<std::string>{"object:9"}));
}

TEST_F(MessagingTest, HandlersMaySendAndSubscribeDuringADelivery)
{
    Messaging::Subscribe(MessageType::Logic, [](Message) {
        heard.push_back("outer");
        Messaging::Subscribe(MessageType::Logic, Recorder("late"));
        // The nested send is delivered completely before this handler goes on, hence "nested:2"
        // between the two outer entries.
        Messaging::Send(Message{MessageType::Input, nullptr, nullptr});
        heard.push_back("outer done");
    });
    Messaging::Subscribe(MessageType::Input, Recorder("nested"));
    Messaging::Send(Message{MessageType::Logic, nullptr, nullptr});
    // "late" joined while the message was being delivered and must not hear that same message.
    EXPECT_EQ(heard, (std::vector<std::string>{"outer", "nested:2", "outer done"}));
    heard.clear();
    Messaging::Send(Message{MessageType::Logic, nullptr, nullptr});
    // Only the last entry is checked. The outer handler adds another "late" on this pass, which
    // again has to wait for the next message.
    EXPECT_EQ(heard.back(), "late:9");
}

TEST_F(MessagingTest, AGoneBehaviourIsNeverCalled)
{
    GameObject dancer("dancer");
    auto* kept = new Listener(&dancer, "kept");
    auto* gone = new Listener(&dancer, "gone");
    kept->Subscribe<Listener>(MessageType::Logic, &Listener::Hear);
    gone->Subscribe<Listener>(MessageType::Logic, &Listener::Hear);
    // The form with an object subscribes to that object's messages, while the form without one is
    // global. The two listeners subscribe in opposite order here, so the deleted one is not at the
    // same place in both lists.
    gone->Subscribe<Listener>(MessageType::Input, &dancer, &Listener::Hear);
    kept->Subscribe<Listener>(MessageType::Input, &dancer, &Listener::Hear);
    messaging.LateUpdate();
    delete gone;
    // The behaviour takes its global subscription with it.
    EXPECT_EQ(messaging.Subscribers(MessageType::Logic).size(), 1u);
    Messaging::Send(Message{MessageType::Logic, nullptr, nullptr});
    // The object still exists, but its entry for the deleted listener must be passed over, leaving
    // only "kept:2".
    Messaging::Send(Message{MessageType::Input, nullptr, &dancer});
    EXPECT_EQ(heard, (std::vector<std::string>{"kept:9", "kept:2"}));
    EXPECT_EQ(messaging.Subscribers(MessageType::Logic).size(), 1u);
    delete kept;
}

TEST_F(MessagingTest, APendingSubscriptionToAnObjectThatIsGoneIsDropped)
{
    auto* doomed = new GameObject("doomed");
    GameObject kept("kept");
    Messaging::SubscribeToObject(doomed, 0, Recorder("doomed"));
    Messaging::SubscribeToObject(&kept, 0, Recorder("kept"));
    // Deleted while its subscription is pending, so LateUpdate must drop that entry instead of
    // attaching it to a dead object.
    delete doomed;
    messaging.LateUpdate();
    EXPECT_EQ(kept.subscribers.size(), 1u);
    EXPECT_TRUE(messaging.pending.empty());
}

TEST(MessagingWithoutService, SendStillFreesThePayload)
{
    // There is no fixture here, so no Messaging instance exists and no SetUp has reset the count.
    watchedFrees = 0;
    Message message{MessageType::Logic, MakePayload(LogicPayload{}), nullptr};
    watchedBlock = message.payload;
    Messaging::Send(message);
    EXPECT_EQ(watchedFrees, 1);
    // Without a service there is nowhere to subscribe, and the id 0 says so.
    EXPECT_EQ(Messaging::Subscribe(MessageType::Logic, Recorder("none")), 0);
}
