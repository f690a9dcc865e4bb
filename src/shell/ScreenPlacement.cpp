/*
 * Converts between screen pixels, fractions of the screen as touches and the mouse report them,
 * and the canvas units of a rectangle's position. Fractions are multiplied by the screen size to
 * give pixels, and MoveTo divides a pixel distance by the canvas scale to get units.
 */
#include "shell/ScreenPlacement.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace leapling::ScreenPlacement {

Vector2 PointOf(const SceneObject& object) {
    const RectTransform* rect = object.GetComponent<RectTransform>();
    if (rect == nullptr) return {};
    const RectTransform::Rect screen = rect->ScreenRect();
    // A rectangle at x 100 that is 200 wide with a pivot of 0.5 gives 100 + 200 * 0.5 = 200.
    return {screen.x + screen.width * rect->pivot.x, screen.y + screen.height * rect->pivot.y};
}

void MoveTo(SceneObject& object, Vector2 screenPoint) {
    RectTransform* rect = object.GetComponent<RectTransform>();
    if (rect == nullptr) return;
    const float scale = rect->CanvasScale();
    if (scale <= 0.0f) return;
    const Vector2 now = PointOf(object);
    // The move is relative to the present pivot: at scale 2, going from 300 to 500 adds (500 -
    // 300) / 2 = 100 units.
    rect->position.x += (screenPoint.x - now.x) / scale;
    rect->position.y += (screenPoint.y - now.y) / scale;
}

Vector2 LatestPointer(Engine& engine) {
    Input& input = engine.GetInput();
    const Vector2 fraction = input.Touches().empty() ? input.MousePosition() : input.Touches().back().position;
    const Vector2 screen = engine.GetUi().ScreenSize();
    return {fraction.x * screen.x, fraction.y * screen.y};
}

bool Covers(Engine& engine, const SceneObject& object, Vector2 fraction) {
    const RectTransform* rect = object.GetComponent<RectTransform>();
    if (rect == nullptr) return false;
    const Vector2 screen = engine.GetUi().ScreenSize();
    return rect->ScreenRect().Contains({fraction.x * screen.x, fraction.y * screen.y});
}

Vector2 ToScreenFraction(Engine& engine, Vector2 screenPoint) {
    const Vector2 screen = engine.GetUi().ScreenSize();
    if (screen.x <= 0.0f || screen.y <= 0.0f) return {};
    return {screenPoint.x / screen.x, screenPoint.y / screen.y};
}

}  // namespace leapling::ScreenPlacement
