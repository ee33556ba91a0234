/*
 * Keeps each object's placement relative to its parent and derives world values by walking up the
 * parent pointers, so a changed ancestor shows in its descendants' next query. A move in the tree
 * has two halves: ConvertToWorldSpace runs while the old parent is still linked,
 * ConvertToLocalSpace once the new one is. SetLinearMap turns scale and rotation into linearMap
 * and its inverse, which the point conversions of the descendants read, so it has to follow a
 * change to either field.
 */
#include "scene/Transform.h"

#include "engine/DebugSystem.h"
#include "scene/GameObject.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
// pi / 180 in single precision, as the stored rotations have always used.
constexpr float DegreesToRadians = 0.017453292f;

// Writes only the upper-left 2x2 block; the other entries stay as Matrix3's constructor leaves
// them. 90 degrees gives the rows (0, -1) and (1, 0), up to rounding.
Matrix3 Rotation(float degrees)
{
    const float a = degrees * DegreesToRadians;
    const float c = std::cos(a);
    const float s = std::sin(a);
    Matrix3 r;
    r.m[0][0] = c;
    r.m[0][1] = -s;
    r.m[1][0] = s;
    r.m[1][1] = c;
    return r;
}

// Divides by an ancestor's scale; a zero component is skipped (with a log
// line) rather than turning the child's scale infinite.
void DivideScale(Vector2& scale, const Vector2& by, const GameObject* ancestor)
{
    // The axes are handled apart: (6, 4) divided by (2, 0) gives (3, 4) and one log line.
    if (by.x == 0.0f || by.y == 0.0f)
        DebugSystem::LogAndPrint("Transform: zero scale on ancestor " + ancestor->name +
                                 ", its axis is left out of the child's scale");
    if (by.x != 0.0f)
        scale.x /= by.x;
    if (by.y != 0.0f)
        scale.y /= by.y;
}
} // namespace

Transform::Transform(GameObject* owner) : owner(owner) {}

// Slow path of WrapDegrees; NaN arrives here too, since it fails both range comparisons there.
// fmod keeps the sign of its input: 765 becomes 45, while -90 stays -90 until 360 is added, giving
// 270.
float Transform::WrapOutOfRange(float degrees)
{
    if (!std::isfinite(degrees))
        return 0.0f;
    if (degrees >= 0.0f && degrees < 360.0f)
        return degrees;
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f)
        wrapped += 360.0f;
    // A tiny negative remainder plus 360 rounds to 360 itself.
    if (wrapped >= 360.0f)
        wrapped -= 360.0f;
    return wrapped;
}

// ---- Hierarchy ----

void Transform::SetParent(GameObject* newParent)
{
    if (newParent == parent)
        return;
    if (newParent == owner)
    {
        DebugSystem::LogAndPrint("SetParent : " + owner->name + " cannot be its own parent");
        return;
    }
    if (parent != nullptr)
        parent->transform.RemoveChild(owner);
    if (newParent == nullptr)
        return;
    // With A over B over C, A.SetParent(C) first makes B a root that keeps C, then hangs A under
    // C. RemoveChild erases from children, so the loop takes the front each time instead of
    // iterating.
    if (HasDescendant(newParent))
        while (!children.empty())
            RemoveChild(children.front());
    newParent->transform.AttachChild(owner);
}

// The last branch serves a child that names owner as its parent but is not in the list: SetParent
// would return at once on the equal pointer.
void Transform::AddChild(GameObject* child)
{
    if (child == nullptr)
        DebugSystem::ThrowError("AddChild : Child is a nullptr");
    if (std::find(children.begin(), children.end(), child) != children.end())
        return;
    if (child == owner)
    {
        DebugSystem::LogAndPrint("AddChild : " + owner->name + " cannot be its own child");
        return;
    }
    // A child still listed by a former parent would be left dangling there
    // when it is destroyed, and an ancestor taken as a child would close a
    // cycle: SetParent settles both.
    if (child->transform.parent != owner)
        child->transform.SetParent(owner);
    else
        AttachChild(child);
}

