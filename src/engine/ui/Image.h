#pragma once

#include "engine/content/Sprite.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/reflect/TypeBuilder.h"

namespace leapling {

// A picture stretched over its RectTransform and tinted by its colour, or a plain coloured rectangle without one.
class Image : public Component {
public:
    Sprite sprite;
    Color color{1, 1, 1, 1};

    static void Reflect(TypeBuilder<Image>& type) {
        type.Field("sprite", &Image::sprite).Field("color", &Image::color);
    }
};

}  // namespace leapling
