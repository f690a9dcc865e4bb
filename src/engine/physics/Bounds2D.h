/*
 * Stores a box as centre and size and derives its corners on demand. Edges count as inside, so a
 * box of zero size still contains its own centre.
 */
#pragma once

#include "engine/math/Vector2.h"

namespace leapling {

// An axis-aligned box in world units.
struct Bounds2D {
    Vector2 centre;
    Vector2 size;

    Vector2 Min() const { return centre - size * 0.5f; }
    Vector2 Max() const { return centre + size * 0.5f; }
    bool Contains(Vector2 point) const {
        const Vector2 low = Min();
        const Vector2 high = Max();
        return point.x >= low.x && point.x <= high.x && point.y >= low.y && point.y <= high.y;
    }
    bool operator==(const Bounds2D&) const = default;
    // Corners (1, 2) and (5, 4) give centre (3, 3) and size (4, 2).
    static Bounds2D FromMinMax(Vector2 low, Vector2 high) { return {(low + high) * 0.5f, high - low}; }
};

}  // namespace leapling
