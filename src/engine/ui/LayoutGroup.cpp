/*
 * Places the active child rectangles one after another along a row or column. Relayout first
 * measures the whole line, then turns the leftover room into a starting offset, then writes each
 * child's anchors, pivot and position. Sizes are read and never changed.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/ui/RectTransform.h"

#include <vector>

namespace leapling {

void LayoutGroup::Reflect(TypeBuilder<LayoutGroup>& type) {
    type.Field("vertical", &LayoutGroup::vertical)
        .Field("spacing", &LayoutGroup::spacing)
        .Field("padding", &LayoutGroup::padding)
        .Field("alignment", &LayoutGroup::alignment)
        .Method("Relayout", &LayoutGroup::Relayout);
}

void LayoutGroup::Relayout() {
    const RectTransform* own = GetComponent<RectTransform>();
    if (own == nullptr) return;
    std::vector<RectTransform*>& items = items_;
    items.clear();
    for (const Transform* child : GetTransform().Children()) {
        const SceneObject& object = child->Owner();
        if (object.IsDestroyed() || !object.IsActiveSelf()) continue;
        if (RectTransform* rect = object.GetComponent<RectTransform>()) items.push_back(rect);
    }
    const RectTransform::Rect area = own->CanvasRect();
    float length = 0.0f;
    for (const RectTransform* item : items) length += vertical ? item->size.y : item->size.x;
    if (!items.empty()) length += spacing * static_cast<float>(items.size() - 1);
    // In a row 500 wide with left padding 20, three items of 100 and spacing 10 take 320, leaving
    // 160; centred, the line starts at 20 + 80 = 100.
    const float room = (vertical ? area.height - padding.y : area.width - padding.x) - length;
    const float share = alignment == Alignment::Start ? 0.0f : alignment == Alignment::Center ? 0.5f : 1.0f;
    float along = (vertical ? padding.y : padding.x) + room * share;
    for (RectTransform* item : items) {
        // With anchors and pivot at the top-left, position is the child's own corner and size its
        // full extent.
        item->anchorMin = {0.0f, 0.0f};
        item->anchorMax = {0.0f, 0.0f};
        item->pivot = {0.0f, 0.0f};
        item->position = vertical ? Vector2{padding.x, along} : Vector2{along, padding.y};
        along += (vertical ? item->size.y : item->size.x) + spacing;
    }
}

}  // namespace leapling
