#pragma once
#include "engine/Vector2.h"
#include "scene/Component.h"

#include <cstdint>
#include <string>
#include <vector>

// Gives an object a collision shape: a box (turned with the object) or a
// circle, sized from the object's sprite and scale, with a trigger flag and a
// named collision layer. Without a RigidBody2D on the object it is a static
// collider. It keeps the colliders touched in this frame and in the previous
// one and turns the difference into enter, stay and exit calls on the owner's
// behaviours once a frame.
//
// The contact lists never hold a destroyed collider: a collider that goes
// away while registered first gives OnCollisionExit to the partners that list
// it, then is erased from their lists.
class Collider2D : public Component
{
public:
    enum ShapeType : int
    {
        SQUARE = 0,
        CIRCLE = 1,
    };

    // Sized from the owner's sprite scale as it is now; registers, then joins "Default".
    explicit Collider2D(GameObject* owner);
    ~Collider2D() override;

    // Adds the layer to the physics service's table if it is new, then puts this
    // collider on it. Layers are not saved: scripts set them when they wake.
    void SetLayer(const std::string& name);
    const std::string& GetLayer() const { return layer; }

    // Size in world units: Scale * the owner's world scale * worldScaleMul, per axis.
    Vector2 GetSize() const;
    // Half of the larger size component (absolute).
    float GetRadius() const;

    // Records a contact found by this frame's tests.
    void RecordContact(Collider2D* other);
    // The contact pass: enter, stay and exit calls on the owner's running
    // behaviours when the owner and the collider are active, then the current
    // contacts become the previous ones. Safe against callbacks that create
    // or destroy colliders, this one included.
    void DispatchContacts();
    // Drops every mention of other from both lists.
    void ForgetContact(const Collider2D* other);
    void ClearContacts();
    bool Lists(const Collider2D* other) const;
    bool IsUsable() const;
    // Whether a shape of this size (GetSize) can touch anything: a box needs
    // a finite, non-zero width and height, a circle a finite size (a zero one
    // is a point). The first time it cannot, one line naming the object is logged.
    bool CheckShape(Vector2 size);

    const std::vector<Collider2D*>& GetCurrentContacts() const { return currentContacts; }
    const std::vector<Collider2D*>& GetPreviousContacts() const { return previousContacts; }
    std::uint64_t GetSerial() const { return serial; }

    Component* Clone(GameObject* newOwner) override;
    void Serialize(tinyxml2::XMLDocument& document, tinyxml2::XMLNode* parent) override;
    void Deserialize(tinyxml2::XMLElement* element) override;
    void Inspect() override;
    void RemoveFromOwner() override;

    Vector2 Scale{1.0f, 1.0f};
    bool IsTrigger = false; // contacts are reported, but no response is applied
    int Shape = SQUARE;
    Vector2 refScale_;      // the sprite size in pixels at construction
    Vector2 worldScaleMul;  // refScale_ / 100: the reference size in world units, fixed at construction

    // The physics service caches the layer's table index here.
    int layerIndex = -1;
    std::uint64_t layerTable = 0;

private:
    std::vector<Collider2D*> currentContacts;
    std::vector<Collider2D*> previousContacts;
    std::string layer = "Default";
    std::uint64_t serial = 0;
    bool shapeWarned = false;
};
