#include "engine/physics/CircleCollider2D.h"

#include "engine/physics/ShapeBuilder.h"

namespace leapling {

void CircleCollider2D::Reflect(TypeBuilder<CircleCollider2D>& type) {
    ReflectCollider(type);
    type.Field("radius", &CircleCollider2D::radius);
}

void CircleCollider2D::BuildShapes(ShapeBuilder& shapes) { shapes.AddCircle(offset, radius); }

void CircleCollider2D::AppendShapeValues(std::vector<float>& values) const {
    Collider2D::AppendShapeValues(values);
    values.push_back(radius);
}

}  // namespace leapling
