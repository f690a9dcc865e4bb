/*
 * Supplies the box's part of what Collider2D leaves open: its size is checked, turned into a shape
 * and listed among the values that decide a rebuild.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/physics/PhysicsLimits.h"
#include "engine/physics/ShapeBuilder.h"

namespace leapling {

void BoxCollider2D::Reflect(TypeBuilder<BoxCollider2D>& type) {
    ReflectCollider(type);
    type.Field("size", &BoxCollider2D::size);
}

ValueProblem BoxCollider2D::CheckValues() const {
    ValueProblem problem = Collider2D::CheckValues();
    if (problem.field.empty()) problem = {"size", PhysicsLimits::Check(size, PhysicsLimits::kMaxLength)};
    // The entry was named before its check ran, so a passed check clears the name again.
    if (problem.problem.empty()) problem.field.clear();
    return problem;
}

void BoxCollider2D::BuildShapes(ShapeBuilder& shapes) { shapes.AddBox(offset, size); }

void BoxCollider2D::AppendShapeValues(std::vector<float>& values) const {
    Collider2D::AppendShapeValues(values);
    values.insert(values.end(), {size.x, size.y});
}

}  // namespace leapling
