#pragma once

#include "engine/math/Vector2.h"

#include <array>

namespace leapling {

class Collider2D;

// What a component learns when two solid colliders start touching, seen from its own side.
struct Contact {
    Collider2D* collider = nullptr;  // the receiver's collider
    Collider2D* other = nullptr;
    // Where they touch, in world units: one or two points.
    std::array<Vector2, 2> points{};
    int pointCount = 0;
    // Unit length, pointing from the other collider towards the receiver's: (0, 1) for ground underfoot.
    Vector2 normal;
};

}  // namespace leapling
