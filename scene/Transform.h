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

    // Hierarchy
    void SetParent(GameObject* newParent);
    void AddChild(GameObject* child);
    void RemoveChild(GameObject* child);
    bool HasDescendant(GameObject* object) const;
    GameObject* GetChildByName(const std::string& childName) const;
    std::vector<GameObject*> GetChildren() const { return children; }
    GameObject* GetParent() const { return parent; }
    GameObject* GetOwner() const { return owner; }

    // Placement
    void SetLocalPosition(const Vector2& position);
    Vector2 GetLocalPosition() const { return localPosition; }
    Vector2 GetWorldPosition() const;
    void SetWorldPosition(const Vector2& position);
    Vector2 LocalToWorld(Vector2 point) const;
    Vector2 WorldToLocal(Vector2 point) const;
    Vector2 GetLocalScale() const { return localScale; }
    void SetLocalScale(const Vector2& scale);
    Vector2 GetWorldScale() const;
    void SetWorldScale(const Vector2& scale);
    float GetLocalRotation() const { return rotation; }
    void SetLocalRotation(float degrees);
    float GetWorldRotation() const;
    void SetWorldRotation(float degrees);

    // Matrices
    void SetLinearMap();
    void ComputeWorldMatrix();
    Matrix3 GetRenderMatrix() const;
    void ConvertToWorldSpace();
    void ConvertToLocalSpace();

    void Inspect();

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
};
