#include "physics/CollisionBox.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float DegreesToRadians = 0.017453292f;

// The smaller of two sweep results; a NaN never wins.
float EarlierHit(float a, float b)
{
    if (!(b < a))
        return a;
    return b;
}

float Clip(float t) { return (t <= 1.0f) ? t : NoHit; }

// Projections of a box onto an axis, as a [min, max] interval.
void Project(const CollisionBox& box, Vector2 axis, float& lo, float& hi)
{
    lo = hi = box.corners[0].Dot(axis);
    for (int i = 1; i < 4; ++i)
    {
        const float p = box.corners[i].Dot(axis);
        lo = std::min(lo, p);
        hi = std::max(hi, p);
    }
}
}

// ---- Box ----

CollisionBox::CollisionBox(Vector2 centre_, Vector2 velocity_, Vector2 halfExtents_, float angle_)
    : centre(centre_), velocity(velocity_), halfExtents(halfExtents_), angle(angle_)
{
    Build();
}

namespace
{
// The half-extent axes of a box of non-negative half extents h turned by angle degrees.
void AxesOf(Vector2 h, float angle, Vector2& ex, Vector2& ey)
{
    // Most boxes are unturned; cos 0 and sin 0 are exactly 1 and 0 anyway.
    float c = 1.0f;
    float s = 0.0f;
    if (angle != 0.0f)
    {
        const float a = angle * DegreesToRadians;
        c = std::cos(a);
        s = std::sin(a);
    }
    ex = {h.x * c, h.x * s};
    ey = {-h.y * s, h.y * c};
}
}

void CollisionBox::Build()
{
    halfExtents = {std::fabs(halfExtents.x), std::fabs(halfExtents.y)};
    AxesOf(halfExtents, angle, ex, ey);
    corners[0] = centre - ex - ey;
    corners[1] = centre - ex + ey;
    corners[2] = centre + ex + ey;
    corners[3] = centre + ex - ey;
    for (int i = 0; i < 4; ++i)
        edges[i] = corners[(i + 1) % 4] - corners[i];
}

Vector2 UprightExtent(Vector2 halfExtents, float angle)
{
    Vector2 ex;
    Vector2 ey;
    AxesOf({std::fabs(halfExtents.x), std::fabs(halfExtents.y)}, angle, ex, ey);
    return {std::fabs(ex.x) + std::fabs(ey.x), std::fabs(ex.y) + std::fabs(ey.y)};
}

bool CollisionBox::Contains(Vector2 point) const
{
    if (IsDegenerate())
        return false;
    for (int i = 0; i < 4; ++i)
        if (edges[i].Dot(point - corners[i]) < 0.0f)
            return false;
    return true;
}

Vector2 UnitOrZero(Vector2 v)
{
    const float length = v.Length();
    if (!(length > 0.0f) || !std::isfinite(length))
        return {0.0f, 0.0f};
    return v / length;
}

// ---- Overlap ----

bool AnglesAligned(float a, float b)
{
    if (a == b)
        return true;
    const float d = static_cast<float>(std::fmod(static_cast<double>(a) - static_cast<double>(b), 90.0));
    return d == 0.0f;
}

bool AnglesQuarterTurned(float a, float b)
{
    if (a == b)
        return false;
    return std::fmod(static_cast<double>(a) - static_cast<double>(b), 180.0) != 0.0;
}

CollisionBox GrownBox(const CollisionBox& b, const CollisionBox& a)
{
    const bool swapped = AnglesQuarterTurned(a.angle, b.angle);
    const Vector2 grow = swapped ? Vector2(a.halfExtents.y, a.halfExtents.x) : a.halfExtents;
    return CollisionBox(b.centre, {0.0f, 0.0f}, b.halfExtents + grow, b.angle);
}

