#pragma once
#include "engine/Messaging.h"

#include <cstdint>
#include <memory>
#include <string>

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
    virtual ~ScriptableBehaviour() = default;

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

    // The same as a global subscription, effective at once until the next level switch.
    template <typename T>
    int SubscribeGlobal(std::uint8_t type, void (T::*handler)(Message))
    {
        T* self = static_cast<T*>(this);
        return Messaging::Subscribe(type, [self, handler](Message message) { (self->*handler)(message); }, lifetime);
    }

    GameObject* owner;
    std::string name;
    bool editorOpen = true;
    bool active = true;
    bool awoken = false;
    // Lives exactly as long as the behaviour; subscriptions watch it.
    std::shared_ptr<const void> lifetime = std::make_shared<char>(0);
};
