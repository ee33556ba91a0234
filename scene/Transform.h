#pragma once
#include "engine/Matrix3.h"
#include "engine/Vector2.h"

#include <string>
#include <vector>

class GameObject;

// An object's place in the scene tree and its local placement. World space is
// y-up in units of 100 pixels; angles are degrees kept in [0, 360).
class Transform
{
public:
    explicit Transform(GameObject* owner);

    // Hierarchy. Every change keeps the world placement of the object moved.
    // SetParent is the safe re-parenting: it leaves the former parent first,
    // and when the new parent is one of the owner's descendants the owner's
    // children become roots, so no cycle can form. Making an object its own
    // parent is refused with a log line.
    void SetParent(GameObject* newParent);
    // Fatal on null; a current child is left alone; a child of another parent
    // leaves that parent first (as through SetParent).
    void AddChild(GameObject* child);
    // Fatal on null or on an object that is not a direct child.
    void RemoveChild(GameObject* child);
    bool HasDescendant(GameObject* object) const;
    GameObject* GetChildByName(const std::string& childName) const;
    std::vector<GameObject*> GetChildren() const { return children; }
    GameObject* GetParent() const { return parent; }
    GameObject* GetOwner() const { return owner; }

    // Placement
    void SetLocalPosition(const Vector2& position);
    Vector2 GetLocalPosition() const { return localPosition; }
    // The physics and drawing read these for every object every frame: a
    // root's are its own fields, with no call.
    Vector2 GetWorldPosition() const { return parent == nullptr ? localPosition : LocalToWorld(localPosition); }
    void SetWorldPosition(const Vector2& position);
    Vector2 LocalToWorld(Vector2 point) const;
    Vector2 WorldToLocal(Vector2 point) const;
    Vector2 GetLocalScale() const { return localScale; }
    void SetLocalScale(const Vector2& scale);
    Vector2 GetWorldScale() const { return parent == nullptr ? localScale : ScaleThroughAncestors(); }
    void SetWorldScale(const Vector2& scale);
    float GetLocalRotation() const { return rotation; }
    void SetLocalRotation(float degrees);
    float GetWorldRotation() const
    {
        return parent == nullptr ? WrapDegrees(WrapDegrees(rotation)) : RotationThroughAncestors();
    }
    void SetWorldRotation(float degrees);

    // Placement fields written directly by other code must be followed by
    // SetLinearMap when they touch the scale or the rotation.

    // Matrices
    void SetLinearMap();
    void ComputeWorldMatrix();
    Matrix3 GetRenderMatrix() const;
    void ConvertToWorldSpace();
    void ConvertToLocalSpace();
    // The summed rotation of the ancestors, wrapped (0 for a root).
    float GetAncestorRotation() const;

    void Inspect();

    // An angle in degrees brought into [0, 360) by whole turns, computed, never
    // looped, so huge angles cost nothing; a non-finite angle gives 0 (the
    // rotation setters log it).
    static float WrapDegrees(float degrees)
    {
        return degrees >= 0.0f && degrees < 360.0f ? degrees : WrapOutOfRange(degrees);
    }

    GameObject* owner;
    GameObject* parent = nullptr;
    std::vector<GameObject*> children;
    Vector2 localPosition{0.0f, 0.0f};
    Vector2 localScale{1.0f, 1.0f};
    float rotation = 0.0f;
    Matrix3 linearMap;
    Matrix3 linearMapInverse;
    Matrix3 worldMatrix;
    // The size in pixels at which the object's sprite is drawn.
    Vector2 spriteScale{100.0f, 100.0f};

private:
    static float WrapOutOfRange(float degrees);
    Vector2 ScaleThroughAncestors() const;
    float RotationThroughAncestors() const;
    // The steps of AddChild after its checks: child to world space, linked
    // here, then into this owner's space and appended.
    void AttachChild(GameObject* child);
};