bool BoxesOverlap(const CollisionBox& a, const CollisionBox& b)
{
    if (a.IsDegenerate() || b.IsDegenerate())
        return false;

    if (AnglesAligned(a.angle, b.angle))
    {
        // Compare in a's frame; at an odd multiple of 90 degrees b's width lies along a's height.
        Vector2 delta = b.centre - a.centre;
        if (a.angle != 0.0f)
        {
            const float r = -a.angle * DegreesToRadians;
            const float c = std::cos(r);
            const float s = std::sin(r);
            delta = {delta.x * c - delta.y * s, delta.x * s + delta.y * c};
        }
        const bool swapped = AnglesQuarterTurned(a.angle, b.angle);
        const float bhx = swapped ? b.halfExtents.y : b.halfExtents.x;
        const float bhy = swapped ? b.halfExtents.x : b.halfExtents.y;
        return std::fabs(delta.x) <= a.halfExtents.x + bhx && std::fabs(delta.y) <= a.halfExtents.y + bhy;
    }

    // Separating axes: the two face normals of each box. Touching counts.
    const Vector2 axes[4] = {a.edges[0], a.edges[1], b.edges[0], b.edges[1]};
    for (const Vector2& axis : axes)
    {
        float aLo, aHi, bLo, bHi;
        Project(a, axis, aLo, aHi);
        Project(b, axis, bLo, bHi);
        if (aHi < bLo || bHi < aLo)
            return false;
    }
    return true;
}

bool BoxesNearlyTouch(const CollisionBox& a, const CollisionBox& b)
{
    if (a.IsDegenerate() || b.IsDegenerate() || !AnglesAligned(a.angle, b.angle))
        return false;
    // In b's frame, with a's extents as seen there.
    Vector2 delta = a.centre - b.centre;
    if (b.angle != 0.0f)
    {
        const float r = -b.angle * DegreesToRadians;
        const float c = std::cos(r);
        const float s = std::sin(r);
        delta = {delta.x * c - delta.y * s, delta.x * s + delta.y * c};
    }
    const bool swapped = AnglesQuarterTurned(a.angle, b.angle);
    const float ahx = swapped ? a.halfExtents.y : a.halfExtents.x;
    const float ahy = swapped ? a.halfExtents.x : a.halfExtents.y;
    const float gapX = std::fabs(delta.x) - (b.halfExtents.x + ahx);
    const float gapY = std::fabs(delta.y) - (b.halfExtents.y + ahy);
    const float gap = std::max(gapX, gapY);
    const float along = std::min(gapX, gapY);
    return gap <= ContactTolerance && along < 0.0f;
}

// ---- Sweeps ----

float SweepEdge(const Ray& ray, Vector2 s, Vector2 e, float dt)
{
    if (!(dt > 0.0f))
        return NoHit;
    const Vector2 o = ray.origin;
    const Vector2 d = ray.velocity;
    const Vector2 v = e - s;
    const float c = Cross(v, s - o);
    // An origin on the edge's line is either touching (the overlap test's
    // case) or beside the edge, where nothing is hit.
    if (c == 0.0f || !std::isfinite(c))
        return NoHit;
    const float k1 = Cross(s - o, d);
    const float k2 = Cross(e - o, d);
    if (c > 0.0f ? !(k1 <= 0.0f && k2 >= 0.0f) : !(k1 >= 0.0f && k2 <= 0.0f))
        return NoHit;
    const float vv = v.Dot(v);
    if (!(vv > 0.0f))
        return NoHit;
    const float u = v.Dot(s - o) / vv;
    const Vector2 n = s - v * u - o;
    const float nn = n.Dot(n);
    if (!(nn > 0.0f))
        return NoHit;
    const float nd = n.Dot(d);
    // Moving along the line or away from it never reaches it.
    if (!(nd > 0.0f))
        return NoHit;
    const Vector2 towards = n * (nd / nn);
    const float t = n.Length() / (towards.Length() * dt);
    if (!(t <= 1.0f))
        return NoHit;
    // The side tests above go by signs, which rounding decides when the
    // motion runs almost along the edge from a point almost on its line: N is
    // then all rounding and so is t. A true hit lands on the edge; allow for
    // rounding at the point's distance from the origin, and no more.
    const Vector2 hit = o + d * (t * dt);
    const float along = v.Dot(hit - s);
    const float slack = EdgeSlack * vv +
                        SweepCoordinateSlack * (std::fabs(hit.x) + std::fabs(hit.y)) * std::sqrt(vv);
    if (!(along >= -slack && along <= vv + slack))
        return NoHit;
    return t;
}

