/*
 * Works out how far a canvas is scaled to fit the screen, and the screen's size in canvas units,
 * which is the screen divided by that scale.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/math/Interpolation.h"
#include "engine/ui/UiSystem.h"

#include <cmath>

namespace leapling {

void Canvas::Reflect(TypeBuilder<Canvas>& type) {
    type.Field("referenceResolution", &Canvas::referenceResolution, {16.0, 16384.0})
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight, {0.0, 1.0})
        .Field("sortingOrder", &Canvas::sortingOrder);
}

float Canvas::Scale() const {
    const Vector2 screen = GetEngine().GetUi().ScreenSize();
    // Keeps zero or negative sizes out of the divisions and logarithms.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screen.x <= 0.0f || screen.y <= 0.0f) {
        return 1.0f;
    }
    // Blending the logarithms keeps 16:9 and 4:3 screens equally far from the reference.
    const float byWidth = std::log2(screen.x / referenceResolution.x);
    const float byHeight = std::log2(screen.y / referenceResolution.y);
    // On a screen twice the reference width and equally tall, a match of 0.5 gives 2^0.5, about
    // 1.41.
    return std::exp2(Lerp(byWidth, byHeight, matchWidthOrHeight));
}

Vector2 Canvas::Size() const {
    const Vector2 screen = GetEngine().GetUi().ScreenSize();
    const float scale = Scale();
    return {screen.x / scale, screen.y / scale};
}

}  // namespace leapling
