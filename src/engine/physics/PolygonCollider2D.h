#pragma once

#include "engine/physics/Collider2D.h"

#include <vector>

namespace leapling {

// A simple polygon (its edges must not cross), concave or convex, in either winding, moved by `offset`.
// A convex one of up to 8 points is one shape; any other is cut into triangles.
class PolygonCollider2D : public Collider2D {
public:
    std::vector<Vector2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

    // At most PhysicsLimits::kMaxPolygonPoints points, each within its bounds.
    ValueProblem CheckValues() const override;

    static void Reflect(TypeBuilder<PolygonCollider2D>& type);

protected:
    void BuildShapes(ShapeBuilder& shapes) override;
    void AppendShapeValues(std::vector<float>& values) const override;
};

}  // namespace leapling
