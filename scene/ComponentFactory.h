#pragma once
// Components made by name from level, prefab and clone documents
// (FileSystem::LoadComponents). Only the nine names of the table below can
// come from a file; each is exactly the class name of the component it makes.
// Menu and Button are made by the menu system alone and are not loadable.
//
// To make a component loadable, register it from its own source file:
//
//     #include "scene/ComponentFactory.h"
//     static const ComponentRegistration<SpriteRenderer> registration("SpriteRenderer");
//
// Nothing else needs editing. The loader keeps its own order whatever the
// order of registration: a "Collider2D" entry is created after every other
// component of its object, because a new collider sizes itself from the
// sprite size that the sprite renderer sets as it reads its settings.
#include "scene/GameObject.h"

#include <array>
#include <string>

class ComponentFactory
{
public:
    // Gets or adds the component on object (GameObject::AddComponent<T>).
    using Creator = Component* (*)(GameObject* object);

    static constexpr std::array<const char*, 9> Names = {"RigidBody2D", "SpriteRenderer", "ParticleRenderer",
                                                         "Collider2D",  "UIRenderer",     "Camera",
                                                         "AudioEmitter", "TextRenderer",  "ParticleEmitter"};
    static constexpr const char* ColliderName = "Collider2D";

    // Binds name to creator (a null creator unbinds it); false, with a log
    // line, for a name outside the table.
    static bool Register(const std::string& name, Creator creator);
    // Null when the name is outside the table or nothing registered it.
    static Creator Find(const std::string& name);
    static bool IsTableName(const std::string& name);
};

template <typename T>
struct ComponentRegistration
{
    explicit ComponentRegistration(const char* name)
    {
        ComponentFactory::Register(name, [](GameObject* object) -> Component* { return object->AddComponent<T>(); });
    }
};
