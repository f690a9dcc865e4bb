#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/reflect/TypeBuilder.h"

#include <array>
#include <string_view>
#include <vector>

namespace leapling {

class RectTransform;

// Lines up the active children of its rectangle in a row or a column, each at its own size, with spacing and
// padding, the whole line placed at the start, centre or end of the group. It lays out again every frame, and at
// once on Relayout() (after showing or hiding children).
class LayoutGroup : public Component {
public:
    enum class Alignment { Start, Center, End };

    bool vertical = false;
    float spacing = 0.0f;
    Vector2 padding;  // left and top
    Alignment alignment = Alignment::Start;

    static void Reflect(TypeBuilder<LayoutGroup>& type);
    void Relayout();
    void OnLateFrame() override { Relayout(); }

private:
    std::vector<RectTransform*> items_;  // the children laid out, kept to save allocating them every frame
};

template <>
struct EnumNames<LayoutGroup::Alignment> {
    static constexpr std::array<std::string_view, 3> names{"start", "center", "end"};
};

}  // namespace leapling
