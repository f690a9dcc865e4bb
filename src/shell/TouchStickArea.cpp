/*
 * Ties the virtual stick to a single finger, kept in finger_. A touch that begins on the rectangle
 * claims it while it is free, and from then on that finger moves the stick even outside the
 * rectangle.
 */
#include "shell/TouchStickArea.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "shell/ScreenPlacement.h"

namespace leapling {

void TouchStickArea::Reflect(TypeBuilder<TouchStickArea>& type) {
    type.Field("onTouchBegin", &TouchStickArea::onTouchBegin)
        .Field("onTouchEnd", &TouchStickArea::onTouchEnd)
        .State("finger", &TouchStickArea::finger_);
}

void TouchStickArea::OnFrame() {
    Engine& engine = GetEngine();
    Input& input = engine.GetInput();
    for (const Touch& touch : input.Touches()) {
        if (finger_ < 0 && touch.phase == TouchPhase::Began &&
            ScreenPlacement::Covers(engine, GetObject(), touch.position)) {
            finger_ = static_cast<int>(touch.finger);
            // Runs before MoveStick below, so a floating stick bound to these actions can set its
            // centre before the same touch is measured.
            RunUiActions(onTouchBegin);
        }
        if (touch.finger != finger_) continue;
        if (touch.phase == TouchPhase::Ended) {
            Release();
        } else {
            input.Virtual().MoveStick(touch.position);
        }
    }
}

void TouchStickArea::OnDisable() {
    if (finger_ >= 0) Release();
}

void TouchStickArea::Release() {
    // Cleared before the actions run: if one of them disables this object, OnDisable finds no
    // finger and does not release twice.
    finger_ = -1;
    GetEngine().GetInput().Virtual().ReleaseStick();
    RunUiActions(onTouchEnd);
}

}  // namespace leapling
