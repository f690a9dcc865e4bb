/*
 * Registers a light's editable fields by name and limits the radius to between 0 and 100.
 */
#include "engine/render/Light2D.h"

namespace leapling {

void Light2D::Reflect(TypeBuilder<Light2D>& type) {
    type.Field("global", &Light2D::global)
        .Field("color", &Light2D::color)
        .Field("intensity", &Light2D::intensity)
        .Field("radius", &Light2D::radius, {0.0, 100.0});
}

}  // namespace leapling
