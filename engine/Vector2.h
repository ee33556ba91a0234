/*
 * Plain value arithmetic on an x and y pair: the binary operators return new vectors and the
 * compound ones change the left side in place.
 */
#pragma once
#include <cmath>

// The 2D float vector of all positions, sizes, scales and velocities.
struct Vector2
{
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(const Vector2& o) { x += o.x; y += o.y; return *this; }
    constexpr Vector2& operator-=(const Vector2& o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Divides component by component: (6, 8) / (2, 4) is (3, 2). Neither division checks for zero;
    // Finite detects the infinity or NaN that results.
    constexpr Vector2 operator/(const Vector2& o) const { return {x / o.x, y / o.y}; }
    float Length() const { return std::sqrt(x * x + y * y); }
    constexpr float Dot(const Vector2& o) const { return x * o.x + y * o.y; }
    // Exact comparison without a tolerance: 0 equals -0, while a vector holding NaN is unequal
    // even to itself.
    constexpr bool operator==(const Vector2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Vector2& o) const { return !(*this == o); }
};

// Both components are finite numbers (neither infinite nor NaN).
inline bool Finite(const Vector2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
