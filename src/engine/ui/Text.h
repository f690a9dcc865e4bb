#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/reflect/TypeBuilder.h"

#include <array>
#include <string>

namespace leapling {

// A text label drawn inside its RectTransform. The text is UTF-8 (the shipped font has the Portuguese letters).
class Text : public Component {
public:
    enum class Alignment { Left, Center, Right };

    std::string text;
    std::string font = "DejaVuSans";  // assets/fonts/NAME.ttf
    float fontSize = 36.0f;           // in canvas units
    Color color{1, 1, 1, 1};
    Alignment alignment = Alignment::Center;

    static void Reflect(TypeBuilder<Text>& type);
};

template <>
struct EnumNames<Text::Alignment> {
    static constexpr std::array<std::string_view, 3> names{"left", "center", "right"};
};

}  // namespace leapling
