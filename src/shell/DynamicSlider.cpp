/*
 * Steps the slider on the same object by one whole unit per frame while a horizontal axis is held,
 * once the slider has been in focus. Nothing here clears `active`, so the stepping goes on after
 * the focus moves elsewhere.
 */
#include "shell/DynamicSlider.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Slider.h"

namespace leapling {

namespace {
constexpr const char* kHorizontal = "Horizontal";
// The comparison is strict: an axis at exactly 0.5 does not move the slider.
constexpr float kHeld = 0.5f;
}  // namespace

void DynamicSlider::Reflect(TypeBuilder<DynamicSlider>& type) {
    type.Field("active", &DynamicSlider::active).Method("OnSelected", &DynamicSlider::OnSelected);
}

void DynamicSlider::OnFrame() {
    Slider* slider = GetObject().GetComponent<Slider>();
    if (slider == nullptr) return;
    // The interface has no selection event to bind: the slider's first frame in focus stands for it.
    if (!active && slider->IsSelected()) OnSelected();
    if (!active) return;
    Input& input = GetEngine().GetInput();
    const float device = input.HasAxis(kHorizontal) ? input.Axis(kHorizontal) : 0.0f;
    const float onScreen = input.Virtual().Axis(kHorizontal);
    // Both sources share one test, so holding left on the device and on screen together still
    // takes a single step.
    if (device < -kHeld || onScreen < -kHeld) slider->SetValue(slider->value - 1.0f);
    if (device > kHeld || onScreen > kHeld) slider->SetValue(slider->value + 1.0f);
}

}  // namespace leapling
