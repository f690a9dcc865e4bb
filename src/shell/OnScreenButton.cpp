/*
 * Works out anew in each frame whether the mouse or a finger is on the control and writes the
 * result to the virtual button, so no press or release has to be tracked.
 */
#include "shell/OnScreenButton.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "shell/ScreenPlacement.h"

namespace leapling {

void OnScreenButton::Reflect(TypeBuilder<OnScreenButton>& type) {
    type.Field("buttonName", &OnScreenButton::buttonName);
}

void OnScreenButton::OnFrame() {
    Engine& engine = GetEngine();
    Input& input = engine.GetInput();
    auto inside = [&](Vector2 fraction) { return ScreenPlacement::Covers(engine, GetObject(), fraction); };
    bool held = input.MouseButtonHeld(0) && inside(input.MousePosition());
    for (const Touch& touch : input.Touches()) {
        // A finger that lifts in this frame can still be in the list and must not count.
        if (touch.phase != TouchPhase::Ended && inside(touch.position)) held = true;
    }
    input.Virtual().SetVirtualButton(buttonName, held);
}

// Lets go of a button still held, which no later frame of a disabled control would do.
void OnScreenButton::OnDisable() { GetEngine().GetInput().Virtual().SetVirtualButton(buttonName, false); }

}  // namespace leapling
