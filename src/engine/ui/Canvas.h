#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/reflect/TypeBuilder.h"

namespace leapling {

// The root of an interface: a screen-filling rectangle scaled from a reference resolution, so a layout made for
// 1920x1080 fits any screen. The scale follows the width, the height or a blend of both.
class Canvas final : public Component {
public:
    Vector2 referenceResolution{1920.0f, 1080.0f};
    // 0 follows the screen width, 1 the height, in between a geometric blend.
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    static void Reflect(TypeBuilder<Canvas>& type);

    // Screen pixels per canvas unit for the current screen.
    float Scale() const;
    // The canvas's own size in canvas units.
    Vector2 Size() const;
};

}  // namespace leapling
