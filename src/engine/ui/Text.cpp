/*
 * Registers the label's text, font, size, colour and alignment so that content can set them.
 */
#include "engine/ui/Text.h"

namespace leapling {

void Text::Reflect(TypeBuilder<Text>& type) {
    type.Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("color", &Text::color)
        .Field("alignment", &Text::alignment);
}

}  // namespace leapling