float SweepBox(const CollisionBox& box, const Ray& ray, float dt)
{
    float t = NoHit;
    for (int i = 0; i < 4; ++i)
        t = EarlierHit(t, SweepEdge(ray, box.corners[i], box.corners[(i + 1) % 4], dt));
    return Clip(t);
}

float SweepCircle(Vector2 c, float r, Vector2 p, Vector2 v, float dt)
{
    if (!(dt > 0.0f) || !(r > 0.0f))
        return NoHit;
    const Vector2 w = c - p;
    const float distance = w.Length();
    if (!(distance > 0.0f))
        return NoHit;
    const Vector2 m = Vector2(-w.y, w.x) * (r / distance);
    const float k1 = Cross(c + m - p, v);
    const float k2 = Cross(c - m - p, v);
    if (!((k1 > 0.0f && k2 < 0.0f) || (k1 < 0.0f && k2 > 0.0f)))
        return NoHit;
    const Vector2 d = p - c;
    const float a = v.Dot(v);
    const float b = 2.0f * v.Dot(d);
    const float cc = d.Dot(d) - r * r;
    if (!(a > 0.0f))
        return NoHit;
    const double disc = static_cast<double>(b) * b - 4.0 * static_cast<double>(a) * cc;
    if (!(disc >= 0.0))
        return NoHit;
    const float root = static_cast<float>(std::sqrt(disc));
    const float t1 = (-b + root) / (2.0f * a) / dt;
    const float t2 = (-b - root) / (2.0f * a) / dt;
    const float first = std::min(t1, t2);
    // A first touch before this frame means the pair is inside (caught by the
    // overlap test) or moving apart: neither is an impact.
    if (!(first >= 0.0f))
        return NoHit;
    return Clip(first);
}

// ---- Contact normal ----

Vector2 BoxContactNormal(float tau, const CollisionBox& box, const CollisionPoint& point)
{
    const Vector2 relative = point.velocity - box.velocity;
    const Vector2 q = point.centre + relative * tau - box.centre;
    float w[4];
    for (int i = 0; i < 4; ++i)
        w[i] = Cross(box.corners[i] - box.centre, q);
    // Face i runs from corner i to corner i + 1; the point lies against it
    // when it is within the wedge those two corners span from the centre.
    const Vector2 normals[4] = {-box.ex, box.ey, box.ex, -box.ey};
    int faces[4];
    int count = 0;
    for (int i = 0; i < 4; ++i)
        if (w[i] <= 0.0f && w[(i + 1) % 4] >= 0.0f)
            faces[count++] = i;
    if (count == 0)
        return {0.0f, 0.0f};
    int chosen = faces[0];
    // A point exactly on a diagonal (two boxes of one shape meeting corner to
    // corner) lies against both faces of that corner. Taking the first would
    // make the contact block motion one way and not the mirror way, so take
    // the face the relative motion enters less: a box walking across the
    // corner slides over it, one falling past the side falls past.
    if (count == 2)
    {
        const Vector2 a = UnitOrZero(normals[faces[0]]);
        const Vector2 b = UnitOrZero(normals[faces[1]]);
        if (relative.Dot(b) > relative.Dot(a))
            chosen = faces[1];
    }
    return UnitOrZero(normals[chosen]);
}
