#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>

class GameObject;

namespace MessageType
{
constexpr std::uint8_t Input = 2;
constexpr std::uint8_t Logic = 9;
constexpr std::uint8_t Controller = 11;
}

// A message passed by value. The payload is a heap block allocated by the
// sender with new std::byte[] (MakePayload does it); Messaging::Send frees it
// after delivery. Handlers read it and never keep or free it.
struct Message
{
    std::uint8_t type = 0;
    void* payload = nullptr;
    GameObject* target = nullptr;
};

// The payloads of the types the program sends.
struct LogicPayload // MessageType::Logic: {1, 1} switches player input off, {1, 0} on
{
    std::int32_t kind = 1;
    std::int32_t value = 0;
};
struct ControllerPayload // MessageType::Controller
{
    std::uint8_t event = 0; // 0 pad stopped answering, 1 focus lost, 2 focus back
    std::int32_t pad = 0;   // XInput index, for event 0
};

// A payload block holding a copy of value, for Message::payload.
template <typename T>
void* MakePayload(const T& value)
{
    static_assert(std::is_trivially_copyable_v<T>);
    auto* block = new std::byte[sizeof(T)];
    std::memcpy(block, &value, sizeof(T));
    return block;
}

// The payload read back as a T (a copy; the block need not be aligned for T).
template <typename T>
T ReadPayload(const Message& message)
{
    static_assert(std::is_trivially_copyable_v<T>);
    T value{};
    if (message.payload != nullptr)
        std::memcpy(&value, message.payload, sizeof(T));
    return value;
}

// One subscription: id from a process-wide counter, handler, type filter
// (0 = any type; only per-object delivery looks at it) and active flag.
// A guarded subscription names the life of whatever its handler is bound to:
// once that has ended the handler is never called again.
struct Subscriber
{
    int id = 0;
    std::function<void(Message)> handler;
    std::uint8_t filter = 0;
    bool active = true;
    bool guarded = false;
    std::weak_ptr<const void> guard;

    bool Expired() const { return guarded && guard.expired(); }
};
