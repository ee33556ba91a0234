/*
 * Combines, applies and inverts 2D transforms that act on column vectors, so in a * b the
 * right-hand matrix acts first. For example, Translation({5, 0}) * Scale({2, 2}) takes (1, 1) to
 * (2, 2) and then to (7, 2).
 */
#include "engine/Matrix3.h"

Matrix3 Matrix3::operator*(const Matrix3& b) const
{
    Matrix3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = m[i][0] * b.m[0][j] + m[i][1] * b.m[1][j] + m[i][2] * b.m[2][j];
    return r;
}

Vector2 Matrix3::TransformPoint(const Vector2& p) const
{
    // The bottom row is not read and nothing is divided by it, so the result holds for matrices
    // whose bottom row is 0, 0, 1.
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2], m[1][0] * p.x + m[1][1] * p.y + m[1][2]};
}

bool Matrix3::Invert()
{
    // Copied first, because the inverse overwrites m while later entries still need the old
    // values.
    const float m00 = m[0][0], m01 = m[0][1], m02 = m[0][2];
    const float m10 = m[1][0], m11 = m[1][1], m12 = m[1][2];
    const float m20 = m[2][0], m21 = m[2][1], m22 = m[2][2];
    // The first row's minors serve twice: they give the determinant and, with alternating signs,
    // the first column of the inverse.
    const float c00 = m11 * m22 - m12 * m21;
    const float c01 = m10 * m22 - m20 * m12;
    const float c02 = m10 * m21 - m20 * m11;
    const float det = m00 * c00 - m01 * c01 + m02 * c02;
    if (det == 0.0f)
        return false;
    m[0][0] = c00 / det;
    m[0][1] = -(m01 * m22 - m02 * m21) / det;
    m[0][2] = (m01 * m12 - m02 * m11) / det;
    m[1][0] = -c01 / det;
    m[1][1] = (m00 * m22 - m02 * m20) / det;
    m[1][2] = -(m00 * m12 - m02 * m10) / det;
    m[2][0] = c02 / det;
    m[2][1] = -(m00 * m21 - m01 * m20) / det;
    m[2][2] = (m00 * m11 - m01 * m10) / det;
    return true;
}

Matrix3 Matrix3::Translation(const Vector2& t)
{
    Matrix3 r;
    r.m[0][2] = t.x;
    r.m[1][2] = t.y;
    return r;
}

Matrix3 Matrix3::Scale(const Vector2& s)
{
    Matrix3 r;
    r.m[0][0] = s.x;
    r.m[1][1] = s.y;
    return r;
}
