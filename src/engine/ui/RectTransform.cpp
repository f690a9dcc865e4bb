/*
 * Resolves a rectangle from its anchors, pivot, position and size into canvas units, and from
 * there into screen pixels. CanvasRect calls itself on the parent's rectangle until it meets a
 * canvas or an object whose direct parent has no rectangle. Nothing is cached, so a change to a
 * parent shows in the next call.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Engine.h"
#include "engine/math/Interpolation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace leapling {

void RectTransform::Reflect(TypeBuilder<RectTransform>& type) {
    type.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("position", &RectTransform::position)
        .Field("size", &RectTransform::size);
}

RectTransform::Rect RectTransform::CanvasRect() const {
    Rect parent;
    const Transform* up = GetTransform().Parent();
    const RectTransform* parentRect = up != nullptr ? up->Owner().GetComponent<RectTransform>() : nullptr;
    // The canvas's own anchors, position and size are ignored, which also ends the recursion here.
    if (const Canvas* canvas = GetComponent<Canvas>()) {
        const Vector2 canvasSize = canvas->Size();
        return {0.0f, 0.0f, canvasSize.x, canvasSize.y};  // a canvas always fills the screen
    }
    if (parentRect != nullptr) {
        parent = parentRect->CanvasRect();
    } else {
        const Vector2 screen = GetEngine().GetUi().ScreenSize();
        const float scale = CanvasScale();
        parent = {0.0f, 0.0f, screen.x / scale, screen.y / scale};
    }
    const float left = parent.x + parent.width * anchorMin.x;
    const float right = parent.x + parent.width * anchorMax.x;
    const float top = parent.y + parent.height * anchorMin.y;
    const float bottom = parent.y + parent.height * anchorMax.y;
    // Across a parent 1000 wide at x 0, anchors 0.25 and 0.75 span 250 to 750. A size of 100 makes
    // the width 600; with pivot 0.5 and position 10 the pivot lies at 510, so the left edge is
    // 210.
    const float width = right - left + size.x;
    const float height = bottom - top + size.y;
    const float pivotX = Lerp(left, right, pivot.x) + position.x;
    const float pivotY = Lerp(top, bottom, pivot.y) + position.y;
    return {pivotX - pivot.x * width, pivotY - pivot.y * height, width, height};
}

float RectTransform::CanvasScale() const {
    const Canvas* canvas = GetObject().GetComponentInParent<Canvas>(true);
    return canvas != nullptr ? canvas->Scale() : 1.0f;
}

RectTransform::Rect RectTransform::ScreenRect() const {
    const Rect rect = CanvasRect();
    const float scale = CanvasScale();
    return {rect.x * scale, rect.y * scale, rect.width * scale, rect.height * scale};
}

}  // namespace leapling
