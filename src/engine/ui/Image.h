#pragma once

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/TypeBuilder.h"

namespace leapling {

// A picture or a plain coloured rectangle filling its RectTransform.
class Image : public Component {
public:
    Color color{1, 1, 1, 1};

    static void Reflect(TypeBuilder<Image>& type) { type.Field("color", &Image::color); }
};

}  // namespace leapling
