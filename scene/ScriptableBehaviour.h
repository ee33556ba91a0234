#pragma once
#include "engine/Messaging.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tinyxml2
{
class XMLDocument;
class XMLNode;
class XMLElement;
}

class GameObject;
class Collider2D;

// The base of every per-object script. The object manager's behaviour pass
// gives each behaviour Awake once, Start once, then Update and LateUpdate.
class ScriptableBehaviour
{
public:
    ScriptableBehaviour(GameObject* owner, std::string name) : owner(owner), name(std::move(name)) {}
    virtual ~ScriptableBehaviour()
    {
        for (const GlobalSubscription& subscription : globalSubscriptions)
            Messaging::Unsubscribe(subscription.type, subscription.id);
    }

    virtual void Awake() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnCollisionEnter(Collider2D* other) {}
    virtual void OnCollisionExit(Collider2D* other) {}
    virtual void OnCollisionStay(Collider2D* other) {}
    virtual void OnDestroy() {}
    virtual void OnPageChange(int page) {}
    virtual ScriptableBehaviour* Clone(GameObject* newOwner) { return nullptr; }
    virtual void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) {}
    virtual void Deserialize(tinyxml2::XMLElement* element) {}
    virtual void Inspect() {}
    virtual void RemoveFromOwner() {}
    virtual void SetActive(bool value) { active = value; }
    virtual bool IsActive() { return active; }

    // Subscribes handler, a member of this behaviour's class T, to messages of
    // type (0 = every type) sent to target. It takes effect at the next
    // Messaging::LateUpdate and is never called once this behaviour is gone.
    template <typename T>
    void Subscribe(std::uint8_t type, GameObject* target, void (T::*handler)(Message))
    {
        T* self = static_cast<T*>(this);
        Messaging::SubscribeToObject(target, type, [self, handler](Message message) { (self->*handler)(message); },
                                     lifetime);
    }

    // Subscribes handler to messages of type in the global table, at once,
    // until the next level switch empties it or this behaviour goes (its
    // destructor drops every subscription it remembers). Returns the id.
    template <typename T>
    int Subscribe(std::uint8_t type, void (T::*handler)(Message))
    {
        T* self = static_cast<T*>(this);
        const int id =
            Messaging::Subscribe(type, [self, handler](Message message) { (self->*handler)(message); }, lifetime);
        if (id != 0)
            globalSubscriptions.push_back({type, id});
        return id;
    }
    template <typename T>
    int SubscribeGlobal(std::uint8_t type, void (T::*handler)(Message))
    {
        return Subscribe<T>(type, handler);
    }

    struct GlobalSubscription
    {
        std::uint8_t type = 0;
        int id = 0;
    };
    // The global subscriptions made through Subscribe, in order.
    std::vector<GlobalSubscription> globalSubscriptions;

    GameObject* owner;
    std::string name;
    bool editorOpen = true;
    bool active = true;
    bool awoken = false;
    // Lives exactly as long as the behaviour; subscriptions watch it.
    std::shared_ptr<const void> lifetime = std::make_shared<char>(0);
};
