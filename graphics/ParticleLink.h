#pragma once
#include "scene/Component.h"

#include <cstddef>

class ParticleEmitter;

// Rides on every "##Particle" object of a ParticleEmitter. Whoever frees the
// object (a level reset, the editor, a script's Destroy), the link's
// destructor tells the emitter, so the emitter never touches or destroys a
// freed object; the emitter cuts the link before it lets go of an object.
// It is not loadable and stores nothing.
class ParticleLink : public Component
{
public:
    explicit ParticleLink(GameObject* owner) : Component(owner, "ParticleLink") {}
    ~ParticleLink() override;

    Component* Clone(GameObject*) override { return nullptr; }
    void Serialize(tinyxml2::XMLDocument&, tinyxml2::XMLNode*) override {}
    void Deserialize(tinyxml2::XMLElement*) override {}

    ParticleEmitter* emitter = nullptr;
    std::size_t index = 0;
};
