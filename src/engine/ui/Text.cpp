/*
 * Registers a label's fields by name for reflection, with a range of 1 to 500 for fontSize.
 */
#include "engine/ui/Text.h"

namespace leapling {

void Text::Reflect(TypeBuilder<Text>& type) {
    type.Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize, {1.0, 500.0})
        .Field("color", &Text::color)
        .Field("alignment", &Text::alignment);
}

}  // namespace leapling
