#pragma once

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiAction.h"

#include <vector>

namespace leapling {

// A value between a minimum and a maximum, dragged along its rectangle or stepped with left and right while it
// has the focus. Setting the value from code notifies exactly like a player's change; an unchanged value does
// not notify. Its fill rectangle's width shows the value.
class Slider : public Selectable {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    float value = 0.0f;
    Ref<RectTransform> fillRect;
    std::vector<UiAction> onValueChanged;

    static void Reflect(TypeBuilder<Slider>& type);
    // Clamps to the range, rounds to a whole number when asked, and runs the actions if the value changed.
    void SetValue(float newValue);
    float NormalizedValue() const;

    void OnCreate() override;
    bool OnMove(NavigationDirection direction) override;
    void OnPointerPress(float screenX) override;

private:
    float Constrain(float candidate) const;
    void ShowFill();
};

}  // namespace leapling
