#pragma once
#include "gameplay/Interactable.h"

#include <string>

// A thing a playable picks up with "ActionDown" and carries as a child of its
// object. Using an item while holding another swaps them: the first is left
// where it is.
class Item : public Interactable
{
public:
    static constexpr std::size_t MaxNameLength = 12; // the inspector's limit

    explicit Item(GameObject* owner);

    // Puts the object's collider on the "Object" layer.
    void Awake() override;
    // Drops what the playable holds, then becomes its held item and attaches.
    bool Interact(Playable* playable) override;
    // The item's object becomes a child of the holder, so it travels with it.
    virtual void Attach(GameObject* holder);
    // Leaves the parent, staying where it is in the world.
    virtual void Drop();

    // "Name"; an empty or missing element gives an empty name.
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    // What the inspector does with an edit of the name box.
    void AssignName(const std::string& text);

    std::string name;
};
