#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/reflect/TypeBuilder.h"

namespace leapling {

// A rectangle on the interface, in canvas units (the canvas's reference pixels), y pointing down and (0, 0) at the
// top-left. It is placed inside its parent's rectangle: the anchors pick a point or a stretch of the parent (0 to 1
// on each axis), `size` adds to the stretch, `position` offsets the pivot from the anchors' pivot point.
class RectTransform final : public Component {
public:
    struct Rect {
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        bool Contains(Vector2 point) const {
            return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
        }
        Vector2 Center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    };

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 position;
    Vector2 size{100.0f, 100.0f};

    static void Reflect(TypeBuilder<RectTransform>& type);

    // In canvas units, worked out from the parents up to the canvas (the whole screen without one).
    Rect CanvasRect() const;
    // In screen pixels.
    Rect ScreenRect() const;
    // Canvas units per screen pixel inverted: how many screen pixels one canvas unit covers.
    float CanvasScale() const;
};

}  // namespace leapling