// The first conversion must still see the child's previous parent link, the second the new one.
void Transform::AttachChild(GameObject* child)
{
    child->transform.ConvertToWorldSpace();
    child->transform.parent = owner;
    // Listed before the conversion, which fails on a scale that cannot be
    // inverted: a child its parent knows is destroyed with it, where one
    // that only knew its parent was lost.
    children.push_back(child);
    child->transform.ConvertToLocalSpace();
}

void Transform::RemoveChild(GameObject* child)
{
    if (child == nullptr)
        DebugSystem::ThrowError("RemoveChild : Child is a nullptr");
    auto found = std::find(children.begin(), children.end(), child);
    if (found == children.end())
        DebugSystem::ThrowError("RemoveChild : " + child->name + " is not a child");
    // Converted while the link stands; with parent null the ancestors are out of reach and the
    // child would jump to its local values.
    child->transform.ConvertToWorldSpace();
    child->transform.parent = nullptr;
    children.erase(found);
}

// Depth-first through the subtree, the owner itself not counted. The recursion relies on the tree
// having no cycle.
bool Transform::HasDescendant(GameObject* object) const
{
    for (GameObject* child : children)
        if (child == object || child->transform.HasDescendant(object))
            return true;
    return false;
}

GameObject* Transform::GetChildByName(const std::string& childName) const
{
    for (GameObject* child : children)
        if (child->name == childName)
            return child;
    DebugSystem::LogAndPrint("GetChildByName : There is no child with name : " + childName);
    return nullptr;
}

// ---- Placement ----

void Transform::SetLocalPosition(const Vector2& position) { localPosition = position; }

void Transform::SetWorldPosition(const Vector2& position) { localPosition = WorldToLocal(position); }

// Takes a point in the parent's space, not the owner's own. Under a parent at (10, 0), turned 90
// degrees and scaled by 2, (1, 0) becomes (0, 2) and then (10, 2).
Vector2 Transform::LocalToWorld(Vector2 point) const
{
    for (GameObject* a = parent; a != nullptr; a = a->transform.parent)
        point = a->transform.linearMap.TransformPoint(point) + a->transform.localPosition;
    return point;
}

Vector2 Transform::WorldToLocal(Vector2 point) const
{
    // Root first, the parent last: the reverse of LocalToWorld.
    if (parent == nullptr)
        return point;
    const Transform& p = parent->transform;
    // The position comes off before the inverse map because it was added after the map: (10, 2)
    // becomes (0, 2), then (1, 0).
    return p.linearMapInverse.TransformPoint(p.WorldToLocal(point) - p.localPosition);
}

void Transform::SetLocalScale(const Vector2& scale)
{
    localScale = scale;
    SetLinearMap();
}

Vector2 Transform::ScaleThroughAncestors() const
{
    Vector2 scale = localScale;
    for (GameObject* a = parent; a != nullptr; a = a->transform.parent)
    {
        scale.x *= a->transform.localScale.x;
        scale.y *= a->transform.localScale.y;
    }
    return scale;
}

void Transform::SetWorldScale(const Vector2& scale)
{
    localScale = scale;
    // The parent's world scale already holds the factors of its own ancestors: world 6 under 2
    // stores 3.
    if (parent != nullptr)
        DivideScale(localScale, parent->transform.GetWorldScale(), parent);
    SetLinearMap();
}

namespace
{
// Only logs; WrapDegrees does the replacing, so this has to see the angle before it is wrapped.
void ReportNonFinite(float degrees, const GameObject* owner)
{
    if (!std::isfinite(degrees))
        DebugSystem::LogAndPrint("Transform: non-finite rotation of " + owner->name + " replaced by 0");
}
} // namespace

void Transform::SetLocalRotation(float degrees)
{
    ReportNonFinite(degrees, owner);
    rotation = WrapDegrees(degrees);
    SetLinearMap();
}

float Transform::GetAncestorRotation() const
{
    return parent != nullptr ? parent->transform.GetWorldRotation() : 0.0f;
}

float Transform::RotationThroughAncestors() const
{
    float sum = WrapDegrees(rotation);
    for (GameObject* a = parent; a != nullptr; a = a->transform.parent)
        sum += a->transform.rotation;
    return WrapDegrees(sum);
}

