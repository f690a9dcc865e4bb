#pragma once

#include "engine/physics/Collider2D.h"

namespace leapling {

// A circle of `radius` centred at `offset`; a non-uniform scale takes the larger axis.
class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;

    ValueProblem CheckValues() const override;

    static void Reflect(TypeBuilder<CircleCollider2D>& type);

protected:
    void BuildShapes(ShapeBuilder& shapes) override;
    void AppendShapeValues(std::vector<float>& values) const override;
};

}  // namespace leapling
