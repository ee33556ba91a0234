#pragma once
#include "engine/Random.h"
#include "engine/Vector2.h"

#include <cmath>

// A direction of length 1 from two draws of the shared generator, each mapped
// to [-1, 1). The shakes use it every frame; the rare draw of the exact
// centre gives (0, 0) rather than a division by zero.
inline Vector2 RandomUnitDirection()
{
    const float u = RandomFloat();
    const float v = RandomFloat();
    Vector2 direction{2.0f * u - 1.0f, 2.0f * v - 1.0f};
    const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    if (length == 0.0f)
        return {0.0f, 0.0f};
    return {direction.x / length, direction.y / length};
}
