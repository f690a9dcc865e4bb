/*
 * Shows and hides the floating stick through its image's opacity, so the object itself stays
 * switched on. OnCreate notes the rest point before anything here moves the object, and Disable
 * returns to it.
 */
#include "shell/UpdateJoystickPosition.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "shell/ScreenPlacement.h"

namespace leapling {

namespace {
constexpr float kShownOpacity = 0.4f;
}

void UpdateJoystickPosition::Reflect(TypeBuilder<UpdateJoystickPosition>& type) {
    type.State("initialPosition", &UpdateJoystickPosition::initialPosition_)
        .Method("Enable", &UpdateJoystickPosition::Enable)
        .Method("Disable", &UpdateJoystickPosition::Disable);
}

void UpdateJoystickPosition::OnCreate() {
    const Vector2 point = ScreenPlacement::PointOf(GetObject());
    initialPosition_ = {point.x, point.y, 0.0f};
}

void UpdateJoystickPosition::SetOpacity(float alpha) {
    if (Image* image = GetObject().GetComponent<Image>()) image->color.a = alpha;
}

void UpdateJoystickPosition::Enable() {
    SetOpacity(kShownOpacity);
    Engine& engine = GetEngine();
    ScreenPlacement::MoveTo(GetObject(), ScreenPlacement::LatestPointer(engine));
    // Read back after the move instead of reusing the pointer: MoveTo leaves the object where it
    // is when the canvas scale is 0, and the virtual centre has to match the place where the stick
    // is drawn.
    const Vector2 placed = ScreenPlacement::PointOf(GetObject());
    engine.GetInput().Virtual().SetStickCentre(ScreenPlacement::ToScreenFraction(engine, placed));
}

void UpdateJoystickPosition::Disable() {
    SetOpacity(0.0f);
    ScreenPlacement::MoveTo(GetObject(), {initialPosition_.x, initialPosition_.y});
}

}  // namespace leapling
