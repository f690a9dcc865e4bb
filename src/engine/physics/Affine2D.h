#pragma once

#include "engine/math/Vector2.h"

#include <cmath>

namespace leapling {

// A 2D affine map, p -> origin + xAxis * p.x + yAxis * p.y: how a collider's local points land in its body's
// space once its object's offset, rotation, scale and mirroring are taken into account.
struct Affine2D {
    Vector2 xAxis{1.0f, 0.0f};
    Vector2 yAxis{0.0f, 1.0f};
    Vector2 origin;

    Vector2 Apply(Vector2 point) const { return origin + xAxis * point.x + yAxis * point.y; }
    // Negative when the map mirrors, which turns a loop's winding around.
    float Determinant() const { return xAxis.x * yAxis.y - xAxis.y * yAxis.x; }

    // The map back; a flattened map (a scale of 0) sends everything to its origin.
    Affine2D Inverse() const {
        const float determinant = Determinant();
        const float scale = determinant == 0.0f ? 0.0f : 1.0f / determinant;
        const Vector2 x{yAxis.y * scale, -xAxis.y * scale};
        const Vector2 y{-yAxis.x * scale, xAxis.x * scale};
        return {x, y, -(x * origin.x + y * origin.y)};
    }

    bool NearlyEquals(const Affine2D& other, float tolerance) const {
        auto near = [tolerance](Vector2 a, Vector2 b) {
            return std::abs(a.x - b.x) <= tolerance && std::abs(a.y - b.y) <= tolerance;
        };
        return near(xAxis, other.xAxis) && near(yAxis, other.yAxis) && near(origin, other.origin);
    }
};

}  // namespace leapling
