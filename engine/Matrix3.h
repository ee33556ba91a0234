#pragma once
#include "engine/Vector2.h"

// Row-major 3 x 3 homogeneous 2D transform, translation in the third column.
struct Matrix3
{
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    Matrix3 operator*(const Matrix3& b) const;
    // Maps a point (third column included).
    Vector2 TransformPoint(const Vector2& p) const;
    // Inverts in place; false (entries untouched) when the determinant is exactly 0.
    bool Invert();

    static Matrix3 Translation(const Vector2& t);
    static Matrix3 Scale(const Vector2& s);
};
