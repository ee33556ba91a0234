#pragma once
#include <string>

namespace tinyxml2
{
class XMLDocument;
class XMLNode;
class XMLElement;
}

class GameObject;

// The base of the engine-driven parts of an object (renderers, bodies,
// colliders, emitters, cameras, buttons, menus). Each subclass registers with
// the service that drives it in its constructor and unregisters in its destructor.
class Component
{
public:
    Component(GameObject* owner, std::string name) : owner(owner), name(std::move(name)) {}
    virtual ~Component() = default;

    virtual Component* Clone(GameObject* newOwner) = 0;
    virtual void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) = 0;
    virtual void Deserialize(tinyxml2::XMLElement* element) = 0;
    virtual void Inspect() {}
    virtual void RemoveFromOwner() {}

    GameObject* owner;
    std::string name;
    bool editorOpen = true;
    bool active = true;
};
