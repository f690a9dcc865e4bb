#pragma once

#include "engine/content/Sprite.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/reflect/TypeBuilder.h"

namespace leapling {

// Draws a sprite in world space with its pivot on the object, turned and scaled with the object. A negative
// scale mirrors like the flip flags do. Switching the component off hides it.
class SpriteRenderer : public Component {
public:
    Sprite sprite;
    bool flipX = false;
    bool flipY = false;
    Color color;
    int sortingOrder = 0;

    static void Reflect(TypeBuilder<SpriteRenderer>& type);
};

}  // namespace leapling
