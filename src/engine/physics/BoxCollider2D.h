#pragma once

#include "engine/physics/Collider2D.h"

namespace leapling {

// A box of `size` centred at `offset` in its object's space.
class BoxCollider2D : public Collider2D {
public:
    Vector2 size{1.0f, 1.0f};

    ValueProblem CheckValues() const override;

    static void Reflect(TypeBuilder<BoxCollider2D>& type);

protected:
    void BuildShapes(ShapeBuilder& shapes) override;
    void AppendShapeValues(std::vector<float>& values) const override;
};

}  // namespace leapling
