#pragma once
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

    GameObject* owner;
    std::string name;
    bool editorOpen = true;
    bool active = true;
    bool awoken = false;
};