// Stores what the ancestors do not contribute: world 10 under ancestors at 350 gives -340, wrapped
// to 20.
void Transform::SetWorldRotation(float degrees)
{
    ReportNonFinite(degrees, owner);
    rotation = WrapDegrees(WrapDegrees(degrees) - GetAncestorRotation());
    SetLinearMap();
}

// ---- Matrices ----

void Transform::SetLinearMap()
{
    // Rotation times scale, scale applied first, so sx fills the first column and sy the second.
    // Position stays out.
    const float a = rotation * DegreesToRadians;
    const float c = std::cos(a);
    const float s = std::sin(a);
    const float sx = localScale.x;
    const float sy = localScale.y;
    linearMap = Matrix3();
    linearMap.m[0][0] = sx * c;
    linearMap.m[0][1] = -s * sy;
    linearMap.m[1][0] = sx * s;
    linearMap.m[1][1] = sy * c;
    linearMapInverse = linearMap;
    if (!linearMapInverse.Invert())
    {
        char line[512];
        std::snprintf(line, sizeof line, "Inverse Mtx calc failed for %s with scale: %f, %f", owner->name.c_str(),
                      static_cast<double>(sx), static_cast<double>(sy));
        DebugSystem::LogAndPrint(line);
        DebugSystem::ThrowError("Cannot set inverse matrix for " + owner->name);
    }
}

// A snapshot: the setters do not refresh worldMatrix, so compute it again after the owner or an
// ancestor changes.
void Transform::ComputeWorldMatrix()
{
    worldMatrix = Matrix3::Translation(GetWorldPosition()) * Rotation(GetWorldRotation()) *
                  Matrix3::Scale(GetWorldScale());
}

Matrix3 Transform::GetRenderMatrix() const
{
    // Positions are in world units of 100 pixels whatever the sprite's size.
    const Vector2 scale = GetWorldScale();
    return Matrix3::Translation(GetWorldPosition() * 100.0f) * Rotation(GetWorldRotation()) *
           Matrix3::Scale({scale.x * spriteScale.x, scale.y * spriteScale.y});
}

// The local fields hold world values afterwards, so the parent link must be cut or replaced before
// the next world query, which would otherwise apply the ancestors twice.
void Transform::ConvertToWorldSpace()
{
    localPosition = LocalToWorld(localPosition);
    rotation = GetWorldRotation();
    localScale = GetWorldScale();
    SetLinearMap();
}

void Transform::ConvertToLocalSpace()
{
    localPosition = WorldToLocal(localPosition);
    rotation = WrapDegrees(WrapDegrees(rotation) - GetAncestorRotation());
    // Dividing by each ancestor in turn, not by their product, lets a zero axis drop that
    // ancestor's factor alone and names it in the log.
    for (GameObject* a = parent; a != nullptr; a = a->transform.parent)
        DivideScale(localScale, a->transform.localScale, a);
    SetLinearMap();
}

// ---- Editor panel ----

void Transform::Inspect()
{
    // InputFloat2 edits two consecutive floats, so y has to lie directly behind x in Vector2.
    ImGui::InputFloat2("Position : ", &localPosition.x, "%.4f");
    ImGui::InputFloat2("Scale : ", &localScale.x, "%.4f");
    // A zero axis would make the linear map singular, which is fatal.
    if (localScale.x == 0.0f)
        localScale.x = 1e-8f;
    if (localScale.y == 0.0f)
        localScale.y = 1e-8f;
    ImGui::InputFloat("Rotate : ", &rotation, 45.0f, 180.0f, "%.4f");
    // Typed angles may be any number of turns away; keep [0, 360) whole.
    rotation = WrapDegrees(rotation);
    // The widgets write the fields past the setters, so the map is rebuilt on each call.
    SetLinearMap();

    ImGui::Text(" ");
    if (ImGui::CollapsingHeader("Parenting"))
    {
        if (ImGui::Button("Add Parent"))
            ImGui::OpenPopup("addingParent");
        if (ImGui::Button("Remove Parent"))
            SetParent(nullptr);
        if (ImGui::Button("Add Child"))
            ImGui::OpenPopup("addingChild");
        if (ImGui::Button("Remove Child"))
            ImGui::OpenPopup("removingChild");
    }
}
