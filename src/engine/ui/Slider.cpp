/*
 * Keeps a value inside its range and mirrors it in the fill rectangle. Key steps and pointer
 * presses both end in SetValue, which constrains the number, drops it if nothing changed, and
 * otherwise updates the fill before running the actions.
 */
#include "engine/ui/Slider.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace leapling {

void Slider::Reflect(TypeBuilder<Slider>& type) {
    ReflectSelectable(type);
    type.Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::value)
        .Field("fillRect", &Slider::fillRect)
        .Field("onValueChanged", &Slider::onValueChanged)
        .Method("SetValue", &Slider::SetValue);
}

float Slider::Constrain(float candidate) const {
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    float result = std::clamp(candidate, low, high);
    // Rounding can leave the range, so the result is clamped again to the whole numbers inside it:
    // with 0.4 to 2.6, a candidate of 2.6 rounds to 3 and comes back to 2.
    if (wholeNumbers) result = std::clamp(std::round(result), std::ceil(low), std::floor(high));
    return result;
}

void Slider::OnCreate() {
    // Assigned directly, so creation does not run onValueChanged.
    value = Constrain(value);
    ShowFill();
}

void Slider::SetValue(float newValue) {
    const float constrained = Constrain(newValue);
    if (constrained == value) return;
    value = constrained;
    ShowFill();
    RunUiActions(onValueChanged, value);
}

float Slider::NormalizedValue() const {
    return maxValue == minValue ? 0.0f : (value - minValue) / (maxValue - minValue);
}

bool Slider::OnMove(NavigationDirection direction) {
    if (direction != NavigationDirection::Left && direction != NavigationDirection::Right) return false;
    const float step = wholeNumbers ? 1.0f : (maxValue - minValue) / 10.0f;
    SetValue(value + (direction == NavigationDirection::Right ? step : -step));
    // Returned even when the value is already at its end, so left and right do not move the focus
    // away.
    return true;
}

void Slider::OnPointerPress(float screenX) {
    const RectTransform* rect = Rect();
    if (rect == nullptr) return;
    const RectTransform::Rect area = rect->ScreenRect();
    // A press at 150 on a slider from 100 to 300 gives 0.25, or 2.5 in a range of 0 to 10.
    const float fraction = area.width > 0.0f ? (screenX - area.x) / area.width : 0.0f;
    SetValue(minValue + (maxValue - minValue) * std::clamp(fraction, 0.0f, 1.0f));
}

void Slider::ShowFill() {
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin = {0.0f, 0.0f};
        fill->anchorMax = {NormalizedValue(), 1.0f};
        fill->size = {0.0f, 0.0f};
    }
}

}  // namespace leapling
