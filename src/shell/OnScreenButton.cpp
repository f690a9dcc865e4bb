#include "shell/OnScreenButton.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace leapling {

void OnScreenButton::Reflect(TypeBuilder<OnScreenButton>& type) {
    type.Field("buttonName", &OnScreenButton::buttonName);
}

void OnScreenButton::OnFrame() {
    const RectTransform* rect = GetObject().GetComponent<RectTransform>();
    if (rect == nullptr) return;
    Engine& engine = GetEngine();
    Input& input = engine.GetInput();
    const RectTransform::Rect area = rect->ScreenRect();
    const Vector2 screen = engine.GetUi().ScreenSize();
    auto inside = [&](Vector2 fraction) { return area.Contains({fraction.x * screen.x, fraction.y * screen.y}); };
    bool held = input.MouseButtonHeld(0) && inside(input.MousePosition());
    for (const Touch& touch : input.Touches()) {
        if (touch.phase != TouchPhase::Ended && inside(touch.position)) held = true;
    }
    input.Virtual().SetVirtualButton(buttonName, held);
}

void OnScreenButton::OnDisable() { GetEngine().GetInput().Virtual().SetVirtualButton(buttonName, false); }

}  // namespace leapling
