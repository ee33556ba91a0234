#pragma once
#include <cstdint>
#include <functional>

class GameObject;

namespace MessageType
{
constexpr std::uint8_t Input = 2;
constexpr std::uint8_t Logic = 9;
constexpr std::uint8_t Controller = 11;
}

// A message passed by value. The payload is a heap block allocated by the
// sender with operator new[] (as bytes); Messaging::Send frees it after delivery.
struct Message
{
    std::uint8_t type = 0;
    void* payload = nullptr;
    GameObject* target = nullptr;
};

// One subscription: id from a process-wide counter, handler, type filter
// (0 = any type; only per-object delivery looks at it) and active flag.
struct Subscriber
{
    int id = 0;
    std::function<void(Message)> handler;
    std::uint8_t filter = 0;
    bool active = true;
};
