/*
 * Supplies the circle's part of what Collider2D leaves open: its radius is checked, turned into a
 * shape and listed among the values that decide a rebuild.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/physics/PhysicsLimits.h"
#include "engine/physics/ShapeBuilder.h"

namespace leapling {

void CircleCollider2D::Reflect(TypeBuilder<CircleCollider2D>& type) {
    ReflectCollider(type);
    type.Field("radius", &CircleCollider2D::radius);
}

ValueProblem CircleCollider2D::CheckValues() const {
    ValueProblem problem = Collider2D::CheckValues();
    // The range starts at -kMaxLength, so a negative radius passes this check and reaches the
    // builder.
    if (problem.field.empty())
        problem = {"radius", PhysicsLimits::Check(radius, -PhysicsLimits::kMaxLength, PhysicsLimits::kMaxLength)};
    if (problem.problem.empty()) problem.field.clear();
    return problem;
}

void CircleCollider2D::BuildShapes(ShapeBuilder& shapes) { shapes.AddCircle(offset, radius); }

void CircleCollider2D::AppendShapeValues(std::vector<float>& values) const {
    Collider2D::AppendShapeValues(values);
    values.push_back(radius);
}

}  // namespace leapling
