#pragma once
#include "engine/Vector2.h"

#include <cmath>

// The geometry of the collision tests. Everything here is a pure function of
// its arguments, so the tests and the physics service share one definition.
// dt is the frame time of the sweep: a sweep result t is a fraction of the
// frame, 0 touching now, 1 at the end of the frame.

// The result of a sweep that finds nothing; callers treat anything above 1 as no contact.
inline constexpr float NoHit = 123456792.0f;

// How far two boxes resting on each other may drift from exactly touching,
// either way, and still keep their contact: positions and sizes that are not
// exact binary fractions rarely add up to touching to the last bit.
inline constexpr float ContactTolerance = 0.001f;

// An oriented box, built afresh for every test.
struct CollisionBox
{
    Vector2 centre;
    Vector2 velocity;
    Vector2 halfExtents; // always kept non-negative: a mirrored object has the same box
    float angle = 0.0f;  // degrees
    Vector2 ex;          // half-extent axes: (hx cos a, hx sin a) and (-hy sin a, hy cos a)
    Vector2 ey;
    // c0 = centre - ex - ey, c1 = centre - ex + ey, c2 = centre + ex + ey, c3 = centre + ex - ey:
    // for an unturned box bottom-left, top-left, top-right, bottom-right.
    Vector2 corners[4];
    Vector2 edges[4]; // e_i = c_(i+1) - c_i

    CollisionBox() = default;
    CollisionBox(Vector2 centre, Vector2 velocity, Vector2 halfExtents, float angle);
    // Rebuilds the axes, corners and edges from centre, half extents and angle.
    void Build();

    // A box with a zero (or non-finite) half extent has no inside and never
    // collides. Every test asks it of both boxes, so it is inline.
    bool IsDegenerate() const
    {
        return !(halfExtents.x > 0.0f) || !(halfExtents.y > 0.0f) || !std::isfinite(halfExtents.x) ||
               !std::isfinite(halfExtents.y) || !Finite(centre) || !std::isfinite(angle);
    }
    // The boundary counts as inside.
    bool Contains(Vector2 point) const;
};

// The half sides of the upright box around a box of these half extents
// turned by angle degrees, from the same axes the box builds its corners with.
Vector2 UprightExtent(Vector2 halfExtents, float angle);

// The centre and velocity of a moving object, as the response sees it.
struct CollisionPoint
{
    Vector2 centre;
    Vector2 velocity;
};

// An origin and a velocity in world units per second.
struct Ray
{
    Vector2 origin;
    Vector2 velocity;
};

inline float Cross(Vector2 u, Vector2 v) { return u.x * v.y - u.y * v.x; }
// The unit vector of v, or (0, 0) for a zero or non-finite v.
Vector2 UnitOrZero(Vector2 v);

// Whether two angles in degrees differ by a multiple of 90.
bool AnglesAligned(float a, float b);
// For aligned angles: whether they differ by an odd multiple of 90, so that
// one box's width lies along the other's height.
bool AnglesQuarterTurned(float a, float b);
// A box of b's centre and angle, grown by a's half extents as seen in b's frame:
// a's centre meets it exactly when a meets b (for aligned boxes).
CollisionBox GrownBox(const CollisionBox& b, const CollisionBox& a);
// Touching counts as overlapping. Boxes aligned with each other are compared
// in their common frame (with extents swapped at odd multiples of 90), turned
// boxes by separating axes; a degenerate box overlaps nothing.
bool BoxesOverlap(const CollisionBox& a, const CollisionBox& b);
// For boxes aligned with each other: whether a lies against a face of b with a
// gap of at most ContactTolerance, overlapping b along that face. A gap
// beyond a corner of b is no contact. False for boxes turned against each
// other or degenerate ones.
bool BoxesNearlyTouch(const CollisionBox& a, const CollisionBox& b);

// How far past either end of an edge a sweep's hit may land and still count,
// as a fraction of the edge's length and of the hit's distance from the
// origin: room for rounding only.
inline constexpr float EdgeSlack = 1e-4f;
inline constexpr float SweepCoordinateSlack = 1e-5f;

// When the ray's origin reaches the line of the edge S-E within this frame;
// NoHit when it misses the edge, moves away from it, runs along its line, or
// starts on that line (touching is the overlap test's business).
float SweepEdge(const Ray& ray, Vector2 s, Vector2 e, float dt);
// The earliest SweepEdge over the box's four edges, or NoHit.
float SweepBox(const CollisionBox& box, const Ray& ray, float dt);
// When a point P moving with V reaches the circle (C, R) within this frame;
// NoHit when it misses, moves away, or already lies inside.
float SweepCircle(Vector2 c, float r, Vector2 p, Vector2 v, float dt);

// The outward unit normal of the face of box that point lies against after
// tau seconds of relative motion; (0, 0) when no face applies.
Vector2 BoxContactNormal(float tau, const CollisionBox& box, const CollisionPoint& point);
